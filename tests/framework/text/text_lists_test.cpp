// The glyph lists drawn in a real GL context and read back as a person would see them.
#include "framework/window/LumoraText.h"
#include "framework/window/LumoraWindow.h"

#include "testing_support/gl_test_window.h"
#include "tests/framework/text/list_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using text_test::polygonsIn;
using text_test::translationOf;

constexpr int kSize = 128;

const GLYPHMETRICSFLOAT& gmf(unsigned char code)
{
    return GMF[code];
}

struct Box {
    double left, right, bottom, top;
};

// The black box of a glyph from its metrics, widened by a margin on every side.
Box viewAround(const GLYPHMETRICSFLOAT& m, double margin)
{
    const double left = m.gmfptGlyphOrigin.x;
    const double top = m.gmfptGlyphOrigin.y;
    const double mx = m.gmfBlackBoxX * margin;
    const double my = m.gmfBlackBoxY * margin;
    return {left - mx, left + m.gmfBlackBoxX + mx, top - m.gmfBlackBoxY - my, top + my};
}

// Pixels of the colour buffer's red channel, row 0 at the bottom.
struct Picture {
    std::vector<unsigned char> red;
    unsigned char at(int x, int y) const { return red[static_cast<std::size_t>(y) * kSize + x]; }
    bool filled(int x, int y) const { return at(x, y) > 127; }

    // Runs of filled pixels along one row.
    int runsInRow(int y) const
    {
        int runs = 0;
        for (int x = 0; x < kSize; ++x)
            if (filled(x, y) && (x == 0 || !filled(x - 1, y)))
                ++runs;
        return runs;
    }
    int count() const
    {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += filled(x, y);
        return n;
    }
};

