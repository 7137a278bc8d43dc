// Key codes on real keyboard layouts: the server's layout is switched with
// setxkbmap while the window runs, and keys are typed by their place on the
// keyboard (XKB key name), as a person at a French, German or Russian keyboard
// would press them.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

// The keys the scene reads, by their place, with the code each gives.
using KeyCodes = std::vector<std::pair<const char*, int>>;

struct LayoutCase {
    const char* setxkbmapArguments;
    KeyCodes keys;
};

const KeyCodes kDigits = {{"AE01", '1'}, {"AE02", '2'}, {"AE03", '3'}, {"AE04", '4'},
                          {"AE05", '5'}, {"AE06", '6'}, {"AE07", '7'}, {"AE08", '8'}};

const LayoutCase kLayouts[] = {
    {"us", {{"AC01", 'A'}, {"AC03", 'D'}, {"AD02", 'W'}, {"AC02", 'S'}, {"AD04", 'R'}, {"ESC", VK_ESCAPE}}},
    // AZERTY: A and Q, W and Z change places; the top row gives symbols unshifted.
    {"fr",
     {{"AD01", 'A'},
      {"AC03", 'D'},
      {"AB01", 'W'},
      {"AC02", 'S'},
      {"AD04", 'R'},
      {"AC01", 'Q'},
      {"AC10", 'M'},
      {"ESC", VK_ESCAPE}}},
    {"de", {{"AC01", 'A'}, {"AC03", 'D'}, {"AD02", 'W'}, {"AC02", 'S'}, {"AD04", 'R'}, {"AB01", 'Y'}}},
    // Cyrillic and Greek letters: the letter keys give their US places.
    {"ru", {{"AC01", 'A'}, {"AC03", 'D'}, {"AD02", 'W'}, {"AC02", 'S'}, {"AD04", 'R'}, {"ESC", VK_ESCAPE}}},
    {"gr", {{"AC01", 'A'}, {"AC03", 'D'}, {"AD02", 'W'}, {"AC02", 'S'}, {"AD04", 'R'}, {"AD01", 'Q'}}},
    {"us -variant dvorak", {{"AC01", 'A'}, {"AC06", 'D'}, {"AB08", 'W'}, {"AC10", 'S'}, {"AD09", 'R'}}},
};

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        ASSERT_TRUE(XkbQueryExtension(x_.display(), &opcode, &event, &error, &major, &minor));
        ASSERT_TRUE(x_.waitForWindowManager());
        window_ = platform_test::createLoggingWindow("keyboard layout test", 160, 120);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
        Rect rect;
        getWindowRect(window_, &rect);
        input_.moveTo(rect.left + 20, rect.top + 20);
    }
    void TearDown() override
    {
        destroyWindow(window_);
        platform_test::pumpPending();
        setLayout("us");
    }

    static void setLayout(const std::string& arguments)
    {
        const std::string command = "setxkbmap " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The keycode of a key place on the server's current keyboard (0 when none).
    unsigned keycodeOf(const char* name)
    {
        XkbDescPtr desc = XkbGetMap(x_.display(), 0, XkbUseCoreKbd);
        if (desc == nullptr)
            return 0;
        unsigned found = 0;
        if (XkbGetNames(x_.display(), XkbKeyNamesMask, desc) == Success && desc->names != nullptr) {
            for (int code = desc->min_key_code; code <= desc->max_key_code && found == 0; ++code)
                if (std::strncmp(desc->names->keys[code].name, name, XkbKeyNameLength) == 0)
                    found = static_cast<unsigned>(code);
        }
        XkbFreeKeyboard(desc, 0, True);
        return found;
    }

    // Types the key at `name` and returns the code of its key-down (0 when the
    // key gave none: a marker key typed after it shows the messages are in).
    int codeOf(const char* name)
    {
        const unsigned keycode = keycodeOf(name);
        const unsigned marker = keycodeOf("FK12");
        if (keycode == 0 || marker == 0) {
            ADD_FAILURE() << "no key " << name << " on this keyboard";
            return -1;
        }
        messageLog().clear();
        for (unsigned code : {keycode, marker}) {
            XTestFakeKeyEvent(x_.display(), code, True, CurrentTime);
            XTestFakeKeyEvent(x_.display(), code, False, CurrentTime);
        }
        XSync(x_.display(), False);
        const bool markerSeen = platform_test::pumpUntil([&] {
            for (const auto& m : logged(WM_KEYUP, window_))
                if (m.wParam == VK_F12)
                    return true;
            return false;
        });
        if (!markerSeen) {
            ADD_FAILURE() << "the marker key never arrived after " << name;
            return -1;
        }
        const auto downs = logged(WM_KEYDOWN, window_);
        if (downs.size() == 1)
            return 0;
        if (downs.size() != 2) {
            ADD_FAILURE() << downs.size() << " key-downs for " << name << " and the marker";
            return -1;
        }
        return static_cast<int>(downs[0].wParam);
    }

    void expectCodes(const std::string& layout, const KeyCodes& keys)
    {
        for (const auto& [name, code] : keys) EXPECT_EQ(codeOf(name), code) << layout << " " << name;
    }

    testing_support::XConnection x_;
    testing_support::XTestInput input_{x_.display()};
    WindowHandle window_ = 0;
};

