// Windows: CreateWindowExA and the native procedure that hands the API's messages to the
// class's procedure.
#include "platform/window.h"

#include <vector>

#include "platform/messages.h"
#include "platform/rules/window_creation.h"

#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

// The request of the createWindow call in progress, for its WM_CREATE: the API's record has
// the client size and the API's handles where the system's has the frame's size.
thread_local const CreateStruct* creating = nullptr;

// The messages the API names; the system's others (non-client area, cursor shape, window
// position bookkeeping, ...) are the system's business and go straight to DefWindowProcA.
bool isApiMessage(UINT message)
{
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
        case WM_MOVE:
        case WM_SIZE:
        case WM_ACTIVATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_SHOWWINDOW:
        case WM_CONTEXTMENU:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL:
            return true;
        default:
            // Ids from WM_USER up are the program's own or registered messages, so they reach the
            // procedure without being listed; a system message below that arrives only if it has a
            // case here.
            return message >= WM_USER;
    }
}

bool isTopLevel(HWND window)
{
    // Popup and overlapped windows both count: only the WS_CHILD bit decides.
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0;
}

// The frame around a top-level window's client area, as offsets from the client rectangle.
RECT frameAround(HWND window, RECT client)
{
    // FALSE means no menu bar is allowed for. With borders of 8 and a title bar making the top 31,
    // a client of (0, 0, 800, 600) becomes (-8, -31, 808, 608).
    AdjustWindowRectEx(&client, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongA(window, GWL_EXSTYLE)));
    return client;
}

}  // namespace

namespace win32 {

LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowProc procedure = windowProcOf(window);
    // WM_NCCREATE takes this way too: a procedure answering 0 to it would make the system give up
    // the creation.
    if (procedure == nullptr || !isApiMessage(message))
        return DefWindowProcA(window, message, wParam, lParam);
    const WindowHandle handle = handleOf(window);
    if (message == WM_CREATE) {
        CreateStruct create;
        // Null when the window is not being made through createWindow; the record then keeps its
        // defaults, apart from createParams.
        if (creating != nullptr)
            create = *creating;
        create.createParams = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
        // The record lives on this stack frame, so the procedure may use its address only during
        // the call. An answer of -1 goes back to the system, which destroys the window and makes
        // CreateWindowExA return null.
        return procedure(handle, message, std::intptr_t(wParam), reinterpret_cast<std::intptr_t>(&create));
    }
    return procedure(handle, message, std::intptr_t(wParam), std::intptr_t(lParam));
}

}  // namespace win32

WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                          std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t id, void* createParams)
{
    if (className == nullptr)
        return 0;
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a living parent; for a top-level window the parent is not checked, and the
    // system is given none.
    if (child && !IsWindow(win32::hwnd(parent)))
        return 0;
    const Rect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const rules::Placement placed = rules::placeWindow(style, x, y, width, height, screen);
    // Built before the frame is added below, so WM_CREATE reports the client size.
    CreateStruct request =
        rules::createStructFor(exStyle, className, title, style, placed, parent, id, createParams);

    int outerX = placed.x;
    int outerY = placed.y;
    int outerWidth = placed.width;
    int outerHeight = placed.height;
    if (!child) {
        // width x height is the client area; the frame goes around it. A full-screen window's
        // client area is the screen, whatever border it asks for; any other window has its
        // frame's corner at (x, y).
        RECT outer{0, 0, placed.width, placed.height};
        // Starting from (0, 0) makes left and top the negative thickness of the frame. With the 8
        // and 31 of a typical frame, 800 x 600 grows to 816 x 639, and a full-screen window starts
        // at (-8, -31), which puts its client area at (0, 0).
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        if (placed.fullScreen) {
            outerX = outer.left;
            outerY = outer.top;
        }
        outerWidth = outer.right - outer.left;
        outerHeight = outer.bottom - outer.top;
    }

    const std::string ansiTitle = win32::ansiFromUtf8(title);
    // WM_CREATE arrives inside CreateWindowExA, and its handler may call createWindow again.
    // Saving and restoring the pointer lets such calls nest, and leaves none to this local request
    // once it is gone.
    const CreateStruct* outerRequest = creating;
    creating = &request;
    // For a child, the menu argument carries the control id that getDlgCtrlID reads back.
    const HWND window = CreateWindowExA(exStyle, className, ansiTitle.c_str(), style, outerX, outerY,
                                        outerWidth, outerHeight, child ? win32::hwnd(parent) : nullptr,
                                        child ? reinterpret_cast<HMENU>(std::uintptr_t(id)) : nullptr,
                                        win32::instance(), createParams);
    creating = outerRequest;
    if (window == nullptr)
        win32::noteFailure("CreateWindowExA");
    const WindowHandle handle = win32::handleOf(window);
    // A handle too wide for 32 bits comes back as 0. The caller could never name that window, so
    // it is destroyed here.
    if (window != nullptr && handle == 0)
        DestroyWindow(window);
    return handle;
}

bool destroyWindow(WindowHandle window)
{
    // WM_DESTROY reaches the class's procedure before this returns. The system refuses a window
    // that belongs to another thread.
    return DestroyWindow(win32::hwnd(window)) != 0;
}

bool isWindow(WindowHandle window)
{
    // Windows reuses handle values, so true means that some window has this handle now, not that
    // it is the one first created.
    return window != 0 && IsWindow(win32::hwnd(window)) != 0;
}

bool showWindow(WindowHandle window, int command)
{
    // False is no sign of failure: it is also the answer when a hidden window has just been shown.
    return isWindow(window) && ShowWindow(win32::hwnd(window), command) != 0;
}

