#include "app/metaball_scene.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/scene_sources.h"
#include "framework/Lumora.h"
#include "mesh/numbered_save.h"
#include "metaballs/LUMO_Collision.h"
#include "metaballs/culled_pass.h"
#include "metaballs/vertex_array_receiver.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"

TGLMetaBall Ball;
TMetaSphere* Balls[4];

namespace {

constexpr double kStep = 0.025;

using metaball_scene::kStartSources;

// The set-up's and the frame's hooks for textures, mouse and keyboard work of their own;
// this scene has none (its keys are read in OpenGL_Draw itself).
void OpenGL_Texture() {}

// The overlay stage draws nothing; the perspective set-up is restored at once.
void OpenGL_Draw2D()
{
    OpenGL_I2D(0, 0, 0, 0);
    OpenGL_Init(100, 0, 0, 0, 0);
}

void OpenGL_Mouse2D() {}

void OpenGL_Keyboard() {}

bool literalPassFromEnvironment()
{
    const char* value = std::getenv("LUMORA_LITERAL_PASS");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool literalPass = literalPassFromEnvironment();

metaballs::VertexArrayReceiver surfaceArrays;

// The frame's surface through the culled pass, which produces exactly the literal pass's
// triangles without evaluating the points far from the surface (whose Values nothing here
// reads), gathered into vertex arrays and drawn by index a part at a time: the same pixels as
// the literal pass's calls, for a fraction of the driver's work per vertex. With LUMORA_LITERAL_PASS set
// (and not "0") it is Ball.Draw instead, every point evaluated and every call immediate, to
// compare.
void drawSurface(metaballs::SourceSpan sources)
{
    if (literalPass)
        Ball.Draw(sources);
    else
        metaballs::drawCulledSurface(sources, Ball.Quality, surfaceArrays);
}

// Ctrl+S, once per press: the surface on screen, welded and closed, as the next free
// metaball-NNNN.stl in the working folder, its name and shape on standard output. Until S is
// released it stays the save's, also after an early release of Ctrl, so it moves nothing.
bool saveKeyHeld = false;

// Returns whether S is held for a save.
bool saveSurfaceOnCtrlS()
{
    const bool sDown = SetGLKey('S');
    if (sDown && !saveKeyHeld && SetGLKey(static_cast<char>(platform::VK_CONTROL))) {
        saveKeyHeld = true;
        metaball_mesh::SurfaceRequest request;
        for (int i = 0; i < 4; ++i)
            request.sources.push_back({Ball.GetPos(Balls[i]), kStartSources[i].radius});
        request.quality = Ball.Quality;
        const metaball_mesh::SaveResult saved = metaball_mesh::saveNumberedStl(request, ".");
        if (saved.saved)
            std::printf("%s: %s\n", saved.path.c_str(), saved.shape.c_str());
        else
            std::fprintf(stderr, "metaball-scene: %s\n", saved.problem.c_str());
        std::fflush(stdout);
    }
    if (!sDown)
        saveKeyHeld = false;
    return saveKeyHeld;
}

void moveSource(TGLVector (*op)(const TGLVector&, const TGLVector&), TGLVector offset)
{
    Ball.SetPos(Balls[0], op(Ball.GetPos(Balls[0]), offset));
}

}  // namespace

std::int32_t SelectQuality(std::int32_t Num)
{
    switch (Num) {
        case 0:
            return MB_MINQUALITY;
        case 1:
            return MB_VERYLOWQUALITY;
        case 2:
            return MB_LOWQUALITY;
        case 3:
            return MB_BASEQUALITY;
        case 4:
            return MB_MEDIUMQUALITY;
        case 5:
            return MB_HIGHQUALITY;
        case 6:
            return MB_VERYHIGHQUALITY;
        case 7:
            return MB_MAXQUALITY;
        default:
            return Num;
    }
}

void OpenGL_CreateList()
{
    OpenGL_Texture();
    InitText(0, 0, 0, 0);
    Ball.InitMetaBall(MB_BASEQUALITY);
    for (int i = 0; i < 4; ++i)
        Balls[i] = Ball.AddMetaBall(kStartSources[i].position(), kStartSources[i].radius);
}

void OpenGL_Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    OpenGL_Draw2D();
    OpenGL_Mouse2D();
    OpenGL_Keyboard();
    glTranslatef(0.0f, -0.2f, -2.0f);
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    SetGLMouseMove(GL_M0, 2);
    PutGLPointLight(GL_LIGHT0, 0, 0, 10, 0, 0.1f);
    // The surface is always drawn unlit, in its own per-vertex greys.
    glDisable(GL_LIGHTING);
    SmoothColorOn();
    drawSurface({Balls[0], Balls[1], Balls[2], Balls[3]});

    // What the keys change shows from the next frame on. With Ctrl, S saves instead of moving.
    const bool savePress = saveSurfaceOnCtrlS();
    if (SetGLKey('A'))
        moveSource(VecSub, GLVector(kStep, 0, 0));
    if (SetGLKey('D'))
        moveSource(VecAdd, GLVector(kStep, 0, 0));
    if (SetGLKey('W'))
        moveSource(VecAdd, GLVector(0, kStep, 0));
    if (SetGLKey('S') && !savePress)
        moveSource(VecSub, GLVector(0, kStep, 0));
    if (SetGLKey('R')) {
        for (int i = 0; i < 4; ++i) Ball.SetPos(Balls[i], kStartSources[i].position());
        Ball.InitMetaBall(SelectQuality(4));
    }
    SmoothColorOff();
    for (char digit = '1'; digit <= '8'; ++digit) {
        if (SetGLKey(digit))
            Ball.InitMetaBall(SelectQuality(digit - '1'));
    }
}

int MetaballScene()
{
    // Only a Yes takes the whole screen: a box that could not be shown (it says why on stderr)
    // or that went away unanswered gives the window.
    FullScreen = platform::messageBox("Settare lo schermo intero?  ", "Video!",
                                      platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
    metaball_scene::openScene("Creazione di metaball", 800, 600, FullScreen);
    do {
        metaball_scene::drawFrame();
    } while (Active);
    DeleteOGLWindow();
    return 0;
}

namespace metaball_scene {

void setUpView()
{
    OpenGL_Init(100, 0, 0, 0, 0);
    SetGLRefractive();
    SetGLLight(GL_LIGHT0, 0, 0, 0, 0.1f);
}

void openScene(const char* title, int width, int height, bool fullScreen)
{
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow(title, width, height, 32, fullScreen);
    setUpView();
    OpenGL_CreateList();
}

void useLiteralPass(bool literal)
{
    literalPass = literal;
}

void drawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    SetGLMsg();
    OpenGL_Draw();
    platform::swapBuffers(dcWindow);
}

}  // namespace metaball_scene
