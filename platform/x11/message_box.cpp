// The modal message box over X11, written with Xft (or a core font where there is none),
// laid out and answered as platform/core/message_box_model.h says.
//
// It runs in stages: the connection and the fonts, the layout, the window, the
// event loop, and a shutdown that always runs (the destructor). It keeps its
// own display connection, so it works before and after the program's windows
// and leaves the program's connection and event queue alone.
#include "platform/message_box.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/message_box_model.h"
#include "platform/x11/dialog_font.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/x11_platform.h"

namespace platform {
namespace {

using core::BoxColour;
using core::BoxKey;
using core::kColourCount;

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
    void drawButton(std::size_t index);
    void fill(BoxColour colour, int x, int y, int width, int height);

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
    Colormap colormap_ = 0;
    std::optional<x11::DialogFont> font_;
    std::optional<x11::DialogFont> iconFont_;
    XftColor colours_[kColourCount] = {};
    int allocatedColours_ = 0;

    // Stage "window".
    Window window_ = 0;
    Pixmap buffer_ = 0;
    GC gc_ = nullptr;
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
    // Render's record of this connection must be made before Xft's: the records are torn
    // down in the reverse order when the connection closes, and Xft frees its glyph sets
    // through Render then. The other way round Render makes its record anew for the closing
    // connection, and a later connection at the same address finds it with stale request
    // codes (XRenderQueryFormats, and so Xcursor, then fail with BadRequest).
    int renderEvent = 0, renderError = 0;
    XRenderQueryExtension(display_, &renderEvent, &renderError);
    screen_ = DefaultScreen(display_);
    monitor_ = x11::primaryMonitor(display_, screen_, x11::hasRandrMonitors(display_)).area;
    visual_ = DefaultVisual(display_, screen_);
    colormap_ = DefaultColormap(display_, screen_);
    font_.emplace(display_, screen_, visual_, colormap_);
    iconFont_.emplace(display_, screen_, visual_, colormap_);
    // Whatever font is chosen must write the box's texts within the screen.
    const int screenWidth = monitor_.right - monitor_.left;
    if (!font_->open(core::kBoxTextPixelSize, false, model_.texts(),
                     core::MessageBoxModel::textWidthLimit(screenWidth)) ||
        !iconFont_->open(core::kBoxIconPixelSize, true, {U"?"}, core::kBoxIconSize)) {
        failure_ = "no font to write it with";
        return false;
    }
    for (const std::uint32_t value : core::kBoxColours) {
        XColor colour{};
        colour.red = static_cast<unsigned short>(((value >> 16) & 0xFF) * 257);
        colour.green = static_cast<unsigned short>(((value >> 8) & 0xFF) * 257);
        colour.blue = static_cast<unsigned short>((value & 0xFF) * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        if (!XAllocColor(display_, colormap_, &colour)) {
            failure_ = "no colour left to draw it with";
            return false;
        }
        XftColor& allocated = colours_[allocatedColours_++];
        allocated.pixel = colour.pixel;
        allocated.color = {colour.red, colour.green, colour.blue, 0xFFFF};
    }
    return true;
}

void MessageBoxDialog::layout()
{
    model_.layout([this](const std::u32string& line) { return font_->advance(line); }, font_->ascent(),
                  font_->descent(), monitor_.right - monitor_.left, monitor_.bottom - monitor_.top);
}

bool MessageBoxDialog::createWindow()
{
    const Window root = RootWindow(display_, screen_);
    // Centred on the primary monitor, where the program's window opens too.
    const int x = monitor_.left + (monitor_.right - monitor_.left - model_.width()) / 2;
    const int y = monitor_.top + (monitor_.bottom - monitor_.top - model_.height()) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = colours_[core::kFooterBackground].pixel;
    attributes.border_pixel = colours_[core::kButtonBorder].pixel;
    attributes.colormap = colormap_;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | StructureNotifyMask | VisibilityChangeMask;
    window_ =
        XCreateWindow(display_, root, x, y, static_cast<unsigned>(model_.width()),
                      static_cast<unsigned>(model_.height()), 0, DefaultDepth(display_, screen_), InputOutput,
                      visual_, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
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

    buffer_ = XCreatePixmap(display_, window_, static_cast<unsigned>(model_.width()),
                            static_cast<unsigned>(model_.height()),
                            static_cast<unsigned>(DefaultDepth(display_, screen_)));
    gc_ = XCreateGC(display_, buffer_, 0, nullptr);
    if (gc_ == nullptr) {
        failure_ = "cannot create its graphics context";
        return false;
    }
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
    BoxKey boxKey = BoxKey::Other;
    switch (key) {
        case XK_Return:
        case XK_KP_Enter:
        case XK_space:
            boxKey = BoxKey::Accept;
            break;
        case XK_Escape:
            boxKey = BoxKey::Escape;
            break;
        case XK_Tab:
            boxKey = (event.state & ShiftMask) != 0 ? BoxKey::Previous : BoxKey::Next;
            break;
        case XK_ISO_Left_Tab:
        case XK_Left:
        case XK_Up:
        case XK_KP_Left:
        case XK_KP_Up:
            boxKey = BoxKey::Previous;
            break;
        case XK_Right:
        case XK_Down:
        case XK_KP_Right:
        case XK_KP_Down:
            boxKey = BoxKey::Next;
            break;
        default:
            // Latin-1 keysyms are their characters' code points, others carry theirs.
            if (key <= 0xFF)
                changed(model_.typed(static_cast<char32_t>(key)));
            else if ((key & 0xFF000000) == 0x01000000)
                changed(model_.typed(static_cast<char32_t>(key & 0x00FFFFFF)));
            return;
    }
    changed(model_.key(boxKey));
}

int MessageBoxDialog::loop()
{
    while (!model_.done()) {
        XEvent event{};
        XNextEvent(display_, &event);
        switch (event.type) {
            case Expose:
                if (event.xexpose.count == 0) {
                    XCopyArea(display_, buffer_, window_, gc_, 0, 0, static_cast<unsigned>(model_.width()),
                              static_cast<unsigned>(model_.height()), 0, 0);
                }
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

void MessageBoxDialog::fill(BoxColour colour, int x, int y, int width, int height)
{
    XSetForeground(display_, gc_, colours_[colour].pixel);
    XFillRectangle(display_, buffer_, gc_, x, y, static_cast<unsigned>(std::max(width, 0)),
                   static_cast<unsigned>(std::max(height, 0)));
}

void MessageBoxDialog::drawButton(std::size_t index)
{
    const core::BoxButton& b = model_.buttons()[index];
    const int border = model_.buttonBorderWidth(index);
    fill(model_.buttonBorder(index), b.x, b.y, b.width, b.height);
    fill(model_.buttonFace(index), b.x + border, b.y + border, b.width - 2 * border, b.height - 2 * border);
    font_->draw(buffer_, gc_, colours_[core::kText], b.labelX, b.baseline, b.label);
    const Rect& line = b.underline;
    fill(core::kText, line.left, line.top, line.right - line.left, line.bottom - line.top);
}

void MessageBoxDialog::redraw()
{
    const int width = model_.width(), height = model_.height();
    fill(core::kContentBackground, 0, 0, width, model_.contentHeight());
    fill(core::kFooterBackground, 0, model_.contentHeight(), width, height - model_.contentHeight());

    if (model_.question()) {
        const int iconX = model_.iconX(), iconY = model_.iconY();
        XSetForeground(display_, gc_, colours_[core::kIconFill].pixel);
        XFillArc(display_, buffer_, gc_, iconX, iconY, core::kBoxIconSize, core::kBoxIconSize, 0, 360 * 64);
        const std::u32string mark = U"?";
        const x11::DialogFont::Ink ink = iconFont_->ink(mark);
        const int markX = iconX + (core::kBoxIconSize - ink.width) / 2 + ink.x;
        const int markY = iconY + (core::kBoxIconSize - ink.height) / 2 + ink.y;
        iconFont_->draw(buffer_, gc_, colours_[core::kIconMark], markX, markY, mark);
    }

    int baseline = model_.textY() + font_->ascent();
    for (const std::u32string& line : model_.lines()) {
        font_->draw(buffer_, gc_, colours_[core::kText], model_.textX(), baseline, line);
        baseline += model_.lineHeight();
    }

    for (std::size_t i = 0; i < model_.buttons().size(); ++i) {
        drawButton(i);
    }
    if (window_ != 0) {
        XCopyArea(display_, buffer_, window_, gc_, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), 0, 0);
        XFlush(display_);
    }
}

void MessageBoxDialog::shutdown()
{
    if (display_ == nullptr) {
        return;
    }
    iconFont_.reset();
    font_.reset();
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
    }
    if (buffer_ != 0) {
        XFreePixmap(display_, buffer_);
    }
    if (window_ != 0) {
        XDestroyWindow(display_, window_);
    }
    for (int i = 0; i < allocatedColours_; ++i) {
        XFreeColors(display_, colormap_, &colours_[i].pixel, 1, 0);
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
