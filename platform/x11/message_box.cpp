// The modal message box over X11, drawn with Xft.
//
// It runs in stages: the connection and the font, the layout, the window, the
// event loop, and a shutdown that always runs (the destructor). It keeps its
// own display connection, so it works before and after the program's windows
// and leaves the program's connection and event queue alone.
#include "platform/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/error_trap.h"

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

// Windows-1252 code points of the bytes 0x80..0x9F (0xFFFD where it has none).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at s (of n bytes), or 0 when there is none.
std::size_t utf8SequenceLength(const unsigned char* s, std::size_t n)
{
    const unsigned char b = s[0];
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (length > n) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The text as lines of valid UTF-8: bytes that do not form UTF-8 are taken as Windows-1252,
// so a message written in the system's 8-bit code page still reads right; control
// characters other than line breaks and tabs are dropped.
std::vector<std::string> splitLines(const char* text)
{
    std::vector<std::string> lines(1);
    if (text == nullptr) {
        return lines;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t n = 0;
    while (s[n] != 0) {
        ++n;
    }
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b == '\n') {
            lines.emplace_back();
            ++i;
        } else if (b == '\t') {
            lines.back() += "    ";
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            ++i;
        } else if (b < 0x80) {
            lines.back() += static_cast<char>(b);
            ++i;
        } else if (const std::size_t length = utf8SequenceLength(s + i, n - i); length != 0) {
            lines.back().append(reinterpret_cast<const char*>(s + i), length);
            i += length;
        } else {
            appendUtf8(lines.back(), b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char32_t>(b));
            ++i;
        }
    }
    return lines;
}

struct Button {
    const char* label;
    int answer;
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
          caption_(splitLines(caption != nullptr ? caption : "Error").front()),
          question_((type & 0xF0) == MB_ICONQUESTION),
          yesNo_((type & 0x0F) == MB_YESNO)
    {
        if (yesNo_) {
            buttons_.push_back({"S\xC3\xAC", IDYES});
            buttons_.push_back({"No", IDNO});
        } else {
            buttons_.push_back({"OK", IDOK});
        }
    }

    ~MessageBoxDialog() { shutdown(); }
    MessageBoxDialog(const MessageBoxDialog&) = delete;
    MessageBoxDialog& operator=(const MessageBoxDialog&) = delete;

    int run()
    {
        if (!init()) {
            return 0;
        }
        layout();
        if (!createWindow()) {
            return 0;
        }
        return loop();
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
    void takeFocusOnceViewable();
    int buttonAt(int x, int y) const;
    void setHover(int index);
    void redraw();
    void drawButton(std::size_t index);
    void fill(Colour colour, int x, int y, int width, int height);
    int textWidth(XftFont* font, const std::string& text) const;

    // Input.
    std::vector<std::string> lines_;
    std::string caption_;
    bool question_;
    bool yesNo_;
    std::vector<Button> buttons_;

    // Stage "init".
    Display* display_ = nullptr;
    // While the box runs, errors of its own connection are ignored: a request may race with
    // the window being unmapped or destroyed from outside (setting the focus then fails with
    // BadMatch, drawing with BadDrawable), and the box notices that through its events.
    std::optional<x11::ErrorTrap> errorGuard_;
    int screen_ = 0;
    Visual* visual_ = nullptr;
    Colormap colormap_ = 0;
    XftFont* font_ = nullptr;
    XftFont* iconFont_ = nullptr;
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
    XftDraw* draw_ = nullptr;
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
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        return false;
    }
    errorGuard_.emplace(display_);
    screen_ = DefaultScreen(display_);
    visual_ = DefaultVisual(display_, screen_);
    colormap_ = DefaultColormap(display_, screen_);
    font_ = XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, "sans-serif", XFT_PIXEL_SIZE,
                        XftTypeDouble, kTextPixelSize, nullptr);
    iconFont_ =
        XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, "sans-serif", XFT_WEIGHT, XftTypeInteger,
                    XFT_WEIGHT_BOLD, XFT_PIXEL_SIZE, XftTypeDouble, kIconPixelSize, nullptr);
    if (font_ == nullptr || iconFont_ == nullptr) {
        return false;
    }
    for (const std::uint32_t value : kColourValues) {
        XRenderColor colour{};
        colour.red = static_cast<unsigned short>(((value >> 16) & 0xFF) * 257);
        colour.green = static_cast<unsigned short>(((value >> 8) & 0xFF) * 257);
        colour.blue = static_cast<unsigned short>((value & 0xFF) * 257);
        colour.alpha = 0xFFFF;
        if (!XftColorAllocValue(display_, visual_, colormap_, &colour, &colours_[allocatedColours_])) {
            return false;
        }
        ++allocatedColours_;
    }
    return true;
}

int MessageBoxDialog::textWidth(XftFont* font, const std::string& text) const
{
    XGlyphInfo extents{};
    XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(text.data()),
                       static_cast<int>(text.size()), &extents);
    return extents.xOff;
}

