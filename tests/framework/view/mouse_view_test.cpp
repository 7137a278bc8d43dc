// SetGLMouseMove: for each arrangement, the model-view matrix it leaves is the caller's
// matrix times exactly the translation and the two rotations of that arrangement.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>

#include "framework/gl/LumoraInput.h"
#include "framework/gl/LumoraMouseView.h"
#include "tests/framework/view/gl_matrix.h"
#include "tests/framework/view/gl_state_fixture.h"

namespace {

using view_test::Matrix;
using view_test::multiply;
using view_test::rotation;
using view_test::translation;

// Sets the globals Depth, XRot and YRot, calls SetGLMouseMove, then reads back the GL model-view
// matrix and the globals My and MSpeed. The fixture puts the matrix and the outputs into a known
// state before each test and clears the inputs afterwards, since globals outlive a test. One
// parameterised suite compares whole matrices with a product built by the view_test helpers,
// another follows single points, and the plain tests cover zero input and arrangement numbers that
// are not known.
Matrix modelView()
{
    Matrix m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "element " << i;
}

class MouseViewTest : public view_test::GlStateTest {
protected:
    void SetUp() override
    {
        view_test::GlStateTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // No expected result here is 9, so a My that still holds it shows the call did not write
        // to it.
        My = TGLVertex{9, 9, 9};
        MSpeed = 0;
    }
    void TearDown() override
    {
        // AtRestTheMatrixIsUnchanged sets none of these itself, so values left over from another
        // test would move its matrix.
        Depth = XRot = YRot = 0;
        MSpeed = 0;
        view_test::GlStateTest::TearDown();
    }
};

// The translation runs along translationAxis by -Depth; XRot turns about firstAxis and YRot about
// secondAxis. A negative axis reverses the turn, as for GL_MY, where XRot acts about -z.
struct ArrangementCase {
    std::int32_t xyz;
    TGLVector translationAxis;
    TGLVector firstAxis;
    TGLVector secondAxis;
};

std::ostream& operator<<(std::ostream& out, const ArrangementCase& c)
{
    return out << "XYZ " << c.xyz;
}

class MouseViewArrangementTest : public MouseViewTest,
                                 public ::testing::WithParamInterface<ArrangementCase> {};

TEST_P(MouseViewArrangementTest, MultipliesTranslationThenBothRotationsOntoTheCallersMatrix)
{
    const ArrangementCase c = GetParam();
    Depth = 2.5f;
    XRot = 30;
    YRot = -50;
    // A matrix other than identity shows whether the call multiplies onto the caller's matrix or
    // replaces it.
    const Matrix callers = translation(0, -0.2, -2);
    glLoadMatrixd(callers.data());

    SetGLMouseMove(c.xyz, 3);

    const TGLVector t = c.translationAxis;
    const Matrix expected =
        multiply(multiply(multiply(callers, translation(-2.5 * t.X, -2.5 * t.Y, -2.5 * t.Z)),
                          rotation(30, c.firstAxis.X, c.firstAxis.Y, c.firstAxis.Z)),
                 rotation(-50, c.secondAxis.X, c.secondAxis.Y, c.secondAxis.Z));
    expectMatrixNear(modelView(), expected);
    // Exact comparison works because 2.5 has an exact float value and the axis parts are 0 or 1; a
    // result of -0 still equals 0.
    EXPECT_EQ(My.X, -2.5f * t.X);
    EXPECT_EQ(My.Y, -2.5f * t.Y);
    EXPECT_EQ(My.Z, -2.5f * t.Z);
    EXPECT_EQ(MSpeed, 3);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, MouseViewArrangementTest,
                         ::testing::Values(ArrangementCase{GL_M0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           ArrangementCase{GL_MX, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                           ArrangementCase{GL_MY, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                           ArrangementCase{GL_MZ, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));

TEST_F(MouseViewTest, AtRestTheMatrixIsUnchanged)
{
    SetGLMouseMove(GL_M0, 2);
    expectMatrixNear(modelView(), view_test::identity());
    EXPECT_EQ(My.X, 0.0f);
    EXPECT_EQ(My.Y, 0.0f);
    EXPECT_EQ(My.Z, 0.0f);
    EXPECT_EQ(MSpeed, 2);
}

// Model points through the resulting matrix: the rotations act before the translation.
struct PointCase {
    std::int32_t xyz;
    float depth;
    float xRot;
    view_test::Point4 model;
    view_test::Point4 eye;
};

std::ostream& operator<<(std::ostream& out, const PointCase& c)
{
    return out << "XYZ " << c.xyz << ", Depth " << c.depth << ", XRot " << c.xRot;
}

class MouseViewPointTest : public MouseViewTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(MouseViewPointTest, ModelPointLandsWhereExpected)
{
    const PointCase c = GetParam();
    Depth = c.depth;
    XRot = c.xRot;
    SetGLMouseMove(c.xyz, 2);
    const view_test::Point4 eye = view_test::transform(modelView(), c.model);
    EXPECT_NEAR(eye.x, c.eye.x, 1e-6);
    EXPECT_NEAR(eye.y, c.eye.y, 1e-6);
    EXPECT_NEAR(eye.z, c.eye.z, 1e-6);
}

// First row: 90 degrees about x takes (0, 1, 0) to (0, 0, 1), and the depth of 3 then moves z to
// -2. Second row: 90 degrees about -z takes (1, 0, 0) to (0, -1, 0), and the depth of 2 moves x to
// -2.
INSTANTIATE_TEST_SUITE_P(Points, MouseViewPointTest,
                         ::testing::Values(PointCase{GL_M0, 3, 90, {0, 1, 0, 1}, {0, 0, -2, 1}},
                                           PointCase{GL_MY, 2, 90, {1, 0, 0, 1}, {-2, -1, 0, 1}},
                                           PointCase{GL_MX, 2, 0, {0, 0, 0, 1}, {0, -2, 0, 1}}));

TEST_F(MouseViewTest, UnknownArrangementOnlyStoresTheSpeed)
{
    // Depth and XRot are not zero, so a translation or rotation applied by mistake would change
    // the matrix.
    Depth = 4;
    XRot = 10;
    const Matrix callers = translation(1, 2, 3);
    glLoadMatrixd(callers.data());

    SetGLMouseMove(7, 5);
    SetGLMouseMove(-1, 5);

    expectMatrixNear(modelView(), callers);
    EXPECT_EQ(My.X, 9.0f);
    EXPECT_EQ(My.Y, 9.0f);
    EXPECT_EQ(My.Z, 9.0f);
    EXPECT_EQ(MSpeed, 5);
}

}  // namespace
