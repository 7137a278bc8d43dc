// Outline-font text and the status bar: a word of extruded, lit glyphs turns in the window
// while the status bar's second part counts the frames. Esc or the close box ends the
// program; an optional argument N stops it after N frames.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Lumora.h"

namespace {

// Draws text with the glyph lists of InitText, centred on the origin, one em high.
void drawText(const char* text)
{
    float width = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) width += GMF[static_cast<unsigned char>(*c)].gmfCellIncX;
    glPushMatrix();
    glTranslatef(-width / 2.0f, -0.35f, 0.0f);
    glListBase(Base);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopMatrix();
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frameLimit = argc > 1 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 || (argc > 1 && (*argv[1] == '\0' || *end != '\0')))
        return 2;

    // A status bar of two parts: up to x = 200, then to the right border.
    ShowStatusBar = true;
    MaxStatusItem = 2;
    StatusItem[1] = 200;
    StatusItem[2] = -1;
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Text and status", 640, 480, 32, false);
    OpenGL_Init(100, 0, 0.05, 0.05, 0.1);
    SetGLLight(GL_LIGHT0, 1, 2, 3, 0);
    glEnable(GL_COLOR_MATERIAL);
    // One display list per character code, glyphs extruded 0.2 em deep.
    InitText(0.2f, 0, 0, 0);

    char status[64];
    long frames = 0;
    do {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetGLMsg();

        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -5.0f);
        glRotatef(static_cast<float>(frames % 360), 0.0f, 1.0f, 0.0f);
        glColor3f(0.3f, 0.7f, 1.0f);
        drawText("Lumora");
        platform::swapBuffers(dcWindow);

        // Part 0 keeps the bar's first text; part 1 shows the count.
        if (frames % 30 == 0) {
            std::snprintf(status, sizeof status, "frame %ld", frames);
            platform::sendMessage(hStatus, platform::SB_SETTEXT, 1, reinterpret_cast<std::intptr_t>(status));
        }
        ++frames;
    } while (Active && (frameLimit <= 0 || frames < frameLimit));
    DeleteOGLWindow();
    return 0;
}
