// Writes the scene's first settled frame on X11, as the X end-to-end tests take it (answered No,
// windowed), into the PNG file its argument names: the picture the Wayland tests compare
// theirs with. Run on a private X server (scripts/with-xvfb).
#include <cstdio>

#include "tests/app/scene_session.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_x11_first_frame out.png\n");
        return 2;
    }
    scene_test::SceneSession session;
    if (!session.started()) {
        std::fprintf(stderr, "scene_x11_first_frame: %s\n", session.problem().c_str());
        return 1;
    }
    const auto question = session.waitForQuestion();
    if (!question || !session.answer(*question, false)) {
        std::fprintf(stderr, "scene_x11_first_frame: no scene window\n");
        return 1;
    }
    const testing_support::Image first = session.settledPicture();
    const testing_support::ProcessResult result = session.quitWithEscape();
    if (first.empty() || !testing_support::savePng(first, argv[1])) {
        std::fprintf(stderr, "scene_x11_first_frame: could not write %s\n", argv[1]);
        return 1;
    }
    return result.exitedWith(0) ? 0 : 1;
}
