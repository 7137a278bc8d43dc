// The metaball-scene program end to end on a desktop's compositor (scripts/with-compositor), as a
// person there meets it: the question answered by a key, the scene's settled frame the X11
// build's pixel for pixel (the same renderer), a left drag turning it, Esc ending it with exit
// code 0. The scene's window
// is found in the screen's picture by that frame, since its black parts look like the desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "testing_support/child_process.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"
#include "tests/app/scene_pictures.h"

namespace {

using namespace std::chrono_literals;
namespace ts = testing_support;

// The scene's first settled frame on X11 (windowed, answered No), by the helper the Wayland
// tests share, on a private Xvfb.
ts::Image x11FirstFrame()
{
    const std::string folder = ts::artifactDirectory() + "/scene-compositor-x11";
    std::filesystem::create_directories(folder);
    ts::ProcessOptions options;
    options.arguments = {"--", SCENE_X11_PICTURES_PATH, folder};
    options.environment = {{"LUMORA_PLATFORM", "x11"}};
    const ts::ProcessResult result = ts::runProcess(WITH_XVFB_PATH, options, 120s);
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    return ts::loadPng(folder + "/first.png").value_or(ts::Image{});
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

TEST(SceneOnACompositor, TheQuestionByKeyThenTheX11FrameThenEscExits)
{
    const std::unique_ptr<ts::InputDriver> input = ts::makeInputDriver();
    const std::string problem = input->problem();
    ASSERT_TRUE(problem.empty()) << input->name() << ": " << problem;
    const ts::Image reference = x11FirstFrame();
    ASSERT_FALSE(reference.empty()) << "no X11 frame to compare with";

    ts::ChildProcess scene;
    ASSERT_TRUE(scene.start(METABALL_SCENE_PATH)) << scene.error();
    ASSERT_TRUE(input->findShownWindow("Video!").has_value()) << "the start-up question did not appear";
    ASSERT_TRUE(input->keyTap(ts::keysym::letter('n')));

    // A few pixels where a glyph's edge is shaded otherwise at most, as on sway.
    constexpr long kTolerated = 16;
    std::optional<ts::Point> origin;
    ts::Image screen;
    const bool found = ts::waitUntil(
        [&] {
            screen = input->grab({0, 0, 4096, 4096});
            origin = findFrame(screen, reference, kTolerated);
            return origin.has_value() || !scene.running();
        },
        60s, 200ms);
    ASSERT_TRUE(found && origin) << "the X11 frame is not on the screen: "
                                 << ts::saveArtifact(screen, std::string("scene-") + input->name())
                                 << (scene.running() ? std::string()
                                                     : "; the scene ended: " + scene.wait(1s).err);
    const ts::Image shown = screen.crop({origin->x, origin->y, reference.width(), reference.height()});
    std::cout << "the first frame on " << input->name() << " differs from X11's in "
              << ts::differenceCount(shown, reference, 2) << " pixels\n";

    // A pixel is a degree: 90 pixels to the right turn the row of blobs end on.
    const ts::Rect client{origin->x, origin->y, reference.width(), reference.height()};
    const ts::Point c = client.center();
    ASSERT_TRUE(input->drag(c.x, c.y, c.x + 90, c.y, ts::kLeftButton, 30));
    ASSERT_TRUE(input->moveOffEveryWindow());
    ts::Image turned;
    EXPECT_TRUE(ts::waitUntil(
        [&] {
            turned = input->grab(client);
            return scene_test::silhouette(turned).width < scene_test::silhouette(reference).width * 3 / 4;
        },
        30s, 100ms))
        << "seen end on, the blobs line up: "
        << ts::saveArtifact(turned, std::string("scene-turned-") + input->name());

    ASSERT_TRUE(input->keyTap(ts::keysym::kEscape));
    const ts::ProcessResult result = scene.wait(30s);
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
}

}  // namespace
