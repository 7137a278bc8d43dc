// The scene's surface drawn through vertex arrays against the literal pass's immediate calls,
// frame by frame in a GL window of the test's own: at every quality the digit keys choose,
// after moving the small source and turning and moving the view, both frames have the same
// pixels bit for bit and leave the same GL state behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/metaball_scene.h"
#include "framework/Lumora.h"
#include "metaballs/culled_pass.h"
#include "metaballs/vertex_array_receiver.h"
#include "testing_support/gl_test_window.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

void holdOnly(const char* keys)
{
    for (std::int32_t& entry : SetKey) entry = lumora::kKeyUp;
    for (const char* k = keys; *k; ++k) SetKey[static_cast<unsigned char>(*k)] = lumora::kKeyDown;
}

// What the surface pass may leave behind: the current attributes, the client arrays and the
// framework's last normal.
struct PassState {
    GLfloat colour[4], normal[3], texCoord[4];
    double lastNormal[3];
    GLboolean arrays[6];
    GLint clientStackDepth;
    GLvoid* vertexPointer;
    GLenum error;

    bool operator==(const PassState& o) const
    {
        return std::equal(colour, colour + 4, o.colour) && std::equal(normal, normal + 3, o.normal) &&
               std::equal(lastNormal, lastNormal + 3, o.lastNormal) &&
               std::equal(texCoord, texCoord + 4, o.texCoord) && std::equal(arrays, arrays + 6, o.arrays) &&
               clientStackDepth == o.clientStackDepth && vertexPointer == o.vertexPointer && error == o.error;
    }
};

std::ostream& operator<<(std::ostream& out, const PassState& s)
{
    out << "colour " << s.colour[0] << "," << s.colour[1] << "," << s.colour[2] << "," << s.colour[3]
        << " normal " << s.normal[0] << "," << s.normal[1] << "," << s.normal[2] << " FNormal "
        << s.lastNormal[0] << "," << s.lastNormal[1] << "," << s.lastNormal[2] << " texture " << s.texCoord[0]
        << "," << s.texCoord[1] << "," << s.texCoord[2] << "," << s.texCoord[3] << " arrays";
    for (GLboolean on : s.arrays) out << " " << static_cast<int>(on);
    return out << " client stack " << s.clientStackDepth << " vertex pointer " << s.vertexPointer << " error "
               << s.error;
}

PassState passState()
{
    PassState s{};
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetFloatv(GL_CURRENT_NORMAL, s.normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord);
    std::copy(FNormal, FNormal + 3, s.lastNormal);
    const GLenum arrays[] = {GL_VERTEX_ARRAY,        GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                             GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY,  GL_EDGE_FLAG_ARRAY};
    for (int i = 0; i < 6; ++i) s.arrays[i] = glIsEnabled(arrays[i]);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientStackDepth);
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.vertexPointer);
    s.error = glGetError();
    return s;
}

struct Frame {
    std::vector<unsigned char> pixels;
    PassState state;
    int triangles;
};

// One frame of the scene, read back before the swap.
Frame drawFrame(bool literal)
{
    metaball_scene::useLiteralPass(literal);
    OpenGL_Draw();
    Frame frame;
    frame.state = passState();
    frame.triangles = NumTriangles;
    frame.pixels.resize(4u * kWidth * kHeight);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

class SceneArraysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window_ = new testing_support::GLTestWindow(kWidth, kHeight);
        if (!window_->ok())
            return;
        Width = kWidth;
        Height = kHeight;
        metaball_scene::setUpView();
        OpenGL_CreateList();
    }
    static void TearDownTestSuite()
    {
        metaball_scene::useLiteralPass(false);
        delete window_;
        window_ = nullptr;
    }

    static testing_support::GLTestWindow* window_;
};

testing_support::GLTestWindow* SceneArraysTest::window_ = nullptr;

// Frames with the given keys held, then one frame each way with none held; the current
// attributes are first set to values no pass leaves, so that each frame shows its own.
void expectSameFrames(const char* keys, int framesHeld, const std::string& what)
{
    holdOnly(keys);
    for (int i = 0; i < framesHeld; ++i) OpenGL_Draw();
    holdOnly("");
    Frame frames[2];
    for (bool literal : {true, false}) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
        glNormal3f(0.0f, 0.0f, -1.0f);
        glTexCoord4f(9.0f, 8.0f, 7.0f, 6.0f);
        std::fill(FNormal, FNormal + 3, 2.0);
        frames[literal ? 0 : 1] = drawFrame(literal);
    }
    const Frame &immediate = frames[0], &arrays = frames[1];
    ASSERT_GT(immediate.triangles, 0) << what;
    EXPECT_EQ(arrays.triangles, immediate.triangles) << what;
    EXPECT_TRUE(arrays.state == immediate.state)
        << what << ": GL state after the pass differs: " << arrays.state << " against " << immediate.state;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < arrays.pixels.size(); ++i)
        differing += arrays.pixels[i] != immediate.pixels[i];
    EXPECT_EQ(differing, 0u) << what << ": bytes differing";
}

