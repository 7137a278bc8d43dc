// SetGLRefractive, SetGLLight and PutGLPointLight, checked from the GL state and from
// what they draw.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "framework/gl/LumoraLights.h"
#include "tests/framework/view/gl_state_fixture.h"

namespace {

using Vec4 = std::array<float, 4>;

// Calls the light and culling functions in a fresh GL context for each test, then reads back the
// light's parameters, the enable flags and the pixels drawn. Positions are checked in two places:
// GL returns them in eye coordinates, while the global LightPosition holds them as they were
// passed. The drawing tests switch to useOrtho first and count pure red pixels.
Vec4 lightParameter(GLenum light, GLenum which)
{
    Vec4 v{};
    glGetLightfv(light, which, v.data());
    return v;
}

void expectVec4(const Vec4& actual, const Vec4& expected, const char* what)
{
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " component " << i;
}

float pointSize()
{
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    return size;
}

class LightsTest : public view_test::GlStateTest {
protected:
    // The base makes the context, so it goes first. GL transforms a light's position by the
    // modelview matrix current when it is set; under the identity, the position read back equals
    // the arguments.
    void SetUp() override
    {
        view_test::GlStateTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(LightsTest, SetGLLightEnablesAPositionalLightAtTheEye)
{
    SetGLLight(GL_LIGHT0, 0, 0, 0, 0.1f);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    expectVec4(lightParameter(GL_LIGHT0, GL_AMBIENT), {0.5f, 0.5f, 0.5f, 1.0f}, "ambient");
    expectVec4(lightParameter(GL_LIGHT0, GL_DIFFUSE), {1, 1, 1, 1}, "diffuse");
    expectVec4(lightParameter(GL_LIGHT0, GL_SPECULAR), {1, 1, 1, 1}, "specular");
    expectVec4(lightParameter(GL_LIGHT0, GL_POSITION), {0, 0, 0, 0.1f}, "position");
    expectVec4({LightPosition[0], LightPosition[1], LightPosition[2], LightPosition[3]}, {0, 0, 0, 0.1f},
               "LightPosition");
}

TEST_F(LightsTest, SetGLLightWithZeroWIsDirectionalAndTakesAnyLightName)
{
    SetGLLight(GL_LIGHT3, 1, 0, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    expectVec4(lightParameter(GL_LIGHT3, GL_POSITION), {1, 0, 0, 0}, "position");
    // GL starts every light with a black ambient colour, so the grey can only come from the call.
    expectVec4(lightParameter(GL_LIGHT3, GL_AMBIENT), {0.5f, 0.5f, 0.5f, 1.0f}, "ambient");
}

TEST_F(LightsTest, PointLightMovesTheLightInEyeCoordinatesAndKeepsItsColours)
{
    SetGLLight(GL_LIGHT0, 0, 0, 0, 0.1f);
    // Differs from the 0.5 grey that SetGLLight writes, so a call that set the colours again would
    // show. The two disables below do the same for the enable flags.
    const float ambient[4] = {0.25f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glPointSize(4);
    // The scene's view: its light lands 0.2 below and 2 in front of where it was asked.
    glTranslatef(0, -0.2f, -2);

    PutGLPointLight(GL_LIGHT0, 0, 0, 10, 0, 0.1f);

    // The translation is scaled by w: y = 10 - 0.2 * 0.1 = 9.98 and z = 0 - 2 * 0.1 = -0.2.
    expectVec4(lightParameter(GL_LIGHT0, GL_POSITION), {0, 10 - 0.02f, -0.2f, 0.1f}, "eye position");
    expectVec4({LightPosition[0], LightPosition[1], LightPosition[2], LightPosition[3]}, {0, 10, 0, 0.1f},
               "LightPosition");
    expectVec4(lightParameter(GL_LIGHT0, GL_AMBIENT), {0.25f, 0, 0, 1}, "ambient");
    EXPECT_EQ(pointSize(), 4.0f) << "a size of 0 is rejected and the old one kept";
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    Vec4 normal{};
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 1.0f);
}

TEST_F(LightsTest, PointLightDrawsItsMarkerInTheCurrentColour)
{
    useOrtho();  // one unit per pixel, origin at the bottom-left corner
    // With lighting on, the marker's colour would come from the light and material, not from
    // glColor3f.
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Half coordinates are pixel centres: a point of size 3 at 20.5, 30.5 covers columns 19 to 21
    // and rows 29 to 31.
    PutGLPointLight(GL_LIGHT1, 3, 20.5f, 30.5f, 0, 0);

    EXPECT_EQ(pointSize(), 3.0f);
    expectVec4(lightParameter(GL_LIGHT1, GL_POSITION), {20.5f, 30.5f, 0, 0}, "directional position");
    EXPECT_EQ(redPixelsIn(0, 0, 64, 64), 9) << "one 3x3 point";
    EXPECT_EQ(redPixelsIn(19, 29, 3, 3), 9) << "centred on the light";
}

TEST_F(LightsTest, CullingKeepsCounterClockwiseTrianglesOnly)
{
    SetGLRefractive();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);

    useOrtho();
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    const auto draw = [](float ax, float ay, float bx, float by, float cx, float cy) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        glVertex3f(ax, ay, 0);
        glVertex3f(bx, by, 0);
        glVertex3f(cx, cy, 0);
        glEnd();
    };
    // (0,0,0), (1,0,0), (0,1,0) seen from +z, scaled to 40 pixels.
    draw(0, 0, 40, 0, 0, 40);
    // The triangle's area is 40 * 40 / 2 = 800 pixels; the lower bound leaves room for how its
    // slanted edge is rasterised.
    EXPECT_GT(redPixelsIn(0, 0, 64, 64), 700);
    // The same triangle with its last two corners swapped runs clockwise, so it is culled as a
    // back face.
    draw(0, 0, 0, 40, 40, 0);
    EXPECT_EQ(redPixelsIn(0, 0, 64, 64), 0);
}

}  // namespace
