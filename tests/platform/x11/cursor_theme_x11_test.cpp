// A cursor theme the project's reader refuses never reaches the screen through libXcursor's own
// loader: its cursor (one picture larger than the reader takes, which libXcursor would load)
// gives way to the cursor font's arrow, not the theme's picture. A program of its own, since
// the system cursors are made once per process.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with it.
#include <X11/extensions/Xfixes.h>

#include <cstdlib>
#include <filesystem>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/image/picture_sizes.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;

constexpr std::uint32_t kThemeSide = kMaxIconSide + 44;

// The font's arrow: small, its hot spot at its tip (the server's own cursor, an X, has it in
// the middle), nothing of the theme's size.
bool showsTheFontsArrow(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return false;
    const bool arrow = image->width < 64 && image->height < 64 && image->xhot < 4 && image->yhot < 4;
    XFree(image);
    return arrow;
}

TEST(CursorThemeX11Test, AThemeTheReaderRefusesGivesTheCursorFontsArrow)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(x.display(), &eventBase, &errorBase))
        GTEST_SKIP() << "no XFIXES to read the cursor back";
    bitmap_tests::TempDir icons;
    ASSERT_FALSE(icons.path().empty());
    const std::filesystem::path cursors = std::filesystem::path(icons.path()) / "refused" / "cursors";
    std::filesystem::create_directories(cursors);
    bitmap_tests::XcursorImageContents picture;
    picture.nominalSize = picture.width = picture.height = kThemeSide;
    for (const char* name : {"default", "left_ptr"})
        ASSERT_TRUE(
            bitmap_tests::writeFile((cursors / name).string(), bitmap_tests::buildXcursor({picture})));
    setenv("XCURSOR_PATH", icons.path().c_str(), 1);
    setenv("XCURSOR_THEME", "refused", 1);
    ASSERT_TRUE(initialize()) << lastError();

    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.cursor = loadSystemCursor(IDC_ARROW);
    cls.className = "RefusedThemeWindow";
    ASSERT_NE(registerClass(cls), 0);
    const WindowHandle window = createWindow(0, "RefusedThemeWindow", "refused theme", WS_POPUP | WS_VISIBLE,
                                             0, 0, 100, 100, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(platform_test::pumpUntil(
        [&] { return testing_support::isViewable(x.display(), x11::nativeWindow(window)); }));
    Rect rect;
    getWindowRect(window, &rect);
    testing_support::XTestInput input(x.display());
    input.moveTo(rect.left + 50, rect.top + 50);
    EXPECT_TRUE(testing_support::waitUntil([&] { return showsTheFontsArrow(x.display()); }));
    destroyWindow(window);
}

}  // namespace
