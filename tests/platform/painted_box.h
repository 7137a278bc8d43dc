// What the core paints as a test image, and the message box as the core paints it, taken from the
// display-free backend's box (which answers at once without input), for the tests that compare what a window
// system shows with it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/backend.h"
#include "platform/core/message_box_picture.h"
#include "platform/null/null_backend.h"
#include "testing_support/image.h"
#include "testing_support/png_file.h"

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

// The screen's picture equals the painted one, of the same size; else how they differ, both
// saved as artifacts named after `name`.
inline ::testing::AssertionResult samePicture(const testing_support::Image& shown,
                                              const testing_support::Image& painted, const std::string& name)
{
    const long different = testing_support::differenceCount(shown, painted);
    if (shown.width() == painted.width() && shown.height() == painted.height() && different == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << shown.width() << "x" << shown.height() << " shown, " << painted.width() << "x"
           << painted.height() << " painted, " << different
           << " pixels differ: " << testing_support::saveArtifact(shown, name + "-shown") << " "
           << testing_support::saveArtifact(painted, name + "-painted");
}

// The box as the core paints it at `scale` for a monitor of that many pixels, as a backend
// drawing at an output's scale lays it out.
inline testing_support::Image paintedBoxAt(int scale, int monitorWidth, int monitorHeight, const char* text,
                                           const char* caption, unsigned type)
{
    platform::core::MessageBoxModel model(text, caption, type);
    const platform::core::BoxFaces faces = platform::core::openBoxFaces(model, monitorWidth, scale);
    if (faces.text == nullptr || faces.icon == nullptr)
        return {};
    platform::core::layoutBox(model, *faces.text, monitorWidth, monitorHeight, scale);
    return imageOf(platform::core::paintMessageBox(model, *faces.text, *faces.icon));
}

// The box at scale 1 as the core paints it in a window of width x height, which a monitor of that
// size gave it whole.
inline testing_support::Image paintedBoxFilling(int width, int height, const char* text, const char* caption,
                                                unsigned type)
{
    platform::core::MessageBoxModel model(text, caption, type);
    const platform::core::BoxFaces faces = platform::core::openBoxFaces(model, width, 1);
    if (faces.text == nullptr || faces.icon == nullptr)
        return {};
    platform::core::layoutBox(model, *faces.text, width, height, 1);
    return imageOf(platform::core::paintMessageBoxIn(model, *faces.text, *faces.icon, width, height));
}

}  // namespace platform_test
