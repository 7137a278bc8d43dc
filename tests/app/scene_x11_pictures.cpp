// Runs metaball-scene on X11, as the X end-to-end tests take its pictures (answered No,
// windowed; with --full-screen answered Sì), through a list of input steps, and writes the
// settled picture after each: the pictures the Wayland and browser tests compare theirs with,
// after the same input. Run on a private X server (scripts/with-xvfb).
//
//   scene_x11_pictures FOLDER [--full-screen] [STEP...]
//
// FOLDER/question.png is the start-up question, FOLDER/first.png the first frame and
// FOLDER/<n>.png the picture once step n (from 1) has changed it. A step is `key:NAME` (a tap
// of the X keysym NAME: 1, a, Escape...) or `drag:left|right:X0,Y0:X1,Y1:STEPS` (from and to,
// in pixels from the scene's centre).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tests/app/scene_session.h"

namespace {

struct Offset {
    int x = 0;
    int y = 0;
};

std::optional<Offset> parseOffset(const std::string& text)
{
    Offset offset;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &offset.x, &offset.y, &end) != 2)
        return std::nullopt;
    return offset;
}

// Gives the step to the program; false (having said why) when the step cannot be read.
bool perform(scene_test::SceneSession& session, const std::string& step)
{
    if (step.rfind("key:", 0) == 0) {
        const KeySym key = XStringToKeysym(step.substr(4).c_str());
        if (key != NoSymbol && session.input().keyTap(key))
            return true;
    } else if (step.rfind("drag:", 0) == 0) {
        const std::string rest = step.substr(5);
        const auto colon1 = rest.find(':');
        const auto colon2 = rest.find(':', colon1 + 1);
        const auto colon3 = rest.find(':', colon2 + 1);
        if (colon3 != std::string::npos) {
            const std::string button = rest.substr(0, colon1);
            const auto from = parseOffset(rest.substr(colon1 + 1, colon2 - colon1 - 1));
            const auto to = parseOffset(rest.substr(colon2 + 1, colon3 - colon2 - 1));
            const int steps = std::atoi(rest.substr(colon3 + 1).c_str());
            const testing_support::Point c = session.sceneCenter();
            if ((button == "left" || button == "right") && from && to && steps > 0)
                return session.input().drag(
                    c.x + from->x, c.y + from->y, c.x + to->x, c.y + to->y,
                    button == "left" ? testing_support::kLeftButton : testing_support::kRightButton, steps);
        }
    }
    std::fprintf(stderr, "scene_x11_pictures: cannot perform the step %s\n", step.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_x11_pictures FOLDER [--full-screen] [STEP...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool fullScreen = argc > 2 && std::strcmp(argv[2], "--full-screen") == 0;
    const int firstStep = fullScreen ? 3 : 2;
    scene_test::SceneSession session;
    if (!session.started()) {
        std::fprintf(stderr, "scene_x11_pictures: %s\n", session.problem().c_str());
        return 1;
    }
    const auto question = session.waitForQuestion();
    const testing_support::Image asked =
        question ? testing_support::settledPicture(session.x().display(), *question,
                                                   testing_support::paintedOnce())
                 : testing_support::Image{};
    if (!question || !session.answer(*question, fullScreen)) {
        std::fprintf(stderr, "scene_x11_pictures: no scene window\n");
        return 1;
    }
    testing_support::Image picture = session.settledPicture();
    bool written = testing_support::savePng(asked, folder + "/question.png") &&
                   testing_support::savePng(picture, folder + "/first.png");
    for (int n = 1; written && firstStep + n - 1 < argc; ++n) {
        if (!perform(session, argv[firstStep + n - 1]))
            return 1;
        picture = session.pictureAfterChange(picture);
        written = testing_support::savePng(picture, folder + "/" + std::to_string(n) + ".png");
    }
    const testing_support::ProcessResult result = session.quitWithEscape();
    if (!written) {
        std::fprintf(stderr, "scene_x11_pictures: could not write the pictures into %s\n", folder.c_str());
        return 1;
    }
    return result.exitedWith(0) ? 0 : 1;
}
