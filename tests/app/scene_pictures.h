// Measures of the scene's pictures that the end-to-end tests judge them by, whichever window
// system showed them.
#pragma once

#include "testing_support/geometry.h"
#include "testing_support/image.h"

namespace scene_test {

// Surface pixels that are grey, as the unlit per-vertex colouring draws them.
long greyPixels(const testing_support::Image& image);
// The box the lit surface fills; empty when nothing is lit.
testing_support::Rect silhouette(const testing_support::Image& image);
// Pixels where one picture shows the surface and the other does not.
long silhouetteDifference(const testing_support::Image& a, const testing_support::Image& b);

// Mean position of the pixels the surface covers in `after` but not in `before`; negative when
// there are none.
struct Position {
    double x = -1;
    double y = -1;
};
Position meanOfNewlyCovered(const testing_support::Image& before, const testing_support::Image& after);

}  // namespace scene_test
