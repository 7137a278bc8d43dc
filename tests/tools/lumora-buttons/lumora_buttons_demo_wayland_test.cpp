// The lumora-buttons demo as a native Wayland client on a private sway: clicks on its two image
// buttons (subsurfaces, their cut-away corners outside their input regions) print their ids.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

#include "testing_support/child_process.h"
#include "testing_support/wait.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace bitmap_tests {
namespace {

using testing_support::Point;
using testing_support::Rgb;

// Drives the demo end to end with synthetic pointer and key input, and judges it by screen pixels
// and by its printed text. The order matters: the pointer is parked, the demo starts, its window
// is found by title, and polling the pixels confirms the picture before a click is sent. Escape
// then ends the program, so the final comparison sees its complete output.
const Rgb kBackground{38, 51, 64};  // the demo's clear colour

TEST(LumoraButtonsDemoWayland, ClicksOnTheButtonsPrintTheirCommands)
{
    testing_support::wayland::WaylandInput input;
    ASSERT_TRUE(input.available()) << input.problem();
    const testing_support::Rect box = input.layoutBox();
    // Parks the pointer in the far corner of the layout before the demo opens its window, away
    // from the points sampled below.
    input.moveTo(box.right() - 1, box.bottom() - 1);

    testing_support::ChildProcess demo;
    ASSERT_TRUE(demo.start(LUMORA_BUTTONS_DEMO)) << demo.error();
    const auto window = testing_support::wayland::findWindowByTitle("Lumora buttons");
    ASSERT_TRUE(window.has_value());
    const testing_support::Rect client = window->area;
    // Buttons of 48 × 48 placed at (60, 70) and (200, 70) of the client area.
    const Point round{client.x + 60 + 24, client.y + 70 + 24};
    const Point star{client.x + 200 + 24, client.y + 70 + 20};
    const Point roundCorner{client.x + 60 + 1, client.y + 70 + 1};
    const Point empty{client.x + 5, client.y + 5};
    auto colourAt = [](Point p) {
        const testing_support::Image pixel = testing_support::wayland::grabArea({p.x, p.y, 1, 1});
        return pixel.empty() ? Rgb{} : pixel.pixel(0, 0);
    };
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return testing_support::colorDistance(colourAt(empty), kBackground) <= 8 &&
               testing_support::colorDistance(colourAt(round), kBackground) > 40 &&
               testing_support::colorDistance(colourAt(star), kBackground) > 40;
    })) << "the scene and both buttons show";
    EXPECT_LE(testing_support::colorDistance(colourAt(roundCorner), kBackground), 8)
        << "the magenta corner is cut away";

    input.click(round.x, round.y);
    input.click(roundCorner.x, roundCorner.y);
    input.click(star.x, star.y);
    input.moveTo(empty.x, empty.y);
    // The star is clicked last, so its line marks that the earlier clicks were handled too.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        demo.running();
        return demo.outputSoFar().find("command 102\n") != std::string::npos;
    })) << demo.outputSoFar();
    input.keyTap(XKB_KEY_Escape);
    const testing_support::ProcessResult result = demo.wait();
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    // Comparing the whole text also shows the corner click was silent: had the button taken it,
    // command 101 would stand twice.
    EXPECT_EQ(result.out, "command 101\ncommand 102\n");
}

}  // namespace
}  // namespace bitmap_tests
