// GoogleTest before Xlib: Xlib's macros break GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "testing_support/testing_support.h"

namespace ts = testing_support;
using namespace std::chrono_literals;

namespace {

// The three channels differ, so a grab that swaps red and blue gives another colour.
constexpr ts::Rgb kWindowColor{0x30, 0x80, 0xC0};

// A plain top-level window made with raw Xlib, filled by the server with a known colour.
class PlainWindow {
public:
    // Maps the window but does not wait for it to become viewable; that is left to showAndFocus,
    // which the tests call before any input or grab.
    PlainWindow(Display* display, const std::string& title, ts::Rect where) : display_(display)
    {
        XColor color{};
        // XColor channels are 16 bits wide. Multiplying by 257 repeats the byte in both halves, so
        // 0x30 becomes 0x3030 and 0xFF would become the full 0xFFFF.
        color.red = kWindowColor.r * 257;
        color.green = kWindowColor.g * 257;
        color.blue = kWindowColor.b * 257;
        XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &color);
        XSetWindowAttributes attributes{};
        attributes.background_pixel = color.pixel;
        // The server reports only the event types selected here, and the waitForEvent calls in the
        // tests depend on them. Client messages have no mask bit of their own.
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | StructureNotifyMask | ExposureMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), where.x, where.y,
                                static_cast<unsigned>(where.width), static_cast<unsigned>(where.height), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                                &attributes);
        // WM_NAME deliberately differs from _NET_WM_NAME below, so a title lookup that read only
        // the older property would miss the window.
        XStoreName(display_, window_, "plain window");
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        // With this protocol announced, a window manager asks for a close by message instead of
        // cutting the client's connection.
        Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &deleteWindow, 1);
        XSizeHints hints{};
        // These flags ask a window manager to keep the given position rather than choose one.
        hints.flags = PPosition | USPosition;
        hints.x = where.x;
        hints.y = where.y;
        XSetWMNormalHints(display_, window_, &hints);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~PlainWindow()
    {
        // The connection must still be open here. The tests keep the window as a local and the
        // connection in the fixture, which outlives it.
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    Window id() const { return window_; }

    // Focus can be given only once the window is viewable.
    bool showAndFocus()
    {
        // The server answers a focus request for a window that is not viewable with a BadMatch
        // error.
        if (!ts::waitUntil([&] { return ts::isViewable(display_, window_); })) {
            return false;
        }
        // A window manager may move the focus as it maps the window; ask until it sticks.
        return ts::waitUntil([&] {
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
            XSync(display_, False);
            return ts::focusedWindow(display_) == window_;
        });
    }

private:
    Display* display_;
    Window window_;
};

// Both members are built before SetUp runs, so its checks come after the connection attempt. A
// failed ASSERT there keeps the test body from running.
class XServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.ok()) << "no X display (DISPLAY=" << ts::displayName() << ")";
        ASSERT_TRUE(input_.available()) << "the X server lacks XTest";
        ASSERT_TRUE(x_.waitForWindowManager());
    }

    // Must stay declared before input_, whose initializer takes the display from it.
    ts::XConnection x_;
    ts::XTestInput input_{x_.display()};
};

