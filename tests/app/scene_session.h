// One run of the metaball-scene program under test, used as a person would: the program
// is started, its question answered, and its window looked at and typed into.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "testing_support/testing_support.h"

namespace scene_test {

constexpr const char* kQuestionTitle = "Video!";
constexpr const char* kSceneTitle = "Creazione di metaball";

// The surface's pixels on the black background: any clearly lit pixel.
testing_support::PixelPredicate surfacePixel();

class SceneSession {
public:
    // Starts the program (its path comes from the build) on the test's display, with the
    // pointer parked in the screen's corner, off every window.
    SceneSession();

    bool started() const { return started_; }
    const std::string& problem() const { return problem_; }
    testing_support::XConnection& x() { return x_; }
    testing_support::XTestInput& input() { return input_; }
    testing_support::ChildProcess& process() { return process_; }

    // Waits for the start-up question to show and be drawn.
    std::optional<Window> waitForQuestion();
    // Answers it (with the keyboard, as a person at the dialog would) and waits for the
    // scene window to show; the pointer is left in the middle of the scene.
    std::optional<Window> answer(Window question, bool fullScreen);

    Window scene() const { return scene_; }
    // The scene's client area as the screen shows it once every input given so far has been
    // drawn: the program has drawn enough frames to take in what the input queued (each frame
    // takes one message), and the picture has stayed the same over several frames since.
    testing_support::Image settledPicture();
    // The first settled picture that differs from `before` (or, after 30 s, the settled one).
    testing_support::Image pictureAfterChange(const testing_support::Image& before);
    testing_support::Point sceneCenter();

    // Esc, then the exit of the process.
    testing_support::ProcessResult quitWithEscape();

private:
    testing_support::XConnection x_;
    testing_support::XTestInput input_;
    testing_support::ChildProcess process_;
    std::unique_ptr<testing_support::FrameWatch> frames_;
    bool started_ = false;
    std::string problem_;
    Window scene_ = None;
};

}  // namespace scene_test
