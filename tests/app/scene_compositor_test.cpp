// The metaball-scene program end to end on a desktop's compositor (scripts/with-compositor), as a
// person there meets it: the question answered by a key, the scene's settled frames the X11
// build's pixel for pixel (the same renderer) after the same quality keys and drags, A and D
// moving a blob, Sì covering the output with X11's full-screen frame, Esc ending it with exit
// code 0. The scene's window is found in the screen's picture by its frame, since its black
// parts look like the desktop; on a kiosk, where the frame is drawn in the output it fills.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing_support/child_process.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/compositor_output.h"
#include "tests/app/scene_pictures.h"

namespace {

using namespace std::chrono_literals;
namespace ts = testing_support;

// The compositor this runs on (scripts/with-compositor says), for the pictures kept of a failure.
std::string compositor()
{
    const char* name = std::getenv("LUMORA_COMPOSITOR");
    return name ? name : "";
}

// The X11 build's pictures of the scene on a private Xvfb, by the helper the Wayland and browser
// tests share: the first settled frame, then one per step once it has changed it. Windowed
// (answered No), or full screen (answered Sì) on a screen of `fullScreenSize`.
std::vector<ts::Image> x11Pictures(const std::vector<std::string>& steps,
                                   const std::string& fullScreenSize = "")
{
    const std::string folder = ts::artifactDirectory() + "/scene-x11-for-" + compositor() +
                               (fullScreenSize.empty() ? "" : "-" + fullScreenSize);
    std::filesystem::create_directories(folder);
    ts::ProcessOptions options;
    if (!fullScreenSize.empty())
        options.arguments = {"--screen", fullScreenSize + "x24"};
    options.arguments.insert(options.arguments.end(), {"--", SCENE_X11_PICTURES_PATH, folder});
    if (!fullScreenSize.empty())
        options.arguments.push_back("--full-screen");
    options.arguments.insert(options.arguments.end(), steps.begin(), steps.end());
    options.environment = {{"LUMORA_PLATFORM", "x11"}};
    const ts::ProcessResult result = ts::runProcess(WITH_XVFB_PATH, options, 120s);
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    std::vector<ts::Image> pictures{ts::loadPng(folder + "/first.png").value_or(ts::Image{})};
    for (std::size_t n = 1; n <= steps.size(); ++n)
        pictures.push_back(ts::loadPng(folder + "/" + std::to_string(n) + ".png").value_or(ts::Image{}));
    return pictures;
}

// Where on the screen `frame` shows: the places of its first pixel that is not black are
// tried, each checked on a sample of the frame's pixels before all of them count.
std::optional<ts::Point> findFrame(const ts::Image& screen, const ts::Image& frame, long tolerated)
{
    std::optional<ts::Point> key;
    for (int y = 0; y < frame.height() && !key; ++y)
        for (int x = 0; x < frame.width() && !key; ++x)
            if (frame.pixel(x, y) != ts::Rgb{})
                key = ts::Point{x, y};
    if (!key)
        return std::nullopt;
    const ts::Rgb colour = frame.pixel(key->x, key->y);
    for (int y = key->y; y + frame.height() - key->y <= screen.height(); ++y) {
        for (int x = key->x; x + frame.width() - key->x <= screen.width(); ++x) {
            if (screen.pixel(x, y) != colour)
                continue;
            const ts::Point origin{x - key->x, y - key->y};
            int sampled = 0;
            for (int i = 0; i < 64; ++i) {
                const int fx = (i * 97) % frame.width();
                const int fy = (i * 61) % frame.height();
                sampled +=
                    ts::colorDistance(screen.pixel(origin.x + fx, origin.y + fy), frame.pixel(fx, fy)) <= 2;
            }
            if (sampled < 60)
                continue;
            const ts::Image shown = screen.crop({origin.x, origin.y, frame.width(), frame.height()});
            if (ts::differenceCount(shown, frame, 2) <= tolerated)
                return origin;
        }
    }
    return std::nullopt;
}

// A few pixels where a glyph's or the surface's edge is shaded otherwise at most, as on sway.
constexpr long kTolerated = 16;

// Where the screen may show the windowed scene's `frame`. A kiosk (cage) gives the window its
// whole output, while the scene keeps the viewport of the size it was made with, which GL's
// origin puts in the client area's lower left corner: at the output's left edge, and as far down
// as the client area reaches (cage puts the window's surface at the output's origin, libdecor's
// bar above it off the output, and so ends the client area that bar's height above the output's
// bottom). The other compositors give the window the frame's size, wherever they place it.
ts::Rect whereTheFrameMayBe(const ts::Image& frame)
{
    if (compositor() == "cage")
        return {0, 0, frame.width(), ts::kCompositorOutput.height};
    return {0, 0, 4096, 4096};
}

class SceneOnACompositor : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = input_->problem();
        ASSERT_TRUE(problem.empty()) << input_->name() << ": " << problem;
    }

    // Starts the scene and gives the question `answer`.
    void start(unsigned long answer)
    {
        ASSERT_TRUE(scene_.start(METABALL_SCENE_PATH)) << scene_.error();
        ASSERT_TRUE(input_->findShownWindow("Video!").has_value()) << "the start-up question did not appear";
        ASSERT_TRUE(input_->keyTap(answer));
    }

    // Where the screen shows `frame`, waited for.
    std::optional<ts::Rect> waitForFrame(const ts::Image& frame, const std::string& what)
    {
        const ts::Rect area = whereTheFrameMayBe(frame);
        std::optional<ts::Point> origin;
        ts::Image screen;
        ts::waitUntil(
            [&] {
                screen = input_->grab(area);
                origin = findFrame(screen, frame, kTolerated);
                return origin.has_value() || !scene_.running();
            },
            60s, 200ms);
        EXPECT_TRUE(origin) << what << " is not on the screen where it may be: "
                            << ts::saveArtifact(screen, "scene-" + what + "-" + compositor())
                            << (scene_.running() ? std::string()
                                                 : "; the scene ended: " + scene_.wait(1s).err);
        if (!origin)
            return std::nullopt;
        const ts::Image shown = screen.crop({origin->x, origin->y, frame.width(), frame.height()});
        const ts::Rect place{area.x + origin->x, area.y + origin->y, frame.width(), frame.height()};
        std::cout << what << " on " << compositor() << " at " << place.x << "," << place.y
                  << " differs from X11's in " << ts::differenceCount(shown, frame, 2) << " pixels\n";
        return place;
    }

    // Waits until `area` of the screen shows `expected`; the picture last seen.
    ts::Image waitForPicture(const ts::Rect& area, const ts::Image& expected, const std::string& what)
    {
        ts::Image shown;
        const bool same = ts::waitUntil(
            [&] {
                shown = input_->grab(area);
                return ts::differenceCount(shown, expected, 2) <= kTolerated || !scene_.running();
            },
            30s, 100ms);
        EXPECT_TRUE(same && scene_.running())
            << what << ": not X11's picture after the same input, " << ts::differenceCount(shown, expected, 2)
            << " pixels differ: " << ts::saveArtifact(shown, "scene-" + what + "-" + compositor());
        return shown;
    }

    // Taps `letter` a few times; the scene's picture of `area` once it has changed from `before`.
    ts::Image afterTaps(unsigned long letter, const ts::Rect& area, const ts::Image& before)
    {
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(input_->keyTap(letter));
        ts::Image moved;
        ts::waitUntil(
            [&] {
                moved = input_->grab(area);
                return scene_test::silhouetteDifference(before, moved) > 200;
            },
            30s, 50ms);
        return moved;
    }

    void expectSiCoversTheOutput();

    void expectEscExits()
    {
        ASSERT_TRUE(input_->keyTap(ts::keysym::kEscape));
        const ts::ProcessResult result = scene_.wait(30s);
        EXPECT_TRUE(result.exitedWith(0)) << result.err;
    }

    const std::unique_ptr<ts::InputDriver> input_ = ts::makeInputDriver();
    ts::ChildProcess scene_;
};