// The title holds a character that takes two bytes in UTF-8, so a byte-wise or Latin-1 reading of
// it would not compare equal.
TEST_F(XServerTest, FindsWindowByUtf8TitleAndSeesItsColourOnScreen)
{
    const std::string title = "Finestra di prova è";
    PlainWindow window(x_.display(), title, {120, 90, 240, 160});
    ASSERT_TRUE(window.showAndFocus());

    const std::optional<Window> found = ts::findWindowByTitle(x_.display(), title, 5s);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, window.id());
    EXPECT_EQ(ts::windowTitle(x_.display(), window.id()), title);
    EXPECT_FALSE(ts::findWindowByTitle(x_.display(), "no such window", 50ms));

    const std::optional<ts::Rect> client = ts::clientGeometry(x_.display(), window.id());
    const std::optional<ts::Rect> frame = ts::frameGeometry(x_.display(), window.id());
    ASSERT_TRUE(client && frame);
    EXPECT_EQ(client->width, 240);
    EXPECT_EQ(client->height, 160);
    // A window manager may add a border and title bar, so the test asks only that the frame
    // encloses the client area.
    EXPECT_LE(frame->x, client->x);
    EXPECT_LE(frame->y, client->y);
    EXPECT_GE(frame->right(), client->right());
    EXPECT_GE(frame->bottom(), client->bottom());
    // With no window manager nothing moves or reparents the window: it stays exactly where it was
    // requested and is its own frame.
    if (!x_.windowManagerRunning()) {
        EXPECT_EQ(*client, (ts::Rect{120, 90, 240, 160}));
        EXPECT_EQ(ts::frameWindow(x_.display(), window.id()), window.id());
    }

    // Declared outside the predicate so that the failure message can save the last grab.
    ts::Image shot;
    // The server may paint after the mapping, so grab again until all 240 x 160 = 38400 pixels
    // match. One covered pixel is enough to keep the count short.
    ASSERT_TRUE(ts::waitUntil([&] {
        shot = ts::grabWindow(x_.display(), window.id());
        return ts::countPixels(shot, ts::near(kWindowColor)) == 240L * 160L;
    })) << "saved as "
        << ts::saveArtifact(shot, "testing_support_window");
    // The grab remembers its place on the screen, which must agree with the client rectangle.
    EXPECT_EQ(shot.origin().x, client->x);
    EXPECT_EQ(shot.origin().y, client->y);

    // The window's outline on the whole screen, found from the picture alone.
    const ts::Image screen = ts::grabScreen(x_.display());
    EXPECT_EQ(screen.width(), x_.screenWidth());
    // Equality also needs the rest of the screen to be free of this colour, since one matching
    // pixel elsewhere would stretch the box.
    const std::optional<ts::Rect> box = ts::boundingBox(screen, ts::near(kWindowColor));
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, *client);
}

// One key tap and what must arrive. key is the unshifted keysym and expectedKeysym the one after
// modifiers: XK_a with Shift is expected as ShiftMask and XK_A.
struct KeyCase {
    KeySym key;
    unsigned modifiers;
    unsigned expectedState;
    KeySym expectedKeysym;
};

TEST_F(XServerTest, InjectedKeysArriveWithTheirModifiers)
{
    PlainWindow window(x_.display(), "testing_support keys", {50, 50, 200, 100});
    ASSERT_TRUE(window.showAndFocus());
    const KeyCase cases[] = {
        {XK_a, ts::kNoModifier, 0, XK_a},           {XK_a, ts::kShift, ShiftMask, XK_A},
        {XK_Escape, ts::kNoModifier, 0, XK_Escape}, {XK_1, ts::kNoModifier, 0, XK_1},
        {XK_Return, ts::kNoModifier, 0, XK_Return}, {XK_Tab, ts::kNoModifier, 0, XK_Tab},
        {XK_b, ts::kAlt, Mod1Mask, XK_b},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.key));
        ASSERT_TRUE(input_.keyTap(c.key, c.modifiers));
        // Modifier keys arrive as key presses of their own; look for the key itself.
        std::optional<XEvent> press;
        // For Shift+a the first press is Shift's own and the second is the letter. The bound of
        // four keeps a wrong key from looping on.
        for (int i = 0; i < 4; ++i) {
            press = ts::waitForEvent(x_.display(), window.id(), KeyPress, 2s);
            ASSERT_TRUE(press);
            // Index 0 ignores the modifiers, so a shifted letter still compares equal to XK_a.
            if (XLookupKeysym(&press->xkey, 0) == c.key) {
                break;
            }
        }
        // The mask leaves out Caps Lock, Num Lock and the buttons, whose state is not part of the
        // case.
        EXPECT_EQ(press->xkey.state & (ShiftMask | Mod1Mask | ControlMask), c.expectedState);
        char text[8];
        KeySym keysym = NoSymbol;
        // Unlike the lookup above, this one applies the event's modifiers: Shift turns XK_a into
        // XK_A, while Alt leaves XK_b as it is.
        XLookupString(&press->xkey, text, sizeof text, &keysym, nullptr);
        EXPECT_EQ(keysym, c.expectedKeysym);
        ASSERT_TRUE(ts::waitForEvent(x_.display(), window.id(), KeyRelease, 2s));
        // True discards what is still queued, such as the release of a modifier, so that it cannot
        // be taken for an event of the next case.
        XSync(x_.display(), True);
    }
}

