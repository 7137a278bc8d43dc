// The scene's routines driven frame by frame in a GL window of the test's own, with the
// key table set directly: what each key does to the sources and the grid, and in which
// order the keys of one frame act.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "app/metaball_scene.h"
#include "framework/Lumora.h"
#include "testing_support/gl_test_window.h"

namespace {

// The key stays down over the following frames until releaseAll. The cast keeps a negative char
// from becoming a negative index.
void hold(char key)
{
    SetKey[static_cast<unsigned char>(key)] = lumora::kKeyDown;
}

void releaseAll()
{
    for (std::int32_t& entry : SetKey) entry = lumora::kKeyUp;
}

// The default tolerance of 0 demands exact equality, which suits positions that are set directly;
// positions reached by adding steps need a small allowance for rounding.
void expectAt(const TMetaSphere* source, TGLVector expected, float tolerance = 0)
{
    const TGLVector p = Ball.GetPos(source);
    EXPECT_NEAR(p.X, expected.X, tolerance);
    EXPECT_NEAR(p.Y, expected.Y, tolerance);
    EXPECT_NEAR(p.Z, expected.Z, tolerance);
}

void expectAllAtStart()
{
    expectAt(Balls[0], GLVector(0, 0.2, 0));
    expectAt(Balls[1], GLVector(-0.5, 0, 0));
    expectAt(Balls[2], GLVector(0.5, 0, 0));
    expectAt(Balls[3], GLVector(0, 0.6, 0));
}

// Shares one GL window among the tests of a suite, while the sources, the key table and the grid
// are globals that outlive it. SetUp therefore puts those back before each test.
class SceneFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window_ = new testing_support::GLTestWindow(160, 120);
        if (!window_->ok())
            return;
        Width = 160;
        Height = 120;
        metaball_scene::setUpView();
        // The sources live for the whole run, as in the program: create them once.
        if (Balls[0] == nullptr) {
            OpenGL_CreateList();
            // Recorded here because SetUp changes the quality before any test body can see it. A
            // later suite finds Balls[0] set and keeps the first value.
            qualityAfterSetUp_ = Ball.Quality;
        }
    }
    static void TearDownTestSuite()
    {
        // SceneMoveTest is a suite of its own and runs the suite set-up again, so the window is
        // deleted here and the pointer cleared.
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(window_->ok()) << "no GL window";
        releaseAll();
        // Back to the start of the run, through the scene's own reset key.
        hold('R');
        OpenGL_Draw();
        releaseAll();
        // The R frame leaves the quality at 50; this returns the grid to the base quality of 40
        // that the triangle counts below start from.
        Ball.InitMetaBall(MB_BASEQUALITY);
    }
    void TearDown() override { releaseAll(); }

    static testing_support::GLTestWindow* window_;
    static int qualityAfterSetUp_;
};

testing_support::GLTestWindow* SceneFrameTest::window_ = nullptr;
int SceneFrameTest::qualityAfterSetUp_ = 0;

TEST(SceneQuality, DigitIndexGivesTheQualityConstants)
{
    // Digit key n uses index n - 1, so '5' gives 50 and '8' gives 100. Values outside 0 to 7 come
    // back unchanged.
    const std::int32_t expected[] = {10, 20, 32, 40, 50, 64, 85, 100};
    for (std::int32_t num = 0; num < 8; ++num)
        EXPECT_EQ(SelectQuality(num), expected[num]) << "index " << num;
    for (std::int32_t other : {-1, 8, 9, 1000}) EXPECT_EQ(SelectQuality(other), other);
}

TEST_F(SceneFrameTest, SetUpBuildsTheGridAtFortyAndTheFourSources)
{
    EXPECT_EQ(qualityAfterSetUp_, 40);
    expectAllAtStart();
    OpenGL_Draw();
    EXPECT_EQ(NumTriangles, 3704) << "the reference surface of the four sources";
    EXPECT_FALSE(EnableSmoothColor) << "colouring is on only during the surface pass";
}

