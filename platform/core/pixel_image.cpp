// Putting 32-bit pixels on the window of a device context.
#include "platform/pixel_image.h"
#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace platform {

// Finds the window behind a device context and hands the pixels to the backend, after refusing bad
// sizes, a null buffer, a pitch below the width and a window whose native window is gone.
bool putPixels(DeviceContextHandle dc, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch)
{
    const core::DeviceContext* context = core::findDeviceContext(dc);
    if (context == nullptr || width < 0 || height < 0 || pitch < width || pixels == nullptr)
        return false;
    core::WindowEntry* window = core::findWindow(context->window);
    if (window == nullptr || window->nativeLost || !core::backend().open())
        return false;
    // Tested after the other checks, so an empty image still fails on a bad context.
    if (width == 0 || height == 0)
        return true;
    return core::backend().putPixels(*window, x, y, width, height, pixels, pitch);
}

}  // namespace platform
