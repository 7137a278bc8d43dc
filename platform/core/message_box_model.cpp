// The message box's layout and answers (platform/core/message_box_model.h).
#include "platform/core/message_box_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/font/text_conversion.h"
#include "platform/message_box.h"

namespace platform::core {
namespace {

// The text as lines of code points; control characters other than line breaks and tabs are
// dropped.
std::vector<std::u32string> splitLines(const char* text)
{
    // Starting with one empty line keeps back() and the caller's front() valid for an empty text.
    // A final line break adds an empty line, so "a\n" gives two.
    std::vector<std::u32string> lines(1);
    for (const char32_t c : decodeText(text)) {
        // A carriage return matches none of the branches, so "\r\n" counts as a single break.
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c == U'\t') {
            lines.back() += U"    ";
        } else if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
            lines.back() += c;
        }
    }
    return lines;
}

// Latin-1 letters in lower case; other characters as they are.
char32_t lowerCase(char32_t c)
{
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case. 0xCC
    // becomes 0xEC, for example.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c;
}

}  // namespace

bool writesReadably(double pixelSize, TextWriter& face, const std::vector<std::u32string>& texts,
                    int maxWidth)
{
    // Generous: an em is pixelSize, and no letter of a text font is three ems tall or wide.
    const double limit = 3 * pixelSize;
    const int lineHeight = face.ascent() + face.descent();
    if (face.ascent() <= 0 || face.descent() < 0 || lineHeight > limit || lineHeight < pixelSize / 2)
        return false;
    for (const std::u32string& text : texts) {
        int letters = 0;
        for (const char32_t c : text) {
            if (c == U' ' || c == 0xA0)
                continue;
            const GlyphMetrics g = face.glyph(c);
            if (!g.exists || g.width <= 0 || g.height <= 0 || g.width > limit || g.height > limit ||
                std::abs(g.advance) > limit)
                return false;
            // A letter moves the pen about its own width on: never less than half of it, never
            // more than twice it and a half em.
            if (2 * g.advance < g.width || g.advance > 2 * g.width + pixelSize / 2)
                return false;
            ++letters;
        }
        // And a line is about as wide as the same letters in a fixed font of that size (the X
        // server's "fixed" writes 13 pixels high at 6 pixels a character), within a factor of 3.
        const int width = face.advance(text);
        const double fixedWidth = 0.46 * pixelSize * static_cast<double>(text.size());
        if (width > maxWidth || width > 3 * fixedWidth || (letters > 0 && 3 * width < fixedWidth))
            return false;
    }
    return true;
}

// Two separate bit fields of type choose the icon and the buttons, so a question icon can go with
// a lone OK. The caption keeps only its first line, and a null one becomes "Error".
MessageBoxModel::MessageBoxModel(const char* text, const char* caption, unsigned type)
    : lines_(splitLines(text)),
      caption_(toUtf8(splitLines(caption != nullptr ? caption : "Error").front())),
      question_((type & 0xF0) == MB_ICONQUESTION),
      yesNo_((type & 0x0F) == MB_YESNO)
{
    const auto add = [this](std::u32string label, int answer, std::size_t mnemonic) {
        BoxButton button;
        button.label = std::move(label);
        button.answer = answer;
        button.mnemonic = mnemonic;
        buttons_.push_back(std::move(button));
    };
    if (yesNo_) {
        // Mnemonic 0 is the label's first letter, so S and N answer; OK has npos and answers to no
        // letter.
        add(U"S\u00EC", IDYES, 0);
        add(U"No", IDNO, 0);
    } else {
        add(U"OK", IDOK, std::u32string::npos);
    }
}

std::vector<std::u32string> MessageBoxModel::texts() const
{
    std::vector<std::u32string> all = lines_;
    for (const BoxButton& button : buttons_) all.push_back(button.label);
    return all;
}

int MessageBoxModel::textWidthLimit(int monitorWidth, int scale)
{
    return monitorWidth - scale * (2 * kBoxMargin + kBoxIconSize + kBoxIconGap);
}

void MessageBoxModel::layout(const std::function<int(const std::u32string&)>& advance, int ascent,
                             int descent, int monitorWidth, int monitorHeight, int scale)
{
    scale_ = scale;
    const int margin = kBoxMargin * scale, iconSize = kBoxIconSize * scale, iconGap = kBoxIconGap * scale;
    const int minWidth = kBoxMinWidth * scale, buttonMinWidth = kBoxButtonMinWidth * scale;
    const int buttonHeight = kBoxButtonHeight * scale, buttonPadding = kBoxButtonPadding * scale;
    const int buttonGap = kBoxButtonGap * scale, footerPadding = kBoxFooterPadding * scale;
    lineHeight_ = ascent + descent;
    int textWidthMax = 0;
    for (const std::u32string& line : lines_) textWidthMax = std::max(textWidthMax, advance(line));
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int iconWidth = question_ ? iconSize + iconGap : 0;
    const int bodyHeight = std::max(textHeight, question_ ? iconSize : 0);
    contentHeight_ = margin + bodyHeight + margin;

    int buttonsWidth = 0;
    for (BoxButton& button : buttons_) {
        button.width = std::max(buttonMinWidth, advance(button.label) + 2 * buttonPadding);
        button.height = buttonHeight;
        buttonsWidth += button.width;
    }
    buttonsWidth += buttonGap * static_cast<int>(buttons_.size() - 1);

    width_ =
        std::max({minWidth, margin + iconWidth + textWidthMax + margin, buttonsWidth + 2 * footerPadding});
    height_ = contentHeight_ + buttonHeight + 2 * footerPadding;
    // A text too large for the screen is cut off rather than pushing the buttons off it.
    width_ = std::min(width_, std::max(monitorWidth, minWidth));
    height_ = std::min(height_, std::max(monitorHeight, minWidth));
    contentHeight_ = std::min(contentHeight_, height_ - buttonHeight - 2 * footerPadding);

    iconX_ = margin;
    iconY_ = margin + (bodyHeight - iconSize) / 2;
    textX_ = margin + iconWidth;
    textY_ = margin + (bodyHeight - textHeight) / 2;

    // Buttons sit at the right of the footer, in order.
    int x = width_ - footerPadding - buttonsWidth;
    for (BoxButton& button : buttons_) {
        button.x = x;
        button.y = contentHeight_ + footerPadding;
        x += button.width + buttonGap;
        button.labelX = button.x + (button.width - advance(button.label)) / 2;
        button.baseline = button.y + (button.height - lineHeight_) / 2 + ascent;
        // As Windows draws a mnemonic: a line of the text's colour under the letter's advance,
        // just below the baseline.
        button.underline = Rect{};
        if (button.mnemonic < button.label.size()) {
            const int left = button.labelX + advance(button.label.substr(0, button.mnemonic));
            const int top = button.baseline + std::max(scale, descent / 2);
            button.underline =
                Rect{left, top, left + advance(button.label.substr(button.mnemonic, 1)), top + scale};
        }
    }
}

