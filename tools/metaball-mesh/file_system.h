// The few file operations that replacing a file safely needs beyond the C library, for POSIX
// systems and for Windows (file_system_posix.cpp, file_system_win32.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace metaball_mesh {

// Creates and opens for binary writing a new file named `prefix` followed by a unique suffix,
// with the permissions a newly created file gets. Null (errno set) when it cannot be created;
// *name receives the file's name.
std::FILE* createUniqueFile(const std::string& prefix, std::string* name);

// Writes the file's data through to the disk. False (errno set) when that fails.
bool syncFile(std::FILE* stream);

// Puts `from` in the place of `to`, replacing it when it exists, in one step. False (errno set)
// when that fails.
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace metaball_mesh
