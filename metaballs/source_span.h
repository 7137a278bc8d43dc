// A read-only view of the field sources handed to a surface pass: the caller owns the
// sources and the storage; the engine reads them for the duration of one call.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

class TMetaBall;

namespace metaballs {

class SourceSpan {
public:
    constexpr SourceSpan() noexcept = default;
    constexpr SourceSpan(TMetaBall* const* items, std::size_t count) noexcept : items_(items), count_(count)
    {
    }
    template <std::size_t N>
    constexpr SourceSpan(TMetaBall* const (&items)[N]) noexcept : items_(items), count_(N)
    {
    }
    template <std::size_t N>
    constexpr SourceSpan(const std::array<TMetaBall*, N>& items) noexcept : items_(items.data()), count_(N)
    {
    }
    SourceSpan(const std::vector<TMetaBall*>& items) noexcept : items_(items.data()), count_(items.size()) {}
    // Lets a call name its sources in place, e.g. Ball.Draw({Balls[0], Balls[1]}); the list
    // lives until the end of that call.
    SourceSpan(std::initializer_list<TMetaBall*> items) noexcept
    {
        items_ = items.begin();
        count_ = items.size();
    }

    constexpr TMetaBall* const* begin() const noexcept { return items_; }
    constexpr TMetaBall* const* end() const noexcept { return items_ + count_; }
    constexpr std::size_t size() const noexcept { return count_; }
    constexpr bool empty() const noexcept { return count_ == 0; }
    constexpr TMetaBall* operator[](std::size_t i) const noexcept { return items_[i]; }

private:
    TMetaBall* const* items_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace metaballs
