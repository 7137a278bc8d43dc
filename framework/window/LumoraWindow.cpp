/*
 * Builds and tears down the program's OpenGL window, with globals as the state that all steps
 * share. OGLWindowSetting stores the cursor and icon choices, which WindowRegister reads later
 * when it fills in the window class. CreateOGLWindow then runs the steps in a fixed order: class,
 * window, optional menu and status bar, and last the pixel format and rendering context, since
 * each needs the handle or name made before it. A failed registration, window or context goes to
 * ThrowError, which ends the process. DeleteOGLWindow gives up the context, the device context and
 * the window, in that order.
 */
#include "framework/window/LumoraWindow.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/gl/LumoraInput.h"
#include "framework/gl/LumoraRuntime.h"
#include "framework/gl/LumoraWindowSize.h"
#include "framework/window/LumoraCursorFile.h"
#include "framework/window/LumoraImageButton.h"
#include "framework/window/LumoraPump.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/status_bar.h"

platform::WindowHandle hWindow;
platform::DeviceContextHandle dcWindow;
platform::GLContextHandle rcWindow;
std::int32_t Bits;
bool FullScreen;
bool Active;
std::int32_t Pixel_Format_Flags;

std::int32_t SetTypeCursor;
const char* CursorFile;
std::int32_t SetTypeIcon;
const char* IconFile;

TMenuProc CreateMenuBar;
TMenuProc CreateMouseMenu;
platform::WindowProc GetInputCommand;
bool ShowMenuBar;
bool ShowStatusBar;

platform::WindowHandle hStatus;
platform::WindowHandle aWnd;
char FileName[lumora::kFileNameSize];
std::int32_t StatusItem[lumora::kMaxStatusParts + 1];
std::int32_t Edges[lumora::kMaxStatusParts + 1];
std::int32_t MaxStatusItem;

std::uint32_t ObjNull;
bool FogOnOff;
std::uint32_t Start;
platform::WindowClass WindowClassEx;

namespace {

// WindowRegister and WindowCreate must use the same name, since the window finds its class, and
// with it GLWndProc, through this string.
constexpr const char* kMainClassName = "GLWindow";

platform::CursorHandle classCursor(std::int32_t kind)
{
    switch (kind) {
        case ARROW:
            return platform::loadSystemCursor(platform::IDC_ARROW);
        case IBEAM:
            return platform::loadSystemCursor(platform::IDC_IBEAM);
        case WAIT:
            return platform::loadSystemCursor(platform::IDC_WAIT);
        case CROSS:
            return platform::loadSystemCursor(platform::IDC_CROSS);
        case UPARROW:
            return platform::loadSystemCursor(platform::IDC_UPARROW);
        case SIZE:
            return platform::loadSystemCursor(platform::IDC_SIZE);
        // The path is read here, during class registration, and not at the time OGLWindowSetting
        // stored the pointer.
        case FILECURSOR:
            return lumora::loadCursorFile(CursorFile);
        case SIZENWSE:
            return platform::loadSystemCursor(platform::IDC_SIZENWSE);
        case SIZENESW:
            return platform::loadSystemCursor(platform::IDC_SIZENESW);
        case SIZEWE:
            return platform::loadSystemCursor(platform::IDC_SIZEWE);
        case SIZENS:
            return platform::loadSystemCursor(platform::IDC_SIZENS);
        case SIZEALL:
            return platform::loadSystemCursor(platform::IDC_SIZEALL);
        case NOCURSOR:
            return platform::loadSystemCursor(platform::IDC_NO);
        case HAND:
            return platform::loadSystemCursor(platform::IDC_HAND);
        case APPSTARTING:
            return platform::loadSystemCursor(platform::IDC_APPSTARTING);
        case HELP:
            return platform::loadSystemCursor(platform::IDC_HELP);
        // A kind outside the list gives handle 0. That includes 0 itself, which SetTypeCursor
        // holds until OGLWindowSetting is called.
        default:
            return 0;
    }
}

platform::IconHandle classIcon(std::int32_t kind)
{
    switch (kind) {
        case GENERIC:
            return platform::loadSystemIcon(platform::IDI_APPLICATION);
        // Icon files go through the cursor-file loader: cursors and icons share one kind of handle.
        case FILEICON:
            return lumora::loadIconFile(IconFile);
        default:
            return 0;
    }
}

// The main window's client rectangle and its drawable, for the viewport.
lumora::DrawableScale mainWindowScale()
{
    platform::Rect client;
    platform::Rect drawable;
    // Both sizes are needed for a ratio, so if either query fails the default DrawableScale is
    // returned instead of a half-filled one.
    if (!platform::getClientRect(hWindow, &client) || !platform::getDrawableRect(hWindow, &drawable))
        return {};
    // Logical size first, then pixels, with right and bottom serving as width and height. A client
    // area of 800 by 600 on an output of scale 2 gives {800, 600, 1600, 1200}.
    return {client.right, client.bottom, drawable.right, drawable.bottom};
}

}  // namespace

