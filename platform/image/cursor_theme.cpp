/*
 * Finds a cursor's file by name in the user's X cursor themes. The environment first becomes a
 * list of folders and a theme name; the lookup then expands that theme into a chain by reading
 * index files, and probes the disk for each name along the chain. Nothing is cached, so each
 * lookup reads the index files again and sees themes installed since the last one.
 */
#include "platform/image/cursor_theme.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/image/whole_file.h"

namespace platform {
namespace {

// An index.theme is a few lines of text.
constexpr std::uint64_t kMaxIndexThemeBytes = 64 * 1024;
// Real themes inherit through a handful of others.
constexpr std::size_t kMaxThemesInChain = 16;

// An unset variable and an empty one look the same to callers, so both lead to the defaults.
std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// With HOME at /home/me, "~/.icons" becomes "/home/me/.icons". Without HOME the result is empty,
// which tells the caller to drop the folder.
std::string expandHome(const std::string& folder)
{
    if (folder.empty() || folder[0] != '~')
        return folder;
    const std::string home = variable("HOME");
    return home.empty() ? std::string() : home + folder.substr(1);
}

bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a cursor name that links to another cursor's file counts.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string trimmed(const std::string& text)
{
    // Including the carriage return lets index files with Windows line ends parse too.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The themes the Inherits key of one index.theme names, in order.
std::vector<std::string> inheritedThemes(const std::string& indexFile)
{
    std::string content;
    // Many folders of the search path lack a given theme, so an unreadable index simply means no
    // parents.
    if (readWholeFile(indexFile, kMaxIndexThemeBytes, content) != FileStatus::Ok)
        return {};
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        // Section headings are ignored, and the first line with exactly this key decides, even if
        // its list is empty.
        if (equals == std::string::npos || trimmed(line.substr(0, equals)) != "Inherits")
            continue;
        std::vector<std::string> themes;
        std::string list = line.substr(equals + 1);
        // Semicolons and commas both separate names: "a; b,,c" gives a, b and c.
        std::replace(list.begin(), list.end(), ';', ',');
        std::istringstream names(list);
        std::string name;
        while (std::getline(names, name, ','))
            if (!trimmed(name).empty())
                themes.push_back(trimmed(name));
        return themes;
    }
    return {};
}

}  // namespace

CursorThemeSearch cursorThemeSearch()
{
    CursorThemeSearch search;
    std::string path = variable("XCURSOR_PATH");
    if (path.empty()) {
        const std::string dataHome = variable("XDG_DATA_HOME");
        path = (dataHome.empty() ? std::string("~/.local/share") : dataHome) +
               "/icons:~/.icons:/usr/share/icons:/usr/share/pixmaps";
    }
    std::istringstream folders(path);
    std::string folder;
    // Empty entries are dropped; joined with "/" and a theme name, they would search from the root
    // folder.
    while (std::getline(folders, folder, ':'))
        if (!expandHome(folder).empty())
            search.folders.push_back(expandHome(folder));
    search.theme = variable("XCURSOR_THEME");
    if (search.theme.empty())
        search.theme = "default";
    return search;
}

std::string findThemeCursor(const CursorThemeSearch& search, const std::vector<const char*>& names)
{
    // The chain in the order it is searched: the theme, the themes it inherits breadth first,
    // then "default" and those it inherits.
    std::vector<std::string> chain;
    // Shared by both calls of follow, so the second continues after the themes already expanded
    // and does not read them again.
    std::size_t next = 0;
    const auto follow = [&](const std::string& start) {
        if (std::find(chain.begin(), chain.end(), start) == chain.end())
            chain.push_back(start);
        // Indexes rather than iterators, because the chain grows during the loop. If A inherits B
        // and C, and B inherits D, the order is A, B, C, D. The duplicate check ends loops, and a
        // name with a slash is refused so that a theme stays a single folder name. The limit
        // applies to inherited names only, so "default" still joins a full chain as its 17th
        // entry.
        for (; next < chain.size(); ++next)
            for (const std::string& folder : search.folders)
                for (const std::string& inherited :
                     inheritedThemes(folder + "/" + chain[next] + "/index.theme"))
                    if (chain.size() < kMaxThemesInChain && inherited.find('/') == std::string::npos &&
                        std::find(chain.begin(), chain.end(), inherited) == chain.end())
                        chain.push_back(inherited);
    };
    follow(search.theme);
    follow("default");
    // Names are the outermost loop: an earlier name found in a distant theme wins over a later
    // name in the chosen theme.
    for (const char* name : names)
        for (const std::string& theme : chain)
            for (const std::string& folder : search.folders) {
                const std::string file = folder + "/" + theme + "/cursors/" + name;
                if (isRegularFile(file))
                    return file;
            }
    return {};
}

}  // namespace platform
