// The folder the running program was started from, for the files that ship beside it.
#pragma once

#include <string>

namespace lumora_buttons {

// Ends with the path separator; "" when the system cannot say.
std::string programFolder();

}  // namespace lumora_buttons
