// What the core paints as a test image, and the message box as the core paints it, taken from the
// display-free backend's box (which answers at once without input), for the tests that compare what a window
// system shows with it.
#pragma once

#include "platform/core/backend.h"
#include "platform/null/null_backend.h"
#include "testing_support/image.h"

namespace platform_test {

inline testing_support::Image imageOf(const platform::Picture& painted)
{
    testing_support::Image image(painted.width(), painted.height());
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const std::uint32_t p = painted.at(x, y);
            image.setPixel(x, y,
                           {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                            static_cast<std::uint8_t>(p)});
        }
    }
    return image;
}

inline testing_support::Image paintedBox(const char* text, const char* caption, unsigned type)
{
    platform::core::nullBackend().messageBox(text, caption, type);
    if (platform::null::shownBoxes().empty())
        return {};
    return imageOf(platform::null::shownBoxes().back().pictures.front());
}

}  // namespace platform_test
