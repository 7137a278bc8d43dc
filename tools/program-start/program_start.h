// The start of the window programs: the one option they take (--help) and the check that
// there is a screen to open their window on.
#pragma once

#include <optional>

namespace program_start {

// Exit codes of the window programs.
constexpr int kExitNormal = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

// For a program that takes no arguments but --help. With none: nullopt, the program goes on.
// Only "--help" (or "-h"): `help` on standard output, kExitNormal. Anything else: one line
// naming the first other argument on standard error, kExitUsage; nothing on standard output.
std::optional<int> answerArguments(int argc, const char* const* argv, const char* program, const char* help);

// True when the window system can be reached; otherwise the platform has said on standard
// error, in one line, that there is no display and how to get one.
bool displayReachable();

}  // namespace program_start
