// The message box's rules that every backend draws and answers by: the letters that answer a
// question, what closing answers, where the answering letter is underlined, and which faces
// write the box readably, and the scale a desktop's dots per inch give its picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <string>
#include <vector>

#include "platform/core/message_box_model.h"
#include "platform/core/message_box_picture.h"
#include "platform/message_box.h"

namespace {

using platform::GlyphMetrics;
using platform::core::MessageBoxModel;

constexpr unsigned kYesNo = platform::MB_YESNO | platform::MB_ICONQUESTION;

// A monospaced face: every character 8 pixels wide, 10 up and 3 down.
int monospaced(const std::u32string& text)
{
    // The length counts UTF-32 characters, not bytes, so the label Sì measures 2 * 8 = 16 pixels,
    // the same as No.
    return 8 * static_cast<int>(text.size());
}

// A face whose every glyph is `glyph`, writing `advance` pixels a character.
class UniformFace final : public platform::TextWriter {
public:
    UniformFace(int ascent, int descent, GlyphMetrics glyph, int advance)
        : ascent_(ascent), descent_(descent), glyph_(glyph), advance_(advance)
    {
    }
    int ascent() const override { return ascent_; }
    int descent() const override { return descent_; }
    // Line widths come from advance_, not from the advance inside glyph_, so a case can pair a
    // sound glyph with lines that are far too wide or too narrow.
    int advance(const std::u32string& text) override { return advance_ * static_cast<int>(text.size()); }
    GlyphMetrics glyph(char32_t) override { return glyph_; }
    // Ink is empty and write() draws nothing. The first font case below is still expected to be
    // readable, so the verdict must not come to depend on either.
    platform::Rect ink(const std::u32string&) override { return {}; }
    void write(platform::Picture&, int, int, const std::u32string&, std::uint32_t,
               const platform::Rect&) override
    {
    }

private:
    int ascent_;
    int descent_;
    GlyphMetrics glyph_;
    int advance_;
};

TEST(MessageBoxModelTest, TypedLettersAnswerByTheUnderlinedLetter)
{
    struct Case {
        const char* name;
        unsigned type;
        char32_t typed;
        bool done;
        int answer;
    };
    // Case does not matter, but the character does: U+044B shares a key with S on a Russian
    // keyboard and still must not answer Sì. In the last row the box stays open, since OK
    // underlines no letter.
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
        MessageBoxModel box("Settare lo schermo intero?", "Video!", c.type);
        // typed() returns false even for the letter that answers, so its result does not tell
        // whether the box is finished; done() and answer() do.
        EXPECT_FALSE(box.typed(c.typed));
        EXPECT_EQ(box.done(), c.done);
        EXPECT_EQ(box.answer(), c.answer);
    }
}

TEST(MessageBoxModelTest, ClosingAQuestionAnswersNoAndANoticeOk)
{
    MessageBoxModel question("Settare lo schermo intero?", "Video!", kYesNo);
    // Closing settles the answer at once: done() is true with no further input.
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
    // The places of the buttons come from layout(), so it runs before they are read. The 10 and 3
    // are the ascent and descent of the monospaced face and have to match the measuring function
    // passed with them.
    question.layout(monospaced, 10, 3, 1024, 768, 1);
    for (const platform::core::BoxButton& button : question.buttons()) {
        SCOPED_TRACE(button.answer == platform::IDYES ? "Si" : "No");
        // The label is centred, with the spare width halved and rounded down: a 16 pixel label in
        // a button 75 wide would start (75 - 16) / 2 = 29 pixels in.
        EXPECT_EQ(button.labelX, button.x + (button.width - monospaced(button.label)) / 2);
        EXPECT_EQ(button.underline.left, button.labelX) << "under the first letter";
        EXPECT_EQ(button.underline.right - button.underline.left, 8) << "as wide as that letter";
        EXPECT_EQ(button.underline.bottom - button.underline.top, 1);
        // The line lies strictly between the baseline and the button's lower edge, so it neither
        // touches the letter's foot nor leaves the button.
        EXPECT_GT(button.underline.top, button.baseline);
        EXPECT_LT(button.underline.top, button.y + button.height);
    }
    MessageBoxModel notice("Errore", "Error", platform::MB_OK);
    notice.layout(monospaced, 10, 3, 1024, 768, 1);
    // A button without an answering letter keeps an underline of zero width, so code that draws it
    // needs no separate flag.
    const platform::Rect none = notice.buttons().front().underline;
    EXPECT_EQ(none.right - none.left, 0) << "OK has no answering letter";
}

// At scale 2, with a face of twice the size, every place and size is twice what it is at 1.
TEST(MessageBoxModelTest, AtScaleTwoTheLayoutIsTwiceTheSize)
{
    const auto doubled = [](const std::u32string& text) { return 2 * monospaced(text); };
    MessageBoxModel one("Settare lo schermo intero?", "Video!", kYesNo);
    one.layout(monospaced, 10, 3, 1024, 768, 1);
    MessageBoxModel two("Settare lo schermo intero?", "Video!", kYesNo);
    // Face, ascent, descent, available size and scale are doubled together; leaving one at its old
    // value would break the exact ratios below.
    two.layout(doubled, 20, 6, 2048, 1536, 2);
    EXPECT_EQ(two.width(), 2 * one.width());
    EXPECT_EQ(two.height(), 2 * one.height());
    EXPECT_EQ(two.contentHeight(), 2 * one.contentHeight());
    EXPECT_EQ(two.textX(), 2 * one.textX());
    EXPECT_EQ(two.iconY(), 2 * one.iconY());
    // Both lists are indexed by the same i, so a differing count has to stop the test here.
    ASSERT_EQ(two.buttons().size(), one.buttons().size());
    for (std::size_t i = 0; i < one.buttons().size(); ++i) {
        const platform::core::BoxButton &a = one.buttons()[i], &b = two.buttons()[i];
        // Equality leaves no pixel for rounding. It fails wherever scale 1 halves an odd
        // remainder: 59 / 2 gives 29, but 118 / 2 gives 59 and not 58.
        EXPECT_EQ(b.x, 2 * a.x);
        EXPECT_EQ(b.width, 2 * a.width);
        EXPECT_EQ(b.height, 2 * a.height);
        EXPECT_EQ(b.underline.bottom - b.underline.top, 2);
        EXPECT_EQ(two.buttonBorderWidth(i), 2 * one.buttonBorderWidth(i));
    }
}

