// The modal message box over X11, written with Xft (or a core font where there is none).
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

#include "platform/font/text_conversion.h"
#include "platform/x11/dialog_font.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/x11_platform.h"

namespace platform {
namespace {

// Layout in pixels.
constexpr int kMargin = 24;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kMinWidth = 240;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonPadding = 16;
constexpr int kButtonGap = 10;
constexpr int kFooterPadding = 12;
constexpr double kTextPixelSize = 14.0;
constexpr double kIconPixelSize = 24.0;

// Colours, 0xRRGGBB.
enum Colour {
    kContentBackground,
    kFooterBackground,
    kText,
    kButtonFace,
    kButtonBorder,
    kHoverFace,
    kPressedFace,
    kFocusBorder,
    kIconFill,
    kIconMark,
    kColourCount
};
constexpr std::uint32_t kColourValues[kColourCount] = {
    0xFFFFFF, 0xF0F0F0, 0x000000, 0xE1E1E1, 0xADADAD, 0xE5F1FB, 0xCCE4F7, 0x0078D7, 0x1F5FBF, 0xFFFFFF,
};

// The text as lines of code points; control characters other than line breaks and tabs are
// dropped.
std::vector<std::u32string> splitLines(const char* text)
{
    std::vector<std::u32string> lines(1);
    for (const char32_t c : decodeText(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c == U'\t') {
            lines.back() += U"    ";
        } else if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
            lines.back() += c;
        }
    }
    return lines;
}

struct Button {
    std::u32string label;
    int answer;
    // The index in the label of the letter that answers it (underlined), or npos for none.
    std::size_t mnemonic = std::u32string::npos;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

class MessageBoxDialog {
public:
    MessageBoxDialog(const char* text, const char* caption, unsigned type)
        : lines_(splitLines(text)),
          caption_(toUtf8(splitLines(caption != nullptr ? caption : "Error").front())),
          question_((type & 0xF0) == MB_ICONQUESTION),
          yesNo_((type & 0x0F) == MB_YESNO)
    {
        if (yesNo_) {
            buttons_.push_back({U"S\u00EC", IDYES, 0});
            buttons_.push_back({U"No", IDNO, 0});
        } else {
            buttons_.push_back({U"OK", IDOK});
        }
    }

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
        std::fprintf(stderr, "lumora: cannot show the message box \"%s\": %s\n", caption_.c_str(),
                     failure_.c_str());
        std::fflush(stderr);
        return 0;
    }

private:
    bool init();
    void layout();
    bool createWindow();
    int loop();
    void shutdown();

    void finish(int answer)
    {
        answer_ = answer;
        done_ = true;
    }
    void handleKey(XKeyEvent& event);
    int buttonForLetter(KeySym key) const;
    void drawMnemonic(const Button& button, int labelX, int baseline);
    void takeFocusOnceViewable();
    int buttonAt(int x, int y) const;
    void setHover(int index);
    void redraw();
    void drawButton(std::size_t index);
    void fill(Colour colour, int x, int y, int width, int height);

    // Input.
    std::vector<std::u32string> lines_;
    std::string caption_;
    bool question_;
    bool yesNo_;
    std::vector<Button> buttons_;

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

    // Stage "layout".
    int width_ = 0;
    int height_ = 0;
    int contentHeight_ = 0;
    int textX_ = 0;
    int textY_ = 0;
    int lineHeight_ = 0;
    int iconX_ = 0;
    int iconY_ = 0;

    // Stage "window".
    Window window_ = 0;
    Pixmap buffer_ = 0;
    GC gc_ = nullptr;
    Atom wmProtocols_ = 0;
    Atom wmDeleteWindow_ = 0;

