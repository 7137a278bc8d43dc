/*
 * Opens the fonts for a message box, has the model lay itself out with them, and paints the result
 * into a picture. The order matters: faces are opened and checked at a scale, layout measures with
 * the text face at that same scale, and painting then reads the positions, sizes and button states
 * the model holds. Painting takes the model as const, so a change in hover or focus shows only in
 * a newly painted picture.
 */
#include "platform/core/message_box_picture.h"

#include "platform/font/text_face.h"

namespace platform::core {
namespace {

void paintButton(Picture& picture, const MessageBoxModel& model, std::size_t index, TextWriter& text)
{
    const BoxButton& b = model.buttons()[index];
    const int border = model.buttonBorderWidth(index);
    const Rect area{b.x, b.y, b.x + b.width, b.y + b.height};
    // The border is what stays visible of this fill once the face, inset by the border width on
    // each side, covers its middle.
    picture.fill(area, kBoxColours[model.buttonBorder(index)]);
    picture.fill(Rect{area.left + border, area.top + border, area.right - border, area.bottom - border},
                 kBoxColours[model.buttonFace(index)]);
    text.write(picture, b.labelX, b.baseline, b.label, kBoxColours[kText], area);
    picture.fill(b.underline, kBoxColours[kText]);
}

}  // namespace

int pictureScaleOfDpi(double dpi)
{
    // Written so that a NaN, a negative or a huge number fall to a bound.
    if (!(dpi >= 2 * 96.0))
        return 1;
    // From here the quotient is at least 2 and below 9, so the cast is in range and rounds down:
    // 144 dpi has already given 1, 240 gives 2, and 864 or more gives 8.
    if (!(dpi < (kMaxPictureScale + 1) * 96.0))
        return kMaxPictureScale;
    return static_cast<int>(dpi / 96.0);
}

BoxFaces openBoxFaces(const MessageBoxModel& model, int monitorWidth, int scale)
{
    BoxFaces faces;
    const double textSize = kBoxTextPixelSize * scale, iconSize = kBoxIconPixelSize * scale;
    std::unique_ptr<TextFace> text = TextFace::open(textSize);
    if (text != nullptr &&
        writesReadably(textSize, *text, model.texts(), MessageBoxModel::textWidthLimit(monitorWidth, scale)))
        faces.text = std::move(text);
    std::unique_ptr<TextFace> icon = TextFace::open(iconSize, 700);
    // The mark has to fit the icon's square, so its limit is the scaled icon size rather than the
    // monitor's text width.
    if (icon != nullptr && writesReadably(iconSize, *icon, {U"?"}, kBoxIconSize * scale))
        faces.icon = std::move(icon);
    return faces;
}

void layoutBox(MessageBoxModel& model, TextWriter& text, int monitorWidth, int monitorHeight, int scale)
{
    model.layout([&text](const std::u32string& line) { return text.advance(line); }, text.ascent(),
                 text.descent(), monitorWidth, monitorHeight, scale);
}

Picture paintMessageBox(const MessageBoxModel& model, TextWriter& text, TextWriter& icon)
{
    const int width = model.width(), height = model.height();
    Picture picture(width, height, kBoxColours[kContentBackground]);
    picture.fill(Rect{0, model.contentHeight(), width, height}, kBoxColours[kFooterBackground]);
    if (model.question()) {
        const int x = model.iconX(), y = model.iconY(), size = kBoxIconSize * model.scale();
        picture.fillEllipse(Rect{x, y, x + size, y + size}, kBoxColours[kIconFill]);
        const Rect ink = icon.ink(U"?");
        // Centres the visible ink rather than the advance; subtracting ink.left turns the ink's
        // place into the pen's. With size 32 and ink from 2 to 14, the pen goes to x + 8 and the
        // ink covers x + 10 to x + 22.
        const int markX = x + (size - (ink.right - ink.left)) / 2 - ink.left;
        const int markY = y + (size - (ink.bottom - ink.top)) / 2 - ink.top;
        icon.write(picture, markX, markY, U"?", kBoxColours[kIconMark], Rect{0, 0, width, height});
    }
    int baseline = model.textY() + text.ascent();
    // Clipping to the content area keeps lines that a height-limited layout could not fit from
    // running into the footer.
    const Rect content{0, 0, width, model.contentHeight()};
    for (const std::u32string& line : model.lines()) {
        text.write(picture, model.textX(), baseline, line, kBoxColours[kText], content);
        baseline += model.lineHeight();
    }
    for (std::size_t i = 0; i < model.buttons().size(); ++i) paintButton(picture, model, i, text);
    return picture;
}

Point boxOrigin(const MessageBoxModel& model, int width, int height)
{
    // An odd remainder leaves the extra pixel at the right or bottom: a 240 wide box in an 801
    // wide window starts at 280. A window smaller than the box can give a negative origin.
    return Point{(width - model.width()) / 2, (height - model.height()) / 2};
}

Picture paintMessageBoxIn(const MessageBoxModel& model, TextWriter& text, TextWriter& icon, int width,
                          int height)
{
    const Point origin = boxOrigin(model, width, height);
    Picture picture(width, height, kBoxColours[kContentBackground]);
    // Starts at the height where the placed box's own footer begins, so the two bands join without
    // a step.
    picture.fill(Rect{0, origin.y + model.contentHeight(), width, height}, kBoxColours[kFooterBackground]);
    picture.place(paintMessageBox(model, text, icon), origin);
    return picture;
}

}  // namespace platform::core
