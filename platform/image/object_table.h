// The process's table of drawing objects (bitmaps, palettes, regions, memory contexts), each
// known to its owner by a small unsigned handle. Handles are never 0 and are not reused while
// the table has fresh ones left, so a stale handle finds nothing instead of a stranger.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/image/dib.h"
#include "platform/image/palette.h"
#include "platform/image/region.h"

namespace platform {

using ObjectHandle = std::uint32_t;

// A memory drawing context: the bitmap and palette selected into it (0 for none), and the
// bitmap's 32-bit copy (see dib_to_bgrx.h), ready to be put on a window.
struct MemoryDc {
    ObjectHandle bitmap = 0;
    ObjectHandle palette = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

using DrawingObject = std::variant<Dib, Palette, Region, MemoryDc>;

class ObjectTable {
public:
    // 0 when the table is full.
    ObjectHandle insert(DrawingObject object);
    // Null when `handle` names no object of type T.
    template <class T>
    T* find(ObjectHandle handle)
    {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : std::get_if<T>(&it->second);
    }
    DrawingObject* find(ObjectHandle handle);
    // False when `handle` names nothing.
    bool erase(ObjectHandle handle);
    std::size_t size() const { return objects_.size(); }

private:
    std::unordered_map<ObjectHandle, DrawingObject> objects_;
    ObjectHandle next_ = 1;
};

// The table of the process. Drawing objects belong to the GUI thread, as their handles do.
ObjectTable& drawingObjects();

}  // namespace platform
