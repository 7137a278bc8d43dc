// Points fontconfig at one configuration file for the whole test process.
#pragma once

#include <cstdlib>

namespace text_test {

// Must run before anything in the process initialises fontconfig.
inline void useFontconfigFile(const char* path)
{
    setenv("FONTCONFIG_FILE", path, 1);
}

}  // namespace text_test
