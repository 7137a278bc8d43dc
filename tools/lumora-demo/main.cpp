// The smallest Lumora program: one window, cleared and shown every frame until
// Esc or the window's close box ends it.
#include <GL/gl.h>

#include "command_line/program_start.h"
#include "framework/Lumora.h"
#include "platform/gl_context.h"

int main(int argc, char** argv)
{
    if (const auto ended = program_start::startWindowProgram(
            argc, argv, "lumora-demo",
            "usage: lumora-demo [--help] [--version]\n"
            "The bare Lumora framework window (800 x 600): its messages pumped and its buffers\n"
            "swapped every frame until Esc or closing the window ends it.\n"))
        return *ended;
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora demo", 800, 600, 32, false);
    glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
    do {
        glClear(GL_COLOR_BUFFER_BIT);
        SetGLMsg();
        platform::swapBuffers(dcWindow);
    } while (Active);
    DeleteOGLWindow();
    return 0;
}
