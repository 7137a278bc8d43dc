// Classes, creation and destruction, properties and the tree of windows, on
// the display-free backend (on Windows, against the system).
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/platform/message_log.h"
#include "tests/platform/test_backend.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

// The tests drive the window calls as a program would and judge them by return values and by a
// shared log of the messages that windows of the logging class receive. A hook can look at a
// message while it is being delivered, or answer it in the window's place, which shows the state
// in the middle of a creation or destruction. The log and hook outlive a single test, so the
// fixture resets both. This procedure only passes messages on, for classes whose messages don't
// matter.
std::intptr_t quietProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                        std::intptr_t lParam)
{
    return defWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test::useRulesBackend();
        ASSERT_TRUE(initialize()) << lastError();
        messageLog().clear();
        // The hooks below capture locals of their test by reference, so one left over from an
        // earlier test would write to variables that no longer exist.
        platform_test::setMessageHook(nullptr);
    }
};

TEST_F(WindowTest, AClassNameIsRegisteredOnceWhateverItsCase)
{
    WindowClass cls;
    cls.windowProc = quietProc;
    cls.className = "OnlyOnce";
    EXPECT_NE(registerClass(cls), 0);
    // The same record a second time is refused, not taken as an update.
    EXPECT_EQ(registerClass(cls), 0);
    cls.className = "ONLYONCE";
    EXPECT_EQ(registerClass(cls), 0);

    WindowClass found;
    // Lookup ignores case as registration does, and the first registration is still the one found
    // after the two refusals.
    ASSERT_TRUE(getClassInfo("onlyonce", &found));
    EXPECT_EQ(found.windowProc, &quietProc);
    EXPECT_FALSE(getClassInfo("NeverRegistered", nullptr));
}

TEST_F(WindowTest, AClassNeedsANameAndAProcedure)
{
    WindowClass noProc;
    noProc.className = "NoProcedure";
    EXPECT_EQ(registerClass(noProc), 0);
    // The name is left at its default here and set to an empty string below; both are refused.
    WindowClass noName;
    noName.windowProc = quietProc;
    EXPECT_EQ(registerClass(noName), 0);
    noName.className = "";
    EXPECT_EQ(registerClass(noName), 0);
}

