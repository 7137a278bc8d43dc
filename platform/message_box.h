// A modal message box that needs no window of the program: it opens its own
// connection to the display, so it can ask a question before anything else
// exists and report a fatal error after everything else has failed.
#pragma once

namespace platform {

// Button set (low four bits of the type).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_YESNO = 0x4;
// Icon.
constexpr unsigned MB_ICONQUESTION = 0x20;

// Answers.
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows `text` (UTF-8; "\n" starts a new line; bytes that are not UTF-8 are
// read as Windows-1252) in a box titled `caption`, centred on the screen, and
// waits for the answer. A null caption reads "Error", a null text "".
//  - MB_OK: one "OK" button; Enter, space, Esc and closing the box answer IDOK.
//  - MB_YESNO: "Sì" (IDYES) and "No" (IDNO); Esc does nothing, closing (where a window
//    manager offers it) answers IDNO.
//  - Other button sets show "OK".
// The first button has the focus; Tab and the arrow keys move it, Enter and
// space take the focused button, a mouse click takes the button it was
// pressed and released on. The text is written in the desktop's sans-serif
// face, or in the X server's core "fixed" font where fontconfig has none.
// Returns 0 when the box cannot be shown (no display, no font at all), and
// says why on stderr. Losing the X server while the box is up ends the
// process with exit code 1, as it does for the program's windows.
int messageBox(const char* text, const char* caption, unsigned type);

}  // namespace platform
