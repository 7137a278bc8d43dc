// The framework's one OpenGL window: settings, class registration, creation
// (windowed or full screen), pixel format and rendering context, status bar,
// teardown and fatal-error reporting. All state is kept in the globals below,
// which the rest of the framework and the application read and write directly.
#pragma once

#include <cstdint>

#include "framework/gl/LumoraWindowSize.h"
#include "platform/gl_context.h"  // platform::swapBuffers(dcWindow) shows each frame
#include "platform/types.h"
#include "platform/window.h"

// Framework version.
constexpr const char* LUMOVERSION = "1.0";

// Cursor kinds for SetTypeCursor. FILECURSOR loads CursorFile; any other value
// leaves the class without a cursor.
constexpr std::int32_t ARROW = 1;
constexpr std::int32_t IBEAM = 2;
constexpr std::int32_t WAIT = 3;
constexpr std::int32_t CROSS = 4;
constexpr std::int32_t UPARROW = 5;
constexpr std::int32_t SIZE = 6;
constexpr std::int32_t FILECURSOR = 7;
constexpr std::int32_t SIZENWSE = 8;
constexpr std::int32_t SIZENESW = 9;
constexpr std::int32_t SIZEWE = 10;
constexpr std::int32_t SIZENS = 11;
constexpr std::int32_t SIZEALL = 12;
constexpr std::int32_t NOCURSOR = 13;  // the slashed circle; the pointer stays visible
constexpr std::int32_t HAND = 14;
constexpr std::int32_t APPSTARTING = 15;
constexpr std::int32_t HELP = 16;

// Icon kinds for SetTypeIcon. FILEICON loads IconFile through the cursor-file
// loader; any other value leaves the class without an icon.
constexpr std::int32_t GENERIC = 1;
constexpr std::int32_t FILEICON = 2;

namespace lumora {

// Highest part index of the status-bar arrays.
constexpr int kMaxStatusParts = 20;
// Size of FileName, terminating zero included.
constexpr int kFileNameSize = 261;
// Control id of the status bar.
constexpr std::uint32_t kStatusBarId = 0x7712;

}  // namespace lumora

using TMenuProc = void (*)();

extern platform::WindowHandle hWindow;          // the main window
extern platform::DeviceContextHandle dcWindow;  // its device context, kept for the whole run
extern platform::GLContextHandle rcWindow;      // the one rendering context
// Width and Height (LumoraWindowSize.h): the requested client size, replaced by the
// screen size in full-screen mode, in the window system's logical units, as are the client
// rectangle, WM_SIZE and the pointer positions the window procedure gets. On an output of
// scale 2 (Wayland) the window's drawable has twice the pixels across, at a fractional 1.5 one
// and a half, rounded; the viewport covers it (platform::getDrawableRect, asked each frame).
// The status bar is painted at the whole scale at or above the output's (2 for 1.5).
extern std::int32_t Bits;  // requested colour depth, 0..255
extern bool FullScreen;
extern bool Active;                      // true from window creation to destruction
extern std::int32_t Pixel_Format_Flags;  // extra flags ORed into the pixel-format request

extern std::int32_t SetTypeCursor;
extern const char* CursorFile;  // only the pointer is kept: the text must outlive CreateOGLWindow
extern std::int32_t SetTypeIcon;
extern const char* IconFile;

// Application hooks, used only while ShowMenuBar is true.
extern TMenuProc CreateMenuBar;               // called by CreateOGLWindow
extern TMenuProc CreateMouseMenu;             // called on a context-menu request
extern platform::WindowProc GetInputCommand;  // receives WM_COMMAND
extern bool ShowMenuBar;
extern bool ShowStatusBar;

extern platform::WindowHandle hStatus;  // the status bar, 0 when there is none
extern platform::WindowHandle aWnd;     // the status bar as last created
extern char FileName[lumora::kFileNameSize];
// Right edges of the status-bar parts (-1: up to the border). Indexed 1..MaxStatusItem
// like their users expect; entry 0 is unused.
extern std::int32_t StatusItem[lumora::kMaxStatusParts + 1];
extern std::int32_t Edges[lumora::kMaxStatusParts + 1];
extern std::int32_t MaxStatusItem;  // 0..lumora::kMaxStatusParts

extern std::uint32_t ObjNull;  // an empty display list, 0 when no context was current
extern bool FogOnOff;
extern std::uint32_t Start;                  // tick count at set-up in mouse-look mode
extern platform::WindowClass WindowClassEx;  // registration record of the image-button class

// Stores the cursor and icon choices; call before CreateOGLWindow.
void OGLWindowSetting(std::int32_t TypeCursor, const char* CurFile, std::int32_t TypeIcon,
                      const char* IcoFile);

// Registers the class, creates and shows the window, optionally the menu and status
// bars, then the pixel format and the current rendering context. Any failure ends
// the process through ThrowError, so the result is always true.
bool CreateOGLWindow(const char* AppName, std::int32_t AppWidth, std::int32_t AppHeight, std::int32_t AppBits,
                     bool AppFullScreen);

// True when the "GLWindow" class was registered by this call.
bool WindowRegister();
// Creates and shows the main window; 0 on failure.
platform::WindowHandle WindowCreate(const char* pcApplicationName);
// Device context, pixel format and rendering context; true on success.
bool WindowInit(platform::WindowHandle hParent);
// The status bar as a child of Parent reading "Percorso file"; 0 on failure.
platform::WindowHandle CreateStatusBar(platform::WindowHandle Parent);
// Releases the context, the device context and the window.
void DeleteOGLWindow();
// Reports a fatal set-up failure on stderr and in a message box, then ends the
// process with exit code 1.
[[noreturn]] void ThrowError(const char* pcErrorMessage);
