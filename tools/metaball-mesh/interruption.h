// Removing an unfinished temporary file when the run is interrupted (interruption_posix.cpp,
// interruption_win32.cpp). On POSIX systems SIGINT and SIGTERM remove it and then end the
// process by the same signal, as they would have; SIGXFSZ is ignored, so a write beyond the
// file-size limit fails with EFBIG and is reported like any other. On Windows Ctrl+C, Ctrl+Break
// and closing the console remove it and end the process as Ctrl+C does.
#pragma once

namespace metaball_mesh {

void installInterruptionHandlers();

// Holds interruptions back while it lives (they may nest), so that creating, renaming or
// removing the temporary file and telling the handlers about it happen as one.
class HeldInterruptions {
public:
    HeldInterruptions();
    ~HeldInterruptions();
    HeldInterruptions(const HeldInterruptions&) = delete;
    HeldInterruptions& operator=(const HeldInterruptions&) = delete;
};

// The temporary file an interruption removes, nullptr for none. The text must stay alive until
// it is replaced. Call it while interruptions are held.
void setTemporaryFile(const char* path);

}  // namespace metaball_mesh
