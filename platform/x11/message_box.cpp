// The modal message box over X11: the core's picture of it (platform/core/message_box_picture.h)
// shown in a window of its own, with a core X font for the text where the desktop's face cannot
// write it, answered as platform/core/message_box_model.h says.
//
// It runs in stages: the connection and the fonts, the layout, the window, the
// event loop, and a shutdown that always runs (the destructor). It keeps its
// own display connection, so it works before and after the program's windows
// and leaves the program's connection and event queue alone.
#include "platform/message_box.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/message_box_picture.h"
#include "platform/x11/core_font_writer.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/x11_platform.h"
#include "platform/xkb/box_keys.h"

namespace platform {
namespace {

class MessageBoxDialog {
public:
    MessageBoxDialog(const char* text, const char* caption, unsigned type) : model_(text, caption, type) {}

    ~MessageBoxDialog() { shutdown(); }
    MessageBoxDialog(const MessageBoxDialog&) = delete;
    MessageBoxDialog& operator=(const MessageBoxDialog&) = delete;

    // The answer, or 0 (said on stderr) when the box cannot be shown.
    int run()
    {
        if (init()) {
            layout();
            if (createWindow()) {
                return loop();
            }
        }
        return model_.cannotShow(failure_);
    }

private:
    bool init();
    void layout();
    bool createWindow();
    int loop();
    void shutdown();

    void handleKey(XKeyEvent& event);
    void takeFocusOnceViewable();
    void changed(bool picture)
    {
        if (picture)
            redraw();
    }
    void redraw();
    void show();

    core::MessageBoxModel model_;

    std::string failure_;

    // Stage "init".
    Display* display_ = nullptr;
    XIOErrorHandler previousIoHandler_ = nullptr;
    // While the box runs, errors of its own connection are ignored: a request may race with
    // the window being unmapped or destroyed from outside (setting the focus then fails with
    // BadMatch, drawing with BadDrawable), and the box notices that through its events.
    std::optional<x11::ErrorTrap> errorGuard_;
    int screen_ = 0;
    Rect monitor_;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    // Picture pixels to a unit of the layout's measures.
    int scale_ = 1;
    core::BoxFaces faces_;

    // Stage "window".
    Window window_ = 0;
    Picture picture_;
    Atom wmProtocols_ = 0;
    Atom wmDeleteWindow_ = 0;

