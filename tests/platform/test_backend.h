// The backend the tests of the window-system rules run on: the display-free one where the
// rules are the project's own, the system itself on Windows, whose rules they are.
#pragma once

#ifndef _WIN32
#include "platform/null/null_backend.h"
#endif

namespace platform_test {

inline void useRulesBackend()
{
#ifndef _WIN32
    platform::null::install();
    platform::null::reset();
#endif
}

}  // namespace platform_test
