// A page's keys to the desktop's key codes and characters, and the message box's answers to
// them, from tables of cases. Pure: needs no browser.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/message_box_model.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/web/dom_box_keys.h"
#include "platform/web/dom_key_codes.h"

namespace {

using namespace platform;

struct KeyCase {
    const char* code;  // KeyboardEvent.code: the key's place
    const char* key;   // KeyboardEvent.key: what the layout gives it
    int virtualKey;
    bool extended;
};

const KeyCase kKeyCases[] = {
    // Letters by the layout's letter, whatever the case: a French Q key is A, a German Y is Z.
    {"KeyA", "a", 'A', false},
    {"KeyA", "A", 'A', false},
    {"KeyQ", "a", 'A', false},
    {"KeyY", "z", 'Z', false},
    // A layout without Latin letters: by the US place.
    {"KeyW", "\xd1\x86", 'W', false},
    {"KeyS", "\xcf\x83", 'S', false},
    // Main-row digits by their place on every layout (French: & on the 1 key).
    {"Digit1", "1", '1', false},
    {"Digit1", "&", '1', false},
    {"Digit8", "*", '8', false},
    // Keypad digits whatever NumLock says.
    {"Numpad1", "1", VK_NUMPAD1, false},
    {"Numpad1", "End", VK_NUMPAD1, false},
    {"NumpadDecimal", ".", VK_DECIMAL, false},
    {"NumpadDecimal", "Delete", VK_DECIMAL, false},
    {"NumpadEnter", "Enter", VK_RETURN, true},
    {"NumpadDivide", "/", VK_DIVIDE, true},
    {"Escape", "Escape", VK_ESCAPE, false},
    {"Enter", "Enter", VK_RETURN, false},
    {"Space", " ", VK_SPACE, false},
    {"Tab", "Tab", VK_TAB, false},
    {"ShiftLeft", "Shift", VK_SHIFT, false},
    {"ControlLeft", "Control", VK_CONTROL, false},
    {"ControlRight", "Control", VK_CONTROL, true},
    {"AltRight", "AltGraph", VK_MENU, true},
    {"ArrowLeft", "ArrowLeft", VK_LEFT, true},
    {"Delete", "Delete", VK_DELETE, true},
    {"F1", "F1", VK_F1, false},
    {"F12", "F12", VK_F12, false},
    // Punctuation by the character the layout puts there, else by the US place.
    {"Semicolon", ";", VK_OEM_1, false},
    {"Comma", ";", VK_OEM_1, false},
    {"Semicolon", "\xc3\xb1", VK_OEM_1, false},
    {"IntlBackslash", "<", VK_OEM_102, false},
    // Keys the desktop has no code for.
    {"", "Unidentified", 0, false},
    {"Fn", "Fn", 0, false},
    {"F25", "F25", 0, false},
    {"Digit", "", 0, false},
};

TEST(DomKeyCodesTest, KeysGiveTheDesktopsCodes)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.key);
        const web::DomKeyCode code = web::keyCodeOf(c.code, c.key);
        EXPECT_EQ(code.virtualKey, c.virtualKey);
        EXPECT_EQ(code.extended, c.extended);
    }
}

TEST(DomKeyCodesTest, KeysTypeTheirCharacters)
{
    struct Case {
        const char* key;
        bool control;
        bool alt;
        std::uint32_t character;
    };
    const Case cases[] = {
        {"s", false, false, 's'},
        {"S", false, false, 'S'},
        {"\xc3\xac", false, false, 0xEC},        // ì
        {"\xe2\x82\xac", false, false, 0x20AC},  // €
        {"\xf0\x9f\x98\x80", false, false, 0x1F600},
        {"Enter", false, false, '\r'},
        {"Tab", false, false, '\t'},
        {"Backspace", false, false, '\b'},
        {"Escape", false, false, 0x1B},
        {"Shift", false, false, 0},
        {"F1", false, false, 0},
        // Ctrl+S saves; it types nothing.
        {"s", true, false, 0},
        {"s", false, true, 0},
        // Bytes that are not one well-formed code point type nothing.
        {"\xc3", false, false, 0},
        {"\xc0\xaf", false, false, 0},          // an overlong '/'
        {"\xed\xa0\x80", false, false, 0},      // a surrogate
        {"\xf4\x90\x80\x80", false, false, 0},  // past U+10FFFF
        {"ab", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(web::characterOfKey(c.key, c.control, c.alt), c.character);
    }
}

TEST(DomKeyCodesTest, TheBrowserKeepsOnlyItsOwnKeys)
{
    for (const char* kept : {"F5", "F11", "F12"}) EXPECT_TRUE(web::browserKeepsKey(kept)) << kept;
    for (const char* programs : {"KeyS", "KeyR", "Escape", "Tab", "F1", "F4", "Digit8", "ArrowUp", ""})
        EXPECT_FALSE(web::browserKeepsKey(programs)) << programs;
}

TEST(DomBoxKeysTest, KeysAnswerTheQuestionAsOnTheDesktop)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> keys;  // KeyboardEvent.key, Shift
        bool done;
        int answer;
    };
    const Case cases[] = {
        {"S answers Yes", {{"s", false}}, true, IDYES},
        {"Shift+S answers Yes", {{"S", true}}, true, IDYES},
        {"N answers No", {{"n", false}}, true, IDNO},
        {"Enter takes the focused Yes", {{"Enter", false}}, true, IDYES},
        {"space takes the focused Yes", {{" ", false}}, true, IDYES},
        {"Tab then Enter takes No", {{"Tab", false}, {"Enter", false}}, true, IDNO},
        {"Shift+Tab goes back to Yes", {{"Tab", false}, {"Tab", true}, {"Enter", false}}, true, IDYES},
        {"the right arrow moves to No", {{"ArrowRight", false}, {"Enter", false}}, true, IDNO},
        {"the down arrow moves to No", {{"ArrowDown", false}, {"Enter", false}}, true, IDNO},
        {"the left arrow comes back",
         {{"ArrowRight", false}, {"ArrowLeft", false}, {"Enter", false}},
         true,
         IDYES},
        {"Esc does not answer a question", {{"Escape", false}}, false, 0},
        {"a letter no button has does nothing", {{"x", false}}, false, 0},
        {"a named key does nothing", {{"Shift", false}, {"F1", false}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::MessageBoxModel box("Settare lo schermo intero?", "Video!", MB_YESNO | MB_ICONQUESTION);
        for (const auto& [key, shift] : c.keys) web::answerBoxKey(box, key, shift);
        EXPECT_EQ(box.done(), c.done);
        if (c.done) {
            EXPECT_EQ(box.answer(), c.answer);
        }
    }
}

TEST(DomBoxKeysTest, EscClosesANotice)
{
    core::MessageBoxModel box("Errore", "Error", MB_OK);
    EXPECT_FALSE(box.done());
    web::answerBoxKey(box, "Escape", false);
    ASSERT_TRUE(box.done());
    EXPECT_EQ(box.answer(), IDOK);
}

}  // namespace