    // Stage "loop".
    bool focusTaken_ = false;
};

bool MessageBoxDialog::init()
{
    core::ensureDescriptorHeadroom();
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("DISPLAY");
        failure_ = name == nullptr || *name == '\0'
                       ? std::string("DISPLAY is not set")
                       : std::string("cannot open the X display \"") + name + "\"";
        return false;
    }
    // A lost server ends the process with the program's own message, not Xlib's.
    previousIoHandler_ = XSetIOErrorHandler(x11::connectionLost);
    errorGuard_.emplace(display_);
    screen_ = DefaultScreen(display_);
    monitor_ = x11::primaryMonitor(display_, screen_, x11::hasRandrMonitors(display_)).area;
    visual_ = DefaultVisual(display_, screen_);
    depth_ = DefaultDepth(display_, screen_);
    // Whatever font is chosen must write the box's texts within the screen. A scale the
    // desktop's faces cannot write it at gives way to 1, where the core fonts can stand in.
    scale_ = x11::desktopScale(display_);
    faces_ = core::openBoxFaces(model_, monitor_.right - monitor_.left, scale_);
    if (scale_ > 1 && (faces_.text == nullptr || faces_.icon == nullptr)) {
        scale_ = 1;
        faces_ = core::openBoxFaces(model_, monitor_.right - monitor_.left, scale_);
    }
    if (faces_.text == nullptr)
        faces_.text = x11::CoreFontWriter::open(display_);
    if (faces_.icon == nullptr)
        faces_.icon = x11::CoreFontWriter::open(display_);
    if (faces_.text == nullptr || faces_.icon == nullptr) {
        failure_ = "no font to write it with";
        return false;
    }
    return true;
}

void MessageBoxDialog::layout()
{
    core::layoutBox(model_, *faces_.text, monitor_.right - monitor_.left, monitor_.bottom - monitor_.top,
                    scale_);
}

bool MessageBoxDialog::createWindow()
{
    const Window root = RootWindow(display_, screen_);
    // Centred on the primary monitor, where the program's window opens too.
    const int x = monitor_.left + (monitor_.right - monitor_.left - model_.width()) / 2;
    const int y = monitor_.top + (monitor_.bottom - monitor_.top - model_.height()) / 2;
    // No background: the server leaves what it exposes for the picture to cover.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display_, screen_);
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | StructureNotifyMask | VisibilityChangeMask;
    window_ = XCreateWindow(display_, root, x, y, static_cast<unsigned>(model_.width()),
                            static_cast<unsigned>(model_.height()), 0, depth_, InputOutput, visual_,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    if (window_ == 0) {
        failure_ = "cannot create its window";
        return false;
    }

    // Fixed size, at the centre, asking for the keyboard.
    XSizeHints* sizeHints = XAllocSizeHints();
    XWMHints* wmHints = XAllocWMHints();
    XClassHint* classHint = XAllocClassHint();
    if (sizeHints == nullptr || wmHints == nullptr || classHint == nullptr) {
        XFree(sizeHints);
        XFree(wmHints);
        XFree(classHint);
        failure_ = "out of memory";
        return false;
    }
    sizeHints->flags = PPosition | USPosition | PMinSize | PMaxSize | PWinGravity;
    sizeHints->x = x;
    sizeHints->y = y;
    sizeHints->min_width = sizeHints->max_width = model_.width();
    sizeHints->min_height = sizeHints->max_height = model_.height();
    sizeHints->win_gravity = CenterGravity;
    XSetWMNormalHints(display_, window_, sizeHints);
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    XSetWMHints(display_, window_, wmHints);
    char resourceName[] = "message-box";
    char resourceClass[] = "Lumora";
    classHint->res_name = resourceName;
    classHint->res_class = resourceClass;
    XSetClassHint(display_, window_, classHint);
    XFree(sizeHints);
    XFree(wmHints);
    XFree(classHint);

    x11::setWindowTitle(display_, window_, model_.caption());
    x11::setWindowType(display_, window_, "_NET_WM_WINDOW_TYPE_DIALOG");
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &wmDeleteWindow_, 1);

    // A window manager may move the box; it offers no resizing, minimising or maximising, and
    // for a question no close button: the buttons say what closing would answer.
    using namespace x11::motif;
    x11::MotifWmHints motif;
    motif.flags = kHintsFunctions | kHintsDecorations;
    motif.functions = model_.yesNo() ? kFunctionMove : kFunctionMove | kFunctionClose;
    motif.decorations = model_.yesNo() ? kDecorBorder | kDecorTitle : kDecorBorder | kDecorTitle | kDecorMenu;
    x11::setMotifWmHints(display_, window_, motif);

    redraw();
    XMapRaised(display_, window_);
    XFlush(display_);
    return true;
}

void MessageBoxDialog::takeFocusOnceViewable()
{
    if (focusTaken_) {
        return;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes) == 0 || attributes.map_state != IsViewable) {
        return;
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    focusTaken_ = true;
}

void MessageBoxDialog::handleKey(XKeyEvent& event)
{
    char text[8];
    KeySym key = NoSymbol;
    XLookupString(&event, text, sizeof text, &key, nullptr);
    changed(xkb::answerBoxKey(model_, key, (event.state & ShiftMask) != 0));
}

int MessageBoxDialog::loop()
{
    while (!model_.done()) {
        XEvent event{};
        XNextEvent(display_, &event);
        switch (event.type) {
            case Expose:
                if (event.xexpose.count == 0)
                    show();
                takeFocusOnceViewable();
                break;
            case MapNotify:
            case VisibilityNotify:
                takeFocusOnceViewable();
                break;
            case KeyPress:
                handleKey(event.xkey);
                break;
            case ButtonPress:
                if (event.xbutton.button == Button1)
                    changed(model_.press(event.xbutton.x, event.xbutton.y));
                break;
            case ButtonRelease:
                if (event.xbutton.button == Button1)
                    changed(model_.release(event.xbutton.x, event.xbutton.y));
                break;
            case MotionNotify:
                changed(model_.hover(event.xmotion.x, event.xmotion.y));
                break;
            case LeaveNotify:
                changed(model_.leave());
                break;
            case DestroyNotify:
                // Destroyed from outside (xkill, a dying window manager): nothing is left to
                // answer with, so a question has no answer and a notice counts as seen.
                if (event.xdestroywindow.window == window_) {
                    window_ = 0;
                    model_.lostWindow();
                }
                break;
            case ClientMessage:
                // A window manager may offer closing although the hints ask it not to.
                if (event.xclient.message_type == wmProtocols_ && event.xclient.format == 32 &&
                    static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_) {
                    model_.closeRequested();
                }
                break;
            default:
                break;
        }
    }
    return model_.answer();
}

void MessageBoxDialog::redraw()
{
    picture_ = core::paintMessageBox(model_, *faces_.text, *faces_.icon);
    show();
}

void MessageBoxDialog::show()
{
    if (window_ == 0)
        return;
    x11::putImage(display_, visual_, DefaultColormap(display_, screen_), depth_, window_, 0, 0,
                  picture_.width(), picture_.height(), picture_.pixels(), picture_.width());
    XFlush(display_);
}

void MessageBoxDialog::shutdown()
{
    if (display_ == nullptr) {
        return;
    }
    faces_ = core::BoxFaces{};
    if (window_ != 0) {
        XDestroyWindow(display_, window_);
    }
    // The window must be gone from the screen before the program goes on to open its own.
    XSync(display_, False);
    errorGuard_.reset();
    XCloseDisplay(display_);
    XSetIOErrorHandler(previousIoHandler_);
    display_ = nullptr;
}

}  // namespace

int x11::showMessageBox(const char* text, const char* caption, unsigned type)
{
    MessageBoxDialog dialog(text, caption, type);
    return dialog.run();
}

}  // namespace platform
