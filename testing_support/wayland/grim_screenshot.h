#pragma once

#include "testing_support/geometry.h"
#include "testing_support/image.h"

namespace testing_support::wayland {

// What the outputs show in `rect` (output layout coordinates), through grim (the compositor's
// screen copy, which equals the client's own pixels). The image's origin is the rect's corner.
// Empty when grim fails or the rect lies outside every output. At `scale` image pixels to a unit
// of the layout: an output of that scale shows its own pixels.
Image grabArea(Rect rect, int scale = 1);

}  // namespace testing_support::wayland
