// The Wayland test support on a plain shared-memory window of its own: keys typed on each
// layout arrive as that layout types them, the pointer lands on the pixel asked for, drags
// arrive in order, the compositor's tree places the window, and grim sees its pixels.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>

#include "testing_support/wait.h"
#include "tests/support/wayland/probe_window.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Rect;
using testing_support::Rgb;
using testing_support::wayland::WaylandInput;
using wayland_probe::ProbeWindow;

// SetUp looks the probe up by this title and takes the first match, so no other window may carry
// it.
constexpr const char* kTitle = "Lumora probe";
constexpr Rgb kFill{200, 40, 90};
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Gives each test a probe window that is on screen, has the pointer over it and holds no recorded
// input. The helpers keep dispatching the probe while they wait, because its events are recorded
// only when it is dispatched.
class WaylandSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_.available()) << input_.problem();
        // A dispatch that returns false keeps the condition false, so a broken connection ends in
        // this failure too.
        ASSERT_TRUE(testing_support::waitUntil([&] { return probe_.dispatch() && probe_.shown(); }))
            << "the probe window was not configured";
        const auto window = testing_support::wayland::findWindowByTitle(kTitle);
        ASSERT_TRUE(window) << "sway does not list the probe";
        area_ = window->area;
        // The keyboard follows the pointer.
        ASSERT_TRUE(input_.moveTo(area_.x + 10, area_.y + 10));
        // The first pointer event shows that the pointer has reached the probe. Clearing before it
        // arrived would leave it to turn up among a test's own events.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            probe_.dispatch();
            return !probe_.pointer().empty();
        }));
        probe_.clearInput();
    }

    // The key events the probe has received once `count` have arrived.
    std::vector<wayland_probe::KeyEvent> keysAfter(std::size_t count)
    {
        // At the timeout the list is shorter than asked for, so callers check its size before
        // indexing. It can also be longer if more events came in one dispatch.
        testing_support::waitUntil([&] {
            probe_.dispatch();
            return probe_.keys().size() >= count;
        });
        return probe_.keys();
    }

    // The pointer events received once the last is `last` (or at the timeout).
    std::vector<std::string> pointerUntil(const std::string& last)
    {
        // Only the newest event is compared, so `last` has to be the final one the action causes;
        // if another follows it in the same dispatch, the wait runs on to the timeout.
        testing_support::waitUntil([&] {
            probe_.dispatch();
            return !probe_.pointer().empty() && probe_.pointer().back() == last;
        });
        return probe_.pointer();
    }
    std::string lastPointerEventUntil(const std::string& last)
    {
        // No event at all gives an empty string, which fails the caller's comparison instead of
        // reading from an empty list.
        const auto events = pointerUntil(last);
        return events.empty() ? std::string() : events.back();
    }

    // Made before the probe, so the devices exist for the probe's whole life.
    WaylandInput input_;
    // Members are destroyed in reverse order, so the probe also goes before the devices do.
    ProbeWindow probe_{kTitle, kWidth, kHeight, kFill};
    Rect area_;
};

TEST_F(WaylandSupportTest, SwayPlacesTheWindowAtTheOriginAndGrimSeesItsPixels)
{
    // The drag tests rely on this placement: they pass layout coordinates and expect the same
    // numbers back as surface coordinates.
    EXPECT_EQ(area_, (Rect{0, 0, kWidth, kHeight}));
    // The compositor draws the pointer into the picture (software cursor): keep it off.
    const Rect box = input_.layoutBox();
    // right() and bottom() lie one past the box, so the last pixel is one less.
    ASSERT_TRUE(input_.moveTo(box.right() - 1, box.bottom() - 1));
    const testing_support::Image picture = testing_support::wayland::settledPicture(area_);
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    EXPECT_EQ(picture.origin().x, area_.x);
    // All 320 × 200 = 64000 pixels must match, so a border or a pointer drawn over the window
    // would fail this.
    EXPECT_EQ(testing_support::countPixels(picture, testing_support::near(kFill)), long(kWidth) * kHeight);
    // An empty rectangle is answered before grim is run.
    EXPECT_TRUE(testing_support::wayland::grabArea({0, 0, 0, 0}).empty());
}

// One keysym to type on a layout, with the physical key and the text the probe should then report.
struct TypedKey {
    const char* layout;
    std::uint32_t keysym;
    std::uint32_t key;  // evdev code of the key that types it
    const char* text;
};

