// A small program for the failure tests, run as a child process: it makes the
// framework's window the way an application does, in the way its argument names.
//   once     one window, then a clean end
//   twice    a second CreateOGLWindow in the same process
//   bits256  a colour depth outside 0..255
//   parts21  a status bar with more parts than StatusItem holds
//   class CURSOR ICON FILE
//            registers the class with those kinds (FILE for both files) and prints
//            what the class got: "registered=0|1 cursor=none|no|arrow|other icon=none|application|other"
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Lumora.h"
#include "platform/cursor.h"

namespace {

const char* describeCursor(platform::CursorHandle cursor)
{
    if (cursor == 0)
        return "none";
    if (cursor == platform::loadSystemCursor(platform::IDC_NO))
        return "no";
    if (cursor == platform::loadSystemCursor(platform::IDC_ARROW))
        return "arrow";
    return "other";
}

const char* describeIcon(platform::IconHandle icon)
{
    if (icon == 0)
        return "none";
    if (icon == platform::loadSystemIcon(platform::IDI_APPLICATION))
        return "application";
    return "other";
}

int showClass(const char* cursorKind, const char* iconKind, const char* file)
{
    OGLWindowSetting(std::atoi(cursorKind), file, std::atoi(iconKind), file);
    const bool registered = WindowRegister();
    platform::WindowClass windowClass;
    if (!platform::getClassInfo("GLWindow", &windowClass))
        return 3;
    std::printf("registered=%d cursor=%s icon=%s\n", registered ? 1 : 0, describeCursor(windowClass.cursor),
                describeIcon(windowClass.icon));
    return 0;
}

bool is(const char* mode, const char* name)
{
    return std::strcmp(mode, name) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc >= 2 ? argv[1] : "";
    if (is(mode, "class") && argc == 5)
        return showClass(argv[2], argv[3], argv[4]);
    const bool known =
        argc == 2 && (is(mode, "once") || is(mode, "twice") || is(mode, "bits256") || is(mode, "parts21"));
    if (!known) {
        std::fprintf(stderr, "usage: framework_child once|twice|bits256|parts21|class CURSOR ICON FILE\n");
        return 2;
    }
    if (is(mode, "parts21")) {
        ShowStatusBar = true;
        MaxStatusItem = 21;
    }
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora child", 320, 240, is(mode, "bits256") ? 256 : 32, false);
    if (is(mode, "twice"))
        CreateOGLWindow("Lumora child again", 320, 240, 32, false);
    DeleteOGLWindow();
    return 0;
}
