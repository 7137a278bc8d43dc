// The input driver of a wlroots compositor (a private sway): the virtual keyboard and pointer
// through the compositor's own routing, focus and implicit grabs, and grim's picture of the
// output layout.
#include "testing_support/input_driver.h"

#include <wayland-client.h>

#include <cstdlib>
#include <string>

#include "platform/wayland/wayland_platform.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/grim_screenshot.h"
#include "testing_support/wayland/sway_tree.h"
#include "testing_support/wayland/wayland_input.h"

namespace testing_support::wayland {
namespace {

// Joins two channels to the compositor: WaylandInput sends keys and pointer events, while swaymsg
// and the window tree answer questions about windows. Windows are looked up by title afresh on
// each call, so nothing here goes stale when one moves or closes.
class WaylandDriver : public InputDriver {
public:
    const char* name() const override { return "wayland"; }
    std::string problem() override { return input_.available() ? std::string() : input_.problem(); }
    std::optional<std::string> lacks(Capability capability) const override
    {
        switch (capability) {
            case Capability::WarpPointer:
                return "Wayland lets no client move the pointer (setCursorPos fails cleanly there, "
                       "tests/platform/wayland/message_queue_wayland_test.cpp)";
            case Capability::PictureWithoutPointer:
                return "grim's picture of the output shows the pointer";
            case Capability::CloseRequest:
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<Rect> findShownWindow(const std::string& title, std::chrono::milliseconds timeout) override
    {
        const std::optional<SwayWindow> window = findWindowByTitle(title, timeout);
        if (!window)
            return std::nullopt;
        return window->area;
    }
    bool hasKeyboardFocus(const std::string& title) override
    {
        // A timeout of zero still looks once; the focus is that of this moment, with no waiting
        // for it to arrive.
        const std::optional<SwayWindow> window = findWindowByTitle(title, std::chrono::milliseconds(0));
        return window && window->focused;
    }
    bool windowGone(const std::string& title, std::chrono::milliseconds timeout) override
    {
        return waitUntil([&] { return windowsWithTitle(title).empty(); }, timeout);
    }
    bool closeWindow(const std::string& title) override
    {
        const std::optional<SwayWindow> window = findWindowByTitle(title, std::chrono::milliseconds(0));
        if (!window)
            return false;
        // Selecting by con_id hits just the window found and keeps the title, which may hold
        // quotes, out of the shell command. A zero exit status means sway took the command, not
        // that the window has closed; windowGone waits for that.
        const std::string kill = "swaymsg -q '[con_id=" + std::to_string(window->id) + "] kill'";
        return std::system(kill.c_str()) == 0;
    }
    Image grab(const Rect& area) override { return grabArea(area); }
    Point offEveryWindow() override
    {
        const Rect box = input_.layoutBox();
        // right() and bottom() lie one past the last pixel, and moveTo refuses points outside the
        // layout: for one output of 1920x1080 at 0,0 this is 1919,1079.
        return {box.right() - 1, box.bottom() - 1};
    }

    bool keyPress(unsigned long keysym, unsigned modifiers) override
    {
        // Keysyms fit in 32 bits, so the narrowing loses nothing.
        return input_.keyPress(static_cast<std::uint32_t>(keysym), modifiers);
    }
    bool keyRelease(unsigned long keysym, unsigned modifiers) override
    {
        return input_.keyRelease(static_cast<std::uint32_t>(keysym), modifiers);
    }
    bool moveTo(int x, int y) override { return input_.moveTo(x, y); }
    bool buttonPress(unsigned button) override { return input_.buttonPress(button); }
    bool buttonRelease(unsigned button) override { return input_.buttonRelease(button); }

    // The devices' own round trip has the compositor send what the input caused; the platform's
    // reads it.
    void settle() override
    {
        // The state is null while the platform has no connection open; then there is nothing to
        // read.
        if (platform::wayland::DisplayState* state = platform::wayland::openedDisplayState())
            wl_display_roundtrip(state->display);
    }

private:
    // Connects and creates the virtual devices as the driver is constructed, and removes them with
    // it.
    WaylandInput input_;
};

}  // namespace
}  // namespace testing_support::wayland

std::unique_ptr<testing_support::InputDriver> testing_support::makeInputDriver()
{
    return std::make_unique<wayland::WaylandDriver>();
}
