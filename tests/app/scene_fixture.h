// What the scene's end-to-end tests share on every window system: the program started and
// answered No, a clean exit on Esc, and the drags, written once over the session type
// (SceneSession on X11, WaylandSceneSession on Wayland) whose calls they use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "testing_support/child_process.h"
#include "testing_support/geometry.h"
#include "testing_support/image.h"
#include "testing_support/png_file.h"
#include "testing_support/xtest_input.h"
#include "tests/app/scene_pictures.h"

namespace scene_test {

inline void save(const testing_support::Image& image, const std::string& name)
{
    EXPECT_FALSE(testing_support::saveArtifact(image, name).empty()) << "could not save " << name;
}

template <typename Session>
class SceneFixture : public ::testing::Test {
protected:
    template <typename... Arguments>
    explicit SceneFixture(Arguments&&... arguments) : session_(std::forward<Arguments>(arguments)...)
    {
    }

    // Starts the program, answers No and waits for the first settled picture.
    void openWindowed()
    {
        ASSERT_TRUE(session_.started()) << session_.problem();
        const auto question = session_.waitForQuestion();
        ASSERT_TRUE(question) << "the start-up question did not appear";
        ASSERT_TRUE(session_.answer(*question, false)) << "no scene window after No";
        first_ = session_.settledPicture();
        ASSERT_FALSE(first_.empty());
    }

    void expectCleanExit()
    {
        const testing_support::ProcessResult result = session_.quitWithEscape();
        EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                          << result.err;
    }

    // From the first picture: a left drag turns the view and back, a right drag moves it
    // farther and nearer. Pictures are saved under `prefix`.
    void expectDragsTurnAndZoom(const std::string& prefix)
    {
        const testing_support::Point c = session_.sceneCenter();
        const testing_support::Rect start = silhouette(first_);

        // A pixel is a degree: 90 pixels to the right turn the row of blobs end on.
        session_.input().drag(c.x, c.y, c.x + 90, c.y, testing_support::kLeftButton, 30);
        const testing_support::Image turned = session_.pictureAfterChange(first_);
        save(turned, prefix + "-turned");
        EXPECT_LT(silhouette(turned).width, start.width * 3 / 4) << "seen end on, the blobs line up";

        // Turn back, then move the view: up is farther (smaller), down nearer (larger).
        session_.input().drag(c.x + 90, c.y, c.x, c.y, testing_support::kLeftButton, 30);
        const testing_support::Image back = session_.pictureAfterChange(turned);
        save(back, prefix + "-turned-back");
        EXPECT_LT(silhouetteDifference(first_, back), 50) << "turned back as it was";
        session_.input().drag(c.x, c.y, c.x, c.y - 5, testing_support::kRightButton, 5);
        const testing_support::Image farther = session_.pictureAfterChange(back);
        save(farther, prefix + "-farther");
        EXPECT_LT(silhouette(farther).width, start.width * 9 / 10);

        session_.input().drag(c.x, c.y, c.x, c.y + 7, testing_support::kRightButton, 7);
        const testing_support::Image nearer = session_.pictureAfterChange(farther);
        save(nearer, prefix + "-nearer");
        EXPECT_GT(silhouette(nearer).width, start.width * 11 / 10);
    }

    Session session_;
    testing_support::Image first_;
};

}  // namespace scene_test
