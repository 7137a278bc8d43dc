// The input driver of a desktop's compositor nested in an Xvfb (scripts/with-compositor: weston,
// mutter, kwin, cage). None of them offers a protocol for injected input or a window list, so
// the driver is a person at the nesting X server: XTest keys and pointer reach the compositor as
// its keyboard and mouse, and the X root's picture is what the compositor shows. A window is found
// in that picture as what differs from the desktop as the process's first driver saw it, before
// the program under test started; the cases show one window at a time.
#include "testing_support/input_driver.h"

#include <X11/Xlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/wayland/wayland_platform.h"
#include "testing_support/screenshot.h"
#include "testing_support/title_bar.h"
#include "testing_support/wait.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"

namespace testing_support::wayland {
namespace {

// Closer than this to the desktop's picture is the desktop (or a shadow on it).
constexpr int kDesktopTolerance = 8;
// The pointer's sprite, which the compositors draw into their output, lies within this square
// from its hot spot.
constexpr int kPointerReach = 40;

std::string compositorName()
{
    const char* name = std::getenv("LUMORA_COMPOSITOR");
    return name != nullptr ? name : "";
}

class CompositorDriver : public InputDriver {
public:
    // The compositor's window gets the keyboard, as if a person had clicked it. The compositors
    // follow the pointer once it has entered their window from outside; it then starts off every
    // window, where the cases expect it and where its sprite hides nothing of them.
    CompositorDriver() : compositor_(compositorName()), input_(x_.display())
    {
        if (!x_.ok())
            return;
        focusCompositorWindow();
        input_.moveTo(x_.screenWidth() - 1, x_.screenHeight() - 1);
        moveOffEveryWindow();
        static const Image desktop = settledDesktop();
        desktop_ = &desktop;
    }
    const char* name() const override { return compositor_.c_str(); }
    std::string problem() override
    {
        if (compositor_.empty())
            return "no compositor named in LUMORA_COMPOSITOR (scripts/with-compositor sets it)";
        if (!x_.ok())
            return "no nesting X display";
        if (!input_.available())
            return "the nesting X server lacks XTest";
        return {};
    }
    std::optional<std::string> lacks(Capability capability) const override
    {
        switch (capability) {
            case Capability::WarpPointer:
                return "Wayland lets no client move the pointer";
            case Capability::PictureWithoutPointer:
                return compositor_ + " draws the pointer into its output";
            case Capability::CloseRequest:
                return compositor_ + " offers another client no way to ask a window to close";
        }
        return std::nullopt;
    }

    // The one window shown, whatever its title: once the pictures of a quarter of a second agree
    // on it.
    std::optional<Rect> findShownWindow(const std::string&, std::chrono::milliseconds timeout) override
    {
        constexpr auto kInterval = std::chrono::milliseconds(50);
        constexpr int kAgreeing = 5;
        std::optional<Rect> before;
        int agreeing = 0;
        waitUntil(
            [&] {
                const std::optional<Rect> now = shownWindow();
                agreeing = now && before && *now == *before ? agreeing + 1 : 0;
                before = now;
                return agreeing >= kAgreeing;
            },
            timeout, kInterval);
        return agreeing >= kAgreeing ? before : std::nullopt;
    }
    // Each of these compositors gives the keyboard to a top-level as it maps it, before drawing
    // it: a window shown once the one before has gone (windowGone) has it.
    bool hasKeyboardFocus(const std::string&) override { return shownWindow().has_value(); }
    // Whatever its title: the cases show one window at a time.
    bool windowGone(const std::string&, std::chrono::milliseconds timeout) override
    {
        return waitUntil([&] { return !shownWindow(); }, timeout);
    }
    bool closeWindow(const std::string&) override { return false; }
    Image grab(const Rect& area) override { return grabRect(x_.display(), area); }
    // The output's bottom-right corner, where no window opens and the sprite lies off the output.
    Point offEveryWindow() override { return {output_.right() - 1, output_.bottom() - 1}; }

