// Message, key, style and flag constants of the window system, with their
// customary names and numbers, and the helpers that pack and unpack the
// message parameters.
#pragma once

#include <cstdint>

namespace platform {

// Window messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
// Key messages come in plain and system pairs. The null backend takes the system form of a press
// while Alt is held, for Alt itself and for F10.
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
// On Windows 0x0203, 0x0206 and 0x0209 are the double-click messages of the three buttons; they
// have no constant here, so the gaps must not be given to something else.
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// Numbers from here up belong to the window class that receives them, so one number can mean
// different things to two classes.
constexpr std::uint32_t WM_USER = 0x0400;

// Status bar messages.
constexpr std::uint32_t SB_SETTEXT = WM_USER + 1;
// Being relative to WM_USER (this one is 0x0402), these numbers make sense only when sent to a
// status bar.
constexpr std::uint32_t SB_GETTEXT = WM_USER + 2;
constexpr std::uint32_t SB_SETPARTS = WM_USER + 4;
constexpr std::uint32_t SB_GETPARTS = WM_USER + 6;

// System commands (wParam of WM_SYSCOMMAND).
constexpr std::intptr_t SC_MINIMIZE = 0xF020;
// On Windows the low four bits of the command's wParam are reserved for the system, so a handler
// masks with 0xFFF0 before it compares with these values.
constexpr std::intptr_t SC_CLOSE = 0xF060;
constexpr std::intptr_t SC_SCREENSAVE = 0xF140;
constexpr std::intptr_t SC_MONITORPOWER = 0xF170;

// Key and button state flags (wParam of the mouse messages).
constexpr std::intptr_t MK_LBUTTON = 0x0001;
// Each flag is a bit of its own, so held buttons and keys are joined with OR: left and right
// together give 0x0003.
constexpr std::intptr_t MK_RBUTTON = 0x0002;
constexpr std::intptr_t MK_SHIFT = 0x0004;
constexpr std::intptr_t MK_CONTROL = 0x0008;
constexpr std::intptr_t MK_MBUTTON = 0x0010;

// Scroll distance of one wheel notch (high word of WM_MOUSEWHEEL's wParam).
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes (wParam of the key messages). Letters are 'A'..'Z' and
// main-row digits '0'..'9'.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
// The button codes here are not the MK_ flags: the middle button is 0x04 as a key code but 0x0010
// as a flag, and 0x0004 as a flag is Shift.
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
// The keypad digits are contiguous, so digit n is VK_NUMPAD0 + n; they differ from the main-row
// digits, which use their character codes.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
// The function keys count on from VK_F1, so key n is VK_F1 + n - 1: 0x70 + 23 = 0x87 for this one.
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;     // <> of the ISO keyboards

// Bits of the key messages' lParam besides the repeat count (bits 0-15) and
// the scan code (bits 16-23).
constexpr std::intptr_t kKeyExtendedBit = 1 << 24;
constexpr std::intptr_t kKeyAltDownBit = 1 << 29;
constexpr std::intptr_t kKeyWasDownBit = 1 << 30;
// The shift is done unsigned and then widened, so with a 64-bit intptr_t this is the positive
// number 0x80000000. Test it with &, not by asking whether lParam is negative.
constexpr std::intptr_t kKeyReleasedBit = static_cast<std::intptr_t>(1u << 31);

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000 together. A window with just WS_BORDER also gives a nonzero result for
// style & WS_CAPTION, so compare the result with WS_CAPTION itself.
constexpr std::uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
// WS_OVERLAPPED is zero and adds no bit, so it cannot be tested for with &; the whole combination
// is 0x00CF0000.
constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008;
constexpr std::uint32_t CS_OWNDC = 0x0020;

// The default position of createWindow: the top-left corner of the screen.
constexpr std::int32_t CW_USEDEFAULT = static_cast<std::int32_t>(0x80000000u);

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// This command and SW_MINIMIZE both leave the window minimized; in the null backend such a window
// stays mapped, unlike after SW_HIDE.
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// System colour indices for getSysColor.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// Mouse message parameters: client coordinates as unsigned 16-bit x (low word)
// and y (high word); negative positions during capture wrap to values near 65535.
constexpr std::intptr_t makePointParam(std::int32_t x, std::int32_t y)
{
    // Converting to unsigned before masking gives negative coordinates a defined wrap and keeps
    // the sign bits of x out of the high word: x = -1, y = 5 gives 0xFFFF | 0x50000 = 0x0005FFFF.
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                      ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16));
}
// The result is unsigned: 0x0005FFFF gives 65535 for an x of -1. A caller that needs the sign back
// has to narrow the result to 16 signed bits.
constexpr std::uint32_t lowWord(std::intptr_t value)
{
    return static_cast<std::uint32_t>(value) & 0xFFFFu;
}
constexpr std::uint32_t highWord(std::intptr_t value)
{
    // The mask follows the shift, and anything above bit 31 is already gone through the
    // conversion. A wheel turn of -120 is packed as 0xFF88 and comes out as 65416, so it too needs
    // narrowing to 16 signed bits.
    return (static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu;
}

}  // namespace platform
