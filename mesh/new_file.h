// Creating a file that must not exist yet (new_file_posix.cpp, new_file_win32.cpp), so that
// nothing already there is ever overwritten.
#pragma once

#include <cstdio>
#include <string>

namespace metaball_mesh {

// Creates `path` and opens it for binary writing; null, with errno set (EEXIST when something
// of that name exists), when it cannot.
std::FILE* createNewFile(const std::string& path);

bool removeNewFile(const std::string& path);

}  // namespace metaball_mesh
