#include "tests/app/scene_session.h"

#include <X11/keysym.h>

namespace scene_test {

using namespace std::chrono_literals;
using testing_support::Image;

testing_support::PixelPredicate surfacePixel()
{
    return testing_support::brighterThan(24);
}

namespace {

// The scene clears to black: until most of the window is black only the window's
// background shows, not a frame.
bool showsAFrame(const Image& image)
{
    return !image.empty() && testing_support::countPixels(image, testing_support::near({0, 0, 0})) * 4 >
                                 long(image.width()) * image.height();
}

// More frames than the messages one test step queues (a drag's moves merge in the queue).
constexpr long kFramesForQueuedInput = 16;

}  // namespace

SceneSession::SceneSession() : input_(x_.display())
{
    if (!x_.ok() || !input_.available()) {
        problem_ = "no X display with XTest";
        return;
    }
    // Off the dialog: a button under the pointer would show hovered.
    input_.moveTo(x_.screenWidth() - 1, x_.screenHeight() - 1);
    started_ = process_.start(METABALL_SCENE_PATH);
    if (!started_)
        problem_ = "cannot start " METABALL_SCENE_PATH ": " + process_.error();
}

std::optional<Window> SceneSession::waitForQuestion()
{
    const auto question = testing_support::findWindowByTitle(x_.display(), kQuestionTitle, 30s);
    if (!question || !testing_support::waitUntil(
                         [&] { return testing_support::isViewable(x_.display(), *question); }, 30s))
        return std::nullopt;
    testing_support::settledPicture(x_.display(), *question, testing_support::paintedOnce());
    return question;
}

std::optional<Window> SceneSession::answer(Window question, bool fullScreen)
{
    const auto area = testing_support::clientGeometry(x_.display(), question);
    if (!area)
        return std::nullopt;
    // Without a window manager the keyboard follows the pointer (the server has moved it
    // when moveTo returns).
    const testing_support::Point c = area->center();
    input_.moveTo(c.x, c.y);
    // The first button, "Sì", has the focus; Tab moves it to "No".
    if (!fullScreen)
        input_.keyTap(XK_Tab);
    input_.keyTap(XK_Return);
    const auto scene = testing_support::findWindowByTitle(x_.display(), kSceneTitle, 30s);
    if (!scene)
        return std::nullopt;
    scene_ = *scene;
    frames_ = std::make_unique<testing_support::FrameWatch>(x_.display(), scene_);
    testing_support::waitUntil([&] { return testing_support::isViewable(x_.display(), scene_); }, 30s);
    const testing_support::Point middle = sceneCenter();
    input_.moveTo(middle.x, middle.y);
    return scene_;
}

testing_support::Point SceneSession::sceneCenter()
{
    const auto area = testing_support::clientGeometry(x_.display(), scene_);
    return area ? area->center() : testing_support::Point{};
}

Image SceneSession::settledPicture()
{
    if (!frames_)
        return {};
    frames_->waitForFrames(kFramesForQueuedInput);
    testing_support::SettleOptions options;
    options.ready = showsAFrame;
    options.frames = frames_.get();
    return testing_support::settledPicture(x_.display(), scene_, options);
}

Image SceneSession::pictureAfterChange(const Image& before)
{
    testing_support::waitUntil(
        [&] {
            return testing_support::differenceCount(testing_support::grabWindow(x_.display(), scene_),
                                                    before) > 0;
        },
        30s, 5ms);
    return settledPicture();
}

testing_support::ProcessResult SceneSession::quitWithEscape()
{
    input_.keyTap(XK_Escape);
    return process_.wait(30s);
}

}  // namespace scene_test
