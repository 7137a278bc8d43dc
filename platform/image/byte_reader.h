// Bounded little-endian reading of an in-memory file. Every read checks the end of the data
// and answers false there, leaving its output untouched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t remaining() const { return size_ - pos_; }

    bool seek(std::uint64_t position)
    {
        if (position > size_)
            return false;
        pos_ = std::size_t(position);
        return true;
    }
    bool skip(std::uint64_t count) { return count <= remaining() && seek(pos_ + count); }

    bool u8(std::uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = data_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        value = std::uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        value = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                std::uint32_t(data_[pos_ + 2]) << 16 | std::uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t& value)
    {
        std::uint32_t raw;
        if (!u32(raw))
            return false;
        value = std::int32_t(raw);
        return true;
    }
    // The next `count` bytes, or null when fewer remain; the reader moves past them.
    const std::uint8_t* bytes(std::uint64_t count)
    {
        if (count > remaining())
            return nullptr;
        const std::uint8_t* start = data_ + pos_;
        pos_ += std::size_t(count);
        return start;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace platform