TEST_F(KeyboardLayoutTest, LettersDigitsAndEscapeOnEachLayout)
{
    for (const LayoutCase& layout : kLayouts) {
        setLayout(layout.setxkbmapArguments);
        expectCodes(layout.setxkbmapArguments, layout.keys);
        expectCodes(layout.setxkbmapArguments, kDigits);
    }
}

TEST_F(KeyboardLayoutTest, ALayoutChangeWhileRunningTakesEffect)
{
    expectCodes("us", {{"AD01", 'Q'}, {"AC01", 'A'}});
    setLayout("fr");
    expectCodes("fr", {{"AD01", 'A'}, {"AC01", 'Q'}, {"AE01", '1'}});
    setLayout("us");
    expectCodes("us again", {{"AD01", 'Q'}, {"AC01", 'A'}});
}

// Two layouts in one keymap, switched by locking the group, as a desktop's
// layout switcher does.
TEST_F(KeyboardLayoutTest, SwitchingTheLayoutGroupTakesEffect)
{
    setLayout("-layout fr,ru");
    expectCodes("fr,ru group 1", {{"AD01", 'A'}, {"AC01", 'Q'}});
    ASSERT_TRUE(XkbLockGroup(x_.display(), XkbUseCoreKbd, 1));
    XSync(x_.display(), False);
    expectCodes("fr,ru group 2", {{"AD01", 'Q'}, {"AC01", 'A'}, {"AE01", '1'}});
    ASSERT_TRUE(XkbLockGroup(x_.display(), XkbUseCoreKbd, 0));
    XSync(x_.display(), False);
    expectCodes("fr,ru group 1 again", {{"AD01", 'A'}, {"AC01", 'Q'}});
}

// A burst of keyboard mapping changes from another client (a layout switcher gone wild): the
// key table, whose rebuild asks the server for the whole keyboard, is rebuilt once for the
// burst, not once per notification. Counted in the requests the program's own connection makes
// while it takes the burst in.
TEST_F(KeyboardLayoutTest, ABurstOfMappingChangesRebuildsTheKeyTableOnce)
{
    const x11::DisplayState* state = x11::openedDisplayState();
    ASSERT_NE(state, nullptr);
    Display* own = state->display;
    const KeyCode code = static_cast<KeyCode>(keycodeOf("FK11"));
    ASSERT_NE(code, 0);
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(x_.display(), code, 1, &perCode);
    ASSERT_NE(syms, nullptr);
    // The key gets its own keysyms again, each time a change the server announces.
    const auto requestsForChanges = [&](int changes) {
        for (int i = 0; i < changes; ++i) XChangeKeyboardMapping(x_.display(), code, perCode, syms, 1);
        XSync(x_.display(), False);
        // Every notification is in the program's queue once its own round trip is back.
        XSync(own, False);
        const unsigned long before = NextRequest(own);
        platform_test::pumpPending();
        return NextRequest(own) - before;
    };
    const unsigned long one = requestsForChanges(1);
    const unsigned long burst = requestsForChanges(300);
    XFree(syms);
    EXPECT_GT(one, 0u) << "one change rebuilds the table";
    EXPECT_LE(burst, 2 * one) << "one rebuild costs " << one << " requests";
    expectCodes("us after the burst", {{"AD01", 'Q'}, {"AC01", 'A'}});
}

}  // namespace
