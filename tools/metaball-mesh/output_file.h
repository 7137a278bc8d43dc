// Where metaball-mesh writes its mesh. Standard output for "-" and "/dev/stdout" (also through
// links to it). A regular
// file, also one reached through symbolic links, is replaced whole: the mesh goes to a
// temporary file beside it, which is flushed, synced and renamed over it once complete and
// keeps its mode, so a failed run leaves neither a partial file nor a damaged old one; a file
// that does not exist yet is made the same way. Anything else (a device, a FIFO) is written
// directly, as it stands.
#pragma once

#include <cstdio>
#include <string>

namespace metaball_mesh {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    // Opens `name` for writing; on failure returns false and sets error.
    bool open(const std::string& name, std::string& error);
    std::FILE* stream() const { return stream_; }
    // Finishes the output: flushed (a replaced file also synced and renamed over its target).
    bool commit(std::string& error);
    // The message for a write to the stream that failed with `systemError` (an errno value).
    std::string writeError(int systemError) const;

private:
    enum class Kind { StandardOutput, Direct, Replacing };
    bool openReplacing(const std::string& target, std::string& error);
    void discard();

    Kind kind_ = Kind::StandardOutput;
    std::string name_;  // as given, for messages
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

}  // namespace metaball_mesh
