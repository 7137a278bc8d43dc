// text-lists-probe [glyphs|metrics|extrusion]: what Wine's wglUseFontOutlinesA does with the
// font request of InitText, case by case, printed one finding a line (the findings are kept in
// the text-list test's notes in tests/win32/CMakeLists.txt).
//   metrics    GetGlyphOutline's and wglUseFontOutlinesA's metrics of 'I', upright and with
//              escapement 900, in both graphics modes
//   extrusion  the polygons of 'I' and the z range of their vertices, extrusion 0 and 0.2
//   all        the call for codes 0..254 at once, as InitText makes it: its time
//   glyphs     each code 0..254 alone: time of the call, black box, primitives drawn (counted
//              by a query, text_test::polygonsIn); glyphs-feedback also counts the polygons in
//              feedback mode
// Deviation (for all and glyphs) and the range of codes (for glyphs) may follow.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "testing_support/gl_test_window.h"
#include "tests/framework/text/list_probe.h"

// After the platform's headers, whose names it would otherwise turn into its macros.
#include <windows.h>

#include <GL/gl.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

HFONT projectFont(int escapement, int height = -12)
{
    return CreateFontA(height, 0, escapement, escapement, 700, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
}

struct Feedback {
    int polygons = 0;
    float minZ = 0;
    float maxZ = 0;
    bool overflow = false;
};

// The list's polygons in feedback mode, in a view 8 em across and deep.
Feedback feedbackOf(GLuint list)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 4.0, -4.0, 4.0, -4.0, 4.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    static std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const GLint used = glRenderMode(GL_RENDER);
    Feedback f;
    if (used < 0) {
        f.overflow = true;
        return f;
    }
    f.minZ = 1e9f;
    f.maxZ = -1e9f;
    for (GLint i = 0; i < used;) {
        const GLint token = GLint(buffer[std::size_t(i)]);
        if (token == GL_POLYGON_TOKEN) {
            ++f.polygons;
            const GLint n = GLint(buffer[std::size_t(i) + 1]);
            for (GLint v = 0; v < n; ++v) {
                const float z = buffer[std::size_t(i + 2 + 3 * v + 2)];
                f.minZ = std::min(f.minZ, z);
                f.maxZ = std::max(f.maxZ, z);
            }
            i += 2 + 3 * n;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 7;
        } else {
            i += 4;
        }
    }
    return f;
}

