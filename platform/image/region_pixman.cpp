// platform::Region on pixman's banded region.
#include "platform/image/region.h"

#include <pixman.h>

#include <algorithm>
#include <limits>
#include <new>

namespace platform {

// Holds the pixman region by value, so one allocation covers the struct, while pixman manages the
// rectangle array behind it.
struct Region::Storage {
    pixman_region32_t region;
};

namespace {

// Returns storage that is already initialised as empty, which pixman's copy and union need in
// their destination.
Region::Storage* newRegion()
{
    auto* storage = new Region::Storage;
    pixman_region32_init(&storage->region);
    return storage;
}

}  // namespace

// Pixman's rectangle array has to be released while the struct that points to it still exists.
void Region::Free::operator()(Storage* storage) const
{
    pixman_region32_fini(&storage->region);
    delete storage;
}

Region::Region() : region_(newRegion()) {}

// Both paths below build the whole union in one pixman call, which sorts and bands the boxes;
// rectangles may overlap and come in any order.
Region::Region(const Rect* rects, std::size_t count) : region_(newRegion())
{
    // The cast below reads Rect values in place as boxes, which works only while both have the
    // same size and order of edges.
    static_assert(sizeof(Rect) == sizeof(pixman_box32_t), "rectangles are handed to pixman as boxes");
    // Checked up front because both int casts below would otherwise change the count.
    if (count > std::size_t(std::numeric_limits<int>::max()))
        throw std::bad_alloc();
    auto isEmpty = [](const Rect& r) { return r.left >= r.right || r.top >= r.bottom; };
    // Rectangles without empty ones (the common case) go to pixman as they are, without a copy.
    if (std::none_of(rects, rects + count, isEmpty)) {
        // Pixman initialises the region anew here. Nothing is lost, since a fresh empty region has
        // no rectangle array of its own. A null `rects` with count 0 passes through without being
        // read.
        if (count > 0 && !pixman_region32_init_rects(
                             &region_->region, reinterpret_cast<const pixman_box32_t*>(rects), int(count)))
            throw std::bad_alloc();
        return;
    }
    // One empty rectangle is enough to take this path, which copies the others into boxes of their
    // own.
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!isEmpty(rects[i]))
            boxes.push_back(pixman_box32_t{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
    if (!boxes.empty() && !pixman_region32_init_rects(&region_->region, boxes.data(), int(boxes.size())))
        throw std::bad_alloc();
}

Region::~Region() = default;

Region::Region(const Region& other) : region_(newRegion())
{
    // The destination was initialised by newRegion, so pixman can replace its contents.
    if (!pixman_region32_copy(&region_->region, &other.region_->region))
        throw std::bad_alloc();
}

Region& Region::operator=(const Region& other)
{
    // Assigning a region to itself skips the copy and cannot throw.
    if (this != &other && !pixman_region32_copy(&region_->region, &other.region_->region))
        throw std::bad_alloc();
    return *this;
}

Region::Region(Region&& other) noexcept : region_(newRegion())
{
    // After the exchange `other` is an empty region, not a null one, so its methods still work.
    region_.swap(other.region_);
}

Region& Region::operator=(Region&& other) noexcept
{
    // No rectangles are copied; this region's old storage passes to `other`.
    region_.swap(other.region_);
    return *this;
}

bool Region::unite(const Region& other)
{
    // The destination is also the first source, which pixman permits.
    return pixman_region32_union(&region_->region, &region_->region, &other.region_->region) != 0;
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    // The null says that the box containing the point is not wanted. Boxes leave out their right
    // and bottom edges.
    return pixman_region32_contains_point(&region_->region, x, y, nullptr) != 0;
}

bool Region::empty() const
{
    return pixman_region32_not_empty(&region_->region) == 0;
}

Rect Region::bounds() const
{
    // Tested first so that the promised all-zero box does not depend on what extents pixman keeps
    // for an empty region.
    if (empty())
        return Rect{};
    const pixman_box32_t* box = pixman_region32_extents(&region_->region);
    return Rect{box->x1, box->y1, box->x2, box->y2};
}

std::vector<Rect> Region::rectangles() const
{
    int count = 0;
    // The pointer leads into the region's storage and must not outlive a change to it, so the
    // boxes are copied into `out`.
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_->region, &count);
    std::vector<Rect> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) out.push_back(Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

std::size_t Region::rectangleCount() const
{
    return std::size_t(pixman_region32_n_rects(&region_->region));
}

}  // namespace platform