TEST(MessageBoxModelTest, OnlyAFaceOfATextFontsSizesWritesReadably)
{
    // As the rows below use it: whether the glyph exists, its ink width and height, and how far
    // the pen moves after it.
    const GlyphMetrics letter{true, 7, 10, 8};
    struct Case {
        const char* name;
        int ascent;
        int descent;
        GlyphMetrics glyph;
        int advance;  // of each character in a line
        int maxWidth;
        bool readable;
    };
    // Each refused row departs from the first in what its name says. With an em of 14, three ems
    // are 42 pixels, which is why 43 is too wide and a 40 + 10 = 50 pixel line too tall. A pen
    // move of 24 stays under 42 and is refused against the 7 pixels of ink, as is 3, being less
    // than 3.5. The row without ascent keeps the sound total of 14, so height alone cannot refuse
    // it.
    const Case cases[] = {
        {"a text font", 11, 3, letter, 8, 1000, true},
        {"a missing glyph", 11, 3, {false, 7, 10, 8}, 8, 1000, false},
        {"an empty glyph", 11, 3, {true, 0, 0, 8}, 8, 1000, false},
        {"a glyph three ems wide", 11, 3, {true, 43, 10, 8}, 8, 1000, false},
        {"a pen moving backwards by three ems", 11, 3, {true, 7, 10, -43}, 8, 1000, false},
        {"a pen moving far beyond the ink", 11, 3, {true, 7, 10, 24}, 8, 1000, false},
        {"a pen moving less than half the ink", 11, 3, {true, 7, 10, 3}, 8, 1000, false},
        {"lines four times as wide as a fixed font writes them", 11, 3, letter, 27, 10000, false},
        {"lines a fourth as wide as a fixed font writes them", 11, 3, letter, 1, 1000, false},
        {"a line of a few pixels", 4, 1, letter, 8, 1000, false},
        {"a line taller than three ems", 40, 10, letter, 8, 1000, false},
        {"no ascent", 0, 14, letter, 8, 1000, false},
        {"a text wider than the screen allows", 11, 3, letter, 8, 100, false},
    };
    // The longest text has 26 characters. At 8 pixels each it takes 208, which fits in 1000 but
    // not in 100; at 27 each it takes 702, so the limit of 10000 is not what refuses that row.
    const std::vector<std::u32string> texts = {U"Settare lo schermo intero?", U"S\u00EC", U"No"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UniformFace face(c.ascent, c.descent, c.glyph, c.advance);
        EXPECT_EQ(platform::core::writesReadably(14.0, face, texts, c.maxWidth), c.readable);
    }
}

TEST(MessageBoxModelTest, TheFaceMustWriteTheLinesAndTheLabels)
{
    MessageBoxModel question("Riga uno\nRiga due", "Video!", kYesNo);
    // The order is fixed: the message's lines, split at the newline, then the labels in button
    // order. The caption is not among them, so the face is not judged by it.
    const std::vector<std::u32string> expected = {U"Riga uno", U"Riga due", U"S\u00EC", U"No"};
    EXPECT_EQ(question.texts(), expected);
    // The limit is known without a box or a layout, from the screen width and scale alone. It
    // therefore sets aside the icon's room even for a box that shows none.
    EXPECT_EQ(
        MessageBoxModel::textWidthLimit(1024, 1),
        1024 - 2 * platform::core::kBoxMargin - platform::core::kBoxIconSize - platform::core::kBoxIconGap);
}

}  // namespace

namespace {

// The desktop's dots per inch give the whole multiples of 96, within bounds whatever the
// resource says.
TEST(PictureScaleTest, IsTheWholeMultiplesOf96DotsPerInch)
{
    struct DpiCase {
        double dpi;
        int scale;
    };
    // The quotient is rounded down and never falls below 1: 191.9 / 96 is just under 2 and gives
    // 1, 288 / 96 gives 3. The bounds have to be applied while the value is still a double,
    // because converting NaN, infinity or 1e12 / 96, about ten thousand million, to an int is
    // undefined. NaN also compares false with everything, so a plain comparison can let it
    // through.
    const DpiCase cases[] = {{0, 1},
                             {96, 1},
                             {144, 1},
                             {191.9, 1},
                             {192, 2},
                             {288, 3},
                             {-192, 1},
                             {1e12, platform::core::kMaxPictureScale},
                             {std::numeric_limits<double>::quiet_NaN(), 1},
                             {std::numeric_limits<double>::infinity(), platform::core::kMaxPictureScale}};
    for (const DpiCase& c : cases) EXPECT_EQ(platform::core::pictureScaleOfDpi(c.dpi), c.scale) << c.dpi;
}

}  // namespace
