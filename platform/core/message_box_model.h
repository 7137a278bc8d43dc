// What the message box of platform/message_box.h is, whatever draws it: its
// lines and buttons, their layout, and how keys and the pointer answer it. A
// backend measures the text, draws what the model says and hands it input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/font/text_writer.h"
#include "platform/types.h"

namespace platform::core {

// Layout in pixels.
constexpr int kBoxMargin = 24;
constexpr int kBoxIconSize = 32;
constexpr int kBoxIconGap = 14;
constexpr int kBoxMinWidth = 240;
constexpr int kBoxButtonMinWidth = 88;
constexpr int kBoxButtonHeight = 26;
constexpr int kBoxButtonPadding = 16;
constexpr int kBoxButtonGap = 10;
constexpr int kBoxFooterPadding = 12;
constexpr double kBoxTextPixelSize = 14.0;
constexpr double kBoxIconPixelSize = 24.0;

enum BoxColour {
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
// 0xRRGGBB.
constexpr std::uint32_t kBoxColours[kColourCount] = {
    0xFFFFFF, 0xF0F0F0, 0x000000, 0xE1E1E1, 0xADADAD, 0xE5F1FB, 0xCCE4F7, 0x0078D7, 0x1F5FBF, 0xFFFFFF,
};

// The keys the box answers to.
enum class BoxKey { Accept, Escape, Next, Previous, Other };

struct BoxButton {
    std::u32string label;
    int answer = 0;
    // The index in the label of the letter that answers it (underlined), or npos for none.
    std::size_t mnemonic = std::u32string::npos;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Where the label is written (the pen at the start of its baseline) and the line under its
    // answering letter (empty for none).
    int labelX = 0;
    int baseline = 0;
    Rect underline;

    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Whether `face`, opened at `pixelSize`, writes each of `texts` readably within maxWidth pixels.
// A damaged font file may still open and match: glyphs missing, empty or of absurd size (a
// broken glyph table, a wrong units-per-em), or advances that have nothing to do with the ink
// (a broken table of horizontal metrics) would leave the box without a readable word, or as wide
// as the screen with its letters strewn across it, so that a default button is taken unread.
bool writesReadably(double pixelSize, TextWriter& face, const std::vector<std::u32string>& texts,
                    int maxWidth);

class MessageBoxModel {
public:
    MessageBoxModel(const char* text, const char* caption, unsigned type);

    // What the box's text face must write readably (writesReadably): its lines and labels,
    // within textWidthLimit of a monitor that wide.
    std::vector<std::u32string> texts() const;
    static int textWidthLimit(int monitorWidth, int scale);

    // Places everything for a font of that line height measuring text with `advance`, on a
    // monitor of that size, at `scale` picture pixels to a pixel of the layout's measures (the
    // font is opened at that scale too). Every place and size the model gives, and the
    // pointer's place it takes, are in picture pixels.
    void layout(const std::function<int(const std::u32string&)>& advance, int ascent, int descent,
                int monitorWidth, int monitorHeight, int scale);

    // Input; each tells whether the picture changed.
    bool key(BoxKey key);
    // A key that types `character`: the button whose underlined letter it is, in either case,
    // answers (on whatever layout puts that letter).
    bool typed(char32_t character);
    bool press(int x, int y);
    bool release(int x, int y);
    bool hover(int x, int y);
    bool leave() { return setHover(-1); }
    // The window system asks to close the box (a window manager may offer it although the box
    // asks it not to): a notice counts as seen, a question is answered with the safe No.
    void closeRequested();
    // The window went from outside: a question has no answer, a notice counts as seen.
    void lostWindow();

    // Says on stderr why the box cannot be shown; the answer is then 0.
    int cannotShow(const std::string& reason) const;

    bool done() const { return done_; }
    int answer() const { return answer_; }

    const std::string& caption() const { return caption_; }
    const std::vector<std::u32string>& lines() const { return lines_; }
    const std::vector<BoxButton>& buttons() const { return buttons_; }
    bool question() const { return question_; }
    bool yesNo() const { return yesNo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int contentHeight() const { return contentHeight_; }
    int textX() const { return textX_; }
    int textY() const { return textY_; }
    int lineHeight() const { return lineHeight_; }
    int iconX() const { return iconX_; }
    int iconY() const { return iconY_; }
    int scale() const { return scale_; }
    // How a button looks now: its face and border colours and border width.
    BoxColour buttonFace(std::size_t index) const;
    BoxColour buttonBorder(std::size_t index) const;
    int buttonBorderWidth(std::size_t index) const;

private:
    int buttonAt(int x, int y) const;
    bool setHover(int index);
    void finish(int answer);

    std::vector<std::u32string> lines_;
    std::string caption_;
    bool question_;
    bool yesNo_;
    std::vector<BoxButton> buttons_;
    int width_ = 0;
    int height_ = 0;
    int contentHeight_ = 0;
    int textX_ = 0;
    int textY_ = 0;
    int lineHeight_ = 0;
    int iconX_ = 0;
    int iconY_ = 0;
    int scale_ = 1;
    int focused_ = 0;
    int hover_ = -1;
    int pressed_ = -1;
    bool done_ = false;
    int answer_ = 0;
};

}  // namespace platform::core