TEST_F(SceneArraysTest, DrawsTheImmediateFramesPixelsAndStateAtEveryQuality)
{
    ASSERT_TRUE(window_->ok()) << window_->error();
    for (char digit = '1'; digit <= '8'; ++digit) {
        const std::string quality = std::string("quality key ") + digit;
        holdOnly("R");  // every source back at its start
        OpenGL_Draw();
        const char selectQuality[] = {digit, '\0'};
        expectSameFrames(selectQuality, 1, quality + " at the start");
        // The small source moved into the others, then the view turned and moved as the left
        // and the right drags turn and move it.
        expectSameFrames("DW", 9, quality + " after D and W");
        XRot = 35.0f;
        YRot = -50.0f;
        Depth = -1.3f;
        expectSameFrames("A", 14, quality + " after a turn of the view and A");
        XRot = 0.0f;
        YRot = 0.0f;
        Depth = 0.0f;
    }
}

// The culled pass to both receivers in the scene's last view: without the greys, vertices
// take the colour current before the pass; a surface larger than the arrays hold (a sphere
// of radius 0.9 at the finest grid: about 76,000 triangles) is drawn in several draws; lit,
// textured or with generated texture coordinates, the normals and texture coordinates the
// arrays leave out when unlit show in the picture.
TEST_F(SceneArraysTest, DrawsUncolouredAndOversizedSurfacesAsTheImmediateCalls)
{
    ASSERT_TRUE(window_->ok()) << window_->error();
    holdOnly("8");
    OpenGL_Draw();
    holdOnly("");
    TMetaSphere large(GLVector(0, 0, 0), 0.9f);
    const std::vector<TMetaBall*> scene = {Balls[0], Balls[1], Balls[2], Balls[3]};
    GLuint checker = 0;
    glGenTextures(1, &checker);
    glBindTexture(GL_TEXTURE_2D, checker);
    const unsigned char texels[4 * 4 * 3] = {255, 0,   0,   0,   255, 0,   0,  0,   255, 255, 255, 0,
                                             0,   255, 255, 255, 0,   255, 40, 80,  120, 200, 160, 20,
                                             90,  30,  10,  10,  90,  30,  30, 10,  90,  250, 250, 250,
                                             5,   5,   5,   128, 0,   64,  0,  128, 64,  64,  0,   128};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    struct Case {
        std::vector<TMetaBall*> sources;
        bool colour;
        std::vector<GLenum> enabled;
        const char* what;
    };
    const Case cases[] = {
        {scene, false, {}, "the scene's sources without greys"},
        {scene, true, {GL_LIGHTING, GL_LIGHT0}, "the scene's sources lit"},
        {scene, true, {GL_TEXTURE_2D}, "the scene's sources textured"},
        {scene, true, {GL_TEXTURE_2D, GL_TEXTURE_GEN_S}, "the scene's sources with a sphere map"},
        {{&large}, true, {}, "a surface larger than the arrays"},
        {{&large}, false, {}, "a surface larger than the arrays without greys"},
        {{&large}, false, {GL_LIGHTING, GL_LIGHT0}, "a surface larger than the arrays lit, without greys"},
    };
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    static metaballs::VertexArrayReceiver arrays;
    for (const Case& c : cases) {
        Frame frames[2];
        for (bool immediate : {true, false}) {
            while (glGetError() != GL_NO_ERROR) {
            }
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
            glNormal3f(0.0f, 0.0f, -1.0f);
            glTexCoord4f(9.0f, 8.0f, 7.0f, 6.0f);
            std::fill(FNormal, FNormal + 3, 2.0);
            c.colour ? SmoothColorOn() : SmoothColorOff();
            for (GLenum reader : c.enabled) glEnable(reader);
            if (immediate)
                metaballs::drawCulledSurface(c.sources, Ball.Quality);
            else
                metaballs::drawCulledSurface(c.sources, Ball.Quality, arrays);
            for (GLenum reader : c.enabled) glDisable(reader);
            SmoothColorOff();
            Frame& frame = frames[immediate ? 0 : 1];
            frame.state = passState();
            frame.triangles = NumTriangles;
            frame.pixels.resize(4u * kWidth * kHeight);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
        }
        EXPECT_EQ(frames[1].triangles, frames[0].triangles) << c.what;
        EXPECT_TRUE(frames[1].state == frames[0].state)
            << c.what << ": GL state after the pass differs: " << frames[1].state << " against "
            << frames[0].state;
        EXPECT_TRUE(frames[1].pixels == frames[0].pixels) << c.what << ": pixels differ";
        EXPECT_EQ(frames[1].state.error, static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
    glDeleteTextures(1, &checker);
    EXPECT_GT(NumTriangles, metaballs::VertexArrayReceiver::kCapacity / 3);
}

}  // namespace
