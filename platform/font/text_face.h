// The desktop's sans-serif face at one pixel size, as fontconfig chooses it and
// FreeType renders it.
#pragma once

#include <memory>

#include "platform/font/text_writer.h"

namespace platform {

class TextFace final : public TextWriter {
public:
    // Null when fontconfig or FreeType have none.
    static std::unique_ptr<TextFace> open(double pixelSize, int weight = 400);
    ~TextFace() override;
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    int ascent() const override { return ascent_; }
    int descent() const override { return descent_; }
    int advance(const std::u32string& text) override;
    GlyphMetrics glyph(char32_t c) override;
    Rect ink(const std::u32string& text) override;
    void write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
               const Rect& clip) override;

private:
    TextFace() = default;
    struct FaceRecord;
    std::unique_ptr<FaceRecord> face_;
    int ascent_ = 0;
    int descent_ = 0;
};

}  // namespace platform
