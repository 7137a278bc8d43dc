// Cursors on a page: CSS cursors. The core's frames become a PNG data URL with its hot spot
// (the first frame of an animated one: CSS cursors do not move); a system cursor the page has
// no theme file for is the browser's own of that kind.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cursor.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

struct CssCursor {
    std::string value;  // the CSS cursor property's value
};

// clang-format off
// The frame's premultiplied 0xAARRGGBB pixels as straight RGBA in a PNG.
EM_JS(char*, cursorDataUrl, (int width, int height, const std::uint32_t* pixels), {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
        const pixel = HEAPU32[(pixels >> 2) + i];
        const alpha = pixel >>> 24;
        const straight = channel => alpha === 0 ? 0 : Math.min(255, Math.round(channel * 255 / alpha));
        image.data[4 * i] = straight((pixel >> 16) & 255);
        image.data[4 * i + 1] = straight((pixel >> 8) & 255);
        image.data[4 * i + 2] = straight(pixel & 255);
        image.data[4 * i + 3] = alpha;
    }
    context.putImageData(image, 0, 0);
    return stringToNewUTF8(canvas.toDataURL('image/png'));
});

EM_JS(void, setCanvasCursor, (const char* value), {
    document.getElementById('canvas').style.cursor = UTF8ToString(value);
});
// clang-format on

constexpr std::pair<int, const char*> kBrowserCursors[] = {
    {IDC_ARROW, "default"},        {IDC_IBEAM, "text"},           {IDC_WAIT, "wait"},
    {IDC_CROSS, "crosshair"},      {IDC_UPARROW, "n-resize"},     {IDC_SIZE, "move"},
    {IDC_SIZENWSE, "nwse-resize"}, {IDC_SIZENESW, "nesw-resize"}, {IDC_SIZEWE, "ew-resize"},
    {IDC_SIZENS, "ns-resize"},     {IDC_SIZEALL, "move"},         {IDC_NO, "not-allowed"},
    {IDC_HAND, "pointer"},         {IDC_APPSTARTING, "progress"}, {IDC_HELP, "help"},
};

core::NativeCursor nativeOf(CssCursor* cursor)
{
    return reinterpret_cast<core::NativeCursor>(cursor);
}

}  // namespace

core::NativeCursor browserCursor(int id)
{
    for (const auto& [system, value] : kBrowserCursors)
        if (system == id)
            return nativeOf(new CssCursor{value});
    return 0;
}

// The browser chooses the cursors' size.
int cursorSize()
{
    return 0;
}

core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames)
{
    if (frames.empty())
        return 0;
    const core::NativeCursorFrame& frame = frames.front();
    char* url = cursorDataUrl(frame.width, frame.height, frame.premultiplied.data());
    auto* cursor = new CssCursor{"url(" + std::string(url) + ") " + std::to_string(frame.hotX) + " " +
                                 std::to_string(frame.hotY) + ", default"};
    std::free(url);
    return nativeOf(cursor);
}

void freeCursor(core::NativeCursor cursor)
{
    if (state().shownCursor == cursor)
        state().shownCursor = 0;
    delete reinterpret_cast<CssCursor*>(cursor);
}

void showCursorOf(WindowHandle window)
{
    // A window without a cursor of its own shows its parent's, the arrow at the top.
    core::NativeCursor native = 0;
    for (const WindowEntry* w = core::findWindow(window); w != nullptr && native == 0;
         w = core::findWindow(w->parent))
        native = core::nativeCursor(w->cursor);
    if (native == 0)
        native = core::nativeCursor(loadSystemCursor(IDC_ARROW));
    if (native == 0 || native == state().shownCursor)
        return;
    state().shownCursor = native;
    setCanvasCursor(reinterpret_cast<const CssCursor*>(native)->value.c_str());
}

}  // namespace platform::web
