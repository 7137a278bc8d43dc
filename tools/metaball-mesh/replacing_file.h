// A file written under a temporary name beside its target and renamed over the target only
// once complete, so a failed run leaves neither a partial file nor a damaged old one.
#pragma once

#include <cstdio>
#include <string>

namespace metaball_mesh {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();

    // Creates the temporary file; on failure returns false and sets error.
    bool open(const std::string& target, std::string& error);
    std::FILE* stream() const { return stream_; }
    // Flushes, closes and renames the temporary file to the target.
    bool commit(std::string& error);

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

}  // namespace metaball_mesh
