/*
 * Answers a lone --version; beside any other argument it prints nothing and leaves the whole line
 * to the caller.
 */
#include "command_line/version.h"

#include <cstdio>
#include <cstring>

namespace command_line {

const char* lumoraVersion()
{
    return LUMORA_VERSION;
}

bool answerVersion(int argc, const char* const* argv, const char* program)
{
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    std::printf("%s (Lumora) %s\n", program, lumoraVersion());
    return true;
}

}  // namespace command_line
