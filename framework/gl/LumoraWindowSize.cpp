#include "framework/gl/LumoraWindowSize.h"

#include "framework/gl/LumoraRuntime.h"

std::int32_t Width = 0;
std::int32_t Height = 0;

namespace lumora {
namespace {

DrawableScaleSource scaleSource = nullptr;

}  // namespace

void setDrawableScaleSource(DrawableScaleSource source)
{
    scaleSource = source;
}

DrawableSize drawableSize()
{
    const std::int32_t scale = scaleSource != nullptr ? scaleSource() : 1;
    DrawableSize size;
    if (__builtin_mul_overflow(Width, scale, &size.width) ||
        __builtin_mul_overflow(Height, scale, &size.height))
        runError(RunError::Overflow, "drawableSize (Width or Height times the scale)");
    return size;
}

}  // namespace lumora