TEST_F(WaylandSupportTest, KeysTypeWhatTheUploadedLayoutTypes)
{
    // The same key appears with different results: KEY_1 types 1 on us but & on fr, where 1 needs
    // Shift. KEY_Q types a on fr and a Cyrillic letter on ru, whose text is given as UTF-8 bytes.
    const TypedKey cases[] = {
        {"us", XKB_KEY_a, KEY_A, "a"},
        {"us", XKB_KEY_A, KEY_A, "A"},
        {"us", XKB_KEY_1, KEY_1, "1"},
        {"fr", XKB_KEY_a, KEY_Q, "a"},
        {"fr", XKB_KEY_ampersand, KEY_1, "&"},
        {"fr", XKB_KEY_1, KEY_1, "1"},
        {"ru", XKB_KEY_Cyrillic_shorti, KEY_Q, "\xd0\xb9"},
        {"ru", XKB_KEY_Cyrillic_a, KEY_F, "\xd0\xb0"},
        {"us", XKB_KEY_Escape, KEY_ESC, "\x1b"},
    };
    for (const TypedKey& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.text);
        ASSERT_TRUE(input_.setLayout(c.layout));
        // Cleared for each case, so a key left from the previous one cannot satisfy the search
        // below.
        probe_.clearInput();
        ASSERT_TRUE(input_.keyTap(c.keysym));
        // The level's modifier keys come around the key: the key's own press is the one that types.
        const auto released = [&](const wayland_probe::KeyEvent& k) { return k.key == c.key && !k.pressed; };
        // Waits for the key's release and not for a number of events, since that number varies: a
        // plain key gives two, a shifted one four.
        testing_support::waitUntil([&] {
            probe_.dispatch();
            return std::any_of(probe_.keys().begin(), probe_.keys().end(), released);
        });
        const auto keys = probe_.keys();
        const auto press = std::find_if(keys.begin(), keys.end(),
                                        [&](const auto& k) { return k.key == c.key && k.pressed; });
        ASSERT_NE(press, keys.end());
        EXPECT_EQ(press->text, c.text);
        // The search starts at the press, so a release that came before it would not count.
        EXPECT_NE(std::find_if(press, keys.end(), released), keys.end());
    }
}

TEST_F(WaylandSupportTest, ShiftedKeysAreTypedWithTheShiftKeyDown)
{
    ASSERT_TRUE(input_.setLayout("fr"));
    probe_.clearInput();
    ASSERT_TRUE(input_.keyTap(XKB_KEY_1));
    // Four events: Shift down, 1 down, 1 up, Shift up. Shift must enclose the key, or the layout
    // would type & instead.
    const auto keys = keysAfter(4);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, unsigned(KEY_LEFTSHIFT));
    EXPECT_TRUE(keys[0].pressed);
    EXPECT_EQ(keys[1].key, unsigned(KEY_1));
    EXPECT_EQ(keys[2].key, unsigned(KEY_1));
    EXPECT_FALSE(keys[2].pressed);
    EXPECT_EQ(keys[3].key, unsigned(KEY_LEFTSHIFT));
    EXPECT_FALSE(keys[3].pressed);
}

TEST_F(WaylandSupportTest, AModifierKeyHeldOnItsOwnShiftsTheKeysTypedMeanwhile)
{
    ASSERT_TRUE(input_.setLayout("us"));
    probe_.clearInput();
    ASSERT_TRUE(input_.keyPress(XKB_KEY_Shift_L));
    ASSERT_TRUE(input_.keyTap(XKB_KEY_b));
    ASSERT_TRUE(input_.keyRelease(XKB_KEY_Shift_L));
    ASSERT_TRUE(input_.keyTap(XKB_KEY_b));
    // Six events: Shift down at 0, b down and up at 1 and 2, Shift up at 3, b down and up at 4 and
    // 5. The keysym asked for is the small b both times, so the capital at 1 comes from the held
    // Shift alone.
    const auto keys = keysAfter(6);
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[1].text, "B");
    EXPECT_EQ(keys[4].text, "b");
}

TEST_F(WaylandSupportTest, AnUnknownLayoutOrKeysymIsRefusedAndTheLayoutStays)
{
    ASSERT_TRUE(input_.setLayout("fr"));
    // The refused layout must leave the keymap in use untouched, which the name and the key typed
    // below both confirm.
    EXPECT_FALSE(input_.setLayout("no-such-layout"));
    EXPECT_EQ(input_.layout(), "fr");
    EXPECT_FALSE(input_.keyTap(XKB_KEY_Cyrillic_a)) << "fr has no Cyrillic";
    probe_.clearInput();
    ASSERT_TRUE(input_.keyTap(XKB_KEY_a));
    const auto keys = keysAfter(1);
    ASSERT_FALSE(keys.empty());
    // On us the same keysym would come from KEY_A, so this key tells the two layouts apart.
    EXPECT_EQ(keys[0].key, unsigned(KEY_Q)) << "still fr";
}