// The steps both builds are given from the first frame, the X11 build's pictures after each the
// ones the compositor must show.
struct Step {
    const char* name;
    std::string x11;
    unsigned long key = 0;
    unsigned button = 0;
    ts::Point from;
    ts::Point to;
    int count = 0;
};
const Step kSteps[] = {
    {"quality-key-1", "key:1", ts::keysym::letter('1'), 0, {}, {}, 0},
    {"quality-key-4", "key:4", ts::keysym::letter('4'), 0, {}, {}, 0},
    // A pixel is a degree: 90 pixels to the right turn the row of blobs end on; then back.
    {"turned", "drag:left:0,0:90,0:30", 0, ts::kLeftButton, {0, 0}, {90, 0}, 30},
    {"turned-back", "drag:left:90,0:0,0:30", 0, ts::kLeftButton, {90, 0}, {0, 0}, 30},
    // Up moves the view away, down brings it nearer.
    {"farther", "drag:right:0,0:0,-5:5", 0, ts::kRightButton, {0, 0}, {0, -5}, 5},
    {"nearer", "drag:right:0,0:0,7:7", 0, ts::kRightButton, {0, 0}, {0, 7}, 7},
};

TEST_F(SceneOnACompositor, KeysAndDragsAsOnX11ThenEscExits)
{
    std::vector<std::string> steps;
    for (const Step& step : kSteps) steps.push_back(step.x11);
    // R: the blobs where they started, at the quality of 5.
    steps.push_back("key:r");
    const std::vector<ts::Image> x11 = x11Pictures(steps);
    for (const ts::Image& picture : x11) ASSERT_FALSE(picture.empty()) << "no X11 picture to compare with";
    for (std::size_t n = 0; n + 1 < x11.size(); ++n)
        ASSERT_GT(ts::differenceCount(x11[n], x11[n + 1], 2), kTolerated)
            << steps[n] << " changes nothing on X11";

    start(ts::keysym::letter('n'));
    const auto client = waitForFrame(x11[0], "first-frame");
    ASSERT_TRUE(client);
    ts::Image shown = x11[0];
    const ts::Point c = client->center();
    for (std::size_t n = 0; n < std::size(kSteps); ++n) {
        const Step& step = kSteps[n];
        if (step.key)
            ASSERT_TRUE(input_->keyTap(step.key));
        else
            ASSERT_TRUE(input_->drag(c.x + step.from.x, c.y + step.from.y, c.x + step.to.x, c.y + step.to.y,
                                     step.button, step.count));
        ASSERT_TRUE(input_->moveOffEveryWindow());
        shown = waitForPicture(*client, x11[n + 1], step.name);
    }

    // A and D move the small blob for as long as they are held, so only the way it goes is X11's;
    // R puts it back, as X11's last picture shows.
    const ts::Image& reset = x11.back();
    const struct {
        unsigned long key;
        const char* name;
        bool towardsTheLeft;
    } moves[] = {{ts::keysym::letter('a'), "a", true}, {ts::keysym::letter('d'), "d", false}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        const ts::Image moved = afterTaps(move.key, *client, shown);
        ASSERT_GT(scene_test::silhouetteDifference(shown, moved), 200)
            << "the key moves the surface: "
            << ts::saveArtifact(moved, std::string("scene-after-") + move.name);
        const double gained = scene_test::meanOfNewlyCovered(shown, moved).x;
        const double lost = scene_test::meanOfNewlyCovered(moved, shown).x;
        ASSERT_GE(gained, 0);
        ASSERT_GE(lost, 0);
        if (move.towardsTheLeft)
            EXPECT_LT(gained, lost) << "the surface grows towards the left";
        else
            EXPECT_GT(gained, lost) << "the surface grows towards the right";
        ASSERT_TRUE(input_->keyTap(ts::keysym::letter('r')));
        shown = waitForPicture(*client, reset, std::string("reset-after-") + move.name);
    }
    expectEscExits();
}

