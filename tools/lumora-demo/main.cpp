// The smallest Lumora program: one window, cleared and shown every frame until
// Esc or the window's close box ends it.
#include <GL/gl.h>

#include "framework/Lumora.h"
#include "platform/gl_context.h"

int main()
{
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
