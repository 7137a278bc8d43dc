// The metaball-scene program under a window manager: closing its window the way a task
// bar does, or another client destroying it, ends the program normally.
#include <gtest/gtest.h>

#include "tests/app/scene_session.h"

namespace {

using namespace std::chrono_literals;

TEST(SceneUnderWindowManager, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    scene_test::SceneSession session;
    ASSERT_TRUE(session.started()) << session.problem();
    ASSERT_TRUE(session.x().windowManagerRunning());
    const auto question = session.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    const testing_support::Image picture = session.settledPicture();
    testing_support::saveArtifact(picture, "scene-under-window-manager");
    EXPECT_GT(testing_support::countPixels(picture, scene_test::surfacePixel()), 1000);

    testing_support::requestCloseThroughWindowManager(session.x().display(), *scene);
    const testing_support::ProcessResult result = session.process().wait(10s);
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                      << result.err;
}

TEST(SceneUnderWindowManager, AWindowDestroyedByAnotherClientEndsTheProgramWithExitCodeZero)
{
    scene_test::SceneSession session;
    ASSERT_TRUE(session.started()) << session.problem();
    const auto question = session.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    ASSERT_FALSE(session.settledPicture().empty());

    // What `xdotool windowclose` does: the window goes without the program being asked.
    XDestroyWindow(session.x().display(), *scene);
    XSync(session.x().display(), False);
    const testing_support::ProcessResult result = session.process().wait(10s);
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                      << result.err;
    // Drawing on the vanished window may fail a few times before the program hears of it;
    // it must not be said on every frame.
    int lines = 0;
    for (char c : result.err) lines += c == '\n' ? 1 : 0;
    EXPECT_LE(lines, 5) << result.err;
}

}  // namespace
