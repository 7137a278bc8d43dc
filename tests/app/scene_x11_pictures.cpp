// Writes the scene's start-up question and first settled frame on X11, as the X end-to-end tests
// take them (answered No, windowed; with --full-screen answered Yes), into the PNG files its
// arguments name: the pictures the Wayland tests compare theirs with. Run on a private X server
// (scripts/with-xvfb).
#include <cstdio>
#include <cstring>

#include "tests/app/scene_session.h"

int main(int argc, char** argv)
{
    const bool fullScreen = argc == 4 && std::strcmp(argv[3], "--full-screen") == 0;
    if (argc != 3 && !fullScreen) {
        std::fprintf(stderr, "usage: scene_x11_pictures question.png frame.png [--full-screen]\n");
        return 2;
    }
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
    const testing_support::Image first = session.settledPicture();
    const testing_support::ProcessResult result = session.quitWithEscape();
    if (asked.empty() || first.empty() || !testing_support::savePng(asked, argv[1]) ||
        !testing_support::savePng(first, argv[2])) {
        std::fprintf(stderr, "scene_x11_pictures: could not write %s and %s\n", argv[1], argv[2]);
        return 1;
    }
    return result.exitedWith(0) ? 0 : 1;
}
