// The scene's full screen on a compositor with two outputs: Wayland has no primary output, so
// the window takes the whole of the first one, and Esc still ends the program.
#include <gtest/gtest.h>

#include "tests/app/scene_session.h"
#include "tests/app/wayland_scene_session.h"

namespace {

using testing_support::Image;

TEST(SceneWaylandFullScreenTest, YesFillsTheFirstOfTwoOutputs)
{
    const auto outputs = testing_support::wayland::swayOutputs();
    ASSERT_EQ(outputs.size(), 2u) << "the test runs with a second output";
    scene_test::WaylandSceneSession session;
    ASSERT_TRUE(session.started()) << session.problem();
    const auto question = session.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session.answer(*question, true);
    ASSERT_TRUE(scene) << "no scene window after Yes";
    EXPECT_TRUE(scene->fullScreen);
    EXPECT_EQ(scene->output, outputs[0].name);
    EXPECT_EQ(scene->area, outputs[0].area);

    const Image picture = session.settledPicture();
    testing_support::saveArtifact(picture, "scene-wayland-full-screen");
    EXPECT_EQ(picture.width(), outputs[0].area.width);
    EXPECT_GT(testing_support::countPixels(picture, scene_test::surfacePixel()), 1000);
    EXPECT_EQ(testing_support::dominantColor(picture, picture.bounds()), (testing_support::Rgb{0, 0, 0}));
    // Nothing of the scene on the other output.
    const Image other = testing_support::wayland::grabArea(outputs[1].area);
    EXPECT_EQ(testing_support::countPixels(other, testing_support::near({0, 0, 0})), 0);

    const testing_support::ProcessResult result = session.quitWithEscape();
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                      << result.err;
}

}  // namespace
