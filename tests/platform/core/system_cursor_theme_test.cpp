// The system cursors from the cursor theme, read by the project's own reader on every backend:
// the theme's folders (XCURSOR_PATH), its name (XCURSOR_THEME), the themes it inherits and
// "default" last, the first of a cursor's names that any of them holds; and a theme whose files
// cannot be read (a table of contents of 65,536 entries at one picture, under every usual name)
// gives the built-in cursors at once, said in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/image/cursor_theme.h"
#include "platform/null/null_backend.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// The tests build small cursor themes in a temporary folder, point the two environment variables
// at them and compare what the reader finds or loads. The fixture's helpers write a theme's
// pictures and its list of inherited themes, so each test lays out its own chain. The variables
// must be set before the search is taken or a cursor is loaded. The first test checks only which
// path the lookup chooses; the second goes through an initialized null backend to cursor handles
// and the text written to stderr.
class SystemCursorThemeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(icons_.path().empty()); }
    // Runs even when an ASSERT leaves a test early, so the variables, which belong to the whole
    // process, don't reach the next test.
    void TearDown() override
    {
        unsetenv("XCURSOR_PATH");
        unsetenv("XCURSOR_THEME");
    }

    std::string folder(const std::string& name) const { return icons_.file(name); }

    // A cursor file of one picture of this side under theme/cursors/name in the folder.
    static std::string addCursor(const std::string& folder, const std::string& theme, const std::string& name,
                                 std::uint32_t side = 24)
    {
        const fs::path cursors = fs::path(folder) / theme / "cursors";
        // Creates missing parents and accepts folders that already exist, so a theme can be given
        // several cursors by repeated calls.
        fs::create_directories(cursors);
        bitmap_tests::XcursorImageContents image;
        image.nominalSize = image.width = image.height = side;
        const std::string path = (cursors / name).string();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a string can't do.
        EXPECT_TRUE(bitmap_tests::writeFile(path, bitmap_tests::buildXcursor({image})));
        return path;
    }

    // The inherited names are written as given, so a list such as "parent, loop" reaches the
    // reader with its comma and space. Cursors are added separately: a theme may have an index
    // without pictures, or the reverse.
    static void addIndex(const std::string& folder, const std::string& theme, const std::string& inherits)
    {
        fs::create_directories(fs::path(folder) / theme);
        // The temporary stream is closed at the end of the statement, so the index is on disk
        // before a lookup reads it.
        std::ofstream(fs::path(folder) / theme / "index.theme")
            << "[Icon Theme]\nName=" << theme << "\nInherits=" << inherits << "\n";
    }

    bitmap_tests::TempDir icons_;
};

