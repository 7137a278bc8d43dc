// A region of the plane: a union of pixel rectangles, kept banded. Its storage is pixman's
// region (region_pixman.cpp), or on Windows a GDI region (region_gdi.cpp), so the rectangles
// handed to the window system are exactly the ones the region reports. Built and tested without
// any window; the X layer only hands its rectangles to the Shape extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace platform {

class Region {
public:
    // The empty region.
    Region();
    // The union of `count` rectangles; empty ones are left out.
    Region(const Rect* rects, std::size_t count);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    // Adds `other` to this region. False (region unchanged) when the storage runs out of memory.
    bool unite(const Region& other);
    bool contains(std::int32_t x, std::int32_t y) const;
    bool empty() const;
    // Bounding box; all zero for the empty region.
    Rect bounds() const;
    // The banded rectangles, top to bottom, left to right within a band.
    std::vector<Rect> rectangles() const;
    std::size_t rectangleCount() const;

    // The storage, defined (and only known) in its own file.
    struct Storage;

private:
    struct Free {
        void operator()(Storage* region) const;
    };
    std::unique_ptr<Storage, Free> region_;
};

}  // namespace platform
