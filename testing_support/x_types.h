#pragma once

// The Xlib types the support headers name, declared exactly as Xlib declares them, so those
// headers can be included before GoogleTest: Xlib's macros (None, Bool, Status) break
// GoogleTest's headers when <X11/Xlib.h> comes first.
struct _XDisplay;
typedef struct _XDisplay Display;
typedef unsigned long Window;
typedef unsigned long Atom;
typedef unsigned long KeySym;