void OGLWindowSetting(std::int32_t TypeCursor, const char* CurFile, std::int32_t TypeIcon,
                      const char* IcoFile)
{
    if (MouseFree) {
        Start = platform::tickCount();
        platform::setCursorPos(Width / 2, Height / 2);
    }
    FogOnOff = true;
    SetTypeCursor = TypeCursor;
    CursorFile = CurFile;
    SetTypeIcon = TypeIcon;
    IconFile = IcoFile;
    // This normally runs before any rendering context exists, and GL calls without a
    // current context are undefined on GLX: the empty list is made only when one is current.
    if (platform::getCurrentContext() != 0) {
        // Nothing is recorded between glNewList and glEndList, so calling this list draws nothing.
        // GL_COMPILE stores a list without executing it.
        ObjNull = glGenLists(1);
        glNewList(ObjNull, GL_COMPILE);
        glEndList();
    }
}

bool WindowRegister()
{
    platform::WindowClass windowClass;
    // These two styles ask for the whole client area to be repainted when its width or height
    // changes, not just the newly exposed strip.
    windowClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    windowClass.windowProc = GLWndProc;
    // The icon and cursor come from the globals, so later changes to SetTypeIcon or SetTypeCursor
    // do not reach a class that is already registered.
    windowClass.icon = classIcon(SetTypeIcon);
    windowClass.cursor = classCursor(SetTypeCursor);
    windowClass.background = platform::getSysColor(platform::COLOR_BTNFACE);
    windowClass.className = kMainClassName;
    const bool registered = platform::registerClass(windowClass) != 0;

    // The image-button class, once per process; its outcome does not change the result.
    lumora::registerImageButtonClass();
    return registered;
}

platform::WindowHandle WindowCreate(const char* pcApplicationName)
{
    // The two clip styles keep drawing in this window from covering its child windows, such as the
    // status bar.
    std::uint32_t style = platform::WS_POPUP | platform::WS_VISIBLE | platform::WS_CLIPSIBLINGS |
                          platform::WS_CLIPCHILDREN | platform::WS_SYSMENU;
    // The globals are overwritten before createWindow reads them, so code that uses Width and
    // Height later sees the real size. A request for 800 by 600 on a 1920 by 1080 screen becomes
    // 1920 by 1080.
    if (FullScreen) {
        Width = platform::screenWidth();
        Height = platform::screenHeight();
        style |= platform::WS_BORDER;
    } else {
        style |= platform::WS_CAPTION | platform::WS_MINIMIZEBOX;
    }
    const platform::WindowHandle window =
        platform::createWindow(0, kMainClassName, pcApplicationName, style, platform::CW_USEDEFAULT,
                               platform::CW_USEDEFAULT, Width, Height, 0, 0, nullptr);
    // Without a window there is nothing to show. The 0 is handed back, and CreateOGLWindow turns
    // it into a fatal error.
    if (window != 0) {
        platform::showWindow(window, platform::SW_SHOWDEFAULT);
        platform::updateWindow(window);
    }
    return window;
}

bool WindowInit(platform::WindowHandle hParent)
{
    // The range is checked ahead of the cast to eight bits, which would silently turn 256 into 0.
    lumora::checkRange(Bits, 0, 255, "WindowInit (Bits)");
    const auto bits = static_cast<std::uint8_t>(Bits);

    // The device context is kept in a global and not released here, because the rendering context
    // draws through it until DeleteOGLWindow.
    dcWindow = platform::getDC(hParent);

    platform::PixelFormatDescriptor descriptor;
    descriptor.nSize = 40;
    descriptor.nVersion = 1;
    // Pixel_Format_Flags can add flags to this set but cannot take any of the fixed ones away.
    descriptor.dwFlags = static_cast<std::uint32_t>(Pixel_Format_Flags) | platform::PFD_DOUBLEBUFFER |
                         platform::PFD_STEREO | platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL |
                         platform::PFD_GENERIC_FORMAT | platform::PFD_GENERIC_ACCELERATED;
    descriptor.iPixelType = platform::PFD_TYPE_RGBA;
    // One number fills all six fields from here to cAuxBuffers: with Bits at 32, each of them asks
    // for 32.
    descriptor.cColorBits = bits;
    descriptor.cAlphaBits = bits;
    descriptor.cAccumBits = bits;
    descriptor.cDepthBits = bits;
    descriptor.cStencilBits = bits;
    descriptor.cAuxBuffers = bits;
    descriptor.iLayerType = 1;

    // The order matters: the pixel format has to be set on the device context before a rendering
    // context is created from it, and that context must be current before any GL call.
    const int format = platform::choosePixelFormat(dcWindow, &descriptor);
    platform::setPixelFormat(dcWindow, format, &descriptor);
    rcWindow = platform::createGLContext(dcWindow);
    platform::makeCurrent(dcWindow, rcWindow);
    // The function itself is handed over, not a measured size. It reads hWindow when it runs,
    // which CreateOGLWindow has already assigned by this point.
    lumora::setDrawableScaleSource(mainWindowScale);
    return format != 0 && rcWindow != 0;
}