void printMetrics(HDC dc, const char* what)
{
    GLYPHMETRICS gm{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineA(dc, 'I', GGO_METRICS, &gm, 0, nullptr, &identity);
    const GLuint list = glGenLists(1);
    GLYPHMETRICSFLOAT gmf{};
    const BOOL ok = wglUseFontOutlinesA(dc, 'I', 1, list, 0.0f, 0.0f, WGL_FONT_POLYGONS, &gmf);
    std::printf(
        "metrics %s: GetGlyphOutline box %ux%u inc %d,%d; wglUseFontOutlinesA %d box %.4fx%.4f "
        "origin %.4f,%.4f inc %.4f,%.4f\n",
        what, gm.gmBlackBoxX, gm.gmBlackBoxY, gm.gmCellIncX, gm.gmCellIncY, ok, gmf.gmfBlackBoxX,
        gmf.gmfBlackBoxY, gmf.gmfptGlyphOrigin.x, gmf.gmfptGlyphOrigin.y, gmf.gmfCellIncX, gmf.gmfCellIncY);
    glDeleteLists(list, 1);
}

void metrics(HDC dc)
{
    for (int mode : {GM_COMPATIBLE, GM_ADVANCED}) {
        SetGraphicsMode(dc, mode);
        for (int escapement : {0, 900}) {
            const HFONT font = projectFont(escapement);
            const HGDIOBJ old = SelectObject(dc, font);
            const std::string what = std::string(mode == GM_ADVANCED ? "GM_ADVANCED" : "GM_COMPATIBLE") +
                                     " escapement " + std::to_string(escapement);
            printMetrics(dc, what.c_str());
            SelectObject(dc, old);
            DeleteObject(font);
        }
    }
    SetGraphicsMode(dc, GM_COMPATIBLE);
}

void extrusion(HDC dc)
{
    for (int height : {-12, -100}) {
        const HFONT font = projectFont(0, height);
        const HGDIOBJ old = SelectObject(dc, font);
        for (float depth : {0.0f, 0.2f}) {
            for (int format : {WGL_FONT_POLYGONS, WGL_FONT_LINES}) {
                const GLuint list = glGenLists(1);
                GLYPHMETRICSFLOAT gmf{};
                const BOOL ok = wglUseFontOutlinesA(dc, 'I', 1, list, 0.0f, depth, format, &gmf);
                const Feedback f = feedbackOf(list);
                std::printf("extrusion height %d depth %.1f %s: %d, %d polygons, z %.3f..%.3f\n", height,
                            depth, format == WGL_FONT_POLYGONS ? "polygons" : "lines", ok, f.polygons,
                            f.polygons ? f.minZ : 0.0f, f.polygons ? f.maxZ : 0.0f);
                glDeleteLists(list, 1);
            }
        }
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

void glyphs(HDC dc, bool feedback, float deviation, int first, int last)
{
    const HFONT font = projectFont(0);
    const HGDIOBJ old = SelectObject(dc, font);
    for (int code = first; code <= last; ++code) {
        const GLuint list = glGenLists(1);
        GLYPHMETRICSFLOAT gmf{};
        auto start = Clock::now();
        const BOOL ok =
            wglUseFontOutlinesA(dc, DWORD(code), 1, list, deviation, 0.0f, WGL_FONT_POLYGONS, &gmf);
        const double callMs = msSince(start);
        std::printf("glyph %3d: %d in %.1f ms, box %.4fx%.4f inc %.4f; %d primitives; ", code, ok, callMs,
                    gmf.gmfBlackBoxX, gmf.gmfBlackBoxY, gmf.gmfCellIncX, text_test::polygonsIn(list));
        std::fflush(stdout);
        if (feedback) {
            start = Clock::now();
            const Feedback f = feedbackOf(list);
            std::printf("feedback: %d polygons%s in %.1f ms", f.polygons, f.overflow ? " (overflow)" : "",
                        msSince(start));
        }
        std::printf("\n");
        std::fflush(stdout);
        glDeleteLists(list, 1);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

// The whole set as InitText asks for it, in one call.
void all(HDC dc, float deviation)
{
    const HFONT font = projectFont(0);
    const HGDIOBJ old = SelectObject(dc, font);
    const GLuint base = glGenLists(256);
    std::vector<GLYPHMETRICSFLOAT> gmf(255);
    const auto start = Clock::now();
    const BOOL ok = wglUseFontOutlinesA(dc, 0, 255, base, deviation, 0.0f, WGL_FONT_POLYGONS, gmf.data());
    std::printf("all 255 glyphs, deviation %g: %d in %.1f ms\n", double(deviation), ok, msSince(start));
    std::fflush(stdout);
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

int main(int argc, char** argv)
{
    testing_support::GLTestWindow window(128, 128, "text lists probe");
    if (!window.ok()) {
        std::fprintf(stderr, "text-lists-probe: %s\n", window.error().c_str());
        return 1;
    }
    const HDC dc = reinterpret_cast<HDC>(std::uintptr_t(window.dc()));
    const std::string what = argc > 1 ? argv[1] : "metrics";
    if (what == "metrics")
        metrics(dc);
    else if (what == "extrusion")
        extrusion(dc);
    else if (what == "all")
        all(dc, argc > 2 ? float(std::atof(argv[2])) : 0.0f);
    else if (what == "glyphs" || what == "glyphs-feedback")
        glyphs(dc, what == "glyphs-feedback", argc > 2 ? float(std::atof(argv[2])) : 0.0f,
               argc > 3 ? std::atoi(argv[3]) : 0, argc > 4 ? std::atoi(argv[4]) : 254);
    else
        return 2;
    return 0;
}