TEST_F(XServerTest, ClicksAndDragsArriveAtTheirPositions)
{
    PlainWindow window(x_.display(), "testing_support pointer", {200, 150, 300, 200});
    ASSERT_TRUE(window.showAndFocus());
    // Input is injected in screen coordinates but reported relative to the window, so a click at
    // client->x + 30 must arrive as x = 30.
    const std::optional<ts::Rect> client = ts::clientGeometry(x_.display(), window.id());
    ASSERT_TRUE(client);

    for (unsigned button : {ts::kLeftButton, ts::kRightButton}) {
        ASSERT_TRUE(input_.click(client->x + 30, client->y + 40, button));
        const std::optional<XEvent> press = ts::waitForEvent(x_.display(), window.id(), ButtonPress);
        const std::optional<XEvent> release = ts::waitForEvent(x_.display(), window.id(), ButtonRelease);
        ASSERT_TRUE(press && release);
        EXPECT_EQ(press->xbutton.button, button);
        EXPECT_EQ(press->xbutton.x, 30);
        EXPECT_EQ(press->xbutton.y, 40);
        EXPECT_EQ(release->xbutton.button, button);
    }
    // Drops the pointer moves left over from the clicks before the drag is measured.
    XSync(x_.display(), True);

    ASSERT_TRUE(
        input_.drag(client->x + 10, client->y + 10, client->x + 110, client->y + 60, ts::kLeftButton, 5));
    // Events arrive in order, so once the release has been read the drag's moves are already
    // queued, and the non-blocking loop below can count them.
    ASSERT_TRUE(ts::waitForEvent(x_.display(), window.id(), ButtonRelease));
    int dragMoves = 0;
    XEvent last{};
    XEvent event{};
    while (XCheckTypedWindowEvent(x_.display(), window.id(), MotionNotify, &event)) {
        // The move to the starting point comes before the press and has no button in its state, so
        // it does not count as a step.
        if ((event.xmotion.state & Button1Mask) != 0) {
            ++dragMoves;
            last = event;
        }
    }
    EXPECT_EQ(dragMoves, 5);
    EXPECT_EQ(last.xmotion.x, 110);
    EXPECT_EQ(last.xmotion.y, 60);
}

// Tests two ways to the same message: sent straight to the window, and requested from the window
// manager, which has to pass it on.
TEST_F(XServerTest, CloseRequestsReachTheClientAsDeleteWindow)
{
    PlainWindow window(x_.display(), "testing_support close", {10, 10, 100, 80});
    ASSERT_TRUE(window.showAndFocus());
    const Atom deleteWindow = x_.atom("WM_DELETE_WINDOW");

    ts::sendDeleteWindow(x_.display(), window.id());
    std::optional<XEvent> message = ts::waitForEvent(x_.display(), window.id(), ClientMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->xclient.message_type, x_.atom("WM_PROTOCOLS"));
    // A WM_PROTOCOLS message names the actual protocol in its first data item, a long that is cast
    // back to an Atom.
    EXPECT_EQ(static_cast<Atom>(message->xclient.data.l[0]), deleteWindow);

    ts::requestCloseThroughWindowManager(x_.display(), window.id());
    // A running window manager gets 5 s to react. Without one the test expects silence and has to
    // sit out the whole wait, hence 300 ms.
    message =
        ts::waitForEvent(x_.display(), window.id(), ClientMessage, x_.windowManagerRunning() ? 5s : 300ms);
    if (x_.windowManagerRunning()) {
        ASSERT_TRUE(message) << "the window manager did not pass the close request on";
        EXPECT_EQ(static_cast<Atom>(message->xclient.data.l[0]), deleteWindow);
    } else {
        EXPECT_FALSE(message) << "without a window manager nobody acts on _NET_CLOSE_WINDOW";
    }
}

