// A small program for the failure tests, run as a child process: it makes the
// framework's window the way an application does, in the way its argument names.
//   once     one window, then a clean end
//   twice    a second CreateOGLWindow in the same process
//   bits256  a colour depth outside 0..255
//   parts21  a status bar with more parts than StatusItem holds
#include <cstdio>
#include <cstring>

#include "framework/Lumora.h"

int main(int argc, char** argv)
{
    const char* mode = argc == 2 ? argv[1] : "";
    const bool known = std::strcmp(mode, "once") == 0 || std::strcmp(mode, "twice") == 0 ||
                       std::strcmp(mode, "bits256") == 0 || std::strcmp(mode, "parts21") == 0;
    if (!known) {
        std::fprintf(stderr, "usage: framework_child once|twice|bits256|parts21\n");
        return 2;
    }
    if (std::strcmp(mode, "parts21") == 0) {
        ShowStatusBar = true;
        MaxStatusItem = 21;
    }
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora child", 320, 240, std::strcmp(mode, "bits256") == 0 ? 256 : 32, false);
    if (std::strcmp(mode, "twice") == 0)
        CreateOGLWindow("Lumora child again", 320, 240, 32, false);
    DeleteOGLWindow();
    return 0;
}
