#pragma once

#include <vector>

#include "testing_support/geometry.h"
#include "testing_support/image.h"

namespace testing_support {

// The buttons of a dialog's picture (a message box), left to right, in the picture's screen
// coordinates (its origin added): runs of columns of the footer band, the rows at the bottom
// in the footer's background colour, that hold anything else.
std::vector<Rect> footerButtons(const Image& picture);

}  // namespace testing_support
