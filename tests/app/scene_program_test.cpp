// The metaball-scene program end to end on a private X server, driven through XTest and
// judged from what the screen shows. Every picture is saved as a test artifact.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "platform/message_box.h"
#include "tests/app/scene_fixture.h"
#include "tests/app/scene_pictures.h"
#include "tests/app/scene_session.h"

namespace {

using namespace std::chrono_literals;
using scene_test::greyPixels;
using scene_test::save;
using scene_test::SceneSession;
using scene_test::silhouette;
using scene_test::silhouetteDifference;
using testing_support::Image;
using testing_support::Rect;

double meanXOfNewlyCovered(const Image& before, const Image& after)
{
    return scene_test::meanOfNewlyCovered(before, after).x;
}

// Keeps the pointer off a dialog, so no button shows hovered in its picture.
void movePointerAway(SceneSession& session)
{
    session.input().moveTo(session.x().screenWidth() - 1, session.x().screenHeight() - 1);
}

// The dialog a program gets that asks the scene's question: the box is shown by a child
// process of the test, pictured, and answered.
Image referenceQuestion(SceneSession& session)
{
    movePointerAway(session);
    testing_support::ChildProcess box;
    if (!box.startFunction([] {
            return platform::messageBox("Settare lo schermo intero?  ", "Video!",
                                        platform::MB_YESNO | platform::MB_ICONQUESTION);
        }))
        return {};
    const auto window = testing_support::findWindowByTitle(session.x().display(), "Video!", 30s);
    if (!window)
        return {};
    Image picture =
        testing_support::settledPicture(session.x().display(), *window, testing_support::paintedOnce());
    if (const auto area = testing_support::clientGeometry(session.x().display(), *window)) {
        session.input().moveTo(area->center().x, area->center().y);
        session.input().keyTap(XK_Return);
    }
    box.wait(30s);
    return picture;
}

using SceneProgramTest = scene_test::SceneFixture<SceneSession>;

TEST_F(SceneProgramTest, AsksFirstThenNoGivesTheWindowedSceneAndEscEndsIt)
{
    ASSERT_TRUE(session_.started()) << session_.problem();
    const auto question = session_.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    EXPECT_EQ(testing_support::windowTitle(session_.x().display(), *question), "Video!");
    EXPECT_TRUE(testing_support::windowsWithTitle(session_.x().display(), scene_test::kSceneTitle).empty())
        << "the question comes before any window";
    const Image asked =
        testing_support::settledPicture(session_.x().display(), *question, testing_support::paintedOnce());
    save(asked, "scene-question");

    const auto scene = session_.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    EXPECT_EQ(testing_support::frameGeometry(session_.x().display(), *scene), (Rect{0, 0, 800, 600}));
    const Image picture = session_.settledPicture();
    save(picture, "scene-windowed");

    const auto area = picture.bounds();
    EXPECT_EQ(testing_support::dominantColor(picture, area), (testing_support::Rgb{0, 0, 0}));
    const long lit = testing_support::countPixels(picture, scene_test::surfacePixel());
    EXPECT_GT(lit, picture.width() * picture.height() / 50) << "the surface fills a fair part of the window";
    EXPECT_GT(greyPixels(picture), lit * 95 / 100) << "the surface is drawn in greys";
    const Rect box = silhouette(picture);
    EXPECT_NEAR(box.center().x, picture.width() / 2, picture.width() / 8) << "the blob sits mid-window";

    expectCleanExit();

    // The text, the icon and the buttons are exactly those of a Yes/No question box with
    // the scene's text.
    const Image reference = referenceQuestion(session_);
    ASSERT_FALSE(reference.empty()) << "the reference question could not be shown";
    save(reference, "scene-question-reference");
    EXPECT_EQ(testing_support::differenceCount(asked, reference), 0);
}

class SceneFloodTest : public SceneProgramTest {
protected:
    // Esc once the X server has passed every event of another client's flood on, then the
    // program's exit; how long the exit took after the flood is recorded, not judged.
    void expectEscEndsItAfterTheFlood()
    {
        XSync(session_.x().display(), False);
        const auto floodEnd = std::chrono::steady_clock::now();
        session_.input().keyTap(XK_Escape);
        const testing_support::ProcessResult result = session_.process().wait(120s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - floodEnd);
        RecordProperty("exit_ms_after_the_flood", static_cast<int>(took.count()));
        std::cout << "the program ended " << took.count() << " ms after the flood\n";
        EXPECT_TRUE(result.exitedWith(0))
            << "exit " << result.exitCode << " signal " << result.signal
            << (result.timedOut ? ", still running after the flood" : "") << "\n"
            << result.err;
    }
};

// Another client moving and resizing the window as fast as it can, each change told to the
// program: the program still hears Esc after the flood. (The program takes one message a frame;
// the changes wait as one size message, not as tens of thousands in front of the key.)
TEST_F(SceneFloodTest, EscStillEndsTheProgramAfterAFloodOfResizesFromAnotherClient)
{
    openWindowed();
    Display* display = session_.x().display();
    const Window window = session_.scene();
    const std::optional<Rect> area = testing_support::clientGeometry(display, window);
    ASSERT_TRUE(area);
    for (int i = 0; i < 250000; ++i)
        XMoveResizeWindow(display, window, i % 7, i % 5, 400 + i % 300, 300 + i % 200);
    // Back where it was, under the pointer that types the key.
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(area->width),
                      static_cast<unsigned>(area->height));
    expectEscEndsItAfterTheFlood();
}

