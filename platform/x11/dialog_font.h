// The font the message box writes with: an Xft font where fontconfig finds one, else a
// core X font ("fixed" is built into every X server), so the box shows on a system
// without a single scalable font.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace platform::x11 {

class DialogFont {
public:
    DialogFont(Display* display, int screen, Visual* visual, Colormap colormap)
        : display_(display), screen_(screen), visual_(visual), colormap_(colormap)
    {
    }
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    // False when neither an Xft font nor a core font can be had. The Xft font is taken only when
    // it writes every one of `texts` readably within `maxWidth` pixels (see writesReadably).
    bool open(double pixelSize, bool bold, const std::vector<std::u32string>& texts, int maxWidth);

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int advance(const std::u32string& text) const;

    // The text's ink, relative to its origin on the baseline: (x, y) is the origin's
    // offset from the ink's top-left corner.
    struct Ink {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Ink ink(const std::u32string& text) const;

    // Writes the text with its origin at (x, baseline); `gc` is the drawable's, used for core fonts.
    void draw(Drawable target, GC gc, const XftColor& colour, int x, int baseline,
              const std::u32string& text);

private:
    enum class CoreEncoding { kUnicode, kLatin1, kAscii };
    bool openCore();
    bool writesReadably(double pixelSize, const std::vector<std::u32string>& texts, int maxWidth) const;
    std::vector<XChar2b> coreChars(const std::u32string& text) const;

    Display* display_;
    int screen_;
    Visual* visual_;
    Colormap colormap_;
    XftFont* xft_ = nullptr;
    XftDraw* xftDraw_ = nullptr;
    Drawable xftTarget_ = 0;
    XFontStruct* core_ = nullptr;
    CoreEncoding coreEncoding_ = CoreEncoding::kAscii;
    int ascent_ = 0;
    int descent_ = 0;
};

}  // namespace platform::x11
