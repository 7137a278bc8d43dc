/*
 * Decides whether a window program goes on or ends at once. An empty optional means go on, a
 * filled one holds the exit code. Arguments are judged before the platform is initialized, so
 * --help needs no display.
 */
#include "command_line/program_start.h"

#include <cstdio>
#include <cstring>

#include "command_line/version.h"
#include "platform/display.h"

namespace program_start {

namespace {

bool isHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

}  // namespace

std::optional<int> answerArguments(int argc, const char* const* argv, const char* program, const char* help)
{
    if (command_line::answerVersion(argc, argv, program))
        return kExitNormal;
    // All arguments are checked before any help is printed, so "--help x" gives only the error.
    // "--version --help" passes the loop and prints the help.
    for (int i = 1; i < argc; ++i) {
        if (isHelp(argv[i]) || std::strcmp(argv[i], "--version") == 0)
            continue;
        std::fprintf(stderr, "%s: %s '%s' (see %s --help)\n", program,
                     argv[i][0] == '-' ? "unknown option" : "unexpected argument", argv[i], program);
        return kExitUsage;
    }
    if (argc <= 1)
        return std::nullopt;
    std::fputs(help, stdout);
    std::fputs(
        "--version prints the program's version.\n"
        "Exit codes: 0 once the window is closed (Esc or the close box); 1 when it cannot start\n"
        "(no display, no OpenGL window); 2 for an unknown option.\n",
        stdout);
    return kExitNormal;
}

std::optional<int> startWindowProgram(int argc, const char* const* argv, const char* program,
                                      const char* help)
{
    // Tests whether a code is present, not its value: kExitNormal is 0 and still ends the program.
    if (const std::optional<int> answered = answerArguments(argc, argv, program, help))
        return answered;
    if (!platform::initialize())
        return kExitCannotStart;
    return std::nullopt;
}

}  // namespace program_start