TEST_F(SystemCursorThemeTest, TheFirstNameAnyThemeOfTheChainHoldsInTheFoldersOrder)
{
    const std::string first = folder("first"), second = folder("second");
    // The chain is mine, then parent (which leads to grand), then loop, which points back to mine.
    // A lookup that didn't remember visited themes would go round forever.
    addIndex(first, "mine", "parent, loop");
    addIndex(second, "loop", "mine");
    addIndex(second, "parent", "grand");
    const std::string inherited = addCursor(second, "grand", "left_ptr");
    const std::string fromDefault = addCursor(first, "default", "xterm");
    // The index of "mine" is in the first folder and this cursor in the second: a theme is the
    // union of its parts in all the folders.
    const std::string own = addCursor(second, "mine", "watch");
    addCursor(second, "grand", "watch");  // what "mine" inherits, behind its own

    setenv("XCURSOR_PATH", (first + ":" + second).c_str(), 1);
    setenv("XCURSOR_THEME", "mine", 1);
    const CursorThemeSearch search = cursorThemeSearch();
    EXPECT_EQ(search.folders, (std::vector<std::string>{first, second}));
    EXPECT_EQ(search.theme, "mine");

    struct Case {
        // Tried in order; the first one also labels a failure, so no case may leave the list
        // empty.
        std::vector<const char*> names;
        std::string expected;
    };
    const Case cases[] = {
        {{"default", "left_ptr"}, inherited},  // through two Inherits, a loop cut short
        {{"text", "xterm"}, fromDefault},      // "default" after the chain
        {{"watch"}, own},                      // a theme's own before what it inherits
        {{"wait", "watch"}, own},
        {{"no-such"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(findThemeCursor(search, c.names), c.expected) << c.names.front();

    // With both variables unset the search falls back to its usual folders and theme name.
    unsetenv("XCURSOR_PATH");
    unsetenv("XCURSOR_THEME");
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", "/home/someone", 1);
    const CursorThemeSearch usual = cursorThemeSearch();
    // HOME is put back before the checks, and an unset HOME is unset again rather than left empty.
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(usual.theme, "default");
    // Only membership is checked, so the usual list may hold other folders too.
    EXPECT_NE(std::find(usual.folders.begin(), usual.folders.end(), "/home/someone/.icons"),
              usual.folders.end());
    EXPECT_NE(std::find(usual.folders.begin(), usual.folders.end(), "/usr/share/icons"), usual.folders.end());
}

TEST_F(SystemCursorThemeTest, AThemesCursorIsReadAndAHostileThemeGivesTheBuiltInCursorsSaidOnce)
{
    null::install();
    null::reset();
    ASSERT_TRUE(initialize());
    const std::string good = folder("good");
    // A side of 32 instead of the helper's 24, so that the width read back below identifies this
    // picture.
    addCursor(good, "fine", "left_ptr", 32);
    setenv("XCURSOR_PATH", good.c_str(), 1);
    setenv("XCURSOR_THEME", "fine", 1);
    ::testing::internal::CaptureStderr();
    const CursorHandle arrow = loadSystemCursor(IDC_ARROW);
    // A theme that can be read must load without a word on stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    int width = 0, height = 0;
    ASSERT_TRUE(getCursorSize(arrow, &width, &height));
    EXPECT_EQ(width, 32) << "the theme's picture, not the built-in cursor";
    EXPECT_NE(core::nativeCursor(arrow), 0u);

    // The second half starts again from a reset backend, after the first has already loaded an
    // arrow.
    null::reset();
    ASSERT_TRUE(initialize());
    const std::string hostile = folder("hostile");
    bitmap_tests::XcursorImageContents picture;
    picture.nominalSize = picture.width = picture.height = 64;
    // One 64 by 64 picture is stored once and named by all 65,536 entries, so the file stays small
    // while a reader that decoded every entry would do the work 65,536 times.
    const std::vector<std::uint8_t> file = bitmap_tests::buildXcursorSharingOneImage(picture, 65536);
    for (const char* name : {"default", "left_ptr", "text", "xterm", "wait", "watch", "crosshair"}) {
        fs::create_directories(fs::path(hostile) / "bad" / "cursors");
        ASSERT_TRUE(bitmap_tests::writeFile((fs::path(hostile) / "bad" / "cursors" / name).string(), file));
    }
    setenv("XCURSOR_PATH", hostile.c_str(), 1);
    setenv("XCURSOR_THEME", "bad", 1);
    ::testing::internal::CaptureStderr();
    // Three different cursors are loaded within one capture, so a message repeated per cursor
    // would show up in the comparison below.
    const CursorHandle fallback = loadSystemCursor(IDC_ARROW);
    const CursorHandle ibeam = loadSystemCursor(IDC_IBEAM);
    const CursorHandle wait = loadSystemCursor(IDC_WAIT);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fallback, 0u);
    EXPECT_NE(ibeam, 0u);
    EXPECT_NE(wait, 0u);
    // The variables still hold 32 from the good theme, so a width of 0 was written by this call.
    ASSERT_TRUE(getCursorSize(fallback, &width, &height));
    EXPECT_EQ(width, 0) << "the backend's built-in cursor has no pixels of the theme";
    // The whole text is compared: it names the first file tried, and any further line would make
    // it differ.
    EXPECT_EQ(
        said,
        "lumora: cannot use the theme's cursor \"" + hostile +
            "/bad/cursors/default\": it is a malformed Xcursor file, or beyond the bounds of one; using "
            "the built-in cursors\n")
        << "one line for all the cursors";

    ::testing::internal::CaptureStderr();
    // A file asked for by its path has no built-in cursor to fall back on: the same bytes give
    // handle 0 here.
    EXPECT_EQ(loadCursorFromFile((fs::path(hostile) / "bad" / "cursors" / "default").string().c_str()), 0u);
    const std::string reason = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reason.find("lumora: cannot use the cursor file"), std::string::npos) << reason;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
}

}  // namespace