// Focus changes made up by another client (any client may send any event): the window is told
// of each, and the program still hears Esc right after them.
TEST_F(SceneFloodTest, EscStillEndsTheProgramAfterAFloodOfFakeFocusEvents)
{
    openWindowed();
    Display* display = session_.x().display();
    const Window window = session_.scene();
    for (int i = 0; i < 200000; ++i) {
        XEvent event{};
        event.xfocus.type = i % 2 == 0 ? FocusOut : FocusIn;
        event.xfocus.display = display;
        event.xfocus.window = window;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        XSendEvent(display, window, False, FocusChangeMask, &event);
    }
    expectEscEndsItAfterTheFlood();
}

// Another client taking the keyboard from the scene and giving it back as fast as it can.
TEST_F(SceneFloodTest, EscStillEndsTheProgramAfterTheKeyboardFlippedAwayAndBack)
{
    openWindowed();
    Display* display = session_.x().display();
    const Window window = session_.scene();
    const Window other = XCreateSimpleWindow(display, session_.x().root(), 900, 100, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    ASSERT_TRUE(testing_support::waitUntil([&] { return testing_support::isViewable(display, other); }));
    for (int i = 0; i < 100000; ++i) {
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    expectEscEndsItAfterTheFlood();
    XDestroyWindow(display, other);
}

TEST_F(SceneProgramTest, YesGivesAFullScreenWindow)
{
    ASSERT_TRUE(session_.started()) << session_.problem();
    const auto question = session_.waitForQuestion();
    ASSERT_TRUE(question);
    const auto scene = session_.answer(*question, true);
    ASSERT_TRUE(scene) << "no scene window after Yes";
    const Rect screen{0, 0, session_.x().screenWidth(), session_.x().screenHeight()};
    EXPECT_EQ(testing_support::frameGeometry(session_.x().display(), *scene), screen);
    const Image picture = session_.settledPicture();
    save(picture, "scene-full-screen");
    EXPECT_GT(testing_support::countPixels(picture, scene_test::surfacePixel()), 1000);
    expectCleanExit();
}

TEST_F(SceneProgramTest, AMovesTheSmallSourceLeftAndRBringsItBack)
{
    openWindowed();
    save(first_, "scene-before-a");
    // A key acts in every frame while it is down, so a key held for a time moves the source
    // as far as the frame rate makes it. A press and release sent together are down for
    // exactly the frames of two messages (the key and its character): two steps per press.
    for (int i = 0; i < 4; ++i) session_.input().keyTap(XK_a);
    const Image moved = session_.pictureAfterChange(first_);
    save(moved, "scene-after-a");
    ASSERT_GT(silhouetteDifference(first_, moved), 200) << "holding A changes the picture";
    const double added = meanXOfNewlyCovered(first_, moved);
    const double removed = meanXOfNewlyCovered(moved, first_);
    ASSERT_GE(added, 0);
    ASSERT_GE(removed, 0);
    EXPECT_LT(added, removed) << "the surface grows on the left and shrinks on the right";

    session_.input().keyTap(XK_r);
    const Image reset = session_.pictureAfterChange(moved);
    save(reset, "scene-after-r");
    EXPECT_LT(silhouetteDifference(first_, reset) * 4, silhouetteDifference(first_, moved))
        << "R puts the source back (at a finer grid)";
    expectCleanExit();
}

TEST_F(SceneProgramTest, DigitsChangeTheGridResolution)
{
    openWindowed();
    session_.input().keyTap(XK_1);
    const Image coarse = session_.pictureAfterChange(first_);
    save(coarse, "scene-quality-10");
    session_.input().keyTap(XK_8);
    const Image fine = session_.pictureAfterChange(coarse);
    save(fine, "scene-quality-100");
    session_.input().keyTap(XK_4);
    const Image base = session_.pictureAfterChange(fine);

    const long area = first_.width() * first_.height();
    EXPECT_GT(testing_support::differenceCount(first_, coarse, 8), area / 200)
        << "10 cells per axis look coarser";
    EXPECT_GT(testing_support::differenceCount(coarse, fine, 8), area / 200);
    EXPECT_EQ(testing_support::differenceCount(first_, base, 0), 0) << "4 gives the start quality back";

    session_.input().keyTap(XK_9);
    session_.input().keyTap(XK_0);
    EXPECT_EQ(testing_support::differenceCount(base, session_.settledPicture(), 0), 0)
        << "9 and 0 do nothing";
    expectCleanExit();
}

TEST_F(SceneProgramTest, LeftDragTurnsAndRightDragZooms)
{
    openWindowed();
    expectDragsTurnAndZoom("scene");
    expectCleanExit();
}

TEST_F(SceneProgramTest, QuickDragsThereAndBackLeaveTheViewAsItWas)
{
    openWindowed();
    const testing_support::Point c = session_.sceneCenter();
    // Faster than frames are drawn: the moves queue up behind and between the button messages.
    for (int round = 0; round < 3; ++round) {
        session_.input().drag(c.x, c.y, c.x + 90, c.y, testing_support::kLeftButton, 30);
        session_.input().drag(c.x + 90, c.y, c.x, c.y, testing_support::kLeftButton, 30);
    }
    const Image after = session_.settledPicture();
    save(after, "scene-after-quick-drags");
    EXPECT_EQ(testing_support::differenceCount(first_, after), 0);
    expectCleanExit();
}

}  // namespace
