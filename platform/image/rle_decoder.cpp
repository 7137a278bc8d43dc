/*
 * Runs a small state machine over byte pairs: a nonzero first byte repeats a value, a zero one
 * introduces a marker, a jump or a run of literal pixels. The position (x, line) is kept within
 * the picture before anything is written, and rows are flipped as they are looked up in the Dib.
 * Failure can leave the Dib partly filled.
 */
#include "platform/image/rle_decoder.h"

#include "platform/image/byte_reader.h"

namespace platform {

namespace {

// Four-bit rows hold two pixels a byte, the left one in the high half. The other half is kept,
// because its pixel may already be written: putting 5 at x = 3 turns 0x20 in byte 1 into 0x25.
void putPixel(std::uint8_t* row, std::uint32_t x, std::uint8_t index, bool fourBit)
{
    if (!fourBit) {
        row[x] = index;
        return;
    }
    std::uint8_t& byte = row[x / 2];
    byte = (x % 2 == 0) ? std::uint8_t((byte & 0x0F) | index << 4) : std::uint8_t((byte & 0xF0) | index);
}

}  // namespace

bool decodeRle(const std::uint8_t* data, std::size_t size, bool fourBit, Dib& dib)
{
    ByteReader in(data, size);
    const std::uint32_t width = std::uint32_t(dib.width);
    const std::uint32_t height = std::uint32_t(dib.height);
    // Lines are counted from the bottom of the picture, as the file stores them.
    std::uint32_t x = 0;
    // Throughout the loop x <= width and line <= height, so the unsigned subtractions in the
    // checks cannot wrap. Both limits may be reached: x = width after a full row, line = height
    // after the last one.
    std::uint32_t line = 0;
    for (;;) {
        std::uint8_t count;
        std::uint8_t value;
        if (!in.u8(count) || !in.u8(value))
            return false;
        if (count > 0) {
            // Runs do not continue on the next row; only the end-of-line marker or a delta changes
            // the line.
            if (line >= height || count > width - x)
                return false;
            std::uint8_t* row = dib.row(std::int32_t(height - 1 - line));
            for (std::uint32_t i = 0; i < count; ++i) {
                // A four-bit run alternates the two halves of its value: the bytes 05 12 give the
                // pixels 1, 2, 1, 2, 1.
                const std::uint8_t index =
                    fourBit ? std::uint8_t(i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
                putPixel(row, x + i, index, fourBit);
            }
            x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                if (++line > height)
                    return false;
                break;
            case 1:  // end of bitmap
                return true;
            case 2: {  // delta
                std::uint8_t dx;
                std::uint8_t dy;
                if (!in.u8(dx) || !in.u8(dy))
                    return false;
                // A delta may land just past the last column or row, but a pixel run there is then
                // refused.
                if (dx > width - x || dy > height - line)
                    return false;
                x += dx;
                line += dy;
                break;
            }
            default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
                if (line >= height || value > width - x)
                    return false;
                // Five four-bit pixels take (5 + 1) / 2 = 3 bytes, and the odd count means one
                // padding byte follows.
                const std::uint32_t bytes = fourBit ? (value + 1u) / 2 : value;
                const std::uint8_t* run = in.bytes(bytes);
                if (run == nullptr || (bytes % 2 == 1 && !in.skip(1)))
                    return false;
                std::uint8_t* row = dib.row(std::int32_t(height - 1 - line));
                for (std::uint32_t i = 0; i < value; ++i) {
                    const std::uint8_t index =
                        fourBit ? std::uint8_t(i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 0x0F) : run[i];
                    putPixel(row, x + i, index, fourBit);
                }
                x += value;
                break;
            }
        }
    }
}

}  // namespace platform
