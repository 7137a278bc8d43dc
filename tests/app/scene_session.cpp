#include "tests/app/scene_session.h"

#include <X11/keysym.h>

#include <thread>

namespace scene_test {

using namespace std::chrono_literals;
using testing_support::Image;

testing_support::PixelPredicate surfacePixel() { return testing_support::brighterThan(24); }

SceneSession::SceneSession() : input_(x_.display())
{
    if (!x_.ok() || !input_.available()) {
        problem_ = "no X display with XTest";
        return;
    }
    started_ = process_.start(METABALL_SCENE_PATH);
    if (!started_)
        problem_ = "cannot start " METABALL_SCENE_PATH ": " + process_.error();
}

std::optional<Window> SceneSession::waitForQuestion()
{
    return testing_support::findWindowByTitle(x_.display(), kQuestionTitle, 10s);
}

std::optional<Window> SceneSession::answer(Window question, bool fullScreen)
{
    const auto area = testing_support::clientGeometry(x_.display(), question);
    if (!area)
        return std::nullopt;
    // Without a window manager the keyboard follows the pointer.
    const testing_support::Point c = area->center();
    input_.moveTo(c.x, c.y);
    std::this_thread::sleep_for(100ms);
    // The first button, "Sì", has the focus; Tab moves it to "No".
    if (!fullScreen)
        input_.keyTap(XK_Tab);
    input_.keyTap(XK_Return);
    const auto scene = testing_support::findWindowByTitle(x_.display(), kSceneTitle, 10s);
    if (!scene)
        return std::nullopt;
    scene_ = *scene;
    testing_support::waitUntil([&] { return testing_support::isViewable(x_.display(), scene_); }, 5s);
    const testing_support::Point middle = sceneCenter();
    input_.moveTo(middle.x, middle.y);
    return scene_;
}

testing_support::Point SceneSession::sceneCenter()
{
    const auto area = testing_support::clientGeometry(x_.display(), scene_);
    return area ? area->center() : testing_support::Point{};
}

namespace {

// The scene clears to black: until most of the window is black only the window's
// background shows, not a frame.
bool showsAFrame(const Image& image)
{
    return !image.empty() &&
           testing_support::countPixels(image, testing_support::near({0, 0, 0})) * 4 > long(image.width()) * image.height();
}

}  // namespace

Image SceneSession::settledPicture()
{
    Image last = testing_support::grabWindow(x_.display(), scene_);
    int agreeing = 0;
    testing_support::waitUntil(
        [&] {
            std::this_thread::sleep_for(100ms);
            Image next = testing_support::grabWindow(x_.display(), scene_);
            const bool same = showsAFrame(next) && testing_support::differenceCount(next, last) == 0;
            agreeing = same ? agreeing + 1 : 0;
            last = std::move(next);
            return agreeing >= 3;
        },
        15s, 0ms);
    return last;
}

Image SceneSession::pictureAfterChange(const Image& before)
{
    testing_support::waitUntil(
        [&] { return testing_support::differenceCount(testing_support::grabWindow(x_.display(), scene_), before) > 0; },
        10s, 20ms);
    return settledPicture();
}

void SceneSession::holdKey(KeySym key, std::chrono::milliseconds time)
{
    input_.keyPress(key);
    std::this_thread::sleep_for(time);
    input_.keyRelease(key);
}

testing_support::ProcessResult SceneSession::quitWithEscape()
{
    input_.keyTap(XK_Escape);
    return process_.wait(10s);
}

}  // namespace scene_test
