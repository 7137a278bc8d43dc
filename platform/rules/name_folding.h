// A rule of the API itself that every implementation follows alike: class and
// property names compare without regard to (ASCII) case.
#pragma once

#include <string>

namespace platform::rules {

// The key a class or property name is kept under.
std::string foldName(const char* name);

}  // namespace platform::rules
