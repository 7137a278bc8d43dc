// The bare Lumora window with a lit cube that spins; Space pauses it, the arrow keys tilt it,
// Esc or the close box ends the program. An optional argument N stops it after N frames.
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>

#include "framework/Lumora.h"

namespace {

// One face of the unit cube: its outward normal and its corners, counter-clockwise seen
// from outside (the framework culls the faces turned away).
struct Face {
    float normal[3];
    float corner[4][3];
};

constexpr Face kCube[6] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
};

void drawCube()
{
    glBegin(GL_QUADS);
    for (const Face& face : kCube) {
        glNormal3fv(face.normal);
        for (const auto& corner : face.corner) glVertex3fv(corner);
    }
    glEnd();
}

bool keyDown(int virtualKey)
{
    return SetKey[virtualKey] != lumora::kKeyUp;
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frameLimit = argc > 1 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 || (argc > 1 && (*argv[1] == '\0' || *end != '\0')))
        return 2;

    // Settings first, then the one window with its current OpenGL context.
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Spinning shape", 640, 480, 32, false);
    OpenGL_Init(100, 0, 0.1, 0.1, 0.15);  // perspective view; clear colour alpha first
    SetGLRefractive();                    // cull back faces
    SetGLLight(GL_LIGHT0, 2, 3, 4, 0);    // a directional light from the upper right
    glEnable(GL_COLOR_MATERIAL);          // let glColor colour the lit cube

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    float spin = 0.0f;
    float tilt = 20.0f;
    bool paused = false;
    bool spaceWasDown = false;
    long frames = 0;
    do {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One waiting message per frame: keys land in SetKey, Esc or closing clears Active.
        SetGLMsg();

        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        // Space toggles on its press, not for as long as it is held.
        const bool spaceDown = SetGLKey(' ');
        if (spaceDown && !spaceWasDown)
            paused = !paused;
        spaceWasDown = spaceDown;
        if (!paused)
            spin += 90.0f * seconds;
        if (keyDown(platform::VK_UP))
            tilt -= 60.0f * seconds;
        if (keyDown(platform::VK_DOWN))
            tilt += 60.0f * seconds;

        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -6.0f);
        glRotatef(tilt, 1.0f, 0.0f, 0.0f);
        glRotatef(spin, 0.0f, 1.0f, 0.0f);
        glColor3f(0.9f, 0.6f, 0.2f);
        drawCube();

        platform::swapBuffers(dcWindow);  // show the frame
        ++frames;
    } while (Active && (frameLimit <= 0 || frames < frameLimit));
    DeleteOGLWindow();
    return 0;
}
