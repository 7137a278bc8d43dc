// Drawing into 0xAARRGGBB pixels for what the backend draws itself (the status
// bar, the message box): filled rectangles, lines and text in the desktop's
// sans-serif face through fontconfig and FreeType.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::wayland {

class Canvas {
public:
    Canvas(std::uint32_t* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // Colours are 0xRRGGBB, drawn opaque.
    void fill(Rect area, std::uint32_t rgb);
    void frame(Rect area, std::uint32_t rgb);
    // The ellipse inside area, its edge smoothed.
    void fillEllipse(Rect area, std::uint32_t rgb);
    // Blends `coverage` (0..255) of the colour into one pixel inside clip.
    void blend(int x, int y, std::uint8_t coverage, std::uint32_t rgb, const Rect& clip);

private:
    std::uint32_t* pixels_;
    int width_;
    int height_;
};

// A face at one pixel size; null from open when fontconfig or FreeType have none.
class TextFace {
public:
    static std::unique_ptr<TextFace> open(double pixelSize, int weight = 400);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int advance(const std::u32string& text);
    // The inked box of one character, relative to its pen position on the baseline.
    Rect ink(char32_t c);
    // Whether the face writes each of `texts` readably within maxWidth (the rule of
    // platform/core/message_box_model.h).
    bool writesReadably(double pixelSize, const std::vector<std::u32string>& texts, int maxWidth);
    // Draws text with its baseline at y, nothing outside clip.
    void draw(Canvas& canvas, int x, int y, const std::u32string& text, std::uint32_t rgb, const Rect& clip);

private:
    TextFace() = default;
    struct FaceRecord;
    std::unique_ptr<FaceRecord> face_;
    int ascent_ = 0;
    int descent_ = 0;
};

}  // namespace platform::wayland
