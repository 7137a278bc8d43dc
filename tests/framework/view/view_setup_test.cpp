// OpenGL_Init and OpenGL_I2D, checked by reading the GL state back from a real context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

#include "framework/gl/LumoraView.h"
#include "framework/gl/LumoraWindowSize.h"
#include "tests/framework/view/gl_matrix.h"
#include "tests/framework/view/gl_state_fixture.h"

namespace {

using view_test::Matrix;

// Sets the globals Width and Height, calls OpenGL_Init for the perspective scene or OpenGL_I2D for
// the overlay, and reads matrices, viewport and other state back from GL. Tests that call both use
// the order to show what the second call replaces and what it leaves alone. The size limits are
// checked in death tests, whose child processes take the exit and keep their changed globals to
// themselves.
Matrix queried(GLenum which)
{
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

// GL keeps matrices in single precision.
void expectMatrixNear(const Matrix& actual, const Matrix& expected)
{
    // The tolerance grows with the entry but never falls below 1e-6, so zeros are not held to an
    // exact match: an expected -1.5 allows 2.5e-6.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6 * (1 + std::abs(expected[i]))) << "element " << i;
}

struct ClearAndColor {
    float clear[4];
    double clearDepth;
    float current[4];
};

ClearAndColor clearAndColor()
{
    ClearAndColor s{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    glGetFloatv(GL_CURRENT_COLOR, s.current);
    return s;
}

// Also serves for enums and for on/off state such as GL_LIGHT_MODEL_LOCAL_VIEWER, which GL returns
// as 0 or 1. A query that GL rejects leaves the 0.
GLint integer(GLenum which)
{
    GLint v = 0;
    glGetIntegerv(which, &v);
    return v;
}

class ViewSetupTest : public view_test::GlStateTest {};

// orthoTop is 2 * height / width, so that a unit is equally long both ways: 800x600 gives 2 * 600
// / 800 = 1.5. In each row used here offY lies 0.6 above offX.
struct WindowCase {
    std::int32_t width;
    std::int32_t height;
    float offX;
    float offY;
    double orthoTop;  // the ortho volume runs from -orthoTop to orthoTop vertically
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return out << c.width << "x" << c.height;
}

class ViewSizeTest : public view_test::GlStateTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ViewSizeTest, PerspectiveAndOrthographicVolumesFollowTheWindow)
{
    const WindowCase c = GetParam();
    Width = c.width;
    Height = c.height;

    OpenGL_Init(100, 0, 0, 0, 0);
    // The first argument of OpenGL_Init, 100, is the far plane. The cast keeps the aspect a
    // fraction; integer division would turn 800 / 600 into 1.
    expectMatrixNear(queried(GL_PROJECTION_MATRIX),
                     view_test::perspective(45.0, double(c.width) / c.height, 0.1, 100.0));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);

    // The perspective matrix is still loaded at this point, so the orthographic one below matches
    // only if the overlay replaces it and does not multiply onto it.
    OpenGL_I2D(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(OffX, c.offX);
    EXPECT_FLOAT_EQ(OffY, c.offY);
    expectMatrixNear(queried(GL_PROJECTION_MATRIX), view_test::ortho(-2, 2, -c.orthoTop, c.orthoTop, -2, 2));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    expectMatrixNear(queried(GL_MODELVIEW_MATRIX), view_test::identity());
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewSizeTest,
                         ::testing::Values(WindowCase{800, 600, -2.05f, -1.45f, 1.5},
                                           WindowCase{600, 600, -1.05f, -0.45f, 2.0},
                                           WindowCase{600, 1200, -0.05f, 0.55f, 4.0}));

// Where the window system draws at an output's scale, the viewport covers Width x Height in the
// drawable's pixels, and the volumes keep the window's proportions.
TEST_F(ViewSetupTest, TheViewportCoversTheWindowAtTheDrawablesScale)
{
    Width = 800;
    Height = 600;
    // The window's size comes first and the drawable's second: 1600 / 800 = 2 pixels a unit, so a
    // Width of 800 gives a viewport 1600 wide. The aspect still comes from 800 / 600.
    lumora::setDrawableScaleSource([] { return lumora::DrawableScale{800, 600, 1600, 1200}; });
    OpenGL_Init(100, 0, 0, 0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1600);
    EXPECT_EQ(viewport[3], 1200);
    expectMatrixNear(queried(GL_PROJECTION_MATRIX), view_test::perspective(45.0, 800.0 / 600.0, 0.1, 100.0));
    OpenGL_I2D(0, 0, 0, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1600);
    EXPECT_EQ(viewport[3], 1200);
    expectMatrixNear(queried(GL_PROJECTION_MATRIX), view_test::ortho(-2, 2, -1.5, 1.5, -2, 2));

    // The source stays in force from call to call, so it has to be removed before the unscaled
    // case can be seen.
    lumora::setDrawableScaleSource(nullptr);
    OpenGL_Init(100, 0, 0, 0, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800) << "without a source, one pixel a unit";
    EXPECT_EQ(viewport[3], 600);
}

TEST_F(ViewSetupTest, InitSetsTheBaseStateOfTheScene)
{
    Width = 800;
    Height = 600;
    // Start from a state that differs in everything OpenGL_Init owns.
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);
    // Leaves the texture matrix selected, so the call must choose its matrix modes itself.
    glMatrixMode(GL_TEXTURE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);

    OpenGL_Init(100, 0, 0, 0, 0);

    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    expectMatrixNear(queried(GL_MODELVIEW_MATRIX), view_test::identity());
    const ClearAndColor s = clearAndColor();
    EXPECT_EQ(s.clear[0], 0.0f);
    EXPECT_EQ(s.clear[1], 0.0f);
    EXPECT_EQ(s.clear[2], 0.0f);
    EXPECT_EQ(s.clear[3], 0.0f);
    // glClearDepth clamps its value to the range 0 to 1, while the same argument serves unclamped
    // as the far plane.
    EXPECT_EQ(s.clearDepth, 1.0) << "a depth of 100 clears to 1.0";
    EXPECT_FLOAT_EQ(s.current[0], 1.0f);
    EXPECT_FLOAT_EQ(s.current[1], 1.0f);
    EXPECT_FLOAT_EQ(s.current[2], 1.0f);
    EXPECT_FLOAT_EQ(s.current[3], 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_AUTO_NORMAL));
    // Blending and its factors are separate GL state: the factors are set up while blending itself
    // stays off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_LOCAL_VIEWER), 1);
    EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_POLYGON_SMOOTH_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    // Comes last so that it also catches an error raised by one of the queries above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ViewSetupTest, ClearColourArrivesInRgbaOrderAndDepthIsTheFarPlane)
{
    Width = 800;
    Height = 600;
    // The arguments are depth, alpha, red, green, blue, while GL returns red, green, blue, alpha.
    // The 1 in second place therefore turns up in clear[3].
    OpenGL_Init(0.5, 1, 0.2, 0.4, 0.6);
    const ClearAndColor s = clearAndColor();
    EXPECT_FLOAT_EQ(s.clear[0], 0.2f);
    EXPECT_FLOAT_EQ(s.clear[1], 0.4f);
    EXPECT_FLOAT_EQ(s.clear[2], 0.6f);
    EXPECT_FLOAT_EQ(s.clear[3], 1.0f);
    EXPECT_DOUBLE_EQ(s.clearDepth, 0.5);
    expectMatrixNear(queried(GL_PROJECTION_MATRIX), view_test::perspective(45.0, 800.0 / 600.0, 0.1, 0.5));

    // The overlay takes no depth: its four arguments are alpha, red, green, blue, so the leading
    // 0.5 ends in clear[3].
    OpenGL_I2D(0.5, 0.1, 0.2, 0.3);
    const ClearAndColor after = clearAndColor();
    EXPECT_FLOAT_EQ(after.clear[0], 0.1f);
    EXPECT_FLOAT_EQ(after.clear[1], 0.2f);
    EXPECT_FLOAT_EQ(after.clear[2], 0.3f);
    EXPECT_FLOAT_EQ(after.clear[3], 0.5f);
}

TEST_F(ViewSetupTest, OverlayLeavesWhatItDoesNotOwn)
{
    Width = 800;
    Height = 600;
    OpenGL_Init(100, 0, 0, 0, 0);
    // Each value from here on differs from what OpenGL_Init has just set, so an overlay that set
    // it again would be noticed. This has to follow OpenGL_Init, which would overwrite it.
    glClearDepth(0.25);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glBlendFunc(GL_ONE, GL_ZERO);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glDisable(GL_AUTO_NORMAL);
    glDisable(GL_NORMALIZE);
    glDisable(GL_DEPTH_TEST);

    OpenGL_I2D(0, 0, 0, 0);

    const ClearAndColor s = clearAndColor();
    EXPECT_DOUBLE_EQ(s.clearDepth, 0.25);
    EXPECT_FLOAT_EQ(s.current[0], 0.1f);
    EXPECT_FLOAT_EQ(s.current[3], 0.4f);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ZERO);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_LOCAL_VIEWER), 0);
    EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), GL_FASTEST);
    EXPECT_FALSE(glIsEnabled(GL_AUTO_NORMAL));
    // What it does own comes back on.
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
}