class TextLists : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window_.ok()) << window_.error();
        dcWindow = window_.dc();
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glColor3f(1.0f, 1.0f, 1.0f);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }

    static void project(const Box& box)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(box.left, box.right, box.bottom, box.top, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static Picture draw(int code, const Box& box)
    {
        project(box);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(Base + static_cast<GLuint>(code));
        glFinish();
        return read();
    }

    static Picture read()
    {
        Picture p;
        p.red.resize(static_cast<std::size_t>(kSize) * kSize);
        glReadPixels(0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, p.red.data());
        return p;
    }

    static float depthAt(int x, int y)
    {
        float depth = 0.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    testing_support::GLTestWindow window_{kSize, kSize};
};

TEST_F(TextLists, ReservesTheNamesAndFillsTheGlyphLists)
{
    InitText(0.0f, 0, 0, 0);
    ASSERT_NE(Base, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (GLuint n = 0; n < 256; ++n) EXPECT_TRUE(glIsList(Base + n)) << "list " << n;
    const GLuint next = glGenLists(1);
    EXPECT_TRUE(next >= Base + 256 || next < Base) << next;

    for (int code : {int('A'), int('g'), int('@'), 0x80}) {
        EXPECT_GT(polygonsIn(Base + static_cast<GLuint>(code)), 0) << "code " << code;
        EXPECT_GT(GMF[code].gmfBlackBoxX, 0.0f);
        EXPECT_GT(GMF[code].gmfCellIncX, 0.0f);
        EXPECT_EQ(GMF[code].gmfCellIncY, 0.0f);
    }
    // A descender reaches below the baseline, a capital does not.
    EXPECT_LT(gmf('g').gmfptGlyphOrigin.y - gmf('g').gmfBlackBoxY, -0.1f);
    EXPECT_NEAR(gmf('A').gmfptGlyphOrigin.y - gmf('A').gmfBlackBoxY, 0.0f, 0.01f);
    EXPECT_EQ(polygonsIn(Base + ' '), 0);
    EXPECT_GT(gmf(' ').gmfCellIncX, 0.0f);

    // The last reserved list is empty and its metrics untouched.
    EXPECT_EQ(polygonsIn(Base + 255), 0);
    const text_test::Translation none = translationOf(Base + 255);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    const GLYPHMETRICSFLOAT zero{};
    EXPECT_EQ(std::memcmp(&GMF[255], &zero, sizeof zero), 0);
}

TEST_F(TextLists, EveryGlyphWithABlackBoxDrawsPolygons)
{
    for (float depth : {0.0f, 0.2f}) {
        InitText(depth, 0, 0, 0);
        ASSERT_NE(Base, 0u);
        int inked = 0;
        for (GLuint code = 0; code < 255; ++code) {
            const bool hasBox = GMF[code].gmfBlackBoxX > 0.0f && GMF[code].gmfBlackBoxY > 0.0f;
            inked += hasBox;
            EXPECT_EQ(polygonsIn(Base + code) > 0, hasBox) << "code " << code << ", depth " << depth;
            EXPECT_FLOAT_EQ(translationOf(Base + code).x, GMF[code].gmfCellIncX) << "code " << code;
        }
        // Everything but the space, the no-break space and perhaps a few control codes.
        EXPECT_GT(inked, 200);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextLists, GlyphsFillWhereTheirMetricsSay)
{
    InitText(0.0f, 0, 0, 0);
    ASSERT_NE(Base, 0u);
    const int middle = kSize / 2;

    const Picture o = draw('O', viewAround(gmf('O'), 0.25));
    EXPECT_FALSE(o.filled(middle, middle)) << "the O has no hole";
    EXPECT_EQ(o.runsInRow(middle), 2);
    const Picture i = draw('I', viewAround(gmf('I'), 0.25));
    EXPECT_TRUE(i.filled(middle, middle));
    EXPECT_EQ(i.runsInRow(middle), 1);

    // The filled pixels span the black box: with a margin of a quarter on each
    // side, the box covers pixels kSize/6 to 5 kSize/6.
    for (const Picture* p : {&o, &i}) {
        int left = kSize, right = -1, bottom = kSize, top = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (p->filled(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        EXPECT_NEAR(left, kSize / 6.0, 2.0);
        EXPECT_NEAR(right + 1, kSize * 5 / 6.0, 2.0);
        EXPECT_NEAR(bottom, kSize / 6.0, 2.0);
        EXPECT_NEAR(top + 1, kSize * 5 / 6.0, 2.0);
    }
}

TEST_F(TextLists, EachListAdvancesByItsCellIncrement)
{
    InitText(0.0f, 0, 0, 0);
    ASSERT_NE(Base, 0u);
    const text_test::Translation step = translationOf(Base + 'A');
    EXPECT_FLOAT_EQ(step.x, gmf('A').gmfCellIncX);
    EXPECT_EQ(step.y, 0.0f);
    EXPECT_EQ(step.z, 0.0f);

    // A string sets glyph after glyph.
    const char text[] = "AVg";
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glListBase(Base);
    glCallLists(3, GL_UNSIGNED_BYTE, text);
    glListBase(0);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[12], gmf('A').gmfCellIncX + gmf('V').gmfCellIncX + gmf('g').gmfCellIncX, 1e-5);
}

TEST_F(TextLists, EscapementTurnsGlyphsAndAdvance)
{
    InitText(0.0f, 0, 0, 0);
    const GLYPHMETRICSFLOAT upright = gmf('I');
    const GLuint firstBase = Base;
    InitText(0.0f, 900, 0, 0);
    ASSERT_NE(Base, 0u);
    EXPECT_NE(Base, firstBase);
    EXPECT_NEAR(gmf('I').gmfCellIncX, 0.0f, 1e-6);
    EXPECT_NEAR(gmf('I').gmfCellIncY, upright.gmfCellIncX, 1e-6);
    EXPECT_NEAR(gmf('I').gmfBlackBoxX, upright.gmfBlackBoxY, 1e-6);
    EXPECT_NEAR(gmf('I').gmfBlackBoxY, upright.gmfBlackBoxX, 1e-6);
    const text_test::Translation step = translationOf(Base + 'I');
    EXPECT_NEAR(step.x, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(step.y, gmf('I').gmfCellIncY);

    // Lying on its side, the I fills a row from end to end of its box.
    const Picture lying = draw('I', viewAround(gmf('I'), 0.25));
    EXPECT_EQ(lying.runsInRow(kSize / 2), 1);
    EXPECT_TRUE(lying.filled(kSize / 5, kSize / 2));
    EXPECT_TRUE(lying.filled(kSize * 4 / 5, kSize / 2));
    EXPECT_FALSE(lying.filled(kSize / 2, kSize / 8));
    // The earlier set is still there.
    EXPECT_GT(polygonsIn(firstBase + 'I'), 0);
}

TEST_F(TextLists, ItalicUnderlinedRequestStillBuildsBoldGlyphs)
{
    InitText(0.0f, 0, 0, 0);
    const GLYPHMETRICSFLOAT upright = gmf('I');
    InitText(0.0f, 0, 1, 1);
    ASSERT_NE(Base, 0u);
    EXPECT_GT(polygonsIn(Base + 'I'), 0);
    // Slanted: wider box, same height, and no underline below the baseline.
    EXPECT_GT(gmf('I').gmfBlackBoxX, upright.gmfBlackBoxX * 1.2f);
    EXPECT_NEAR(gmf('I').gmfBlackBoxY, upright.gmfBlackBoxY, 0.01f);
    EXPECT_NEAR(gmf('I').gmfptGlyphOrigin.y - gmf('I').gmfBlackBoxY, 0.0f, 0.01f);
}

TEST_F(TextLists, ExtrudedGlyphsHaveABackFaceAtDepth)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    const int middle = kSize / 2;
    // Depth range -1..1 of the view: z = 0 lands at 0.5, z = -0.2 at 0.6.
    for (float depth : {0.0f, 0.2f}) {
        InitText(depth, 0, 0, 0);
        ASSERT_NE(Base, 0u);
        const Box box = viewAround(gmf('I'), 0.25);
        glCullFace(GL_BACK);
        draw('I', box);
        EXPECT_NEAR(depthAt(middle, middle), 0.5f, 1e-3) << "front face, depth " << depth;
        glCullFace(GL_FRONT);
        draw('I', box);
        EXPECT_NEAR(depthAt(middle, middle), depth > 0.0f ? 0.6f : 1.0f, 1e-3)
            << "back face, depth " << depth;
    }
}

TEST_F(TextLists, ExtrudedGlyphsHaveLitSideWallsFacingOut)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat towardsViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);

    // Seen edge-on from the left: x goes into the screen and the extrusion
    // (0 to -Depth along z) runs across it; only a wall can be seen.
    const int middle = kSize / 2;
    for (float depth : {0.0f, 0.2f}) {
        InitText(depth, 0, 0, 0);
        ASSERT_NE(Base, 0u);
        const GLYPHMETRICSFLOAT m = gmf('I');
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.3, 0.1, m.gmfptGlyphOrigin.y - m.gmfBlackBoxY * 1.5,
                m.gmfptGlyphOrigin.y + m.gmfBlackBoxY * 0.5, -2.0, 2.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(Base + 'I');
        glFinish();
        const Picture side = read();
        // Screen x = z: the wall spans x from -0.2 to 0, pixels 32 to 96 across.
        int lit = 0;
        for (int x = 40; x < 88; ++x) lit += side.at(x, middle) > 200;
        if (depth > 0.0f) {
            EXPECT_EQ(lit, 48) << "the left wall is missing, dark or turned inwards";
            // And it is the near wall, at x = the left of the black box (eye z = -x).
            EXPECT_NEAR(depthAt(middle, middle), (1.0f + 0.5f * m.gmfptGlyphOrigin.x) / 2.0f, 1e-3);
        } else
            EXPECT_EQ(side.count(), 0) << "a flat glyph has no walls";
    }
}

TEST_F(TextLists, WithoutAWindowDeviceContextTheListsStayEmpty)
{
    InitText(0.0f, 0, 0, 0);
    ASSERT_GT(gmf('A').gmfCellIncX, 0.0f);
    const GLuint filled = Base;
    dcWindow = 0;
    InitText(0.0f, 0, 0, 0);
    ASSERT_NE(Base, 0u);
    EXPECT_NE(Base, filled);
    for (GLuint n = 0; n < 256; ++n) {
        EXPECT_EQ(polygonsIn(Base + n), 0) << "list " << n;
        EXPECT_EQ(translationOf(Base + n).x, 0.0f) << "list " << n;
    }
    // The metrics describe the newest, empty lists; entry 255 is still untouched.
    EXPECT_EQ(gmf('A').gmfCellIncX, 0.0f);
    EXPECT_EQ(gmf('A').gmfBlackBoxX, 0.0f);
    // The earlier set is left as it was.
    EXPECT_GT(polygonsIn(filled + 'A'), 0);
}

TEST_F(TextLists, NegativeFlagsEndTheProcessWithARangeError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InitText(0.0f, 0, -1, 0), testing::ExitedWithCode(201),
                "range check error in InitText \\(Ital\\)");
    EXPECT_EXIT(InitText(0.0f, 0, 0, -1), testing::ExitedWithCode(201),
                "range check error in InitText \\(Gras\\)");
    // Gras is tested first.
    EXPECT_EXIT(InitText(0.0f, 0, -1, -1), testing::ExitedWithCode(201), "InitText \\(Gras\\)");
}

}  // namespace
