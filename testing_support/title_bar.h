// A title bar the client draws (libdecor's, where the compositor draws none) as a person sees it
// in a picture of the screen: the band of one colour right above a window's content.
#pragma once

#include <optional>

#include "testing_support/geometry.h"
#include "testing_support/image.h"
#include "testing_support/input_driver.h"

namespace testing_support {

// Where `part` shows, pixel for pixel, in `screen`, in screen coordinates; nothing when it does not.
std::optional<Point> findPicture(const Image& screen, const Image& part);

struct TitleBar {
    // In screen coordinates; empty when there is no bar.
    Rect area;
    Rgb color;
    // Pixels of its middle half that stand out from its colour: the caption's letters.
    long captionPixels = 0;
};

// The bar right above `content` (screen coordinates): the rows over the content's width nearly
// all unlike the desktop there (`desktop`: the screen before the window showed), of one colour
// at their left end.
TitleBar titleBarAbove(const Image& screen, Rect content, const Image& desktop);
// The same once the bar has stopped changing: a window's bar changes as the compositor
// activates it, after it first shows.
TitleBar settledTitleBarAbove(InputDriver& input, Rect content, const Image& desktop);

// The client area of a window whose frame (the bounding box of what is unlike the desktop: its
// bar, its shadow, the client area) is `frame`: below the topmost row with a long run of one
// colour unlike the desktop (the bar's, which is as wide as the client area), above the rows of
// shadow, a darkening of the desktop. `frame` itself for a window without such a bar.
Rect clientAreaBelowBar(const Image& screen, const Image& desktop, Rect frame);

// The middle of the close button, which ends libdecor's bar.
Point closeButton(const TitleBar& bar);

// Whether there is room on the screen above `content` for its bar. weston places a new window by
// its surface, not its geometry, and may leave the bar libdecor draws above the surface off the
// output's top: then the window is moved down with a drag holding Super (the compositors' own
// move), and false returned for the caller to look for it again once it stands still.
bool roomForBarAbove(InputDriver& input, Rect content);

// Moves the pointer to a point of a bar and waits until the screen shows it there (its sprite,
// a button lit under it), as a person waits before clicking: a compositor may give the pointer
// to the surface under it only as it next draws, and a press before that goes elsewhere.
bool pointAt(InputDriver& input, Point point);

}  // namespace testing_support
