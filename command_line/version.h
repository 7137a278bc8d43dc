// The release every program of the project reports with --version.
#pragma once

namespace command_line {

// The project's version, "major.minor.patch".
const char* lumoraVersion();

// When the only argument is --version: prints "<program> (Lumora) <version>" on standard
// output and returns true, and the program ends with exit code 0. Otherwise does nothing.
bool answerVersion(int argc, const char* const* argv, const char* program);

}  // namespace command_line
