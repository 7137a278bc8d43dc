// A region of the plane: a union of pixel rectangles, kept banded by pixman. Built and tested
// without any window system; the X layer only hands its rectangles to the Shape extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

struct pixman_region32;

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

    // Adds `other` to this region. False (region unchanged) when pixman runs out of memory.
    bool unite(const Region& other);
    bool contains(std::int32_t x, std::int32_t y) const;
    bool empty() const;
    // Bounding box; all zero for the empty region.
    Rect bounds() const;
    // The banded rectangles, top to bottom, left to right within a band.
    std::vector<Rect> rectangles() const;
    std::size_t rectangleCount() const;

private:
    struct Free {
        void operator()(pixman_region32* region) const;
    };
    std::unique_ptr<pixman_region32, Free> region_;
};

}  // namespace platform
