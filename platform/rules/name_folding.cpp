/*
 * Lowercases a name, which must not be null, so "Edit" and "EDIT" share one key.
 */
#include "platform/rules/name_folding.h"

#include <cctype>

namespace platform::rules {

std::string foldName(const char* name)
{
    std::string key(name);
    // Without the unsigned char cast, a byte above 127 could reach tolower as a negative value.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace platform::rules