void MessageBoxDialog::layout()
{
    lineHeight_ = font_->ascent + font_->descent;
    int textWidthMax = 0;
    for (const std::string& line : lines_) {
        textWidthMax = std::max(textWidthMax, textWidth(font_, line));
    }
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int iconWidth = question_ ? kIconSize + kIconGap : 0;
    const int bodyHeight = std::max(textHeight, question_ ? kIconSize : 0);
    contentHeight_ = kMargin + bodyHeight + kMargin;

    int buttonsWidth = 0;
    for (Button& button : buttons_) {
        button.width = std::max(kButtonMinWidth, textWidth(font_, button.label) + 2 * kButtonPadding);
        button.height = kButtonHeight;
        buttonsWidth += button.width;
    }
    buttonsWidth += kButtonGap * static_cast<int>(buttons_.size() - 1);

    const int screenWidth = DisplayWidth(display_, screen_);
    const int screenHeight = DisplayHeight(display_, screen_);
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
    const int x = (DisplayWidth(display_, screen_) - width_) / 2;
    const int y = (DisplayHeight(display_, screen_) - height_) / 2;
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
        return false;
    }
    sizeHints->flags = PPosition | USPosition | PMinSize | PMaxSize | PWinGravity;
    sizeHints->x = x;
    sizeHints->y = y;
    sizeHints->min_width = sizeHints->max_width = width_;
    sizeHints->min_height = sizeHints->max_height = height_;
    sizeHints->win_gravity = CenterGravity;
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    char resourceName[] = "message-box";
    char resourceClass[] = "Lumora";
    classHint->res_name = resourceName;
    classHint->res_class = resourceClass;
    Xutf8SetWMProperties(display_, window_, caption_.c_str(), caption_.c_str(), nullptr, 0, sizeHints,
                         wmHints, classHint);
    XFree(sizeHints);
    XFree(wmHints);
    XFree(classHint);

    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
        XChangeProperty(display_, window_, XInternAtom(display_, name, False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(caption_.data()),
                        static_cast<int>(caption_.size()));
    }
    const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &wmDeleteWindow_, 1);

    // A window manager may move the box; it offers no resizing, minimising or maximising, and
    // no close box for a question, which closing could not answer.
    constexpr long kMwmHintsFunctions = 1L << 0;
    constexpr long kMwmFunctionMove = 1L << 2;
    constexpr long kMwmFunctionClose = 1L << 5;
    const long motifHints[5] = {kMwmHintsFunctions,
                                yesNo_ ? kMwmFunctionMove : kMwmFunctionMove | kMwmFunctionClose, 0, 0, 0};
    const Atom motifAtom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display_, window_, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motifHints), 5);

    buffer_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                            static_cast<unsigned>(DefaultDepth(display_, screen_)));
    gc_ = XCreateGC(display_, buffer_, 0, nullptr);
    draw_ = XftDrawCreate(display_, buffer_, visual_, colormap_);
    if (gc_ == nullptr || draw_ == nullptr) {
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
            return;
    }
    focus %= count;
    if (focus != focused_) {
        focused_ = focus;
        redraw();
    }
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
                if (event.xclient.message_type == wmProtocols_ && event.xclient.format == 32 &&
                    static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_ && !yesNo_) {
                    finish(IDOK);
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
    const int labelWidth = textWidth(font_, b.label);
    const int baseline = b.y + (b.height - (font_->ascent + font_->descent)) / 2 + font_->ascent;
    const std::string label = b.label;
    XftDrawStringUtf8(draw_, &colours_[kText], font_, b.x + (b.width - labelWidth) / 2, baseline,
                      reinterpret_cast<const FcChar8*>(label.data()), static_cast<int>(label.size()));
}

void MessageBoxDialog::redraw()
{
    fill(kContentBackground, 0, 0, width_, contentHeight_);
    fill(kFooterBackground, 0, contentHeight_, width_, height_ - contentHeight_);

    if (question_) {
        XSetForeground(display_, gc_, colours_[kIconFill].pixel);
        XFillArc(display_, buffer_, gc_, iconX_, iconY_, kIconSize, kIconSize, 0, 360 * 64);
        static const std::string mark = "?";
        XGlyphInfo extents{};
        XftTextExtentsUtf8(display_, iconFont_, reinterpret_cast<const FcChar8*>(mark.data()), 1, &extents);
        const int markX = iconX_ + (kIconSize - extents.width) / 2 + extents.x;
        const int markY = iconY_ + (kIconSize - extents.height) / 2 + extents.y;
        XftDrawStringUtf8(draw_, &colours_[kIconMark], iconFont_, markX, markY,
                          reinterpret_cast<const FcChar8*>(mark.data()), 1);
    }

    int baseline = textY_ + font_->ascent;
    for (const std::string& line : lines_) {
        XftDrawStringUtf8(draw_, &colours_[kText], font_, textX_, baseline,
                          reinterpret_cast<const FcChar8*>(line.data()), static_cast<int>(line.size()));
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
    if (draw_ != nullptr) {
        XftDrawDestroy(draw_);
    }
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
        XftColorFree(display_, visual_, colormap_, &colours_[i]);
    }
    if (iconFont_ != nullptr) {
        XftFontClose(display_, iconFont_);
    }
    if (font_ != nullptr) {
        XftFontClose(display_, font_);
    }
    // The window must be gone from the screen before the program goes on to open its own.
    XSync(display_, False);
    errorGuard_.reset();
    XCloseDisplay(display_);
    display_ = nullptr;
}

}  // namespace

int messageBox(const char* text, const char* caption, unsigned type)
{
    MessageBoxDialog dialog(text, caption, type);
    return dialog.run();
}

}  // namespace platform