    // Stage "loop".
    int focused_ = 0;
    int hover_ = -1;
    int pressed_ = -1;
    bool focusTaken_ = false;
    bool done_ = false;
    int answer_ = 0;
};

bool MessageBoxDialog::init()
{
    x11::ensureDescriptorHeadroom();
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
    std::vector<std::u32string> texts = lines_;
    for (const Button& button : buttons_) {
        texts.push_back(button.label);
    }
    const int screenWidth = monitor_.right - monitor_.left;
    if (!font_->open(kTextPixelSize, false, texts, screenWidth - 2 * kMargin - kIconSize - kIconGap) ||
        !iconFont_->open(kIconPixelSize, true, {U"?"}, kIconSize)) {
        failure_ = "no font to write it with";
        return false;
    }
    for (const std::uint32_t value : kColourValues) {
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
    lineHeight_ = font_->ascent() + font_->descent();
    int textWidthMax = 0;
    for (const std::u32string& line : lines_) {
        textWidthMax = std::max(textWidthMax, font_->advance(line));
    }
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int iconWidth = question_ ? kIconSize + kIconGap : 0;
    const int bodyHeight = std::max(textHeight, question_ ? kIconSize : 0);
    contentHeight_ = kMargin + bodyHeight + kMargin;

    int buttonsWidth = 0;
    for (Button& button : buttons_) {
        button.width = std::max(kButtonMinWidth, font_->advance(button.label) + 2 * kButtonPadding);
        button.height = kButtonHeight;
        buttonsWidth += button.width;
    }
    buttonsWidth += kButtonGap * static_cast<int>(buttons_.size() - 1);

    const int screenWidth = monitor_.right - monitor_.left;
    const int screenHeight = monitor_.bottom - monitor_.top;
    width_ = std::max(
        {kMinWidth, kMargin + iconWidth + textWidthMax + kMargin, buttonsWidth + 2 * kFooterPadding});
    height_ = contentHeight_ + kButtonHeight + 2 * kFooterPadding;
    // A text too large for the screen is cut off rather than pushing the buttons off it.
    width_ = std::min(width_, std::max(screenWidth, kMinWidth));
    height_ = std::min(height_, std::max(screenHeight, kMinWidth));
    contentHeight_ = std::min(contentHeight_, height_ - kButtonHeight - 2 * kFooterPadding);

    iconX_ = kMargin;
    iconY_ = kMargin + (bodyHeight - kIconSize) / 2;
    textX_ = kMargin + iconWidth;
    textY_ = kMargin + (bodyHeight - textHeight) / 2;

    // Buttons sit at the right of the footer, in order.
    int x = width_ - kFooterPadding - buttonsWidth;
    for (Button& button : buttons_) {
        button.x = x;
        button.y = contentHeight_ + kFooterPadding;
        x += button.width + kButtonGap;
    }
}

bool MessageBoxDialog::createWindow()
{
    const Window root = RootWindow(display_, screen_);
    // Centred on the primary monitor, where the program's window opens too.
    const int x = monitor_.left + (monitor_.right - monitor_.left - width_) / 2;
    const int y = monitor_.top + (monitor_.bottom - monitor_.top - height_) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = colours_[kFooterBackground].pixel;
    attributes.border_pixel = colours_[kButtonBorder].pixel;
    attributes.colormap = colormap_;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | StructureNotifyMask | VisibilityChangeMask;
    window_ = XCreateWindow(display_, root, x, y, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 0, DefaultDepth(display_, screen_), InputOutput,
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
    sizeHints->min_width = sizeHints->max_width = width_;
    sizeHints->min_height = sizeHints->max_height = height_;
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

    x11::setWindowTitle(display_, window_, caption_);
    x11::setWindowType(display_, window_, "_NET_WM_WINDOW_TYPE_DIALOG");
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &wmDeleteWindow_, 1);

    // A window manager may move the box; it offers no resizing, minimising or maximising, and
    // for a question no close button: the buttons say what closing would answer.
    using namespace x11::motif;
    x11::MotifWmHints motif;
    motif.flags = kHintsFunctions | kHintsDecorations;
    motif.functions = yesNo_ ? kFunctionMove : kFunctionMove | kFunctionClose;
    motif.decorations = yesNo_ ? kDecorBorder | kDecorTitle : kDecorBorder | kDecorTitle | kDecorMenu;
    x11::setMotifWmHints(display_, window_, motif);

    buffer_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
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

int MessageBoxDialog::buttonAt(int x, int y) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].contains(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MessageBoxDialog::setHover(int index)
{
    if (index != hover_) {
        hover_ = index;
        redraw();
    }
}

void MessageBoxDialog::handleKey(XKeyEvent& event)
{
    char text[8];
    KeySym key = NoSymbol;
    XLookupString(&event, text, sizeof text, &key, nullptr);
    const int count = static_cast<int>(buttons_.size());
    int focus = focused_;
    switch (key) {
        case XK_Return:
        case XK_KP_Enter:
        case XK_space:
            finish(buttons_[static_cast<std::size_t>(focused_)].answer);
            return;
        case XK_Escape:
            if (!yesNo_) {
                finish(IDOK);
            }
            return;
        case XK_Tab:
            focus += (event.state & ShiftMask) != 0 ? count - 1 : 1;
            break;
        case XK_ISO_Left_Tab:
        case XK_Left:
        case XK_Up:
        case XK_KP_Left:
        case XK_KP_Up:
            focus += count - 1;
            break;
        case XK_Right:
        case XK_Down:
        case XK_KP_Right:
        case XK_KP_Down:
            focus += 1;
            break;
        default:
            if (const int index = buttonForLetter(key); index >= 0)
                finish(buttons_[static_cast<std::size_t>(index)].answer);
            return;
    }
    focus %= count;
    if (focus != focused_) {
        focused_ = focus;
        redraw();
    }
}

// The button whose underlined letter the key types, in either case, on whatever layout the
// keyboard has; -1 for none.
int MessageBoxDialog::buttonForLetter(KeySym key) const
{
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(key, &lower, &upper);
    // Latin-1 keysyms are their characters' code points.
    if (lower == NoSymbol || lower > 0xFF)
        return -1;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        if (b.mnemonic >= b.label.size())
            continue;
        KeySym letterLower = NoSymbol;
        KeySym letterUpper = NoSymbol;
        XConvertCase(static_cast<KeySym>(b.label[b.mnemonic]), &letterLower, &letterUpper);
        if (letterLower == lower)
            return static_cast<int>(i);
    }
    return -1;
}

int MessageBoxDialog::loop()
{
    while (!done_) {
        XEvent event{};
        XNextEvent(display_, &event);
        switch (event.type) {
            case Expose:
                if (event.xexpose.count == 0) {
                    XCopyArea(display_, buffer_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), 0, 0);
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
                if (event.xbutton.button == Button1) {
                    const int index = buttonAt(event.xbutton.x, event.xbutton.y);
                    if (index >= 0) {
                        pressed_ = index;
                        focused_ = index;
                        hover_ = index;
                        redraw();
                    }
                }
                break;
            case ButtonRelease:
                if (event.xbutton.button == Button1 && pressed_ >= 0) {
                    const int index = buttonAt(event.xbutton.x, event.xbutton.y);
                    const int wasPressed = pressed_;
                    pressed_ = -1;
                    hover_ = index;
                    redraw();
                    if (index == wasPressed) {
                        finish(buttons_[static_cast<std::size_t>(index)].answer);
                    }
                }
                break;
            case MotionNotify:
                setHover(buttonAt(event.xmotion.x, event.xmotion.y));
                break;
            case LeaveNotify:
                setHover(-1);
                break;
            case DestroyNotify:
                // Destroyed from outside (xkill, a dying window manager): nothing is left to
                // answer with, so a question has no answer and a notice counts as seen.
                if (event.xdestroywindow.window == window_) {
                    window_ = 0;
                    finish(yesNo_ ? 0 : IDOK);
                }
                break;
            case ClientMessage:
                // A window manager may offer closing although the hints ask it not to; for a
                // question that is the safe answer, No.
                if (event.xclient.message_type == wmProtocols_ && event.xclient.format == 32 &&
                    static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_) {
                    finish(yesNo_ ? IDNO : IDOK);
                }
                break;
            default:
                break;
        }
    }
    return answer_;
}

void MessageBoxDialog::fill(Colour colour, int x, int y, int width, int height)
{
    XSetForeground(display_, gc_, colours_[colour].pixel);
    XFillRectangle(display_, buffer_, gc_, x, y, static_cast<unsigned>(std::max(width, 0)),
                   static_cast<unsigned>(std::max(height, 0)));
}

void MessageBoxDialog::drawButton(std::size_t index)
{
    const Button& b = buttons_[index];
    const int i = static_cast<int>(index);
    // A pressed button looks pressed only while the pointer is still on it; while one is held
    // the others do not light up.
    Colour face = kButtonFace;
    if (pressed_ == i && hover_ == i) {
        face = kPressedFace;
    } else if (pressed_ < 0 && hover_ == i) {
        face = kHoverFace;
    }
    const bool focused = focused_ == i;
    const bool highlighted = focused || face != kButtonFace;
    const int border = focused ? 2 : 1;
    fill(highlighted ? kFocusBorder : kButtonBorder, b.x, b.y, b.width, b.height);
    fill(face, b.x + border, b.y + border, b.width - 2 * border, b.height - 2 * border);
    const int labelWidth = font_->advance(b.label);
    const int baseline = b.y + (b.height - (font_->ascent() + font_->descent())) / 2 + font_->ascent();
    const int labelX = b.x + (b.width - labelWidth) / 2;
    font_->draw(buffer_, gc_, colours_[kText], labelX, baseline, b.label);
    drawMnemonic(b, labelX, baseline);
}

// The answering letter is underlined, as Windows draws a button's mnemonic: a line of the
// text's colour under the letter's advance, just below the baseline.
void MessageBoxDialog::drawMnemonic(const Button& button, int labelX, int baseline)
{
    if (button.mnemonic >= button.label.size())
        return;
    const int x = labelX + font_->advance(button.label.substr(0, button.mnemonic));
    const int width = font_->advance(button.label.substr(button.mnemonic, 1));
    const int y = baseline + std::max(1, font_->descent() / 2);
    fill(kText, x, y, width, 1);
}

void MessageBoxDialog::redraw()
{
    fill(kContentBackground, 0, 0, width_, contentHeight_);
    fill(kFooterBackground, 0, contentHeight_, width_, height_ - contentHeight_);

    if (question_) {
        XSetForeground(display_, gc_, colours_[kIconFill].pixel);
        XFillArc(display_, buffer_, gc_, iconX_, iconY_, kIconSize, kIconSize, 0, 360 * 64);
        const std::u32string mark = U"?";
        const x11::DialogFont::Ink ink = iconFont_->ink(mark);
        const int markX = iconX_ + (kIconSize - ink.width) / 2 + ink.x;
        const int markY = iconY_ + (kIconSize - ink.height) / 2 + ink.y;
        iconFont_->draw(buffer_, gc_, colours_[kIconMark], markX, markY, mark);
    }

    int baseline = textY_ + font_->ascent();
    for (const std::u32string& line : lines_) {
        font_->draw(buffer_, gc_, colours_[kText], textX_, baseline, line);
        baseline += lineHeight_;
    }

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        drawButton(i);
    }
    if (window_ != 0) {
        XCopyArea(display_, buffer_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
                  static_cast<unsigned>(height_), 0, 0);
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

int messageBox(const char* text, const char* caption, unsigned type)
{
    MessageBoxDialog dialog(text, caption, type);
    return dialog.run();
}

}  // namespace platform
