// The message box's rules that every backend draws and answers by: the letters that answer a
// question, what closing answers, where the answering letter is underlined, and which faces
// write the box readably.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/message_box_model.h"
#include "platform/message_box.h"

namespace {

using platform::core::GlyphMetrics;
using platform::core::MessageBoxModel;

// The icon bits are part of the type, so the letter and closing rules are tested on a type that
// carries more than its buttons.
constexpr unsigned kYesNo = platform::MB_YESNO | platform::MB_ICONQUESTION;

// A monospaced face: every character 8 pixels wide, 10 up and 3 down.
int monospaced(const std::u32string& text)
{
    // Counts characters and not bytes, so the accented label of two letters measures 16 pixels,
    // the same as "No".
    return 8 * static_cast<int>(text.size());
}

TEST(MessageBoxModelTest, TypedLettersAnswerByTheUnderlinedLetter)
{
    struct Case {
        const char* name;
        unsigned type;
        char32_t typed;
        bool done;
        int answer;
    };
    // Both cases of a letter count, and a letter that answers nothing must leave the box open with
    // the answer still 0.
    const Case cases[] = {
        {"s answers Si", kYesNo, U's', true, platform::IDYES},
        {"S answers Si", kYesNo, U'S', true, platform::IDYES},
        {"n answers No", kYesNo, U'n', true, platform::IDNO},
        {"N answers No", kYesNo, U'N', true, platform::IDNO},
        {"another letter answers nothing", kYesNo, U'a', false, 0},
        {"a Cyrillic letter answers nothing", kYesNo, U'\u044B', false, 0},
        {"an OK box has no answering letter", platform::MB_OK, U'o', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case, so that an answer from one case cannot show up in the next.
        MessageBoxModel box("Settare lo schermo intero?", "Video!", c.type);
        // typed() returns false even when the letter answers, so its result says nothing about the
        // answer; done() and answer() do.
        EXPECT_FALSE(box.typed(c.typed));
        EXPECT_EQ(box.done(), c.done);
        EXPECT_EQ(box.answer(), c.answer);
    }
}

TEST(MessageBoxModelTest, ClosingAQuestionAnswersNoAndANoticeOk)
{
    MessageBoxModel question("Settare lo schermo intero?", "Video!", kYesNo);
    question.closeRequested();
    EXPECT_TRUE(question.done());
    EXPECT_EQ(question.answer(), platform::IDNO);

    MessageBoxModel notice("Errore", "Error", platform::MB_OK);
    notice.closeRequested();
    EXPECT_TRUE(notice.done());
    EXPECT_EQ(notice.answer(), platform::IDOK);
}

TEST(MessageBoxModelTest, OnlyTheAnsweringLetterIsUnderlinedBelowTheBaseline)
{
    MessageBoxModel question("Settare lo schermo intero?", "Video!", kYesNo);
    question.layout(monospaced, 10, 3, 1024, 768);
    for (const platform::core::BoxButton& button : question.buttons()) {
        SCOPED_TRACE(button.answer == platform::IDYES ? "Si" : "No");
        // The label is centred with whole-number division: two letters take 16 pixels, and half of
        // what the button has left goes before them.
        EXPECT_EQ(button.labelX, button.x + (button.width - monospaced(button.label)) / 2);
        EXPECT_EQ(button.underline.left, button.labelX) << "under the first letter";
        EXPECT_EQ(button.underline.right - button.underline.left, 8) << "as wide as that letter";
        EXPECT_EQ(button.underline.bottom - button.underline.top, 1);
        // The line must lie between the baseline and the lower edge of the button, touching
        // neither.
        EXPECT_GT(button.underline.top, button.baseline);
        EXPECT_LT(button.underline.top, button.y + button.height);
    }
    MessageBoxModel notice("Errore", "Error", platform::MB_OK);
    notice.layout(monospaced, 10, 3, 1024, 768);
    const platform::Rect none = notice.buttons().front().underline;
    EXPECT_EQ(none.right - none.left, 0) << "OK has no answering letter";
}

// Each case after the first spoils one thing about a face that is otherwise fine. The size is 14,
// so three ems are 42: a glyph of 43 is just too wide, a pen step of -43 goes too far back, and a
// line of 40 + 10 = 50 is too tall. With no ascent the line is still 0 + 14 = 14 high, so the
// height alone would not catch it.
TEST(MessageBoxModelTest, OnlyAFaceOfATextFontsSizesWritesReadably)
{
    const GlyphMetrics letter{true, 7, 10, 8};
    struct Case {
        const char* name;
        int ascent;
        int descent;
        GlyphMetrics glyph;
        int maxWidth;
        bool readable;
    };
    const Case cases[] = {
        {"a text font", 11, 3, letter, 1000, true},
        {"a missing glyph", 11, 3, {false, 7, 10, 8}, 1000, false},
        {"an empty glyph", 11, 3, {true, 0, 0, 8}, 1000, false},
        {"a glyph three ems wide", 11, 3, {true, 43, 10, 8}, 1000, false},
        {"a pen moving backwards by three ems", 11, 3, {true, 7, 10, -43}, 1000, false},
        {"a line of a few pixels", 4, 1, letter, 1000, false},
        {"a line taller than three ems", 40, 10, letter, 1000, false},
        {"no ascent", 0, 14, letter, 1000, false},
        {"a text wider than the screen allows", 11, 3, letter, 100, false},
    };
    // The longest text has 26 characters, which is 208 pixels at 8 each: inside the limit of 1000
    // and beyond the limit of 100.
    const std::vector<std::u32string> texts = {U"Settare lo schermo intero?", U"S\u00EC", U"No"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every character gets the metrics of the case, so one bad glyph stands for a face in
        // which all are bad.
        EXPECT_EQ(
            platform::core::writesReadably(
                14.0, c.ascent, c.descent, texts, c.maxWidth, [&](char32_t) { return c.glyph; }, monospaced),
            c.readable);
    }
}

TEST(MessageBoxModelTest, TheFaceMustWriteTheLinesAndTheLabels)
{
    MessageBoxModel question("Riga uno\nRiga due", "Video!", kYesNo);
    const std::vector<std::u32string> expected = {U"Riga uno", U"Riga due", U"S\u00EC", U"No"};
    // The message is split at its line break and the button labels follow it. The title is not
    // among the texts, so the face is not judged by it.
    EXPECT_EQ(question.texts(), expected);
    EXPECT_EQ(
        MessageBoxModel::textWidthLimit(1024),
        1024 - 2 * platform::core::kBoxMargin - platform::core::kBoxIconSize - platform::core::kBoxIconGap);
}

}  // namespace
