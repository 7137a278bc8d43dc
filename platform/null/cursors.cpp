// Cursors and icon files of the backend without a display: native cursors are
// numbers, and the pictures a test declared for a path stand in for an icon file.
#include <string>
#include <utility>

#include "platform/cursor.h"
#include "platform/null/null_state.h"

namespace platform::null {

core::NativeCursor builtInCursor(int id)
{
    constexpr int kKnown[] = {IDC_ARROW,   IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,       IDC_UPARROW,
                              IDC_SIZE,    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS,
                              IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    for (int known : kKnown)
        if (known == id)
            return state().nextCursor++;
    return 0;
}

int cursorSize()
{
    return state().cursorSize;
}

bool declaredIconFile(const char* path, std::vector<core::CursorImage::Picture>* sizes)
{
    auto it = state().iconFiles.find(path);
    if (it == state().iconFiles.end())
        return false;
    ++state().counters.iconFilesRead;
    for (const IconPicture& picture : it->second)
        sizes->push_back(core::CursorImage::Picture{picture.width, picture.height, picture.argb});
    return !sizes->empty();
}

core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>&)
{
    return state().nextCursor++;
}

void freeCursor(core::NativeCursor)
{
    ++state().counters.cursorsFreed;
}

void setDesktopCursorSize(int size)
{
    state().cursorSize = size;
}

// Declaring a path again replaces its pictures; an empty list makes a file that is found and
// counted but gives no picture.
void addIconFile(const std::string& path, std::vector<IconPicture> sizes)
{
    state().iconFiles[path] = std::move(sizes);
}

}  // namespace platform::null
