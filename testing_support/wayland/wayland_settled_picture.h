#pragma once

#include "testing_support/geometry.h"
#include "testing_support/image.h"
#include "testing_support/settled_picture.h"

namespace testing_support::wayland {

// What the outputs show in `area` once it has settled: `agreeing` grabs in a row (`interval`
// apart; Wayland tells no outsider when a client draws, so options.frames is not used) are
// ready and equal to the one before. At the timeout, the last grab. At `scale` pixels to a unit
// of the layout, as grabArea takes them.
Image settledPicture(Rect area, const SettleOptions& options = {}, int scale = 1);

// The first settled picture of `area` that differs from `before` (after the timeout, the
// settled one).
Image pictureAfterChange(Rect area, const Image& before, const SettleOptions& options = {}, int scale = 1);

}  // namespace testing_support::wayland
