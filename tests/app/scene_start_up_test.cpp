// The program's start-up question as a user meets it: answered with the mouse, and on a
// system where it cannot be written with any font.
#include <gtest/gtest.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/x11/error_trap.h"
#include "tests/app/scene_session.h"

namespace {

namespace ts = testing_support;
using namespace std::chrono_literals;

constexpr const char* kNoFontsConfig = LUMORA_NO_FONTS_CONF;

// A scratch directory, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        char pattern[] = "/tmp/lumora-start-up-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path_ = pattern;
    }
    ~ScratchDirectory()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A cursor theme of the test's own with one arrow ("default"), drawn with soft edges that a
// two-colour core cursor could not show.
constexpr int kArrowSize = 24;

std::vector<std::uint32_t> arrowPixels()
{
    std::vector<std::uint32_t> pixels(kArrowSize * kArrowSize);
    for (int y = 0; y < kArrowSize; ++y)
        for (int x = 0; x < kArrowSize; ++x) {
            // Premultiplied ARGB: alpha falls off to the right, the colour is a reddish grey.
            const std::uint32_t alpha = x <= y ? 255u - static_cast<std::uint32_t>(x) * 10u : 0u;
            const std::uint32_t red = alpha * 200 / 255, green = alpha * 90 / 255, blue = alpha * 60 / 255;
            pixels[static_cast<std::size_t>(y * kArrowSize + x)] =
                alpha << 24 | red << 16 | green << 8 | blue;
        }
    return pixels;
}

bool writeCursorTheme(const std::string& iconsDirectory, const std::string& theme)
{
    const std::filesystem::path cursors = std::filesystem::path(iconsDirectory) / theme / "cursors";
    std::error_code error;
    std::filesystem::create_directories(cursors, error);
    if (error)
        return false;
    XcursorImages* images = XcursorImagesCreate(1);
    XcursorImage* image = XcursorImageCreate(kArrowSize, kArrowSize);
    if (images == nullptr || image == nullptr)
        return false;
    image->size = kArrowSize;
    image->xhot = 2;
    image->yhot = 3;
    const std::vector<std::uint32_t> pixels = arrowPixels();
    std::copy(pixels.begin(), pixels.end(), image->pixels);
    images->images[0] = image;
    images->nimage = 1;
    const bool saved = XcursorFilenameSaveImages((cursors / "default").c_str(), images) != 0;
    XcursorImagesDestroy(images);
    return saved;
}

// The cursor the server shows now is the test theme's arrow.
bool showsTheThemesArrow(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return false;
    bool same =
        image->width == kArrowSize && image->height == kArrowSize && image->xhot == 2 && image->yhot == 3;
    const std::vector<std::uint32_t> expected = arrowPixels();
    for (std::size_t i = 0; same && i < expected.size(); ++i)
        same = static_cast<std::uint32_t>(image->pixels[i]) == expected[i];
    XFree(image);
    return same;
}

ts::ProcessResult quitWithEscape(ts::XTestInput& input, ts::ChildProcess& scene)
{
    input.keyTap(XK_Escape);
    return scene.wait(10s);
}

// Clicks "No", the last button at the box's bottom right: 88 x 26 pixels, 12 in from the edges.
::testing::AssertionResult clickNo(ts::XConnection& x, ts::XTestInput& input)
{
    const std::optional<Window> question =
        ts::findWindowByTitle(x.display(), scene_test::kQuestionTitle, 10s);
    if (!question)
        return ::testing::AssertionFailure() << "the start-up question did not appear";
    std::optional<ts::Rect> box;
    if (!ts::waitUntil([&] {
            box = ts::clientGeometry(x.display(), *question);
            return box && ts::isViewable(x.display(), *question);
        }))
        return ::testing::AssertionFailure() << "the question never showed";
    if (!input.click(box->x + box->width - 12 - 44, box->y + box->height - 12 - 13))
        return ::testing::AssertionFailure() << "cannot click";
    return ::testing::AssertionSuccess();
}