// The output's size in its pixels (scripts/with-compositor's default 1024x768 at its scale), as
// X11's screen size "WxH".
std::string pixelsOf(int width, int height)
{
    const double scale = ts::compositorScale();
    return std::to_string(std::lround(width * scale)) + "x" + std::to_string(std::lround(height * scale));
}

// Sì: the window covers the output (ts::kCompositorOutput), and its
// frame is X11's full-screen frame on a screen of the output's pixels. Its top rows are left out:
// weston draws its pointer at the output's origin until the pointer first enters, and X11's
// picture shows no pointer.
void SceneOnACompositor::expectSiCoversTheOutput()
{
    const std::string pixels = pixelsOf(ts::kCompositorOutput.width, ts::kCompositorOutput.height);
    const std::vector<ts::Image> x11 = x11Pictures({}, pixels);
    ASSERT_FALSE(x11[0].empty()) << "no X11 picture to compare with";
    start(ts::keysym::kReturn);
    ASSERT_TRUE(input_->moveOffEveryWindow());
    const int pointerRows = static_cast<int>(std::lround(32 * ts::compositorScale()));
    const ts::Rect belowThePointer{0, pointerRows, x11[0].width(), x11[0].height() - pointerRows};
    waitForPicture(belowThePointer, x11[0].crop(belowThePointer), "full-screen-frame-at-" + pixels);
    expectEscExits();
}

TEST_F(SceneOnACompositor, SiCoversTheOutputWithX11sFullScreenFrame)
{
    expectSiCoversTheOutput();
}

// On an output of a scale past 1 (scripts/with-compositor --scale 2, or 1.5 on kwin) the window
// keeps its 800x600 in the output's units and draws the output's pixels: the frame is X11's at
// the window's size times the scale, sharp, not the compositor's enlarging or reducing of a
// frame drawn at another size; and so is the full-screen frame, the output's size in units
// times the scale.
class SceneOnAScaledOutput : public SceneOnACompositor {
protected:
    void SetUp() override
    {
        if (ts::compositorScale() == 1)
            GTEST_SKIP() << "the output is at scale 1";
        SceneOnACompositor::SetUp();
    }
};

TEST_F(SceneOnAScaledOutput, TheFrameIsX11sAtTheWindowsSizeTimesTheScale)
{
    const std::string pixels = pixelsOf(800, 600);
    const std::vector<ts::Image> x11 = x11Pictures({}, pixels);
    ASSERT_FALSE(x11[0].empty()) << "no X11 picture to compare with";
    start(ts::keysym::letter('n'));
    EXPECT_TRUE(waitForFrame(x11[0], "first-frame-at-" + pixels));
    expectEscExits();
}

TEST_F(SceneOnAScaledOutput, SiCoversTheOutputWithX11sFullScreenFrameAtItsPixels)
{
    expectSiCoversTheOutput();
}

}  // namespace