TEST_F(ViewSetupTest, OverlayThenInitLeavesThePerspectiveSetUp)
{
    Width = 800;
    Height = 600;
    OpenGL_Init(100, 0, 0, 0, 0);
    // The reference is taken from a single OpenGL_Init, so the test compares the two call orders
    // without needing a computed matrix.
    const Matrix alone = queried(GL_PROJECTION_MATRIX);
    // Moves the model-view matrix away from identity, so the last matrix check depends on it being
    // reset.
    glTranslatef(0, 0, -5);

    OpenGL_I2D(0, 0, 0, 0);
    OpenGL_Init(100, 0, 0, 0, 0);

    expectMatrixNear(queried(GL_PROJECTION_MATRIX), alone);
    expectMatrixNear(queried(GL_MODELVIEW_MATRIX), view_test::identity());
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(ViewSetupTest, ZeroHeightGivesAnInfiniteAspectWithoutStopping)
{
    Width = 800;
    Height = 0;
    // The aspect is a floating-point quotient, so 800 / 0 becomes infinity and does not trap. The
    // projection is not compared, as there is no finite reference for it.
    OpenGL_Init(100, 0, 0, 0, 0);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

// The overlay's integer arithmetic stops the process instead of dividing by zero or
// overflowing. No GL call comes before the checks, so no context is needed.
struct FatalSizeCase {
    std::int32_t width;
    std::int32_t height;
    int exitCode;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const FatalSizeCase& c)
{
    return out << "Width " << c.width << ", Height " << c.height;
}

// Derives from the plain gtest class and not from GlStateTest, so no context is made. The
// DeathTest ending makes gtest run the suite ahead of the ordinary ones.
class OverlayFatalSizeDeathTest : public ::testing::TestWithParam<FatalSizeCase> {};

TEST_P(OverlayFatalSizeDeathTest, EndsWithARunTimeError)
{
    const FatalSizeCase c = GetParam();
    // The block runs in a child process, so the parent's Width and Height keep their values. The
    // message is a pattern matched against the child's error output.
    EXPECT_EXIT(
        {
            Width = c.width;
            Height = c.height;
            OpenGL_I2D(0, 0, 0, 0);
        },
        ::testing::ExitedWithCode(c.exitCode), c.message);
}

// A width of 0 ends with 201, an overflow with 215. The height limits lie where twice the height
// leaves 32 bits: 2 * 2^30 = 2^31 is one above INT32_MAX, and 2 * (-2^30 - 1) is two below
// INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Sizes, OverlayFatalSizeDeathTest,
                         ::testing::Values(FatalSizeCase{0, 600, 201, "Runtime error 201"},
                                           FatalSizeCase{800, 1 << 30, 215, "Runtime error 215"},
                                           FatalSizeCase{800, -(1 << 30) - 1, 215, "Runtime error 215"},
                                           FatalSizeCase{-1, INT32_MIN, 215, "Runtime error 215"}));

TEST(ViewDrawableDeathTest, AWindowTooLargeForItsScaleEndsWithARunTimeError)
{
    EXPECT_EXIT(
        {
            Width = 1 << 30;
            Height = 600;
            lumora::setDrawableScaleSource([] { return lumora::DrawableScale{800, 600, 1600, 1200}; });
            OpenGL_Init(100, 0, 0, 0, 0);
        },
        ::testing::ExitedWithCode(215), "Runtime error 215");
}

TEST_F(ViewSetupTest, OverlayJustBelowTheOverflowStillWorks)
{
    Width = 1 << 30;
    // Twice this height is 2^31 - 2, which still fits, whereas one more is the failing 1 << 30
    // above. The window is slightly wider than tall, and OffX is the same as for 800x600.
    Height = (1 << 30) - 1;
    OpenGL_I2D(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(OffX, -2.05f);
}

}  // namespace
