// The metaball scene at the swap interval a user has (one frame per refresh) when the
// compositor stops drawing its window or floods it: in the scratchpad it goes quiet and still
// closes at once, it draws again when it is shown, and after a flood of resizes or of layout
// changes from another client Esc ends it at once. Each exit is timed from the request and the
// figure printed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "testing_support/child_process.h"
#include "testing_support/wait.h"
#include "tests/app/scene_fixture.h"
#include "tests/app/wayland_scene_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using scene_test::WaylandSceneSession;
using testing_support::Image;

// Far more than the program needs once it has the request, far less than the floods left
// it without input before.
constexpr auto kPromptly = 5s;
// How long each flood goes on.
constexpr auto kFlood = 3s;

testing_support::ProcessOptions refreshPaced()
{
    testing_support::ProcessOptions options;
    options.environment["LUMORA_SWAP_INTERVAL"] = "1";
    return options;
}

bool swaymsg(const std::string& command)
{
    testing_support::ProcessOptions options;
    options.arguments = {"-q", "--", command};
    return testing_support::runProcess("swaymsg", options).exitedWith(0);
}

// The processor time a process has used, in clock ticks (-1 once it is gone).
long processorTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // The name in parentheses may hold spaces: the fields are counted after it.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return user + system;
}

// The process has gone quiet: no processor time used over a good part of a second.
bool goesQuiet(pid_t pid)
{
    return testing_support::waitUntil(
        [&] {
            const long before = processorTicks(pid);
            std::this_thread::sleep_for(500ms);
            return before >= 0 && processorTicks(pid) == before;
        },
        30s, 0ms);
}

class SceneWaylandFloodsTest : public scene_test::SceneFixture<WaylandSceneSession> {
protected:
    SceneWaylandFloodsTest() : SceneFixture("us", refreshPaced()) {}

    std::string window() const { return "[con_id=" + std::to_string(session_.scene().id) + "] "; }

    // Waits for the exit the request just made asks for, printing how long it took.
    void expectPromptExit(const char* request, Clock::time_point asked)
    {
        const testing_support::ProcessResult result = session_.process().wait(30s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        std::cout << "the scene ended " << took.count() << " ms after " << request << "\n";
        EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                          << result.err;
        EXPECT_LT(took, kPromptly) << "after " << request;
    }
};

TEST_F(SceneWaylandFloodsTest, InTheScratchpadItGoesQuietAndClosesAtOnce)
{
    openWindowed();
    ASSERT_TRUE(swaymsg(window() + "move scratchpad"));
    EXPECT_TRUE(goesQuiet(session_.process().pid())) << "draws on while nobody sees the window";
    const Clock::time_point asked = Clock::now();
    ASSERT_TRUE(swaymsg(window() + "kill"));
    expectPromptExit("the close request", asked);
}

TEST_F(SceneWaylandFloodsTest, BackFromTheScratchpadItDrawsAndTakesKeysAgain)
{
    openWindowed();
    ASSERT_TRUE(swaymsg(window() + "move scratchpad"));
    ASSERT_TRUE(goesQuiet(session_.process().pid()));
    ASSERT_TRUE(swaymsg(window() + "scratchpad show, move absolute position 0 0"));
    session_.input().moveTo(session_.sceneCenter().x, session_.sceneCenter().y);
    session_.input().keyTapAt("AE01");  // the coarsest grid
    const Image coarse = session_.pictureAfterChange(first_);
    EXPECT_GT(testing_support::differenceCount(first_, coarse, 8), 50) << "drawn again, with the key's grid";
    expectCleanExit();
}

TEST_F(SceneWaylandFloodsTest, AfterAFloodOfResizesEscEndsItAtOnce)
{
    openWindowed();
    std::string batch;
    for (int i = 0; i < 200; ++i)
        batch += window() + "resize set " + std::to_string(400 + i) + " " + std::to_string(300 + i) + "; ";
    batch += window() + "resize set 800 600";
    long resizes = 0;
    for (const Clock::time_point end = Clock::now() + kFlood; Clock::now() < end; resizes += 201)
        ASSERT_TRUE(swaymsg(batch));
    std::cout << resizes << " resizes in " << kFlood.count() << " s\n";
    session_.input().moveTo(session_.sceneCenter().x, session_.sceneCenter().y);
    const Clock::time_point asked = Clock::now();
    session_.input().keyTapAt("ESC");
    expectPromptExit("Esc", asked);
}

TEST_F(SceneWaylandFloodsTest, AfterAFloodOfLayoutChangesEscEndsItAtOnce)
{
    openWindowed();
    std::string batch;
    for (int i = 0; i < 10; ++i)
        batch += "input type:keyboard xkb_layout fr; input type:keyboard xkb_layout us; ";
    batch += "input type:keyboard xkb_layout us";
    long changes = 0;
    for (const Clock::time_point end = Clock::now() + kFlood; Clock::now() < end; changes += 21)
        ASSERT_TRUE(swaymsg(batch));
    std::cout << changes << " layout changes in " << kFlood.count() << " s\n";
    session_.input().moveTo(session_.sceneCenter().x, session_.sceneCenter().y);
    const Clock::time_point asked = Clock::now();
    session_.input().keyTapAt("ESC");
    expectPromptExit("Esc", asked);
}

}  // namespace
