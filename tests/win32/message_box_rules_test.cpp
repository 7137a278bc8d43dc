// The message box's answers on Windows, given by keyboard and mouse through the system's input
// queue: the first button has the focus, Tab moves it, Enter and space take it, S and N answer
// Yes and No as on the other systems (the buttons read "Sì" and "No"); Esc answers an OK box and
// does nothing to a Yes/No one.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/message_box.h"
#include "tests/win32/system_input.h"

namespace {

using namespace platform;

constexpr char kTab = 0x09;
constexpr char kReturn = 0x0D;
constexpr char kEscape = 0x1B;
constexpr char kSpace = 0x20;

struct KeyCase {
    const char* name;
    unsigned type;
    std::string keys;
    int answer;
};

class MessageBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeys, Answer)
{
    const KeyCase& c = GetParam();
    const std::string caption = std::string("keys ") + c.name;
    std::thread person = win32_test::typeIntoMessageBox(caption, c.keys);
    const int answer = messageBox("Settare lo schermo intero?  ", caption.c_str(), c.type);
    person.join();
    EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MessageBoxKeys,
    ::testing::Values(KeyCase{"enter_takes_yes", MB_YESNO | MB_ICONQUESTION, {kReturn}, IDYES},
                      KeyCase{"space_takes_yes", MB_YESNO | MB_ICONQUESTION, {kSpace}, IDYES},
                      KeyCase{"tab_moves_to_no", MB_YESNO | MB_ICONQUESTION, {kTab, kReturn}, IDNO},
                      KeyCase{"tab_twice_is_yes_again", MB_YESNO, {kTab, kTab, kReturn}, IDYES},
                      KeyCase{"s_answers_yes", MB_YESNO | MB_ICONQUESTION, {'S'}, IDYES},
                      KeyCase{"n_answers_no", MB_YESNO | MB_ICONQUESTION, {'N'}, IDNO},
                      KeyCase{"tab_then_s_is_still_yes", MB_YESNO, {kTab, 'S'}, IDYES},
                      KeyCase{"escape_answers_ok", MB_OK, {kEscape}, IDOK},
                      KeyCase{"enter_answers_ok", MB_OK, {kReturn}, IDOK}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST(MessageBoxClicks, EachButtonAnswersItself)
{
    for (const int button : {IDYES, IDNO}) {
        const std::string caption = "click " + std::to_string(button);
        std::atomic<bool> answered{false};
        std::thread person = win32_test::clickInMessageBox(caption, button, answered);
        const int answer =
            messageBox("Settare lo schermo intero?  ", caption.c_str(), MB_YESNO | MB_ICONQUESTION);
        answered = true;
        person.join();
        EXPECT_EQ(answer, button);
    }
}

// Wine lets Esc close a Yes/No box as Cancel, which Windows does not; the answer must still be
// Yes or No.
TEST(MessageBoxClicks, EscapeNeverAnswersAYesNoBox)
{
    const std::string caption = "escape then no";
    std::atomic<bool> answered{false};
    std::thread person([&] {
        win32_test::typeIntoMessageBox(caption, {kEscape}).join();
        win32_test::clickInMessageBox(caption, IDNO, answered).join();
    });
    const int answer =
        messageBox("Settare lo schermo intero?  ", caption.c_str(), MB_YESNO | MB_ICONQUESTION);
    answered = true;
    person.join();
    EXPECT_EQ(answer, IDNO);
}

}  // namespace
