// Where the parts of a status bar stand, for the backends that draw it: each
// part's text runs from left + 4 and stays left of right - 2; a part whose edge
// is set and inside the bar ends with a separator line at right - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::core {

struct StatusBarPart {
    std::size_t index = 0;  // of its text
    int left = 0;
    int right = 0;
    bool separator = false;
};
// The parts a bar `width` pixels wide shows for its edges (-1: to the bar's end).
std::vector<StatusBarPart> statusBarParts(const std::vector<std::int32_t>& edges, int width);

}  // namespace platform::core