    bool keyPress(unsigned long keysym, unsigned modifiers) override
    {
        return input_.keyPress(keysym, modifiers);
    }
    bool keyRelease(unsigned long keysym, unsigned modifiers) override
    {
        return input_.keyRelease(keysym, modifiers);
    }
    bool moveTo(int x, int y) override
    {
        // The server keeps the pointer on the screen.
        pointer_ = {std::clamp(x, 0, x_.screenWidth() - 1), std::clamp(y, 0, x_.screenHeight() - 1)};
        return input_.moveTo(x, y);
    }
    bool buttonPress(unsigned button) override { return input_.buttonPress(button); }
    bool buttonRelease(unsigned button) override { return input_.buttonRelease(button); }

    // The X server has handled the input; a round trip on the platform's connection then lets
    // the compositor send what it made of it.
    void settle() override
    {
        XSync(x_.display(), False);
        if (platform::wayland::DisplayState* state = platform::wayland::openedDisplayState())
            wl_display_roundtrip(state->display);
    }

private:
    // The bounding box of what is not desktop, the pointer's sprite left out; on kwin without
    // the title bar it draws above the client area, on weston and mutter, which draw none,
    // without the one libdecor draws there and its shadow.
    std::optional<Rect> shownWindow()
    {
        const Image shown = this->screen();
        Image screen = shown;
        auto nearPointer = [](int x, int y, Point pointer) {
            return std::abs(x - pointer.x) < kPointerReach && std::abs(y - pointer.y) < kPointerReach;
        };
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (nearPointer(x, y, pointer_) ||
                    colorDistance(screen.pixel(x, y), desktop_->pixel(x, y)) <= kDesktopTolerance)
                    screen.setPixel(x, y, {});
            }
        std::optional<Rect> box = boundingBoxOfNonBackground(screen, {});
        if (box && compositor_ == "kwin")
            box = belowTitleBar(screen, *box);
        else if (box && (compositor_ == "weston" || compositor_ == "mutter"))
            box = clientAreaBelowBar(shown, *desktop_, *box);
        return box;
    }

    void focusCompositorWindow()
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x_.display(), x_.root(), &root, &parent, &children, &count) == 0)
            return;
        if (count > 0) {
            const Window output = children[count - 1];
            XSetInputFocus(x_.display(), output, RevertToParent, CurrentTime);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x_.display(), output, &attributes) != 0)
                output_ = {attributes.x, attributes.y, attributes.width, attributes.height};
        }
        XFree(children);
        XSync(x_.display(), False);
    }

    Image screen() { return grabRect(x_.display(), {0, 0, x_.screenWidth(), x_.screenHeight()}); }
    // The desktop once the compositor has drawn it: the same in the pictures of half a second, and
    // on mutter its default background, which is never black, in place.
    Image settledDesktop()
    {
        constexpr int kAgreeing = 5;
        const bool black = compositor_ != "mutter";
        Image before = screen();
        int agreeing = 0;
        waitUntil(
            [&] {
                Image now = screen();
                const bool drawn = black || countPixels(now, brighterThan(kDesktopTolerance)) > 0;
                agreeing = drawn && differenceCount(before, now) == 0 ? agreeing + 1 : 0;
                before = std::move(now);
                return agreeing >= kAgreeing;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(100));
        return before;
    }

    // Breeze's title bar is one colour from its rounded top corners down to the client area.
    static std::optional<Rect> belowTitleBar(const Image& screen, Rect frame)
    {
        constexpr int kCornerRadius = 4;
        const int column = frame.x + kCornerRadius;
        const Rgb title = screen.pixel(column, frame.y + kCornerRadius);
        int y = frame.y + kCornerRadius;
        while (y < frame.bottom() && screen.pixel(column, y) == title) ++y;
        if (y >= frame.bottom())
            return std::nullopt;
        return Rect{frame.x, y, frame.width, frame.bottom() - y};
    }

    std::string compositor_;
    XConnection x_;
    XTestInput input_;
    // The compositor's window, which shows its output.
    Rect output_;
    Point pointer_{};
    const Image* desktop_ = nullptr;
};

}  // namespace
}  // namespace testing_support::wayland

std::unique_ptr<testing_support::InputDriver> testing_support::makeInputDriver()
{
    return std::make_unique<wayland::CompositorDriver>();
}
