// platform::Region on Windows: a GDI region (HRGN), banded by GDI itself, so the rectangles
// handed to SetWindowRgn are exactly the ones the region reports.
#include "platform/image/region.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

// Wraps the GDI handle so that the header needs no Windows types; Free releases both.
struct Region::Storage {
    HRGN handle;
};

namespace {

// CreateRectRgn with equal corners gives an empty region. A real handle is needed even then,
// because CombineRgn writes only into a region that already exists.
Region::Storage* newRegion()
{
    const HRGN handle = CreateRectRgn(0, 0, 0, 0);
    if (handle == nullptr)
        throw std::bad_alloc();
    return new Region::Storage{handle};
}

}  // namespace

// The GDI object is separate from the struct that names it, so the handle is deleted while the
// struct can still be read.
void Region::Free::operator()(Storage* region) const
{
    DeleteObject(region->handle);
    delete region;
}

Region::Region() : region_(newRegion()) {}

// Drops empty rectangles, packs the rest into one RGNDATA block and lets GDI band them in a single
// call, instead of uniting them one by one.
Region::Region(const Rect* rects, std::size_t count) : region_(newRegion())
{
    static_assert(sizeof(Rect) == sizeof(RECT), "rectangles are handed to GDI as RECTs");
    std::vector<RECT> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (rects[i].left < rects[i].right && rects[i].top < rects[i].bottom)
            kept.push_back(RECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
    // With no rectangles left, the empty region from newRegion is already the answer.
    if (kept.empty())
        return;
    // GDI states the region's size in a DWORD: more rectangles than that counts cannot be made.
    if (kept.size() > (MAXDWORD - sizeof(RGNDATAHEADER)) / sizeof(RECT))
        throw std::bad_alloc();
    // RGNDATA: its header, then the rectangles.
    std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + kept.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = DWORD(kept.size());
    header->nRgnSize = DWORD(kept.size() * sizeof(RECT));
    // The bound starts from a real rectangle, not from zeros, which would pull the origin into it.
    // The loop then widens it: (0, 0, 10, 10) and (5, -5, 20, 8) give (0, -5, 20, 10).
    header->rcBound = kept.front();
    for (const RECT& r : kept) {
        header->rcBound.left = std::min(header->rcBound.left, r.left);
        header->rcBound.top = std::min(header->rcBound.top, r.top);
        header->rcBound.right = std::max(header->rcBound.right, r.right);
        header->rcBound.bottom = std::max(header->rcBound.bottom, r.bottom);
    }
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), kept.data(), kept.size() * sizeof(RECT));
    const HRGN handle =
        ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    if (handle == nullptr)
        throw std::bad_alloc();
    // The empty region is given up only once its replacement exists; on the throw above, `region_`
    // still owns a valid handle to release.
    DeleteObject(region_->handle);
    region_->handle = handle;
}

Region::~Region() = default;

Region::Region(const Region& other) : region_(newRegion())
{
    // RGN_COPY copies the first source into the destination and takes no second one, hence the
    // null.
    if (CombineRgn(region_->handle, other.region_->handle, nullptr, RGN_COPY) == ERROR)
        throw std::bad_alloc();
}

Region& Region::operator=(const Region& other)
{
    if (this != &other && CombineRgn(region_->handle, other.region_->handle, nullptr, RGN_COPY) == ERROR)
        throw std::bad_alloc();
    return *this;
}

Region::Region(Region&& other) noexcept : region_(newRegion())
{
    // `other` is left holding the new empty region, so its handle is still valid.
    region_.swap(other.region_);
}

Region& Region::operator=(Region&& other) noexcept
{
    // Ownership of the two handles is exchanged; the old one goes when `other` does.
    region_.swap(other.region_);
    return *this;
}

bool Region::unite(const Region& other)
{
    // GDI allows the destination to be one of the sources, so the union is made in place.
    return CombineRgn(region_->handle, region_->handle, other.region_->handle, RGN_OR) != ERROR;
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    // Right and bottom edges are outside: a region of (0, 0, 10, 10) holds (9, 9) but not (10, 9).
    return PtInRegion(region_->handle, x, y) != 0;
}

bool Region::empty() const
{
    RECT box;
    // A failed call returns ERROR, which differs from NULLREGION, so failure does not count as
    // empty.
    return GetRgnBox(region_->handle, &box) == NULLREGION;
}

Rect Region::bounds() const
{
    RECT box;
    if (GetRgnBox(region_->handle, &box) == NULLREGION)
        return Rect{};
    return Rect{box.left, box.top, box.right, box.bottom};
}

std::vector<Rect> Region::rectangles() const
{
    // A null buffer makes GDI answer with the bytes needed; the second call fills a buffer of that
    // size. If either fails, the result is an empty list.
    const DWORD size = GetRegionData(region_->handle, 0, nullptr);
    std::vector<unsigned char> data(size);
    std::vector<Rect> out;
    if (size == 0 || GetRegionData(region_->handle, size, reinterpret_cast<RGNDATA*>(data.data())) == 0)
        return out;
    const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
    out.resize(header->nCount);
    // The rectangles start after the header, whose length is dwSize. They can be copied as raw
    // bytes because RECT and Rect have the same size, as the constructor asserts, and the same
    // order of edges.
    std::memcpy(out.data(), data.data() + header->dwSize, header->nCount * sizeof(RECT));
    return out;
}

std::size_t Region::rectangleCount() const
{
    // GDI states the count only in the region data, so this fetches all the rectangles too and
    // costs about as much as rectangles().
    const DWORD size = GetRegionData(region_->handle, 0, nullptr);
    std::vector<unsigned char> data(size);
    if (size == 0 || GetRegionData(region_->handle, size, reinterpret_cast<RGNDATA*>(data.data())) == 0)
        return 0;
    return reinterpret_cast<const RGNDATAHEADER*>(data.data())->nCount;
}

}  // namespace platform
