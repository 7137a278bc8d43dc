// Native cursors of the frames the core reads (from files, the cursor theme or
// pixels), through Xcursor's image calls, and the core cursor font's glyphs as
// the built-in cursors.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <algorithm>
#include <memory>

#include "platform/cursor.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// The core cursor font's glyph of each system cursor.
struct BuiltInCursor {
    int id;
    unsigned shape;
};
constexpr BuiltInCursor kBuiltInCursors[] = {
    {IDC_ARROW, XC_left_ptr},
    {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},
    {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_sb_up_arrow},
    {IDC_SIZE, XC_fleur},
    {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner},
    {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow},
    {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_circle},
    {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},
    {IDC_HELP, XC_question_arrow},
};

// Destroying the set also destroys the images counted in its nimage, so an early return in
// animatedCursor releases the frames added so far.
struct DestroyImages {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using Images = std::unique_ptr<XcursorImages, DestroyImages>;

// An Xcursor image of a frame; null when out of memory.
XcursorImage* imageOf(const core::NativeCursorFrame& frame)
{
    XcursorImage* image = XcursorImageCreate(frame.width, frame.height);
    if (image == nullptr)
        return nullptr;
    image->xhot = static_cast<XcursorDim>(frame.hotX);
    image->yhot = static_cast<XcursorDim>(frame.hotY);
    image->delay = frame.delayMilliseconds;
    std::copy(frame.premultiplied.begin(), frame.premultiplied.end(), image->pixels);
    return image;
}

}  // namespace

::Cursor nativeCursor(CursorHandle cursor)
{
    // The core:: qualifier is needed: without it the call would find this function again and
    // recurse.
    return static_cast<::Cursor>(core::nativeCursor(cursor));
}

core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || !s->hasRender)
        return 0;
    const Images images(XcursorImagesCreate(static_cast<int>(frames.size())));
    if (!images)
        return 0;
    for (const core::NativeCursorFrame& frame : frames) {
        XcursorImage* image = imageOf(frame);
        if (image == nullptr)
            return 0;
        images->images[images->nimage++] = image;
    }
    return XcursorImagesLoadCursor(s->display, images.get());
}

// Without an open display this does nothing, as there is no connection through which to free the
// cursor.
void freeCursor(core::NativeCursor cursor)
{
    if (DisplayState* s = openedDisplayState())
        XFreeCursor(s->display, static_cast<::Cursor>(cursor));
}

core::NativeCursor builtInCursor(int id)
{
    DisplayState* s = openedDisplayState();
    const BuiltInCursor* kind = nullptr;
    for (const BuiltInCursor& candidate : kBuiltInCursors)
        if (candidate.id == id)
            kind = &candidate;
    if (s == nullptr || kind == nullptr)
        return 0;
    // The glyphs of the cursor font, loaded twice, rather than XCreateFontCursor: libXcursor
    // turns a glyph cursor whose picture and mask come from one font into the theme's cursor
    // through its unbounded loader, the very one the core's reader stands in for.
    ErrorTrap trap;
    const Font picture = XLoadFont(s->display, "cursor");
    const Font mask = XLoadFont(s->display, "cursor");
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    const ::Cursor cursor =
        XCreateGlyphCursor(s->display, picture, mask, kind->shape, kind->shape + 1, &black, &white);
    XUnloadFont(s->display, picture);
    XUnloadFont(s->display, mask);
    return trap.failed() ? 0 : static_cast<core::NativeCursor>(cursor);
}

int cursorSize()
{
    DisplayState* s = openedDisplayState();
    return s != nullptr ? XcursorGetDefaultSize(s->display) : 0;
}

}  // namespace platform::x11
