// The image button: a child-window class drawn from three pictures (normal, hover, pressed),
// shaped by the normal picture without its magenta background, that posts WM_COMMAND with its
// control id to its parent when clicked.
#pragma once

#include <cstdint>
#include <string>

#include "framework/window/LumoraRegion.h"
#include "platform/types.h"

constexpr const char* SZHOVERCLASS = "IMAGEBUTTON";

// Window properties of a button.
constexpr const char* NORMALBMP = "NORMALBITMAP";       // memory context of the normal picture
constexpr const char* HOVERBMP = "HOVERBITMAP";         // ... of the hover picture
constexpr const char* PRESSBMP = "PRESSBITMAP";         // ... of the pressed picture
constexpr const char* HOVERMODE = "HOVERMODEBYTE";      // state: 1 normal, 2 hover, 3 pressed
constexpr const char* BUTTONRGN = "HOVERBUTTONREGION";  // hit-test region, like the shape

// Path prefix of the pictures of the buttons created from now on: BmpType + "N.BMP", "H.BMP"
// and "P.BMP". Read only while a button is created.
extern std::string BmpType;

// The window procedure of the "IMAGEBUTTON" class.
std::intptr_t HoverButtonHandler(platform::WindowHandle Wnd, std::uint32_t iMsg, std::intptr_t wParam,
                                 std::intptr_t lParam);

// Gives a window the region's shape (client coordinates): it shows and takes pointer input
// only there. The region passes to the window system in every case, so the handle is no
// longer valid afterwards. False when the window cannot be shaped; it then stays rectangular.
bool SetWindowRgn(platform::WindowHandle Wnd, HRGN Rgn, bool Redraw);

namespace lumora {

// Registers the "IMAGEBUTTON" class into WindowClassEx unless a class of that name exists.
void registerImageButtonClass();

}  // namespace lumora
