// platform::Region as its own list of bands, where no region library is at hand (the web build):
// rows of equal height, each a sorted run of disjoint spans, touching spans joined and a band
// joined to the one above it when their spans are the same, as banded regions are kept.
#include "platform/image/region.h"

#include <algorithm>

namespace platform {

// No rectangle in the list is empty, so an empty list means an empty region.
struct Region::Storage {
    std::vector<Rect> rects;  // banded, top to bottom, left to right
};

namespace {

bool isEmpty(const Rect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The bands of the union of `rects` (none of them empty).
std::vector<Rect> banded(const std::vector<Rect>& rects)
{
    std::vector<std::int32_t> edges;
    edges.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    // Between two neighbouring distinct edges no rectangle starts or ends, so each one either
    // spans that whole strip or misses it.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Rect> out;
    std::vector<Rect> spans;
    std::size_t previousBand = 0;  // where the band above starts in out
    std::size_t previousCount = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const std::int32_t top = edges[e];
        const std::int32_t bottom = edges[e + 1];
        spans.clear();
        for (const Rect& r : rects)
            if (r.top <= top && r.bottom >= bottom)
                spans.push_back(Rect{r.left, top, r.right, bottom});
        std::sort(spans.begin(), spans.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
        const std::size_t bandStart = out.size();
        // With spans sorted by left edge one pass joins them: 0-5, 5-8 and 10-12 become 0-8 and
        // 10-12. The size test keeps a span from joining the band above, and the maximum keeps the
        // wider right edge when a span lies inside the last one.
        for (const Rect& span : spans) {
            if (out.size() > bandStart && out.back().right >= span.left)
                out.back().right = std::max(out.back().right, span.right);
            else
                out.push_back(span);
        }
        const std::size_t count = out.size() - bandStart;
        // The band before a gap stays remembered, but its bottom no longer equals the next top, so
        // bands are not joined across the gap.
        if (count == 0)
            continue;
        // Equal counts make the two ranges compared the same length. Rows 0-2 and 2-5 with the
        // same spans become one band 0-5.
        const bool joinsAbove =
            previousCount == count && out[previousBand].bottom == top &&
            std::equal(out.begin() + std::ptrdiff_t(previousBand), out.begin() + std::ptrdiff_t(bandStart),
                       out.begin() + std::ptrdiff_t(bandStart),
                       [](const Rect& a, const Rect& b) { return a.left == b.left && a.right == b.right; });
        if (joinsAbove) {
            for (std::size_t i = previousBand; i < bandStart; ++i) out[i].bottom = bottom;
            // Drops the copy just appended. The remembered start and count still describe the band
            // above, now taller, so the next strip can join it as well.
            out.resize(bandStart);
        } else {
            previousBand = bandStart;
            previousCount = count;
        }
    }
    return out;
}

}  // namespace

// Deleting needs the complete storage type, which is known only here.
void Region::Free::operator()(Storage* storage) const
{
    delete storage;
}

// Even an empty region owns a storage, so the other methods use the pointer without a null test.
Region::Region() : region_(new Storage) {}

Region::Region(const Rect* rects, std::size_t count) : region_(new Storage)
{
    // Empty rectangles must go before banding, which would turn one of zero width but some height
    // into a zero-width span.
    std::vector<Rect> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!isEmpty(rects[i]))
            kept.push_back(rects[i]);
    region_->rects = banded(kept);
}

Region::~Region() = default;

Region::Region(const Region& other) : region_(new Storage(*other.region_)) {}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        region_->rects = other.region_->rects;
    return *this;
}

// Swapping with a fresh storage leaves the source an empty region that can still be used.
Region::Region(Region&& other) noexcept : region_(new Storage)
{
    region_.swap(other.region_);
}

// The source receives this region's old rectangles, and moving a region onto itself changes
// nothing.
Region& Region::operator=(Region&& other) noexcept
{
    region_.swap(other.region_);
    return *this;
}

bool Region::unite(const Region& other)
{
    // Works on a copy, so uniting a region with itself is fine; both lists are already free of
    // empty rectangles, as banding requires.
    std::vector<Rect> both = region_->rects;
    both.insert(both.end(), other.region_->rects.begin(), other.region_->rects.end());
    region_->rects = banded(both);
    return true;
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    // Right and bottom edges are outside: a rectangle from 0 to 4 contains x = 3 but not 4.
    return std::any_of(region_->rects.begin(), region_->rects.end(), [&](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

bool Region::empty() const
{
    return region_->rects.empty();
}

Rect Region::bounds() const
{
    if (empty())
        return Rect{};
    // The bands run top to bottom, so the first rectangle gives the top and the last the bottom;
    // only left and right need the scan.
    Rect box = region_->rects.front();
    for (const Rect& r : region_->rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    box.bottom = region_->rects.back().bottom;
    return box;
}

std::vector<Rect> Region::rectangles() const
{
    return region_->rects;
}

std::size_t Region::rectangleCount() const
{
    return region_->rects.size();
}

}  // namespace platform
