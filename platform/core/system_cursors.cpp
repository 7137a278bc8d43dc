// The shared system cursors: from the desktop's cursor theme, read by the project's own bounded
// Xcursor reader, else the backend's built-in cursor, else an arrow drawn here. Why the theme
// could not give them is said once, in one line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/cursor.h"
#include "platform/image/cursor_file.h"
#include "platform/image/cursor_theme.h"

namespace platform::core {
namespace {

struct SystemCursorNames {
    int id;
    std::vector<const char*> themeNames;  // most specific first
};

const std::vector<SystemCursorNames>& systemCursorNames()
{
    static const std::vector<SystemCursorNames> names = {
        {IDC_ARROW, {"default", "left_ptr"}},
        {IDC_IBEAM, {"text", "xterm"}},
        {IDC_WAIT, {"wait", "watch"}},
        {IDC_CROSS, {"crosshair", "cross"}},
        {IDC_UPARROW, {"up-arrow", "center_ptr", "sb_up_arrow"}},
        {IDC_SIZE, {"size_all", "fleur"}},
        {IDC_SIZENWSE, {"size_fdiag", "nwse-resize", "bottom_right_corner"}},
        {IDC_SIZENESW, {"size_bdiag", "nesw-resize", "bottom_left_corner"}},
        {IDC_SIZEWE, {"size_hor", "ew-resize", "sb_h_double_arrow"}},
        {IDC_SIZENS, {"size_ver", "ns-resize", "sb_v_double_arrow"}},
        {IDC_SIZEALL, {"size_all", "fleur"}},
        {IDC_NO, {"not-allowed", "crossed_circle", "circle"}},
        {IDC_HAND, {"pointer", "hand2"}},
        {IDC_APPSTARTING, {"progress", "left_ptr_watch"}},
        {IDC_HELP, {"help", "question_arrow"}},
    };
    return names;
}

// The arrow for a backend without built-in cursors: '#' its outline, '.' its inside.
// clang-format off
constexpr const char* kArrow[] = {
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.........#",
    "#......#####",
    "#...#..#",
    "#..##..#",
    "#.#  #..#",
    "##   #..#",
    "#     #..#",
    "      #..#",
    "       ##",
};
// clang-format on

CursorImage drawnArrow()
{
    constexpr int kWidth = 12;
    constexpr int kHeight = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);
    CursorImage arrow;
    arrow.width = kWidth;
    arrow.height = kHeight;
    arrow.argb.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; kArrow[y][x] != '\0'; ++x)
            if (kArrow[y][x] != ' ')
                arrow.argb[static_cast<std::size_t>(y) * kWidth + x] =
                    kArrow[y][x] == '#' ? 0xFF000000 : 0xFFFFFFFF;
    return arrow;
}

void tellBuiltInCursors(const std::string& why)
{
    if (state().builtInCursorsTold)
        return;
    state().builtInCursorsTold = true;
    std::fprintf(stderr, "lumora: %s; using the built-in cursors\n", why.c_str());
}

// The theme's cursor of these names, its frames of the desktop's size; false, saying why once,
// when the theme has none that can be read.
bool themeCursor(const std::vector<const char*>& names, CursorImage& out)
{
    const CursorThemeSearch search = cursorThemeSearch();
    const std::string file = findThemeCursor(search, names);
    if (file.empty()) {
        tellBuiltInCursors("the cursor theme \"" + search.theme + "\" has no cursor \"" + names.front() +
                           "\"");
        return false;
    }
    std::vector<CursorFrame> frames;
    std::string reason;
    if (!readCursorFile(file, desktopCursorSize(), frames, reason)) {
        tellBuiltInCursors("cannot use the theme's cursor \"" + file + "\": " + reason);
        return false;
    }
    const IconPicture& first = frames.front().picture;
    out.width = first.width;
    out.height = first.height;
    out.hotX = first.hotX;
    out.hotY = first.hotY;
    out.argb = first.argb;
    out.desktopSized = true;
    if (frames.size() > 1)
        out.animation = std::move(frames);
    return true;
}

}  // namespace
}  // namespace platform::core

namespace platform {

CursorHandle loadSystemCursor(int id)
{
    using core::backend;
    auto cached = core::state().systemCursors.find(id);
    if (cached != core::state().systemCursors.end())
        return cached->second;
    const core::SystemCursorNames* kind = nullptr;
    for (const core::SystemCursorNames& candidate : core::systemCursorNames())
        if (candidate.id == id)
            kind = &candidate;
    if (kind == nullptr || !backend().open())
        return 0;
    core::CursorImage image;
    if (!core::themeCursor(kind->themeNames, image)) {
        image = core::CursorImage{};
        image.cursor = backend().builtInCursor != nullptr ? backend().builtInCursor(id) : 0;
        if (image.cursor == 0)
            image = core::drawnArrow();
    }
    image.shared = true;
    const CursorHandle handle = core::addImage(std::move(image));
    core::state().systemCursors.emplace(id, handle);
    return handle;
}

}  // namespace platform
