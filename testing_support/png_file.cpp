/*
 * Writes and reads pictures through libpng's simplified API and picks the folder for test
 * pictures. Both directions use packed 8-bit RGB, so Image's pixels are written without a copy.
 * The screen origin is not stored: a loaded image has origin (0, 0).
 */
#include "testing_support/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace testing_support {

bool savePng(const Image& image, const std::string& path)
{
    if (image.empty()) {
        return false;
    }
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width());
    info.height = static_cast<png_uint_32>(image.height());
    info.format = PNG_FORMAT_RGB;
    static_assert(sizeof(Rgb) == 3, "Image rows must be packed RGB");
    // The row stride of 0 tells libpng that rows follow each other without padding, as Image
    // stores them.
    const int ok = png_image_write_to_file(&info, path.c_str(), 0, image.pixels().data(), 0, nullptr);
    png_image_free(&info);
    if (ok == 0) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::optional<Image> loadPng(const std::string& path)
{
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&info, path.c_str()) == 0) {
        png_image_free(&info);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format, and before the buffer is
    // sized, so both the size and the conversion use 3 bytes per pixel.
    info.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(info));
    if (png_image_finish_read(&info, nullptr, buffer.data(), 0, nullptr) == 0) {
        png_image_free(&info);
        return std::nullopt;
    }
    Image image(static_cast<int>(info.width), static_cast<int>(info.height));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
            const png_byte* p =
                &buffer[(static_cast<std::size_t>(y) * info.width + static_cast<std::size_t>(x)) * 3];
            image.setPixel(x, y, {p[0], p[1], p[2]});
        }
    }
    return image;
}

std::string artifactDirectory()
{
    const char* configured = std::getenv("LUMORA_TEST_ARTIFACTS");
    if (configured != nullptr && configured[0] != '\0') {
        std::error_code error;
        // Failure is not reported here; a folder that could not be made shows up as a failed save.
        std::filesystem::create_directories(configured, error);
        return configured;
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

std::string saveArtifact(const Image& image, const std::string& name)
{
    std::filesystem::path path = std::filesystem::path(artifactDirectory()) / name;
    // The comparison is case-sensitive and the suffix is added, not swapped: "shot.PNG" becomes
    // "shot.PNG.png".
    if (path.extension() != ".png") {
        path += ".png";
    }
    return savePng(image, path.string()) ? path.string() : std::string();
}

}  // namespace testing_support
