/*
 * Hands out handles from a counter that moves forward and wraps past the top, keeping the objects
 * in a hash map; the process-wide instance is built on first use.
 */
#include "platform/image/object_table.h"

#include <utility>

namespace platform {

ObjectHandle ObjectTable::insert(DrawingObject object)
{
    // At most 0xFFFFFFFD handles are taken past this test, so a nonzero one is free and the search
    // below ends.
    if (objects_.size() >= 0xFFFFFFFEu)
        return 0;
    while (next_ == 0 || objects_.count(next_) != 0) ++next_;
    const ObjectHandle handle = next_++;
    objects_.emplace(handle, std::move(object));
    return handle;
}

DrawingObject* ObjectTable::find(ObjectHandle handle)
{
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

bool ObjectTable::erase(ObjectHandle handle)
{
    return objects_.erase(handle) != 0;
}

ObjectTable& drawingObjects()
{
    static ObjectTable table;
    return table;
}

}  // namespace platform
