/*
 * Finds buttons by colour alone: the footer's height is read off column 1, then its columns are
 * scanned for runs that differ from the background.
 */
#include "testing_support/dialog_buttons.h"

namespace testing_support {

std::vector<Rect> footerButtons(const Image& image)
{
    std::vector<Rect> buttons;
    if (image.height() < 20) {
        return buttons;
    }
    const Rgb background = image.pixel(1, image.height() - 2);
    int top = image.height() - 1;
    while (top > 0 && image.pixel(1, top - 1) == background) {
        --top;
    }
    const Rect footer{0, top, image.width(), image.height() - top};
    int runStart = -1;
    // Goes one column past the right edge, where `used` is false, so a run touching the edge is
    // still closed.
    for (int x = 0; x <= image.width(); ++x) {
        const bool used =
            x < image.width() && countPixels(image, {x, footer.y, 1, footer.height}, notNear(background)) > 0;
        if (used && runStart < 0) {
            runStart = x;
        } else if (!used && runStart >= 0) {
            // Used columns 10 to 14 end at x = 15 with a width of 5; the box then trims the
            // height.
            const std::optional<Rect> box =
                boundingBox(image, {runStart, footer.y, x - runStart, footer.height}, notNear(background));
            if (box) {
                buttons.push_back(
                    {image.origin().x + box->x, image.origin().y + box->y, box->width, box->height});
            }
            runStart = -1;
        }
    }
    return buttons;
}

}  // namespace testing_support
