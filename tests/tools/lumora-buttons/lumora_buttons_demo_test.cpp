// The lumora-buttons demo as a person uses it: clicks on its two image buttons reach the
// application's command hook through the framework's window, and print their ids.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <string>

#include "testing_support/child_process.h"
#include "testing_support/screenshot.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"

namespace bitmap_tests {
namespace {

using testing_support::Rgb;

const Rgb kBackground{38, 51, 64};  // the demo's clear colour

TEST(LumoraButtonsDemo, ClicksOnTheButtonsPrintTheirCommands)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    testing_support::XTestInput input(x.display());
    ASSERT_TRUE(input.available());

    testing_support::ChildProcess demo;
    // The install test points this at an installed copy.
    const char* program = std::getenv("LUMORA_BUTTONS_PROGRAM");
    ASSERT_TRUE(demo.start(program != nullptr ? program : LUMORA_BUTTONS_DEMO)) << demo.error();
    const auto window = testing_support::findWindowByTitle(x.display(), "Lumora buttons");
    ASSERT_TRUE(window.has_value());
    std::optional<testing_support::Rect> client;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        client = testing_support::clientGeometry(x.display(), *window);
        return client.has_value() && testing_support::isViewable(x.display(), *window);
    }));
    // Buttons of 48 × 48 placed at (60, 70) and (200, 70) of the client area.
    const testing_support::Point round{client->x + 60 + 24, client->y + 70 + 24};
    const testing_support::Point star{client->x + 200 + 24, client->y + 70 + 20};
    const testing_support::Point roundCorner{client->x + 60 + 1, client->y + 70 + 1};
    auto colourAt = [&](testing_support::Point p) {
        return testing_support::grabRect(x.display(), {p.x, p.y, 1, 1}).pixel(0, 0);
    };
    const testing_support::Point empty{client->x + 5, client->y + 5};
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
    input.moveTo(client->x + 5, client->y + 5);
    // Esc once both clicks have been answered.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        demo.running();
        return demo.outputSoFar().find("command 102\n") != std::string::npos;
    })) << demo.outputSoFar();
    input.keyTap(XK_Escape);
    const testing_support::ProcessResult result = demo.wait();
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    EXPECT_EQ(result.out, "command 101\ncommand 102\n");
}

}  // namespace
}  // namespace bitmap_tests
