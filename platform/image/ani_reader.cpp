/*
 * Turns an animated cursor file into timed frames, or into the icon pictures of its first step.
 * Both readers go through readAnimation, which walks the RIFF chunks, checks the counts and
 * indices, and records where each frame lies without decoding it. The recorded spans point into
 * the caller's data, which must stay in place until the frames are decoded. readAniFrames then
 * decodes the frames that the steps use and builds one output entry per step.
 */
#include "platform/image/ani_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/image/byte_reader.h"

namespace platform {

namespace {

constexpr std::uint32_t kHeaderBytes = 36;
constexpr std::uint32_t kIconFrames = 1;  // AF_ICON: each frame is a whole .ico or .cur file
constexpr std::uint32_t kJiffiesPerSecond = 60;

struct Span {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// After a successful readAnimation both counts are at least 1, `frames` holds exactly frameCount
// spans, and each entry of `sequence` is below frameCount.
struct Animation {
    std::uint32_t frameCount = 0;
    std::uint32_t stepCount = 0;
    std::uint32_t defaultRate = 0;
    std::vector<Span> frames;
    std::vector<std::uint32_t> rates;     // per step, or empty
    std::vector<std::uint32_t> sequence;  // frame per step, or empty
};

// Null matches nothing, so the result of a read can be passed in without a check of its own.
bool fourCc(const std::uint8_t* bytes, const char* name)
{
    return bytes != nullptr && std::memcmp(bytes, name, 4) == 0;
}

// One value per step; false when the chunk is too short for them.
bool readSteps(const Span& chunk, std::uint32_t steps, std::vector<std::uint32_t>& out)
{
    ByteReader in(chunk.data, chunk.size);
    out.assign(steps, 0);
    for (std::uint32_t& value : out)
        if (!in.u32(value))
            return false;
    return true;
}

// The "icon" chunks of a "fram" list.
bool readFrameList(const Span& list, std::vector<Span>& frames)
{
    ByteReader in(list.data, list.size);
    // Fewer than 8 bytes cannot hold a chunk's id and size, so such a tail is ignored.
    while (in.remaining() >= 8) {
        const std::uint8_t* id = in.bytes(4);
        std::uint32_t bytes;
        if (!in.u32(bytes))
            return false;
        const std::uint8_t* body = in.bytes(bytes);
        if (body == nullptr)
            return false;
        if (fourCc(id, "icon")) {
            // `frames` carries over from one "fram" list to the next, so the bound holds for all
            // lists together.
            if (frames.size() == kMaxCursorFrames)
                return false;
            frames.push_back(Span{body, bytes});
        }
        // RIFF pads a chunk of odd size with one byte that the size does not count: 5 bytes take
        // up 6. The result of skip is not looked at, so a last chunk without its padding is
        // accepted.
        if (bytes % 2 != 0)
            in.skip(1);
    }
    return true;
}

bool readAnimation(const std::uint8_t* data, std::size_t size, Animation& out)
{
    ByteReader file(data, size);
    std::uint32_t riffBytes;
    if (!fourCc(file.bytes(4), "RIFF") || !file.u32(riffBytes) || !fourCc(file.bytes(4), "ACON"))
        return false;
    // Writers disagree on the RIFF size; the chunks are read up to the end of the data.
    Animation a;
    bool header = false;
    Span rates;
    Span sequence;
    while (file.remaining() >= 8) {
        const std::uint8_t* id = file.bytes(4);
        std::uint32_t bytes;
        if (!file.u32(bytes))
            return false;
        const Span chunk{file.bytes(bytes), bytes};
        if (chunk.data == nullptr)
            return false;
        if (bytes % 2 != 0)
            file.skip(1);
        if (fourCc(id, "anih")) {
            ByteReader in(chunk.data, chunk.size);
            std::uint32_t headerSize, width, height, bitCount, planes, flags;
            if (!in.u32(headerSize) || headerSize < kHeaderBytes || !in.u32(a.frameCount) ||
                !in.u32(a.stepCount) || !in.u32(width) || !in.u32(height) || !in.u32(bitCount) ||
                !in.u32(planes) || !in.u32(a.defaultRate) || !in.u32(flags))
                return false;
            // The counts are bounded here, before readSteps allocates one value per step.
            if ((flags & kIconFrames) == 0 || a.frameCount == 0 || a.frameCount > kMaxCursorFrames ||
                a.stepCount > kMaxCursorFrames)
                return false;
            header = true;
        } else if (fourCc(id, "rate")) {
            // Only remembered for now: the step count needed to read it may come in a later "anih"
            // chunk. If the chunk occurs twice, the last one counts.
            rates = chunk;
        } else if (fourCc(id, "seq ")) {
            sequence = chunk;
        } else if (fourCc(id, "LIST") && chunk.size >= 4 && fourCc(chunk.data, "fram")) {
            if (!readFrameList(Span{chunk.data + 4, chunk.size - 4}, a.frames))
                return false;
        }
    }
    // Fewer frames than the header promises is an error; surplus ones are cut off below.
    if (!header || a.frames.size() < a.frameCount)
        return false;
    a.frames.resize(a.frameCount);
    // Without steps, every frame once.
    if (a.stepCount == 0)
        a.stepCount = a.frameCount;
    if (rates.data != nullptr && !readSteps(rates, a.stepCount, a.rates))
        return false;
    if (sequence.data != nullptr) {
        if (!readSteps(sequence, a.stepCount, a.sequence))
            return false;
        // Checked once here, so that frameOfStep's result can index the frames directly.
        if (std::any_of(a.sequence.begin(), a.sequence.end(),
                        [&](std::uint32_t frame) { return frame >= a.frameCount; }))
            return false;
    }
    out = std::move(a);
    return true;
}

// Without a sequence the frames repeat in order: 3 frames over 5 steps show 0, 1, 2, 0, 1. `step`
// must be below stepCount.
std::uint32_t frameOfStep(const Animation& a, std::uint32_t step)
{
    return a.sequence.empty() ? step % a.frameCount : a.sequence[step];
}

}  // namespace

bool isAniFile(const std::uint8_t* data, std::size_t size)
{
    return size >= 12 && fourCc(data, "RIFF") && fourCc(data + 8, "ACON");
}

bool readAniFrames(const std::uint8_t* data, std::size_t size, std::int32_t side,
                   std::vector<CursorFrame>& out)
{
    Animation a;
    if (!readAnimation(data, size, a))
        return false;
    // Each frame is decoded once, however many steps show it.
    std::vector<IconPicture> pictures(a.frameCount);
    std::vector<bool> decoded(a.frameCount, false);
    std::vector<CursorFrame> steps;
    std::size_t pixels = 0;
    for (std::uint32_t step = 0; step < a.stepCount; ++step) {
        const std::uint32_t frame = frameOfStep(a, step);
        if (!decoded[frame]) {
            if (!readCursorPicture(a.frames[frame].data, a.frames[frame].size, side, pictures[frame]))
                return false;
            decoded[frame] = true;
        }
        const IconPicture& picture = pictures[frame];
        const std::size_t area = picture.argb.size();
        // The area counts for each step, not each decoded frame, because every step stores its own
        // picture. `pixels` never exceeds the limit, so the subtraction cannot wrap.
        if (area > kMaxCursorFramePixels - pixels)
            return false;
        pixels += area;
        // A rate of 10 sixtieths gives 10 * 1000 / 60 = 166 ms. The product is formed in 64 bits,
        // as a large rate from the file would overflow 32, and is then capped to fit the frame's
        // field.
        const std::uint64_t jiffies = a.rates.empty() ? a.defaultRate : a.rates[step];
        const std::uint64_t milliseconds =
            std::min<std::uint64_t>(jiffies * 1000 / kJiffiesPerSecond, UINT32_MAX);
        // A single step has nothing to change to, so its time is 0.
        steps.push_back(CursorFrame{picture, a.stepCount > 1 ? std::uint32_t(milliseconds) : 0});
    }
    out = std::move(steps);
    return true;
}

bool readAniIconPictures(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out)
{
    Animation a;
    if (!readAnimation(data, size, a))
        return false;
    const Span& first = a.frames[frameOfStep(a, 0)];
    return readIconPictures(first.data, first.size, out);
}

}  // namespace platform
