// Numbers on the command lines of the tools, read the same way by all of them: the whole text is
// the number, with an optional sign and no spaces or other characters around it.
#pragma once

#include <cstdint>
#include <string_view>

namespace number_parsing {

// A whole decimal number from `min` to `max`.
bool parseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value);

// A finite decimal number in fixed or exponent notation ("0.25", "-1e-3"); values too small to
// be normal (subnormals) are numbers too, values beyond the range of a double are not.
bool parseRealNumber(std::string_view text, double& value);

}  // namespace number_parsing
