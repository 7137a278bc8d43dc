#include "command_line/number_parsing.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace number_parsing {

namespace {

// from_chars takes a minus sign but no plus sign; a plus sign must be followed by the number
// itself, not by another sign.
std::string_view withoutPlus(std::string_view text)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

template <class T, class... Format>
bool parseEntire(std::string_view text, T& value, Format... format)
{
    text = withoutPlus(text);
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value, format...);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool parseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    std::int64_t parsed = 0;
    if (!parseEntire(text, parsed, 10) || parsed < min || parsed > max)
        return false;
    value = parsed;
    return true;
}

bool parseRealNumber(std::string_view text, double& value)
{
    double parsed = 0;
    if (!parseEntire(text, parsed, std::chars_format::general) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace number_parsing
