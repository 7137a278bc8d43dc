// A private folder for a test's files, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace bitmap_tests {

class TempDir {
public:
    // In the system's folder for temporary files (TMPDIR, TEMP, ...); creating the folder
    // makes the name ours, so a clash only costs another try.
    TempDir()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate = base / ("lumora-bmp-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error))
                path_ = candidate.generic_string();
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace bitmap_tests
