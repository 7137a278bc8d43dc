// A metaball surface of one's own sources: three spheres circle through each other and the
// engine draws their lit surface every frame, with the frame count in outline text in the
// corner. The keys 1 to 4 choose the grid (20, 32, 40 or 64 cells per axis), a left drag
// turns the view, a right drag moves it. Esc or the close box ends the program; an optional
// argument N stops it after N frames.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/Lumora.h"
#include "metaballs/LUMO_MetaBalls.h"

namespace {

constexpr int kQualities[] = {MB_VERYLOWQUALITY, MB_LOWQUALITY, MB_BASEQUALITY, MB_HIGHQUALITY};

// The frame count, flat, in the overlay's coordinates (4 units across the window).
void drawFrameCount(long frames)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld", frames);
    OpenGL_I2D(0, 0, 0, 0);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 0.6f);
    glTranslatef(-1.9f, 1.2f, 0.0f);
    glScalef(0.2f, 0.2f, 0.2f);
    glListBase(Base);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glEnable(GL_LIGHTING);
    OpenGL_Init(100, 0, 0.1, 0.1, 0.1);  // back to the perspective view
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frameLimit = argc > 1 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 || (argc > 1 && (*argv[1] == '\0' || *end != '\0')))
        return 2;

    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Own metaballs", 640, 480, 32, false);
    OpenGL_Init(100, 0, 0.1, 0.1, 0.1);
    SetGLRefractive();
    SetGLLight(GL_LIGHT0, 1, 1, 2, 0);
    glEnable(GL_COLOR_MATERIAL);
    InitText(0, 0, 0, 0);

    // The grid is built once per quality; the sources belong to the program.
    TGLMetaBall surface{};
    surface.InitMetaBall(MB_BASEQUALITY);
    std::unique_ptr<TMetaSphere> spheres[3];
    for (auto& sphere : spheres) sphere.reset(surface.AddMetaBall(GLVector(0, 0, 0), 0.25f));

    long frames = 0;
    do {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetGLMsg();
        for (int i = 0; i < 4; ++i) {
            if (SetGLKey(static_cast<char>('1' + i)))
                surface.InitMetaBall(kQualities[i]);
        }

        const double t = frames * 0.02;
        for (int i = 0; i < 3; ++i) {
            const double phase = t + i * 2.0944;  // a third of a turn apart
            surface.SetPos(spheres[i].get(), GLVector(0.45 * std::cos(phase), 0.3 * std::sin(2 * phase),
                                                      0.45 * std::sin(phase)));
        }

        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -2.5f);
        SetGLMouseMove(GL_M0, 2);  // the drags of the window procedure turn and move the view
        glColor3f(0.8f, 0.3f, 0.5f);
        surface.Draw({spheres[0].get(), spheres[1].get(), spheres[2].get()});
        drawFrameCount(frames);

        platform::swapBuffers(dcWindow);
        ++frames;
    } while (Active && (frameLimit <= 0 || frames < frameLimit));
    DeleteOGLWindow();
    return 0;
}