// The result speaks only of the picture: Accept and Escape return false even when they answer, so
// the caller must check done() as well.
bool MessageBoxModel::key(BoxKey key)
{
    const int count = static_cast<int>(buttons_.size());
    int focus = focused_;
    switch (key) {
        case BoxKey::Accept:
            finish(buttons_[static_cast<std::size_t>(focused_)].answer);
            return false;
        case BoxKey::Escape:
            // Escape does nothing on a yes/no box, which has to be answered by a button.
            if (!yesNo_)
                finish(IDOK);
            return false;
        case BoxKey::Next:
            focus += 1;
            break;
        case BoxKey::Previous:
            // Adding count - 1 steps back without going negative; the remainder below wraps it.
            // With two buttons, 0 becomes 1 and 1 becomes 2, then 0.
            focus += count - 1;
            break;
        case BoxKey::Other:
            return false;
    }
    focus %= count;
    if (focus == focused_)
        return false;
    focused_ = focus;
    return true;
}

// Returns false even when a button answers, since the picture stays the same; done() tells the
// difference.
bool MessageBoxModel::typed(char32_t character)
{
    for (const BoxButton& button : buttons_) {
        if (button.mnemonic < button.label.size() &&
            lowerCase(button.label[button.mnemonic]) == lowerCase(character)) {
            finish(button.answer);
            break;
        }
    }
    return false;
}

bool MessageBoxModel::press(int x, int y)
{
    const int index = buttonAt(x, y);
    if (index < 0)
        return false;
    pressed_ = index;
    focused_ = index;
    // Set here too, so the button looks pressed even if no hover call came before.
    hover_ = index;
    return true;
}

// The answer comes on release, and only over the button that was pressed; letting go elsewhere
// cancels the press.
bool MessageBoxModel::release(int x, int y)
{
    if (pressed_ < 0)
        return false;
    const int index = buttonAt(x, y);
    const int wasPressed = pressed_;
    pressed_ = -1;
    hover_ = index;
    // index may be -1, but wasPressed is at least 0 here, so a match is a valid subscript.
    if (index == wasPressed)
        finish(buttons_[static_cast<std::size_t>(index)].answer);
    return true;
}

bool MessageBoxModel::hover(int x, int y)
{
    return setHover(buttonAt(x, y));
}

int MessageBoxModel::cannotShow(const std::string& reason) const
{
    std::fprintf(stderr, "lumora: cannot show the message box \"%s\": %s\n", caption_.c_str(),
                 reason.c_str());
    std::fflush(stderr);
    return 0;
}

void MessageBoxModel::closeRequested()
{
    finish(yesNo_ ? IDNO : IDOK);
}

void MessageBoxModel::lostWindow()
{
    finish(yesNo_ ? 0 : IDOK);
}

BoxColour MessageBoxModel::buttonFace(std::size_t index) const
{
    const int i = static_cast<int>(index);
    // A pressed button looks pressed only while the pointer is still on it; while one is held
    // the others do not light up.
    if (pressed_ == i && hover_ == i)
        return kPressedFace;
    if (pressed_ < 0 && hover_ == i)
        return kHoverFace;
    return kButtonFace;
}

BoxColour MessageBoxModel::buttonBorder(std::size_t index) const
{
    const bool highlighted = focused_ == static_cast<int>(index) || buttonFace(index) != kButtonFace;
    return highlighted ? kFocusBorder : kButtonBorder;
}

int MessageBoxModel::buttonBorderWidth(std::size_t index) const
{
    return (focused_ == static_cast<int>(index) ? 2 : 1) * scale_;
}

// The -1 for no button is also the idle value of hover_ and pressed_, so callers can store the
// result directly.
int MessageBoxModel::buttonAt(int x, int y) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].contains(x, y))
            return static_cast<int>(i);
    return -1;
}

// Moving within one button reports no change, which spares a redraw for each pointer movement.
bool MessageBoxModel::setHover(int index)
{
    if (index == hover_)
        return false;
    hover_ = index;
    return true;
}

// done_ is needed beside answer_, because 0 is both the starting value and what lostWindow stores
// for a question.
void MessageBoxModel::finish(int answer)
{
    answer_ = answer;
    done_ = true;
}

}  // namespace platform::core