// Another client draws; the watch counts its drawings as they are read, and never more than
// were made. The drawable is a pixmap, which nothing else (a window manager, exposures) draws.
TEST_F(XServerTest, FrameWatchCountsDrawingsAndNeverRunsAhead)
{
    ts::XConnection painter;
    ASSERT_TRUE(painter.ok());
    const Pixmap target = XCreatePixmap(painter.display(), painter.root(), 16, 16,
                                        static_cast<unsigned>(DefaultDepth(painter.display(), 0)));
    const GC gc = XCreateGC(painter.display(), target, 0, nullptr);
    XSync(painter.display(), False);
    const auto draw = [&] {
        XFillRectangle(painter.display(), target, gc, 0, 0, 8, 8);
        // The two connections have no order between them. The sync makes sure the server has
        // handled the drawing before the watch is asked about it.
        XSync(painter.display(), False);
    };
    {
        // The inner block ends the watch before the pixmap it observes is freed.
        ts::FrameWatch watch(x_.display(), target);
        ASSERT_TRUE(watch.ok());
        EXPECT_EQ(watch.frames(), 0) << "nothing drawn, nothing counted";
        for (int i = 0; i < 5; ++i) {
            draw();
            // i drawings have been counted so far, so each round waits for one more than that:
            // from 0 to 1 first, from 4 to 5 last.
            EXPECT_TRUE(watch.waitForFrames(i, 1, 5s)) << "drawing " << i;
        }
        EXPECT_EQ(watch.frames(), 5);
        // These five drawings are read together and lift the count only from 5 to 6. The second
        // read finds nothing new and stays at 6.
        for (int i = 0; i < 5; ++i) draw();
        EXPECT_EQ(watch.frames(), 6) << "drawings between two reads count once";
        EXPECT_EQ(watch.frames(), 6);
    }
    XFreeGC(painter.display(), gc);
    XFreePixmap(painter.display(), target);
    XSync(painter.display(), False);
}

TEST(ImageTest, MeasuresFindTheDrawnShape)
{
    ts::Image image(40, 30, {255, 255, 255});
    // Black covers columns 10 to 29 and rows 5 to 14, which is 20 x 10 = 200 pixels. The numbers
    // below follow from this.
    for (int y = 5; y < 15; ++y) {
        for (int x = 10; x < 30; ++x) {
            image.setPixel(x, y, {0, 0, 0});
        }
    }
    image.setPixel(-1, 0, {1, 2, 3});  // outside: ignored
    // Reading outside the image gives black instead of failing.
    EXPECT_EQ(image.pixel(100, 100), (ts::Rgb{0, 0, 0}));

    EXPECT_EQ(ts::countPixels(image, ts::darkerThan(50)), 200);
    // The area spans columns 0 to 19 and rows 0 to 9. It meets the shape in columns 10 to 19 and
    // rows 5 to 9, so 10 x 5 = 50.
    EXPECT_EQ(ts::countPixels(image, {0, 0, 20, 10}, ts::darkerThan(50)), 50);
    EXPECT_EQ(ts::countPixels(image, {-100, -100, 5, 5}, ts::darkerThan(50)), 0);
    EXPECT_EQ(ts::boundingBoxOfNonBackground(image, {255, 255, 255}), (ts::Rect{10, 5, 20, 10}));
    // Rows 20 to 29 lie below the shape; no match gives no box rather than an empty one.
    EXPECT_FALSE(ts::boundingBox(image, {0, 20, 40, 10}, ts::darkerThan(50)));
    const std::optional<ts::Centroid> middle = ts::centroid(image, ts::darkerThan(50));
    ASSERT_TRUE(middle);
    // The mean of the column indices 10 to 29 is 19.5, and that of the rows 5 to 14 is 9.5; no
    // half pixel is added.
    EXPECT_DOUBLE_EQ(middle->x, 19.5);
    EXPECT_DOUBLE_EQ(middle->y, 9.5);
    // White wins with 1000 of the 1200 pixels.
    EXPECT_EQ(ts::dominantColor(image, image.bounds()), (ts::Rgb{255, 255, 255}));

    ts::Image changed = image;
    // The two reds differ from the original by 5 and by 55: without a tolerance both count, with a
    // tolerance of 10 only the second does.
    changed.setPixel(0, 0, {250, 255, 255});
    changed.setPixel(1, 0, {200, 255, 255});
    EXPECT_EQ(ts::differenceCount(image, changed), 2);
    EXPECT_EQ(ts::differenceCount(image, changed, 10), 1);
    // The crop keeps 20 of the 30 rows. The missing 10 rows of 40 pixels count as different, hence
    // 400.
    EXPECT_EQ(ts::differenceCount(image, image.crop({0, 0, 40, 20})), 400);
    // Column 5 of the crop is column 10 of the image, the first black one, and its row 0 is row 5.
    // Column 4 is still white.
    const ts::Image part = image.crop({5, 5, 10, 10});
    EXPECT_EQ(part.width(), 10);
    EXPECT_EQ(part.pixel(5, 0), (ts::Rgb{0, 0, 0}));
    EXPECT_EQ(part.pixel(4, 0), (ts::Rgb{255, 255, 255}));
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel)
{
    ts::Image image(17, 9);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The largest values are 16 * 15 = 240 and 8 * 28 = 224, so the casts lose nothing.
            // Each pixel has its own colour, so swapped rows or columns would show.
            image.setPixel(x, y, {static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 28), 77});
        }
    }
    const std::string path = ts::saveArtifact(image, "testing_support_roundtrip");
    ASSERT_FALSE(path.empty());
    const std::optional<ts::Image> back = ts::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(ts::differenceCount(image, *back), 0);
    std::remove(path.c_str());

    // Failures are reported by the return value: an unwritable path, an image without pixels, a
    // file that is not there.
    EXPECT_FALSE(ts::savePng(image, "/nonexistent-dir/x.png"));
    EXPECT_FALSE(ts::savePng(ts::Image(), "empty.png"));
    EXPECT_FALSE(ts::loadPng("/nonexistent-dir/x.png"));
}

