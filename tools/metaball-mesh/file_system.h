// The file operations metaball-mesh's output needs beyond the C library, for POSIX systems and
// for Windows (file_system_posix.cpp, file_system_win32.cpp). A failure sets errno.
#pragma once

#include <cstdio>
#include <string>

namespace metaball_mesh {

// Whether `path` names standard output: "-" everywhere, and /dev/stdout and its aliases where
// the system has them.
bool namesStandardOutput(const std::string& path);

// Has standard output take the mesh's bytes as they are, with no line ends translated, so that
// the output is the same as a file's.
void setBinaryStandardOutput();

// The path a chain of symbolic links starting at `path` ends at, or "-" when it reaches
// standard output; the path itself when it is no link (or the links cannot be followed).
std::string followLinks(const std::string& path);

// Whether `path` exists and is something other than a regular file (a device, a FIFO, a pipe,
// a folder): such a thing is written as it stands, never replaced.
bool isSpecialFile(const std::string& path);

// Opens the existing special file `path` for writing, as it stands. Null when it cannot.
std::FILE* openSpecialFile(const std::string& path);

// Creates a new file named `prefix` followed by a unique suffix and opens it for binary
// writing, with the permissions of `modeOf` when that file exists, else those a newly created
// file gets. *name receives the file's name. Null when it cannot be made.
std::FILE* createTemporaryFile(const std::string& prefix, const std::string& modeOf, std::string* name);

// Writes the file's data through to the disk.
bool syncFile(std::FILE* stream);

// Puts `from` in the place of `to` in one step, replacing `to`.
bool replaceFile(const std::string& from, const std::string& to);

bool removeFile(const std::string& path);

// Whether standard error is a terminal (a console on Windows), where a person watches it.
bool standardErrorIsTerminal();

}  // namespace metaball_mesh
