// One run of the metaball-scene program on a Wayland compositor (a private sway), used as a
// person would: started, its question answered, its window looked at and typed into through
// the virtual keyboard and pointer. The Wayland twin of SceneSession.
#pragma once

#include <optional>
#include <string>

#include "testing_support/child_process.h"
#include "testing_support/image.h"
#include "testing_support/wayland/wayland_testing_support.h"

namespace scene_test {

class WaylandSceneSession {
public:
    // Makes the input devices with the layout's keymap first (clients see devices come and
    // go), parks the pointer in the layout's far corner, then starts the program (with the
    // options' environment).
    explicit WaylandSceneSession(const std::string& layout = "us",
                                 const testing_support::ProcessOptions& options = {});

    bool started() const { return started_; }
    const std::string& problem() const { return problem_; }
    testing_support::wayland::WaylandInput& input() { return input_; }
    testing_support::ChildProcess& process() { return process_; }

    // Waits for the start-up question to show and be drawn.
    std::optional<testing_support::wayland::SwayWindow> waitForQuestion();
    // Answers it with the keyboard (the pointer over it, which gives it the keyboard) and
    // waits for the scene window; the pointer is left in the middle of the scene.
    std::optional<testing_support::wayland::SwayWindow> answer(
        const testing_support::wayland::SwayWindow& question, bool fullScreen);

    const testing_support::wayland::SwayWindow& scene() const { return scene_; }
    testing_support::Point sceneCenter() const { return scene_.area.center(); }

    // The scene as the output shows it once it has settled, at `scale` pixels to a unit of the
    // layout (2: an output of scale 2 shows its own pixels). The compositor draws the pointer
    // into what grim sees, so the pointer is moved off the window first (the scene does not
    // care where it is while no button is down).
    testing_support::Image settledPicture(int scale = 1);
    // The first settled picture that differs from `before` (or, after 30 s, the settled one).
    testing_support::Image pictureAfterChange(const testing_support::Image& before, int scale = 1);
    // The window's place now, as the compositor says (after it moved the window).
    bool refreshScene();

    // Esc (the pointer back over the scene, which keeps the keyboard), then the exit.
    testing_support::ProcessResult quitWithEscape();

    // Moves the pointer off every window: the far corner of the output layout.
    void movePointerAway();

private:
    testing_support::wayland::WaylandInput input_;
    testing_support::ChildProcess process_;
    testing_support::wayland::SwayWindow scene_;
    bool started_ = false;
    std::string problem_;
};

}  // namespace scene_test
