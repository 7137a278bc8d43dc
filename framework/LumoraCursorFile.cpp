/*
 * Puts a null check before the platform's cursor and icon loaders: a null path gives 0 without
 * calling them.
 */
#include "framework/LumoraCursorFile.h"

#include "platform/cursor.h"

namespace lumora {

platform::CursorHandle loadCursorFile(const char* path)
{
    return path != nullptr ? platform::loadCursorFromFile(path) : 0;
}

platform::IconHandle loadIconFile(const char* path)
{
    return path != nullptr ? platform::loadIconFromFile(path) : 0;
}

}  // namespace lumora
