/*
 * Drives the program from outside, through a virtual keyboard and pointer and pictures of the
 * screen. The calls build on each other: the constructor starts the process, waitForQuestion finds
 * the window that answer needs, and answer stores the scene window in scene_. The picture methods
 * and quitWithEscape read their area or centre from scene_, so they need a successful answer
 * first. Taking a picture leaves the pointer in the layout's corner; quitting brings it back.
 */
#include "tests/app/wayland_scene_session.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "tests/app/scene_session.h"

namespace scene_test {

using namespace std::chrono_literals;
using testing_support::Image;
using testing_support::wayland::SwayWindow;

namespace {

// Tells a drawn scene by its black: more than a quarter of the pixels must be near black. At 800
// by 600 that means over 120000 of 480000.
bool showsAFrame(const Image& image)
{
    return !image.empty() && testing_support::countPixels(image, testing_support::near({0, 0, 0})) * 4 >
                                 long(image.width()) * image.height();
}

testing_support::SettleOptions sceneSettling()
{
    testing_support::SettleOptions options;
    options.ready = showsAFrame;
    // Nothing tells an outsider when a Wayland client draws: grabs a time apart, more of them
    // than on X11, stand in for frames drawn.
    options.interval = 60ms;
    options.agreeing = 4;
    return options;
}

}  // namespace

WaylandSceneSession::WaylandSceneSession(const std::string& layout,
                                         const testing_support::ProcessOptions& options)
    : input_(layout)
{
    // Without input devices the program is not started at all, so started() stays false and
    // problem() holds the reason.
    if (!input_.available()) {
        problem_ = input_.problem();
        return;
    }
    movePointerAway();
    started_ = process_.start(METABALL_SCENE_PATH, options);
    if (!started_)
        problem_ = "cannot start " METABALL_SCENE_PATH ": " + process_.error();
}

void WaylandSceneSession::movePointerAway()
{
    const testing_support::Rect box = input_.layoutBox();
    input_.moveTo(box.right() - 1, box.bottom() - 1);
}

std::optional<SwayWindow> WaylandSceneSession::waitForQuestion()
{
    const auto question = testing_support::wayland::findWindowByTitle(kQuestionTitle, 30s);
    if (!question)
        return std::nullopt;
    // The picture itself is dropped; the call is made for its wait, so that no key is sent before
    // the question is painted.
    testing_support::wayland::settledPicture(question->area, testing_support::paintedOnce());
    return question;
}

std::optional<SwayWindow> WaylandSceneSession::answer(const SwayWindow& question, bool fullScreen)
{
    const testing_support::Point c = question.area.center();
    input_.moveTo(c.x, c.y);
    // The first button, "Sì", has the focus; Tab moves it to "No".
    if (!fullScreen)
        input_.keyTap(XKB_KEY_Tab);
    input_.keyTap(XKB_KEY_Return);
    const auto scene = testing_support::wayland::findWindowByTitle(kSceneTitle, 30s);
    if (!scene)
        return std::nullopt;
    scene_ = *scene;
    if (fullScreen)
        testing_support::waitUntil(
            [&] {
                // Each poll refreshes scene_, so the centre computed below is that of the
                // full-screen area, not of the window's first size.
                const auto now = testing_support::wayland::windowById(scene_.id);
                if (now)
                    scene_ = *now;
                return now && now->fullScreen;
            },
            30s);
    const testing_support::Point middle = sceneCenter();
    input_.moveTo(middle.x, middle.y);
    return scene_;
}

Image WaylandSceneSession::settledPicture(int scale)
{
    movePointerAway();
    return testing_support::wayland::settledPicture(scene_.area, sceneSettling(), scale);
}

Image WaylandSceneSession::pictureAfterChange(const Image& before, int scale)
{
    movePointerAway();
    return testing_support::wayland::pictureAfterChange(scene_.area, before, sceneSettling(), scale);
}

bool WaylandSceneSession::refreshScene()
{
    // If the window is gone, scene_ keeps its last known place and the result is false.
    const auto now = testing_support::wayland::windowById(scene_.id);
    if (now)
        scene_ = *now;
    return now.has_value();
}

testing_support::ProcessResult WaylandSceneSession::quitWithEscape()
{
    const testing_support::Point middle = sceneCenter();
    input_.moveTo(middle.x, middle.y);
    input_.keyTapAt("ESC");
    return process_.wait(30s);
}

}  // namespace scene_test
