// A small program for the failure tests, run as a child process: it makes the
// framework's window the way an application does, in the way its argument names.
//   once   one window, then a clean end
//   twice  a second CreateOGLWindow in the same process
#include <cstdio>
#include <cstring>

#include "framework/Lumora.h"

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "once") != 0 && std::strcmp(argv[1], "twice") != 0)) {
        std::fprintf(stderr, "usage: framework_child once|twice\n");
        return 2;
    }
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora child", 320, 240, 32, false);
    if (std::strcmp(argv[1], "twice") == 0)
        CreateOGLWindow("Lumora child again", 320, 240, 32, false);
    DeleteOGLWindow();
    return 0;
}
