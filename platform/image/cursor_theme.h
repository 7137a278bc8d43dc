// Where the cursors of an X cursor theme are, by the rules the freedesktop cursor themes follow:
// a theme is a folder of that name in any folder of the search path, its cursors in "cursors/"
// under it, and the themes it inherits named by the Inherits key of its "index.theme". A cursor
// no theme of the chain holds is looked for in the theme "default" last.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CursorThemeSearch {
    std::vector<std::string> folders;  // in order
    std::string theme;
};

// The search of this process: the folders of XCURSOR_PATH (separated by ':', a leading '~'
// standing for HOME) or else the usual ones (XDG_DATA_HOME's or ~/.local/share's icons, ~/.icons,
// /usr/share/icons, /usr/share/pixmaps), and the theme XCURSOR_THEME names or else "default".
CursorThemeSearch cursorThemeSearch();

// The file of the first of `names` that the theme or a theme it inherits holds, each theme's own
// cursors before those it inherits; empty when none does. Inheritance loops and chains deeper
// than a theme would have are cut short.
std::string findThemeCursor(const CursorThemeSearch& search, const std::vector<const char*>& names);

}  // namespace platform