TEST_F(SceneFrameTest, TwentyFramesOfAMoveTheSmallSourceHalfAUnitLeft)
{
    hold('A');
    // One frame moves the source by 0.025, so 20 frames take x from 0 to -0.5. The tolerance
    // covers the rounding of 20 additions.
    for (int frame = 0; frame < 20; ++frame) OpenGL_Draw();
    expectAt(Balls[0], GLVector(-0.5, 0.2, 0), 1e-6f);
    expectAt(Balls[1], GLVector(-0.5, 0, 0));
}

struct MoveCase {
    const char* keys;
    TGLVector expected;  // source 1 after one frame
};

// GoogleTest prints the parameter with this when a case fails, so the message names the keys.
std::ostream& operator<<(std::ostream& out, const MoveCase& c)
{
    return out << "keys " << c.keys;
}

class SceneMoveTest : public SceneFrameTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SceneMoveTest, KeysOfOneFrameAllActInOrder)
{
    const MoveCase c = GetParam();
    for (const char* k = c.keys; *k; ++k) hold(*k);
    OpenGL_Draw();
    expectAt(Balls[0], c.expected, 1e-7f);
}

// "AD" cancels out, which shows that both keys act in one frame. "DR" ends at the start, so R acts
// after D; the other order would leave x at 0.025. The lower-case "a" has its own table entry and
// moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SceneMoveTest,
    ::testing::Values(MoveCase{"D", GLVector(0.025, 0.2, 0)}, MoveCase{"W", GLVector(0, 0.225, 0)},
                      MoveCase{"S", GLVector(0, 0.175, 0)}, MoveCase{"AD", GLVector(0, 0.2, 0)},
                      MoveCase{"DR", GLVector(0, 0.2, 0)}, MoveCase{"a", GLVector(0, 0.2, 0)}));

TEST_F(SceneFrameTest, RResetsEverySourceAndSetsQualityFifty)
{
    hold('D');
    hold('W');
    for (int frame = 0; frame < 5; ++frame) OpenGL_Draw();
    // Balls[3] is displaced by hand, so its return to (0, 0.6, 0) shows that the reset covers more
    // than the source the keys move.
    Ball.SetPos(Balls[3], GLVector(0.9, 0.9, 0.9));
    releaseAll();
    hold('R');
    OpenGL_Draw();
    expectAllAtStart();
    EXPECT_EQ(Ball.Quality, 50);
}

TEST_F(SceneFrameTest, DigitsChooseTheQualityForTheNextFrame)
{
    hold('5');
    OpenGL_Draw();
    EXPECT_EQ(Ball.Quality, 50);
    // The frame draws before it applies the digit, so the count is still that of quality 40, and
    // the next frame is the first to show 5692 triangles.
    EXPECT_EQ(NumTriangles, 3704) << "this frame was still drawn at 40";
    releaseAll();
    OpenGL_Draw();
    EXPECT_EQ(NumTriangles, 5692);

    hold('9');
    hold('0');
    OpenGL_Draw();
    EXPECT_EQ(Ball.Quality, 50) << "9 and 0 choose nothing";

    releaseAll();
    // '1' alone would give 10 and '8' gives 100; the result shows that the digits are applied in
    // ascending order.
    hold('1');
    hold('8');
    OpenGL_Draw();
    EXPECT_EQ(Ball.Quality, 100) << "the later digit wins";
}

TEST_F(SceneFrameTest, FrameLeavesTheViewOfTheScene)
{
    OpenGL_Draw();
    EXPECT_EQ(MSpeed, 2);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "the surface is drawn unlit";
    float position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    // OpenGL stores a light's position after transforming it by the modelview matrix of that
    // moment, so the value read back includes the view's offset at the time it was set.
    EXPECT_NEAR(position[1], 10 - 0.02f, 1e-5) << "the light follows the view";
    EXPECT_NEAR(position[2], -0.2f, 1e-6);
    double m[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // The matrix is stored by columns, so elements 13 and 14 are the y and z translation.
    EXPECT_NEAR(m[13], -0.2, 1e-6);
    EXPECT_NEAR(m[14], -2.0, 1e-6);
}

}  // namespace
