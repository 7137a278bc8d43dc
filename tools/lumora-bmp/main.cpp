// lumora-bmp FILE [--key R,G,B] [--tolerance N] [--rectangles]
// Loads a BMP file as the framework does and describes it; with --key, also the region of
// the pixels outside that key colour, and with --rectangles each of its rectangles
// (left,top,right,bottom, one a line, in the region's banded order). Needs no display.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_line/number_parsing.h"
#include "command_line/version.h"
#include "framework/LumoraBitmap.h"
#include "framework/LumoraRegion.h"
#include "platform/image/bmp_reader.h"
#include "platform/image/palette.h"

namespace {

// The command line is checked in full before the file is touched, so a wrong option ends with code
// 2 and nothing loaded. After that the framework loads the bitmap, one line with its size and
// colours is printed, and with a key a region is cut from the same bitmap and printed too. Results
// go to standard output and problems to standard error. The bitmap, palette and region are handles
// that main itself releases with DeleteObject once the load has succeeded.
constexpr int kExitLoadFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage = "usage: lumora-bmp FILE [--key R,G,B] [--tolerance N] [--rectangles]\n";
constexpr const char* kHelp =
    "usage: lumora-bmp FILE [--key R,G,B] [--tolerance N] [--rectangles]\n"
    "Loads a BMP file as the Lumora framework does and prints its size, colour depth and the\n"
    "number of colours in its palette (\"no palette\" for a picture of more than 8 bits), or\n"
    "why the file was refused. Needs no display.\n"
    "  --key R,G,B     also cut the picture by that key colour (each channel 0 to 255) and\n"
    "                  print the rectangles and bounding box of the shape that is left\n"
    "  --tolerance N   how far (0 to 255 per channel) a pixel may be from the key colour and\n"
    "                  still count as key; needs --key\n"
    "  --rectangles    with --key: also list each rectangle (left,top,right,bottom), one a\n"
    "                  line, in the region's banded order\n"
    "  --help          show this text\n"
    "  --version       print the version\n"
    "Exit codes: 0 when the file was loaded; 1 when it could not be loaded (or its shape made);\n"
    "2 for wrong options.\n";

// Returns the exit code as well as printing, so a caller can end the program with "return
// usage(...)".
int usage(const char* problem)
{
    std::fprintf(stderr, "lumora-bmp: %s\n%s(see lumora-bmp --help)\n", problem, kUsage);
    return kExitUsage;
}

// A whole decimal number from 0 to 255.
bool parseChannel(const std::string& text, std::uint32_t& value)
{
    // Parsed into a wide integer first; the 0 to 255 limit makes the narrowing below lossless. On
    // failure the caller's value is left as it was.
    std::int64_t parsed = 0;
    if (!number_parsing::parseWholeNumber(text, 0, 255, parsed))
        return false;
    value = std::uint32_t(parsed);
    return true;
}

// Why the file was not loaded, as the rest of "cannot load FILE: ".
std::string reason(platform::BmpStatus why, int systemError)
{
    // These two statuses come from the system, so errno explains them. The others are about the
    // file's content, and their description continues "the file ".
    if (why == platform::BmpStatus::CannotOpen || why == platform::BmpStatus::ReadFailed)
        return std::strerror(systemError);
    return std::string("the file ") + platform::describeBmpStatus(why);
}

// Writes colorRef only when all three channels are good.
bool parseKey(const std::string& text, std::uint32_t& colorRef)
{
    const std::size_t first = text.find(',');
    // Without a first comma the second search is skipped and npos carried over, so the one test
    // below covers both missing commas. Searching from npos + 1 would wrap round to the start of
    // the text.
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    // For "255,128,0" the commas are at 3 and 7, giving "255", three characters from 4 ("128") and
    // the rest from 8 ("0"). A fourth number would stay in the last piece and fail there.
    if (!parseChannel(text.substr(0, first), r) ||
        !parseChannel(text.substr(first + 1, second - first - 1), g) ||
        !parseChannel(text.substr(second + 1), b))
        return false;
    // Red goes in the lowest byte, as in a Windows COLORREF: 255,128,0 becomes 0x0080FF.
    colorRef = r | g << 8 | b << 16;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (command_line::answerVersion(argc, argv, "lumora-bmp"))
        return 0;
    std::string file;
    bool haveKey = false;
    std::uint32_t key = 0;
    std::uint32_t tolerance = 0;
    bool haveTolerance = false;
    bool wantsHelp = false;
    bool listRectangles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Only noted here, so a wrong option elsewhere on the line still ends in a usage error
            // instead of the help.
            wantsHelp = true;
        } else if (arg == "--key" || arg == "--tolerance") {
            if (i + 1 >= argc)
                return usage((arg + " needs a value").c_str());
            // The next argument is taken as the value even if it looks like an option: "--key
            // --help" fails as a bad key.
            const std::string value = argv[++i];
            if (arg == "--key") {
                if (!parseKey(value, key))
                    return usage("--key wants R,G,B with each channel from 0 to 255");
                haveKey = true;
            } else {
                if (!parseChannel(value, tolerance))
                    return usage("--tolerance wants a number from 0 to 255");
                haveTolerance = true;
            }
        } else if (arg == "--rectangles") {
            listRectangles = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here; it is taken as a file name.
            return usage(("unknown option " + arg).c_str());
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage("only one FILE may be given");
        }
    }
    if (wantsHelp) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (file.empty())
        return usage("no FILE given");
    // Tested after the loop so that the options may come in any order. A separate flag is needed
    // because 0 is a valid tolerance.
    if (haveTolerance && !haveKey)
        return usage("--tolerance needs --key");
    if (listRectangles && !haveKey)
        return usage("--rectangles needs --key");

    HPALETTE palette = 0;
    platform::BmpStatus why = platform::BmpStatus::Ok;
    // Cleared so that an error left by earlier calls cannot be reported as the reason for a failed
    // load.
    errno = 0;
    const HBITMAP bitmap = lumora::loadBmpFile(file, palette, why);
    // Saved at once, since later library calls may change errno before the message is made.
    const int systemError = errno;
    if (bitmap == 0) {
        std::fprintf(stderr, "lumora-bmp: cannot load %s: %s\n", file.c_str(),
                     reason(why, systemError).c_str());
        return kExitLoadFailed;
    }
    lumora::BitmapDescription description;
    lumora::describeBitmap(bitmap, description);
    // The depth is the product of both fields: 24 bits in 1 plane give 24.
    const std::uint32_t depth = std::uint32_t(description.bitsPixel) * description.planes;
    // The file's own colour table, not the drawing palette the framework makes for every picture.
    const std::size_t entries = lumora::findBitmap(bitmap)->colorTable.size();
    if (entries == 0)
        std::printf("%dx%d %u-bit no palette\n", description.width, description.height, depth);
    else
        std::printf("%dx%d %u-bit palette %zu\n", description.width, description.height, depth, entries);

    if (haveKey) {
        // The cast loses nothing, as parseChannel has held the tolerance to 255; without the
        // option it is 0.
        const HRGN region = lumora::regionFromBitmap(bitmap, key, std::uint8_t(tolerance));
        if (region == 0) {
            std::fprintf(stderr, "lumora-bmp: cannot make the region of %s: it does not fit in memory\n",
                         file.c_str());
            // The picture's line is already on standard output by now, and both handles from the
            // load still have to be released on this early exit.
            DeleteObject(palette);
            DeleteObject(bitmap);
            return kExitLoadFailed;
        }
        const platform::Rect box = lumora::regionBounds(region);
        const std::vector<platform::Rect> rects = lumora::regionRectangles(region);
        std::printf("region %zu rectangles bounds %d,%d,%d,%d\n", rects.size(), box.left, box.top, box.right,
                    box.bottom);
        if (listRectangles)
            for (const platform::Rect& r : rects)
                std::printf("%d,%d,%d,%d\n", r.left, r.top, r.right, r.bottom);
        DeleteObject(region);
    }
    DeleteObject(palette);
    DeleteObject(bitmap);
    return 0;
}
