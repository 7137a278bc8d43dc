// The start of the window programs: the options they take (--help, --version) and the check
// that there is a screen to open their window on.
#pragma once

#include <optional>

namespace program_start {

// Exit codes of the window programs.
constexpr int kExitNormal = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

// For a window program that takes no arguments but --help and --version. With none: nullopt,
// the program goes on. Only "--version": the version on standard output, kExitNormal. Only
// "--help" (or "-h"): `help` and the exit codes on standard output, kExitNormal. Anything else:
// one line naming the first other argument on standard error, kExitUsage; nothing on standard output.
std::optional<int> answerArguments(int argc, const char* const* argv, const char* program, const char* help);

// answerArguments, then the window system: nullopt when the program is to go on and open its
// window, else the exit code to end with. Without a display that is kExitCannotStart, after the
// platform's one line on standard error saying that there is none and how to get one.
std::optional<int> startWindowProgram(int argc, const char* const* argv, const char* program,
                                      const char* help);

}  // namespace program_start
