/*
 * Hands out list names and keeps each list's calls in a map ordered by name. Between open and
 * close, recorded calls gather in a pending vector, so a list keeps its old calls until close
 * replaces them.
 */
#include "platform/web/display_list_store.h"

#include <limits>
#include <utility>

namespace platform::web {

std::uint32_t DisplayListStore::generate(std::int32_t range)
{
    if (range <= 0)
        return 0;
    const auto count = static_cast<std::uint64_t>(range);
    std::uint64_t first = 1;
    // Names come in ascending order, so this finds the lowest gap that fits: with 1, 2 and 5 used
    // and a range of 2, first moves to 3, and 5 ends the search.
    for (const auto& [used, calls] : lists_) {
        if (used >= first + count)
            break;
        if (used >= first)
            first = std::uint64_t{used} + 1;
    }
    if (first + count - 1 > std::numeric_limits<std::uint32_t>::max())
        return 0;
    for (std::uint64_t name = first; name < first + count; ++name) lists_[static_cast<std::uint32_t>(name)];
    return static_cast<std::uint32_t>(first);
}

void DisplayListStore::remove(std::uint32_t list, std::int32_t range)
{
    for (std::int64_t i = 0; i < range; ++i) {
        const std::uint64_t name = std::uint64_t{list} + static_cast<std::uint64_t>(i);
        if (name > std::numeric_limits<std::uint32_t>::max())
            break;
        lists_.erase(static_cast<std::uint32_t>(name));
    }
}

bool DisplayListStore::open(std::uint32_t list, bool execute)
{
    if (list == 0 || recording_ != 0)
        return false;
    recording_ = list;
    execute_ = execute;
    pending_.clear();
    return true;
}

bool DisplayListStore::close()
{
    if (recording_ == 0)
        return false;
    lists_[recording_] = std::move(pending_);
    // A moved-from vector has unspecified contents; clearing it makes it surely empty.
    pending_.clear();
    recording_ = 0;
    return true;
}

const std::vector<ListCall>* DisplayListStore::calls(std::uint32_t list) const
{
    const auto it = lists_.find(list);
    return it != lists_.end() ? &it->second : nullptr;
}

}  // namespace platform::web
