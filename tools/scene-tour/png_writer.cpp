/*
 * Encodes an in-memory RGB picture as a PNG file through libpng. writePng checks the buffer
 * against the dimensions, opens the file and passes it to encode, which gives libpng one pointer
 * per row. A picture counts as written only once the stdio buffer has been flushed as well.
 */
#include "tools/scene-tour/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace scene_tour {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Frees the libpng structs on every return from encode, including the one where only png was
// created and info is still null.
struct WriteStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStruct() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool encode(const RgbImage& image, std::FILE* file)
{
    WriteStruct w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png)
        return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info)
        return false;
    // The rows point into image.rgb without copying: at width 4, row 2 starts at byte 24.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(image.rgb.data() + static_cast<size_t>(y) * image.width * 3);
    // libpng reports failures by longjmp; nothing with a destructor lives between here and the calls.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_init_io(w.png, file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

bool writePng(const RgbImage& image, const std::string& path)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return false;
    bool ok = false;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
        if (!file)
            return false;
        ok = encode(image, file.get()) && std::fflush(file.get()) == 0;
    }
    // The inner scope has closed the file by now. A failed open returned earlier, so an existing
    // file that could not be opened is not removed.
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

}  // namespace scene_tour