TEST_F(WindowTest, AClassWithLiveWindowsStaysRegistered)
{
    WindowClass cls;
    cls.windowProc = quietProc;
    cls.className = "Removable";
    ASSERT_NE(registerClass(cls), 0);
    const WindowHandle window =
        createWindow(0, "Removable", "removable", WS_POPUP, 0, 0, 20, 20, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    // Refused while a window of the class exists; once that window is destroyed, the same call
    // succeeds.
    EXPECT_FALSE(unregisterClass("Removable"));
    destroyWindow(window);
    EXPECT_TRUE(unregisterClass("Removable"));
    // The name is free again after removal, unlike the repeated registration of a class that is
    // still there.
    EXPECT_NE(registerClass(cls), 0);
}

TEST_F(WindowTest, WindowOfAnUnknownClassOrParentIsNotCreated)
{
    EXPECT_EQ(createWindow(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr), 0u);
    // A child window needs a parent: 0 fails just as a handle that names no window does.
    EXPECT_EQ(createWindow(0, platform_test::loggingClass(), "x", WS_CHILD, 0, 0, 10, 10, 0, 0, nullptr), 0u);
    EXPECT_EQ(createWindow(0, platform_test::loggingClass(), "x", WS_CHILD, 0, 0, 10, 10, 9999, 0, nullptr),
              0u);
}

TEST_F(WindowTest, CreateArrivesDuringCreationWithTheCreationRecord)
{
    WindowHandle seenDuringCreate = 0;
    bool existedDuringCreate = false;
    // What counts is the address, not the 7: the creation parameter must arrive as the same
    // pointer.
    int marker = 7;
    // Called from inside createWindow, before it has returned the handle, so the handle is taken
    // from the message and compared afterwards.
    platform_test::setMessageHook([&](const platform_test::LoggedMessage& m, std::intptr_t*) {
        if (m.message == WM_CREATE) {
            seenDuringCreate = m.window;
            // The window must already be known by its handle here, since a procedure may call
            // window functions while handling WM_CREATE.
            existedDuringCreate = isWindow(m.window);
            const auto* create = reinterpret_cast<const CreateStruct*>(m.lParam);
            EXPECT_EQ(create->createParams, &marker);
            EXPECT_EQ(create->width, 120);
            EXPECT_STREQ(create->name, "created");
        }
        // False leaves the message to its normal handling; this hook only watches.
        return false;
    });
    const WindowHandle window =
        createWindow(0, platform_test::loggingClass(), "created", WS_POPUP, 0, 0, 120, 80, 0, 0, &marker);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(seenDuringCreate, window);
    EXPECT_TRUE(existedDuringCreate);
    ASSERT_FALSE(messageLog().empty());
    // No other message may come before WM_CREATE, as a procedure sets up its state there.
    EXPECT_EQ(messageLog().front().message, WM_CREATE);
    destroyWindow(window);
}

TEST_F(WindowTest, CreateAnsweringMinusOneDestroysTheWindow)
{
    // Returning true makes the value in result the answer to the message, here the -1 by which a
    // window refuses its creation.
    platform_test::setMessageHook([](const platform_test::LoggedMessage& m, std::intptr_t* result) {
        if (m.message != WM_CREATE)
            return false;
        *result = -1;
        return true;
    });
    EXPECT_EQ(
        createWindow(0, platform_test::loggingClass(), "refused", WS_POPUP, 0, 0, 50, 50, 0, 0, nullptr), 0u);
    // The caller gets 0, so the log is the one place to learn the handle. The refused window still
    // receives WM_DESTROY, once, and is gone afterwards.
    ASSERT_EQ(logged(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(isWindow(logged(WM_DESTROY)[0].window));
}

TEST_F(WindowTest, DestroyTellsTheParentFirstAndRemovesTheChildrenBeforeIt)
{
    const WindowHandle parent = platform_test::createLoggingWindow("parent", 200, 150);
    ASSERT_NE(parent, 0u);
    // For a child, the argument after the parent is its control id, read back below as 41.
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 10,
                                            10, 50, 50, parent, 41, nullptr);
    const WindowHandle grandchild = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE,
                                                 1, 1, 5, 5, child, 42, nullptr);
    ASSERT_NE(child, 0u);
    ASSERT_NE(grandchild, 0u);
    EXPECT_EQ(getParent(child), parent);
    EXPECT_EQ(getParent(grandchild), child);
    EXPECT_EQ(getParent(parent), 0u);
    EXPECT_EQ(getDlgCtrlID(child), 41u);
    EXPECT_EQ(getDlgCtrlID(grandchild), 42u);

    bool childAliveDuringParentDestroy = false;
    // Whether the children are alive can only be seen during the parent's WM_DESTROY; when
    // destroyWindow returns, all three are gone.
    platform_test::setMessageHook([&](const platform_test::LoggedMessage& m, std::intptr_t*) {
        if (m.message == WM_DESTROY && m.window == parent)
            childAliveDuringParentDestroy = isWindow(child) && isWindow(grandchild);
        return false;
    });
    messageLog().clear();
    EXPECT_TRUE(destroyWindow(parent));
    const auto destroys = logged(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 3u);
    // The messages go from the top down: a parent can still use its children while it handles its
    // own, and the child likewise comes before the grandchild.
    EXPECT_EQ(destroys[0].window, parent);
    EXPECT_EQ(destroys[1].window, child);
    EXPECT_EQ(destroys[2].window, grandchild);
    EXPECT_TRUE(childAliveDuringParentDestroy);
    EXPECT_FALSE(isWindow(parent));
    EXPECT_FALSE(isWindow(child));
    EXPECT_FALSE(isWindow(grandchild));
    // A handle already destroyed is refused, so a second destruction reports false.
    EXPECT_FALSE(destroyWindow(parent));
}

TEST_F(WindowTest, DestroyingAChildLeavesTheParent)
{
    const WindowHandle parent = platform_test::createLoggingWindow("parent2", 100, 100);
    const WindowHandle child =
        createWindow(0, platform_test::loggingClass(), "", WS_CHILD, 0, 0, 10, 10, parent, 1, nullptr);
    ASSERT_TRUE(destroyWindow(child));
    EXPECT_TRUE(isWindow(parent));
    // Drops the child's own WM_DESTROY. The one message counted below is then the parent's, which
    // shows that the child was no longer in its list of children.
    messageLog().clear();
    destroyWindow(parent);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
}

TEST_F(WindowTest, PropertiesAreKeptPerWindowAndAbsentOnesReadZero)
{
    const WindowHandle a = platform_test::createLoggingWindow("props a", 40, 40);
    const WindowHandle b = platform_test::createLoggingWindow("props b", 40, 40);
    EXPECT_EQ(getProp(a, "HOVERMODEBYTE"), 0u);
    EXPECT_TRUE(setProp(a, "HOVERMODEBYTE", 2));
    // All bits set is a legal value and must come back whole, not be taken for an error or cut to
    // fewer bits.
    EXPECT_TRUE(setProp(a, "NORMALBITMAP", static_cast<std::uintptr_t>(-1)));
    EXPECT_EQ(getProp(a, "HOVERMODEBYTE"), 2u);
    // Property names ignore case, like class names.
    EXPECT_EQ(getProp(a, "hovermodebyte"), 2u);
    EXPECT_EQ(getProp(a, "NORMALBITMAP"), static_cast<std::uintptr_t>(-1));
    EXPECT_EQ(getProp(b, "HOVERMODEBYTE"), 0u);
    // Setting an existing name replaces its value: removal returns 3, and the 2 from before
    // doesn't reappear.
    EXPECT_TRUE(setProp(a, "HOVERMODEBYTE", 3));
    EXPECT_EQ(removeProp(a, "HOVERMODEBYTE"), 3u);
    EXPECT_EQ(getProp(a, "HOVERMODEBYTE"), 0u);
    // Removing an absent property gives 0, the same answer as reading one.
    EXPECT_EQ(removeProp(a, "HOVERMODEBYTE"), 0u);
    EXPECT_FALSE(setProp(9999, "X", 1));
    EXPECT_EQ(getProp(9999, "X"), 0u);
    destroyWindow(a);
    // The property was never removed by hand; it goes with its window, and the dead handle reads
    // as zero.
    EXPECT_EQ(getProp(a, "NORMALBITMAP"), 0u);
    destroyWindow(b);
}

TEST_F(WindowTest, ChildRectanglesFollowTheParentAndMoveWindow)
{
    const WindowHandle parent = platform_test::createLoggingWindow("rects", 300, 200);
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 30,
                                            40, 60, 20, parent, 5, nullptr);
    Rect parentRect, childRect, client;
    ASSERT_TRUE(getWindowRect(parent, &parentRect));
    ASSERT_TRUE(getWindowRect(child, &childRect));
    // Window rectangles share one coordinate system, so the parent's corner is subtracted to get
    // the position given at creation.
    EXPECT_EQ(childRect.left - parentRect.left, 30);
    EXPECT_EQ(childRect.top - parentRect.top, 40);
    EXPECT_EQ(childRect.right - childRect.left, 60);
    ASSERT_TRUE(getClientRect(child, &client));
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 20);

    messageLog().clear();
    // Position and size change in one call, and the position is again relative to the parent. The
    // parent doesn't move, so its rectangle from above still serves.
    ASSERT_TRUE(moveWindow(child, 5, 6, 70, 25, false));
    ASSERT_TRUE(getWindowRect(child, &childRect));
    EXPECT_EQ(childRect.left - parentRect.left, 5);
    EXPECT_EQ(childRect.top - parentRect.top, 6);
    EXPECT_EQ(childRect.bottom - childRect.top, 25);
    const auto sizes = logged(WM_SIZE, child);
    // One WM_SIZE for the whole change, with the new client width of 70 in the low word and the
    // height of 25 in the high word.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(lowWord(sizes[0].lParam), 70u);
    EXPECT_EQ(highWord(sizes[0].lParam), 25u);
    // A window system without output scales draws a unit with a pixel.
    Rect drawable;
    ASSERT_TRUE(getDrawableRect(child, &drawable));
    EXPECT_EQ(drawable.right, 70);
    EXPECT_EQ(drawable.bottom, 25);
    EXPECT_FALSE(getWindowRect(9999, &childRect));
    EXPECT_FALSE(getDrawableRect(9999, &drawable));
    destroyWindow(parent);
}

TEST_F(WindowTest, TitleIsKeptAsUtf8)
{
    const WindowHandle window = platform_test::createLoggingWindow("Creazione di metaball", 50, 50);
    EXPECT_EQ(getWindowText(window), "Creazione di metaball");
    // The bytes C3 A0 are one accented letter in UTF-8; they must come back unchanged, not
    // converted to another encoding or cut between the two.
    EXPECT_TRUE(setWindowText(window, "Citt\xC3\xA0"));
    EXPECT_EQ(getWindowText(window), "Citt\xC3\xA0");
    destroyWindow(window);
}

}  // namespace
