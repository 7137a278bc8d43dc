// The lumora-buttons demo as a person uses it: clicks on its two image buttons reach the
// application's command hook through the framework's window, and print their ids. The same
// case runs on an X server and on a Wayland compositor (there the buttons are subsurfaces, their
// cut-away corners outside their input regions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "testing_support/child_process.h"
#include "testing_support/input_driver.h"
#include "testing_support/wait.h"

namespace bitmap_tests {
namespace {

using testing_support::Point;
using testing_support::Rgb;

const Rgb kBackground{38, 51, 64};  // the demo's clear colour

TEST(LumoraButtonsDemo, ClicksOnTheButtonsPrintTheirCommands)
{
    const std::unique_ptr<testing_support::InputDriver> input = testing_support::makeInputDriver();
    const std::string problem = input->problem();
    ASSERT_TRUE(problem.empty()) << input->name() << ": " << problem;
    input->moveOffEveryWindow();

    testing_support::ChildProcess demo;
    // The install test points this at an installed copy.
    const char* program = std::getenv("LUMORA_BUTTONS_PROGRAM");
    ASSERT_TRUE(demo.start(program != nullptr ? program : LUMORA_BUTTONS_DEMO)) << demo.error();
    const std::optional<testing_support::Rect> client = input->findShownWindow("Lumora buttons");
    ASSERT_TRUE(client.has_value());
    // Buttons of 48 × 48 placed at (60, 70) and (200, 70) of the client area.
    const Point round{client->x + 60 + 24, client->y + 70 + 24};
    const Point star{client->x + 200 + 24, client->y + 70 + 20};
    const Point roundCorner{client->x + 60 + 1, client->y + 70 + 1};
    const Point empty{client->x + 5, client->y + 5};
    auto colourAt = [&](Point p) {
        const testing_support::Image pixel = input->grab({p.x, p.y, 1, 1});
        return pixel.empty() ? Rgb{} : pixel.pixel(0, 0);
    };
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return testing_support::colorDistance(colourAt(empty), kBackground) <= 8 &&
               testing_support::colorDistance(colourAt(round), kBackground) > 40 &&
               testing_support::colorDistance(colourAt(star), kBackground) > 40;
    })) << "the scene and both buttons show";
    EXPECT_LE(testing_support::colorDistance(colourAt(roundCorner), kBackground), 8)
        << "the magenta corner is cut away";

    input->click(round.x, round.y);
    input->click(roundCorner.x, roundCorner.y);
    input->click(star.x, star.y);
    input->moveTo(empty.x, empty.y);
    // Esc once both clicks have been answered.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        demo.running();
        return demo.outputSoFar().find("command 102\n") != std::string::npos;
    })) << demo.outputSoFar();
    input->keyTap(testing_support::keysym::kEscape);
    const testing_support::ProcessResult result = demo.wait();
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    EXPECT_EQ(result.out, "command 101\ncommand 102\n");
}

}  // namespace
}  // namespace bitmap_tests
