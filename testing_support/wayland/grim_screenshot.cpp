/*
 * Takes a picture of part of the output layout by having grim write a PNG to a temporary file and
 * loading it back. Every failure comes out as an empty image.
 */
#include "testing_support/wayland/grim_screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "testing_support/child_process.h"
#include "testing_support/png_file.h"

namespace testing_support::wayland {

Image grabArea(Rect rect, int scale)
{
    if (rect.empty())
        return {};
    std::string path = (std::filesystem::temp_directory_path() / "lumora-grim-XXXXXX").string();
    // mkstemp writes the unique name into `path` and creates the file; only the name is needed,
    // for grim to write to.
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return {};
    close(fd);
    const std::string geometry = std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                 std::to_string(rect.width) + "x" + std::to_string(rect.height);
    // Level 0: no compression, the fastest for a picture read back at once.
    ProcessOptions options;
    options.arguments = {"-g", geometry, "-s", std::to_string(scale), "-t", "png", "-l", "0", path};
    const ProcessResult result = runProcess("grim", options);
    std::optional<Image> image;
    if (result.exitedWith(0))
        image = loadPng(path);
    std::filesystem::remove(path);
    // At scale 2 a rect of 100x50 must come back as 200x100.
    if (!image || image->width() != rect.width * scale || image->height() != rect.height * scale)
        return {};
    // The origin stays in layout units, whatever the scale.
    image->setOrigin({rect.x, rect.y});
    return std::move(*image);
}

}  // namespace testing_support::wayland