platform::WindowHandle CreateStatusBar(platform::WindowHandle Parent)
{
    // MaxStatusItem bounds the copy loop below. Edges has 21 entries, so 20 is the highest index
    // that loop may reach.
    lumora::checkRange(MaxStatusItem, 0, lumora::kMaxStatusParts, "CreateStatusBar (MaxStatusItem)");
    static constexpr char kText[] = "Percorso file";
    std::memset(FileName, 0, sizeof FileName);
    // sizeof kText counts the terminating zero: 13 characters and the zero make 14 bytes, well
    // within FileName's 261.
    std::memcpy(FileName, kText, sizeof kText);

    aWnd = platform::createStatusWindow(platform::WS_CHILD | platform::WS_VISIBLE, FileName, Parent,
                                        lumora::kStatusBarId);
    if (aWnd != 0) {
        // The arrays count from 1 but the control counts its parts from 0, so the message passes
        // the address of Edges[1]. With MaxStatusItem at 3, entries 1 to 3 are copied and become
        // parts 0 to 2.
        for (int I = 1; I <= MaxStatusItem; ++I) Edges[I] = StatusItem[I];
        platform::sendMessage(aWnd, platform::SB_SETPARTS, MaxStatusItem,
                              reinterpret_cast<std::intptr_t>(&Edges[1]));
    }
    return aWnd;
}

bool CreateOGLWindow(const char* AppName, std::int32_t AppWidth, std::int32_t AppHeight, std::int32_t AppBits,
                     bool AppFullScreen)
{
    // The steps below take no size, depth or mode as arguments. They read these globals, which
    // must therefore be set first.
    Width = AppWidth;
    Height = AppHeight;
    Bits = AppBits;
    FullScreen = AppFullScreen;
    if (!WindowRegister())
        ThrowError("Errore di registro per la rispettiva applicazione!");
    hWindow = WindowCreate(AppName);
    // The hook takes no arguments, so it runs after hWindow is assigned and can find the window
    // there. A null hook is skipped even when ShowMenuBar is true.
    if (ShowMenuBar && CreateMenuBar)
        CreateMenuBar();
    // A status bar that cannot be created is not fatal: hStatus is then 0 and set-up goes on.
    if (ShowStatusBar)
        hStatus = CreateStatusBar(hWindow);
    if (hWindow == 0)
        ThrowError("Impossibile creare la finestra per la rispettiva applicazione!");
    if (!WindowInit(hWindow))
        ThrowError("la rispettiva applicazione non è stata inizilizata!");
    return true;
}

void DeleteOGLWindow()
{
    // The context is made not current before it is deleted, and the device context is released
    // while its window still exists. Destroying the window first would leave dcWindow referring to
    // a window that is gone.
    platform::makeCurrent(dcWindow, 0);
    platform::deleteGLContext(rcWindow);
    platform::releaseDC(hWindow, dcWindow);
    platform::destroyWindow(hWindow);
}

void ThrowError(const char* pcErrorMessage)
{
    // stderr first: without a display the box cannot appear, and the failure must still be seen.
    // The line also gives the window system's reason, when it gave one; the box shows the
    // message alone.
    const std::string cause = platform::lastError();
    if (cause.empty())
        std::fprintf(stderr, "Error: %s\n", pcErrorMessage);
    else
        std::fprintf(stderr, "Error: %s (%s)\n", pcErrorMessage, cause.c_str());
    // Flushed ahead of the message box, so the text can be read while the box waits for an answer.
    std::fflush(stderr);
    platform::messageBox(pcErrorMessage, "Error", platform::MB_OK);
    // _Exit need not flush stdio buffers, so pending standard output would otherwise be lost.
    std::fflush(stdout);
    // A fatal set-up failure: leave without tearing anything down, and never report success.
    std::_Exit(1);
}