bool isWindowVisible(WindowHandle window)
{
    // Every ancestor must be visible too; a window merely covered by others still counts.
    return isWindow(window) && IsWindowVisible(win32::hwnd(window)) != 0;
}

bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint)
{
    const HWND native = win32::hwnd(window);
    if (!isWindow(window))
        return false;
    if (isTopLevel(native)) {
        // Only the size grows by the frame; x and y stay the corner of the frame, as for an
        // ordinary window in createWindow.
        const RECT outer = frameAround(native, RECT{0, 0, width, height});
        width = outer.right - outer.left;
        height = outer.bottom - outer.top;
    }
    return MoveWindow(native, x, y, width, height, repaint) != 0;
}

bool getWindowRect(WindowHandle window, Rect* rect)
{
    const HWND native = win32::hwnd(window);
    if (rect == nullptr || !isWindow(window))
        return false;
    RECT r;
    if (isTopLevel(native)) {
        // The frame is not part of it, as on the systems where the window manager draws it.
        GetClientRect(native, &r);
        // The rectangle is mapped as two points, its corners, and a null target means the screen.
        // A frame corner at (100, 100) with the 8 and 31 above gives a left of 108 and a top of
        // 131.
        MapWindowPoints(native, nullptr, reinterpret_cast<POINT*>(&r), 2);
    } else {
        // A child's own border, if it has one, is included.
        GetWindowRect(native, &r);
    }
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool getClientRect(WindowHandle window, Rect* rect)
{
    RECT r;
    // On failure *rect is left as it was.
    if (rect == nullptr || !isWindow(window) || !GetClientRect(win32::hwnd(window), &r))
        return false;
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

// The program is not DPI-aware: Windows scales its windows itself, and the drawable is the
// client area.
bool getDrawableRect(WindowHandle window, Rect* rect)
{
    return getClientRect(window, rect);
}

bool clientToScreen(WindowHandle window, Point* point)
{
    // The copy is made before the null check, hence the conditionals; *point changes only on
    // success.
    POINT p{point != nullptr ? point->x : 0, point != nullptr ? point->y : 0};
    if (point == nullptr || !isWindow(window) || !ClientToScreen(win32::hwnd(window), &p))
        return false;
    *point = Point{p.x, p.y};
    return true;
}

bool screenToClient(WindowHandle window, Point* point)
{
    // Points left of or above the client area come out negative.
    POINT p{point != nullptr ? point->x : 0, point != nullptr ? point->y : 0};
    if (point == nullptr || !isWindow(window) || !ScreenToClient(win32::hwnd(window), &p))
        return false;
    *point = Point{p.x, p.y};
    return true;
}

WindowHandle getParent(WindowHandle window)
{
    if (!isWindow(window))
        return 0;
    // GA_PARENT gives the real parent and never an owner; for a top-level window that is the
    // desktop, reported as 0.
    const HWND parent = GetAncestor(win32::hwnd(window), GA_PARENT);
    return parent == nullptr || parent == GetDesktopWindow() ? 0 : win32::handleOf(parent);
}

std::uint32_t getDlgCtrlID(WindowHandle window)
{
    // 0 can mean an unknown window or a child whose id is 0.
    return isWindow(window) ? std::uint32_t(GetDlgCtrlID(win32::hwnd(window))) : 0;
}

std::uint32_t getWindowStyle(WindowHandle window)
{
    // Read live, so bits the system changes itself, such as WS_VISIBLE, show their current state.
    return isWindow(window) ? std::uint32_t(GetWindowLongA(win32::hwnd(window), GWL_STYLE)) : 0;
}

bool setWindowText(WindowHandle window, const char* text)
{
    // The WM_SETTEXT this sends is not among the API's messages, so DefWindowProcA stores the
    // title and the class's procedure does not see it.
    return isWindow(window) && SetWindowTextW(win32::hwnd(window), win32::wideFromUtf8(text).c_str()) != 0;
}

std::string getWindowText(WindowHandle window)
{
    if (!isWindow(window))
        return {};
    const int length = GetWindowTextLengthW(win32::hwnd(window));
    // The length leaves out the terminating null: "Log" needs 4 places, and an empty title still
    // gets one.
    std::vector<wchar_t> text(std::size_t(length) + 1);
    const int copied = GetWindowTextW(win32::hwnd(window), text.data(), length + 1);
    // The count actually copied is used, since the length asked for beforehand may be larger than
    // the text.
    return win32::utf8FromWide(text.data(), copied);
}

bool setProp(WindowHandle window, const char* name, std::uintptr_t value)
{
    // The value is stored as a bare number, never followed as a handle. Setting a name again
    // replaces its value.
    return isWindow(window) && name != nullptr &&
           SetPropA(win32::hwnd(window), name, reinterpret_cast<HANDLE>(value)) != 0;
}

std::uintptr_t getProp(WindowHandle window, const char* name)
{
    if (!isWindow(window) || name == nullptr)
        return 0;
    // A stored 0 cannot be told from an absent name.
    return reinterpret_cast<std::uintptr_t>(GetPropA(win32::hwnd(window), name));
}

std::uintptr_t removeProp(WindowHandle window, const char* name)
{
    if (!isWindow(window) || name == nullptr)
        return 0;
    // Only the entry goes; whatever the value points to remains the caller's to free.
    return reinterpret_cast<std::uintptr_t>(RemovePropA(win32::hwnd(window), name));
}

}  // namespace platform