TEST(SceneStartUpTest, AMouseAnsweredStartWritesNothingOnStderrAndShowsTheThemesCursor)
{
    ts::XConnection x;
    ASSERT_TRUE(x.ok());
    ts::XTestInput input(x.display());
    ASSERT_TRUE(input.available());
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(x.display(), &eventBase, &errorBase)) << "no XFIXES to read the cursor";
    ScratchDirectory icons;
    ASSERT_TRUE(icons.ok());
    ASSERT_TRUE(writeCursorTheme(icons.path(), "lumora-test"));

    ts::ChildProcess scene;
    ts::ProcessOptions options;
    options.environment = {{"XCURSOR_PATH", icons.path()},
                           {"XCURSOR_THEME", std::string("lumora-test")},
                           {"XCURSOR_SIZE", std::to_string(kArrowSize)}};
    ASSERT_TRUE(scene.start(METABALL_SCENE_PATH, options)) << scene.error();
    ASSERT_TRUE(clickNo(x, input));

    const std::optional<Window> window = ts::findWindowByTitle(x.display(), scene_test::kSceneTitle, 10s);
    ASSERT_TRUE(window) << "no scene window after a click on No";
    std::optional<ts::Rect> area;
    ASSERT_TRUE(ts::waitUntil([&] {
        area = ts::clientGeometry(x.display(), *window);
        return area && ts::isViewable(x.display(), *window);
    }));
    EXPECT_LT(area->width, x.screenWidth()) << "No gives a window, not the whole screen";
    ASSERT_TRUE(input.moveTo(area->center().x, area->center().y));
    EXPECT_TRUE(ts::waitUntil([&] { return showsTheThemesArrow(x.display()); }, 10s))
        << "the scene's class cursor is not the theme's arrow";

    const ts::ProcessResult result = quitWithEscape(input, scene);
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << ", signal " << result.signal;
    EXPECT_EQ(result.err, "");
}

// Under the sanitizers, with the system's own fontconfig configuration and leak checks on (the
// suite turns them off for its other GUI programs, for Mesa's sake): start, No, Esc end with
// exit code 0 and nothing on stderr. Elsewhere the same run is simply a clean one.
TEST(SceneStartUpTest, ACleanRunEndsWithExitCodeZeroUnderLeakChecks)
{
    ts::XConnection x;
    ASSERT_TRUE(x.ok());
    ts::XTestInput input(x.display());
    ASSERT_TRUE(input.available());
    ts::ChildProcess scene;
    ts::ProcessOptions options;
    options.environment = {{"ASAN_OPTIONS", std::string("detect_leaks=1")},
                           {"FONTCONFIG_FILE", std::nullopt}};
    ASSERT_TRUE(scene.start(METABALL_SCENE_PATH, options)) << scene.error();
    ASSERT_TRUE(clickNo(x, input));
    const std::optional<Window> window = ts::findWindowByTitle(x.display(), scene_test::kSceneTitle, 30s);
    ASSERT_TRUE(window) << "no scene window after a click on No";
    ASSERT_TRUE(ts::waitUntil([&] { return ts::isViewable(x.display(), *window); }));
    const std::optional<ts::Rect> area = ts::clientGeometry(x.display(), *window);
    ASSERT_TRUE(area);
    ASSERT_TRUE(input.moveTo(area->center().x, area->center().y));
    input.keyTap(XK_Escape);
    const ts::ProcessResult result = scene.wait(60s);
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << ", signal " << result.signal << "\n"
                                      << result.err;
    EXPECT_EQ(result.err, "");
}

