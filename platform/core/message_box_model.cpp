// The message box's layout and answers (platform/core/message_box_model.h).
#include "platform/core/message_box_model.h"

#include <algorithm>
#include <cstdio>

#include "platform/font/text_conversion.h"
#include "platform/message_box.h"

namespace platform::core {
namespace {

// The text as lines of code points; control characters other than line breaks and tabs are
// dropped.
std::vector<std::u32string> splitLines(const char* text)
{
    std::vector<std::u32string> lines(1);
    for (const char32_t c : decodeText(text)) {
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

}  // namespace

MessageBoxModel::MessageBoxModel(const char* text, const char* caption, unsigned type)
    : lines_(splitLines(text)),
      caption_(toUtf8(splitLines(caption != nullptr ? caption : "Error").front())),
      question_((type & 0xF0) == MB_ICONQUESTION),
      yesNo_((type & 0x0F) == MB_YESNO)
{
    if (yesNo_) {
        buttons_.push_back({U"S\u00EC", IDYES});
        buttons_.push_back({U"No", IDNO});
    } else {
        buttons_.push_back({U"OK", IDOK});
    }
}

void MessageBoxModel::layout(const std::function<int(const std::u32string&)>& advance, int ascent,
                             int descent, int monitorWidth, int monitorHeight)
{
    lineHeight_ = ascent + descent;
    int textWidthMax = 0;
    for (const std::u32string& line : lines_) textWidthMax = std::max(textWidthMax, advance(line));
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int iconWidth = question_ ? kBoxIconSize + kBoxIconGap : 0;
    const int bodyHeight = std::max(textHeight, question_ ? kBoxIconSize : 0);
    contentHeight_ = kBoxMargin + bodyHeight + kBoxMargin;

    int buttonsWidth = 0;
    for (BoxButton& button : buttons_) {
        button.width = std::max(kBoxButtonMinWidth, advance(button.label) + 2 * kBoxButtonPadding);
        button.height = kBoxButtonHeight;
        buttonsWidth += button.width;
    }
    buttonsWidth += kBoxButtonGap * static_cast<int>(buttons_.size() - 1);

    width_ = std::max({kBoxMinWidth, kBoxMargin + iconWidth + textWidthMax + kBoxMargin,
                       buttonsWidth + 2 * kBoxFooterPadding});
    height_ = contentHeight_ + kBoxButtonHeight + 2 * kBoxFooterPadding;
    // A text too large for the screen is cut off rather than pushing the buttons off it.
    width_ = std::min(width_, std::max(monitorWidth, kBoxMinWidth));
    height_ = std::min(height_, std::max(monitorHeight, kBoxMinWidth));
    contentHeight_ = std::min(contentHeight_, height_ - kBoxButtonHeight - 2 * kBoxFooterPadding);

    iconX_ = kBoxMargin;
    iconY_ = kBoxMargin + (bodyHeight - kBoxIconSize) / 2;
    textX_ = kBoxMargin + iconWidth;
    textY_ = kBoxMargin + (bodyHeight - textHeight) / 2;

    // Buttons sit at the right of the footer, in order.
    int x = width_ - kBoxFooterPadding - buttonsWidth;
    for (BoxButton& button : buttons_) {
        button.x = x;
        button.y = contentHeight_ + kBoxFooterPadding;
        x += button.width + kBoxButtonGap;
    }
}

bool MessageBoxModel::key(BoxKey key)
{
    const int count = static_cast<int>(buttons_.size());
    int focus = focused_;
    switch (key) {
        case BoxKey::Accept:
            finish(buttons_[static_cast<std::size_t>(focused_)].answer);
            return false;
        case BoxKey::Escape:
            if (!yesNo_)
                finish(IDOK);
            return false;
        case BoxKey::Next:
            focus += 1;
            break;
        case BoxKey::Previous:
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

bool MessageBoxModel::press(int x, int y)
{
    const int index = buttonAt(x, y);
    if (index < 0)
        return false;
    pressed_ = index;
    focused_ = index;
    hover_ = index;
    return true;
}

bool MessageBoxModel::release(int x, int y)
{
    if (pressed_ < 0)
        return false;
    const int index = buttonAt(x, y);
    const int wasPressed = pressed_;
    pressed_ = -1;
    hover_ = index;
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
    if (!yesNo_)
        finish(IDOK);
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
    return focused_ == static_cast<int>(index) ? 2 : 1;
}

int MessageBoxModel::buttonAt(int x, int y) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].contains(x, y))
            return static_cast<int>(i);
    return -1;
}

bool MessageBoxModel::setHover(int index)
{
    if (index == hover_)
        return false;
    hover_ = index;
    return true;
}

void MessageBoxModel::finish(int answer)
{
    answer_ = answer;
    done_ = true;
}

}  // namespace platform::core
