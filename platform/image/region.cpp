/*
 * Implements the region operations by passing them to pixman, with the pixman object held on the
 * heap by `region_`. Constructors first make a valid empty region and then fill it, so a throw
 * midway still releases it through the deleter. Out of memory is reported by std::bad_alloc,
 * except in unite, which returns false.
 */
#include "platform/image/region.h"

#include <pixman.h>

#include <algorithm>
#include <limits>
#include <new>

namespace platform {

namespace {

// The init call is required before other pixman calls may use the region; it makes it empty.
pixman_region32* newRegion()
{
    auto* region = new pixman_region32;
    pixman_region32_init(region);
    return region;
}

}  // namespace

// The fini call frees pixman's own rectangle storage, which delete alone would leave behind, so it
// must come first.
void Region::Free::operator()(pixman_region32* region) const
{
    pixman_region32_fini(region);
    delete region;
}

Region::Region() : region_(newRegion()) {}

Region::Region(const Rect* rects, std::size_t count) : region_(newRegion())
{
    static_assert(sizeof(Rect) == sizeof(pixman_box32_t), "rectangles are handed to pixman as boxes");
    // Pixman takes an int count, so a larger one must be refused before the casts below narrow it.
    if (count > std::size_t(std::numeric_limits<int>::max()))
        throw std::bad_alloc();
    auto isEmpty = [](const Rect& r) { return r.left >= r.right || r.top >= r.bottom; };
    // Rectangles without empty ones (the common case) go to pixman as they are, without a copy.
    if (std::none_of(rects, rects + count, isEmpty)) {
        // A count of 0 also gets here, as none_of is true for an empty range, and leaves the
        // region empty.
        if (count > 0 && !pixman_region32_init_rects(
                             region_.get(), reinterpret_cast<const pixman_box32_t*>(rects), int(count)))
            throw std::bad_alloc();
        return;
    }
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!isEmpty(rects[i]))
            boxes.push_back(pixman_box32_t{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
    // When only empty rectangles were given, nothing is left to hand over and the region stays
    // empty.
    if (!boxes.empty() && !pixman_region32_init_rects(region_.get(), boxes.data(), int(boxes.size())))
        throw std::bad_alloc();
}

Region::~Region() = default;

Region::Region(const Region& other) : region_(newRegion())
{
    if (!pixman_region32_copy(region_.get(), other.region_.get()))
        throw std::bad_alloc();
}

Region& Region::operator=(const Region& other)
{
    if (this != &other && !pixman_region32_copy(region_.get(), other.region_.get()))
        throw std::bad_alloc();
    return *this;
}

Region::Region(Region&& other) noexcept : region_(newRegion())
{
    // The swap leaves `other` with the fresh empty region, so it remains usable.
    region_.swap(other.region_);
}

Region& Region::operator=(Region&& other) noexcept
{
    // `other` receives the former rectangles and frees them when it is destroyed or assigned.
    region_.swap(other.region_);
    return *this;
}

bool Region::unite(const Region& other)
{
    return pixman_region32_union(region_.get(), region_.get(), other.region_.get()) != 0;
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    return pixman_region32_contains_point(region_.get(), x, y, nullptr) != 0;
}

bool Region::empty() const
{
    return pixman_region32_not_empty(region_.get()) == 0;
}

Rect Region::bounds() const
{
    if (empty())
        return Rect{};
    // The box belongs to the region, so its values are copied out.
    const pixman_box32_t* box = pixman_region32_extents(region_.get());
    return Rect{box->x1, box->y1, box->x2, box->y2};
}

std::vector<Rect> Region::rectangles() const
{
    int count = 0;
    // This array is pixman's own and changes with the region; the caller gets a copy.
    const pixman_box32_t* boxes = pixman_region32_rectangles(region_.get(), &count);
    std::vector<Rect> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) out.push_back(Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

std::size_t Region::rectangleCount() const
{
    return std::size_t(pixman_region32_n_rects(region_.get()));
}

}  // namespace platform