TEST(ChildProcessTest, CapturesOutputExitCodeAndEnvironment)
{
    ts::ProcessOptions options;
    // ${HOME-unset} prints "unset" only if HOME is absent, not if it is merely empty, so it shows
    // that nullopt removes a variable.
    options.arguments = {"-c", "echo \"out $GREETING\"; echo err >&2; echo ${HOME-unset}; exit 3"};
    options.environment = {{"GREETING", "ciao"}, {"HOME", std::nullopt}};
    const ts::ProcessResult result = ts::runProcess("sh", options, 10s);
    EXPECT_TRUE(result.exitedWith(3));
    EXPECT_EQ(result.out, "out ciao\nunset\n");
    EXPECT_EQ(result.err, "err\n");
}

TEST(ChildProcessTest, KillsAChildThatOutlivesItsTimeout)
{
    ts::ChildProcess child;
    ASSERT_TRUE(child.start("sleep", {{"30"}, {}}));
    EXPECT_TRUE(child.running());
    // On timeout wait does more than give up: the child is killed, and the result names the signal
    // in place of a normal exit.
    const ts::ProcessResult result = child.wait(200ms);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_FALSE(result.exitedWith(0));
}

TEST(ChildProcessTest, ReportsAProgramThatCannotStart)
{
    const ts::ProcessResult result = ts::runProcess("/nonexistent/program");
    EXPECT_FALSE(result.started);
    // The program's name must be in the error text, so that a failed start can be traced.
    EXPECT_NE(result.err.find("/nonexistent/program"), std::string::npos);
}

TEST(ChildProcessTest, RunsAFunctionInAForkedChild)
{
    ts::ChildProcess child;
    ASSERT_TRUE(child.startFunction([] {
        // Output that does not go to a terminal is buffered, so this text reaches the parent only
        // if the child flushes stdio before it ends.
        std::printf("from the child %d\n", 42);
        std::fprintf(stderr, "warning\n");
        return 7;
    }));
    const ts::ProcessResult result = child.wait(10s);
    EXPECT_TRUE(result.exitedWith(7));
    EXPECT_EQ(result.out, "from the child 42\n");
    EXPECT_EQ(result.err, "warning\n");
}

TEST(ChildProcessTest, ALargeOutputIsNotLost)
{
    ts::ProcessOptions options;
    // This is far more than a pipe holds, so the parent has to read while the child runs; waiting
    // for the exit first would block both. The zero bytes must also survive in the string.
    options.arguments = {"-c", "head -c 3000000 /dev/zero"};
    const ts::ProcessResult result = ts::runProcess("sh", options, 20s);
    EXPECT_TRUE(result.exitedWith(0));
    EXPECT_EQ(result.out.size(), 3000000u);
}

TEST(WaitTest, ReturnsAsSoonAsThePredicateHoldsAndFalseAtTheTimeout)
{
    int calls = 0;
    // The predicate first holds on its third call. The count of exactly 3 shows that it is not
    // called again afterwards.
    EXPECT_TRUE(ts::waitUntil([&] { return ++calls == 3; }, 5s, 1ms));
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(ts::waitUntil([] { return false; }, 20ms, 1ms));
}

}  // namespace
