// Feeds arbitrary bytes to the Xcursor and animated cursor readers; what they give must keep
// the bounds of cursor files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/ani_reader.h"
#include "platform/image/xcursor_reader.h"
#include "tests/fuzz/picture_checks.h"

namespace {

// Runs the same input through the Xcursor reader and then the animated cursor reader, once for
// frames and once for icon sizes. Refused input is fine; accepted input must give at least one
// frame, stay within the frame and total pixel limits and pass the picture checks, or the process
// aborts.
void checkFrames(const std::vector<platform::CursorFrame>& frames)
{
    std::size_t pixels = 0;
    for (const platform::CursorFrame& frame : frames) {
        fuzz_checks::checkPicture(frame.picture);
        pixels += frame.picture.argb.size();
    }
    if (frames.empty() || frames.size() > platform::kMaxCursorFrames ||
        pixels > platform::kMaxCursorFramePixels)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<platform::CursorFrame> frames;
    std::vector<platform::IconPicture> sizes;
    if (platform::readXcursorFrames(data, size, 32, frames))
        checkFrames(frames);
    if (platform::readXcursorSizes(data, size, sizes))
        fuzz_checks::checkIconSizes(sizes);
    // Both vectors are reused, so this keeps Xcursor results out of the checks on the second
    // reader.
    frames.clear();
    sizes.clear();
    if (platform::readAniFrames(data, size, 32, frames))
        checkFrames(frames);
    if (platform::readAniIconPictures(data, size, sizes))
        fuzz_checks::checkIconSizes(sizes);
    return 0;
}