TEST_F(WaylandSupportTest, KeysByPlaceAreTheSameKeyOnEveryLayout)
{
    for (const char* layout : {"us", "fr", "ru"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(input_.setLayout(layout));
        probe_.clearInput();
        // AD01 is the place that types q on us and a on fr; the evdev code stays KEY_Q whatever
        // the layout.
        ASSERT_TRUE(input_.keyTapAt("AD01"));
        const auto keys = keysAfter(2);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].key, unsigned(KEY_Q));
        EXPECT_TRUE(keys[0].pressed);
        EXPECT_EQ(keys[1].key, unsigned(KEY_Q));
        EXPECT_FALSE(keys[1].pressed);
    }
    EXPECT_FALSE(input_.keyTapAt("NONE"));
}

TEST_F(WaylandSupportTest, ThePointerLandsOnThePixelAskedFor)
{
    // Both extreme corners, a pixel next to one and one inside. Each point differs from the
    // position before it, starting from SetUp's 10,10, so each move causes a motion event.
    const struct {
        int x;
        int y;
    } points[] = {{0, 0}, {1, 1}, {kWidth - 1, kHeight - 1}, {157, 83}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        probe_.clearInput();
        ASSERT_TRUE(input_.moveTo(area_.x + p.x, area_.y + p.y));
        const std::string want = "motion " + std::to_string(p.x) + " " + std::to_string(p.y);
        EXPECT_EQ(lastPointerEventUntil(want), want);
    }
    const Rect box = input_.layoutBox();
    // right() is the first column past the box, so the move is refused.
    EXPECT_FALSE(input_.moveTo(box.right(), 0)) << "outside every output";
}

TEST_F(WaylandSupportTest, ADragArrivesInOrder)
{
    ASSERT_TRUE(input_.moveTo(20, 20));
    // Waits for this motion before clearing, so that it cannot arrive late and stand ahead of the
    // press in the list.
    pointerUntil("motion 20 20");
    probe_.clearInput();
    // Three steps over 30 pixels are 10 each, hence 30, 40 and 50. The pointer already stands at
    // the start, so no motion comes before the press.
    ASSERT_TRUE(input_.drag(20, 20, 50, 20, testing_support::kRightButton, 3));
    const std::vector<std::string> expected = {"press " + std::to_string(BTN_RIGHT), "motion 30 20",
                                               "motion 40 20", "motion 50 20",
                                               "release " + std::to_string(BTN_RIGHT)};
    EXPECT_EQ(pointerUntil(expected.back()), expected);
}

TEST_F(WaylandSupportTest, WhileAButtonIsHeldTheWindowGetsThePointerOutsideIt)
{
    ASSERT_TRUE(input_.moveTo(20, 20));
    pointerUntil("motion 20 20");
    probe_.clearInput();
    // One step goes straight to x = 400, past the window's width of 320. The held button keeps the
    // events coming to the probe, in its own coordinates, and the leave follows only after the
    // release.
    ASSERT_TRUE(input_.drag(20, 20, kWidth + 80, 30, testing_support::kLeftButton, 1));
    const std::vector<std::string> expected = {"press " + std::to_string(BTN_LEFT),
                                               "motion " + std::to_string(kWidth + 80) + " 30",
                                               "release " + std::to_string(BTN_LEFT), "leave"};
    EXPECT_EQ(pointerUntil(expected.back()), expected);
}

TEST_F(WaylandSupportTest, TheLayoutBoxCoversEveryOutputSwayHas)
{
    const auto outputs = testing_support::wayland::swayOutputs();
    ASSERT_FALSE(outputs.empty());
    // Grows from the first output's corner to the right and down. Two outputs 1000 wide at x = 0
    // and x = 1000 give a right edge of 2000 and so a width of 2000.
    Rect expected = outputs.front().area;
    for (const auto& output : outputs) {
        expected.width = std::max(expected.right(), output.area.right()) - expected.x;
        expected.height = std::max(expected.bottom(), output.area.bottom()) - expected.y;
    }
    EXPECT_EQ(input_.layoutBox(), expected);
    // The pointer reaches the last output's far corner, and leaves the probe to go there.
    const Rect last = outputs.back().area;
    // SetUp left the pointer inside the probe, so going to the far corner has to produce a leave.
    probe_.clearInput();
    EXPECT_TRUE(input_.moveTo(last.right() - 1, last.bottom() - 1));
    EXPECT_EQ(lastPointerEventUntil("leave"), "leave");
}

}  // namespace