// Four descriptors: standard input, output, error and one connection to the X server. The
// program ends at once with a clear message and exit code 1 instead of putting up a box it
// cannot follow with a window; waiting behind that box is what the deadline catches.
TEST(SceneStartUpTest, TooFewFileDescriptorsEndTheProgramWithAMessage)
{
    ts::XConnection x;
    ASSERT_TRUE(x.ok());
    ts::ChildProcess scene;
    ASSERT_TRUE(scene.startFunction([] {
        // As from a shell: only the standard three are open.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        const rlimit four{4, 4};
        if (setrlimit(RLIMIT_NOFILE, &four) != 0)
            return 120;
        execl(METABALL_SCENE_PATH, METABALL_SCENE_PATH, static_cast<char*>(nullptr));
        return 121;
    })) << scene.error();
    const ts::ProcessResult result = scene.wait(60s);
    EXPECT_TRUE(result.exitedWith(1)) << "exit " << result.exitCode << ", signal " << result.signal
                                      << (result.timedOut ? ", still running" : "") << "\n"
                                      << result.err;
    EXPECT_NE(result.err.find("too few file descriptors"), std::string::npos) << result.err;
}

// The server's core font path pointed at a directory without fonts for the test's time, so
// not even "fixed" can be had; put back afterwards.
class NoCoreFonts {
public:
    explicit NoCoreFonts(Display* display) : display_(display)
    {
        if (!directory_.ok())
            return;
        std::FILE* index = std::fopen((directory_.path() + "/fonts.dir").c_str(), "w");
        if (index == nullptr)
            return;
        std::fputs("0\n", index);
        std::fclose(index);
        saved_ = XGetFontPath(display_, &savedCount_);
        std::string path = directory_.path();
        char* entries[] = {path.data()};
        platform::x11::ErrorTrap trap(display_);
        XSetFontPath(display_, entries, 1);
        ok_ = !trap.failed();
    }
    ~NoCoreFonts()
    {
        if (saved_ != nullptr) {
            XSetFontPath(display_, saved_, savedCount_);
            XFreeFontPath(saved_);
            XSync(display_, False);
        }
    }
    NoCoreFonts(const NoCoreFonts&) = delete;
    NoCoreFonts& operator=(const NoCoreFonts&) = delete;

    bool ok() const { return ok_; }

private:
    Display* display_;
    ScratchDirectory directory_;
    char** saved_ = nullptr;
    int savedCount_ = 0;
    bool ok_ = false;
};

TEST(SceneStartUpTest, AQuestionThatCannotBeShownSaysSoAndTheSceneTakesAWindow)
{
    ts::XConnection x;
    ASSERT_TRUE(x.ok());
    ts::XTestInput input(x.display());
    ASSERT_TRUE(input.available());
    NoCoreFonts noCoreFonts(x.display());
    ASSERT_TRUE(noCoreFonts.ok()) << "cannot empty the server's font path";

    ts::ChildProcess scene;
    ts::ProcessOptions options;
    options.environment = {{"FONTCONFIG_FILE", std::string(kNoFontsConfig)}};
    ASSERT_TRUE(scene.start(METABALL_SCENE_PATH, options)) << scene.error();
    const std::optional<Window> window = ts::findWindowByTitle(x.display(), scene_test::kSceneTitle, 10s);
    ASSERT_TRUE(window) << "no scene window";
    std::optional<ts::Rect> area;
    ASSERT_TRUE(ts::waitUntil([&] {
        area = ts::clientGeometry(x.display(), *window);
        return area && ts::isViewable(x.display(), *window);
    }));
    EXPECT_LT(area->width, x.screenWidth()) << "the scene took the whole screen without an answer";
    EXPECT_LT(area->height, x.screenHeight());
    const std::vector<std::string> state = ts::netWmState(x.display(), *window);
    EXPECT_EQ(std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), state.end());

    ASSERT_TRUE(input.moveTo(area->center().x, area->center().y));
    const ts::ProcessResult result = quitWithEscape(input, scene);
    EXPECT_TRUE(result.exitedWith(0))
        << "exit " << result.exitCode << ", signal " << result.signal << ", " << result.err;
    EXPECT_NE(result.err.find("lumora: cannot show the message box \"Video!\": no font"), std::string::npos)
        << result.err;
}

}  // namespace
