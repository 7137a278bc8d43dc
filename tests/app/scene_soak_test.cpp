// The real scene under a long, seeded stream of random input (keys, digit switches, drags with
// both buttons, bursts of pointer motion) through XTest. It must keep drawing, keep its open
// files and X resources as they were after start-up, end with exit code 0 on Esc and leave no
// sanitizer report. Label "soak": scripts/test runs it in the sanitizer tree.
//
// LUMORA_SOAK_SECONDS and LUMORA_SOAK_SEED change the length and the input stream.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scene_session.h"

namespace {

using namespace std::chrono_literals;
using Counts = std::map<std::string, long>;

long environmentNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// The process's open file descriptors ("fd 3 socket", "fd 0 /dev/null", ...), as counts of one.
Counts openFiles(pid_t pid)
{
    Counts files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // "socket:[1234]": the kind, not the inode; and a file removed meanwhile is still the
        // one the descriptor holds.
        for (const char* tail : {":[", " (deleted)"}) {
            const auto found = target.find(tail);
            if (found != std::string::npos)
                target.resize(found);
        }
        ++files["fd " + entry.path().filename().string() + " " + target];
    }
    return files;
}

// The X resources, by type, of the connection that made the window.
Counts xResources(Display* display, Window window)
{
    Counts types;
    int clientCount = 0;
    XResClient* clients = nullptr;
    if (XResQueryClients(display, &clientCount, &clients) == 0)
        return types;
    for (int i = 0; i < clientCount; ++i) {
        if ((window & ~clients[i].resource_mask) != clients[i].resource_base)
            continue;
        int typeCount = 0;
        XResType* resourceTypes = nullptr;
        if (XResQueryClientResources(display, clients[i].resource_base, &typeCount, &resourceTypes) == 0)
            continue;
        for (int t = 0; t < typeCount; ++t) {
            char* name = XGetAtomName(display, resourceTypes[t].resource_type);
            types[name != nullptr ? name : "?"] += resourceTypes[t].count;
            XFree(name);
        }
        XFree(resourceTypes);
    }
    XFree(clients);
    return types;
}

std::string describe(const Counts& counts)
{
    std::ostringstream out;
    for (const auto& [name, count] : counts) out << "  " << name << ": " << count << "\n";
    return out.str();
}

// The random input, one action at a time, always inside the scene's client area.
class RandomInput {
public:
    RandomInput(testing_support::XTestInput& input, testing_support::Rect area, unsigned seed)
        : input_(input), area_(area), random_(seed)
    {
    }

    // One action; the result is how many messages it queues at most (a key and its
    // character, a button, one move for a run of moves, which the queue merges).
    int act()
    {
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                return tapKey();
            case 3:
                digit();
                return 3;
            case 4:
                toggleHeldKey();
                return 2;
            case 5:
            case 6:
                drag();
                return 4;
            case 7:
                dragWithBothButtons();
                return 6;
            default:
                motionBurst();
                return 1;
        }
    }

    void releaseEverything()
    {
        for (KeySym key : held_) {
            input_.keyRelease(key);
        }
        held_.clear();
    }

    // Drags that take the view back to where it started. A drag turns or moves the view by
    // its end point less its start point (however its moves were merged), so the sums of
    // those, dragged back, undo every drag.
    void undoViewChanges()
    {
        const testing_support::Point c = area_.center();
        const int reach = std::min(area_.width, area_.height) / 2 - 1;
        const auto step = [reach](int remaining) { return std::clamp(-remaining, -reach, reach); };
        while (turnX_ != 0 || turnY_ != 0) {
            const int dx = step(turnX_);
            const int dy = step(turnY_);
            input_.drag(c.x, c.y, c.x + dx, c.y + dy, testing_support::kLeftButton, 1);
            turnX_ += dx;
            turnY_ += dy;
        }
        while (depth_ != 0) {
            const int dy = step(depth_);
            input_.drag(c.x, c.y, c.x, c.y + dy, testing_support::kRightButton, 1);
            depth_ += dy;
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    testing_support::Point anywhere()
    {
        return {area_.x + pick(0, area_.width - 1), area_.y + pick(0, area_.height - 1)};
    }

    KeySym anyKey()
    {
        static const KeySym keys[] = {XK_a,    XK_d,  XK_w,     XK_s,     XK_r,   XK_q,
                                      XK_z,    XK_x,  XK_m,     XK_space, XK_Tab, XK_Return,
                                      XK_Left, XK_Up, XK_Right, XK_Down,  XK_9,   XK_0};
        return keys[pick(0, static_cast<int>(std::size(keys)) - 1)];
    }

    int tapKey()
    {
        const bool shifted = pick(0, 3) == 0;
        input_.keyTap(anyKey(), shifted ? testing_support::kShift : testing_support::kNoModifier);
        return shifted ? 5 : 3;
    }

    void digit() { input_.keyTap(static_cast<KeySym>(XK_1 + pick(0, 7))); }

    // Keys held across other input, as a person holding A while dragging.
    void toggleHeldKey()
    {
        const KeySym key = anyKey();
        const auto found = std::find(held_.begin(), held_.end(), key);
        if (found != held_.end()) {
            input_.keyRelease(key);
            held_.erase(found);
        } else if (held_.size() < 3) {
            input_.keyPress(key);
            held_.push_back(key);
        }
    }

    void drag()
    {
        const testing_support::Point from = anywhere();
        const testing_support::Point to = anywhere();
        const bool left = pick(0, 1) == 1;
        input_.drag(from.x, from.y, to.x, to.y,
                    left ? testing_support::kLeftButton : testing_support::kRightButton, pick(1, 40));
        if (left) {
            turnX_ += to.x - from.x;
            turnY_ += to.y - from.y;
        } else {
            depth_ += to.y - from.y;
        }
    }

    void dragWithBothButtons()
    {
        const testing_support::Point from = anywhere();
        input_.moveTo(from.x, from.y);
        const bool leftFirst = pick(0, 1) == 1;
        input_.buttonPress(leftFirst ? testing_support::kLeftButton : testing_support::kRightButton);
        input_.buttonPress(leftFirst ? testing_support::kRightButton : testing_support::kLeftButton);
        testing_support::Point last = from;
        for (int i = pick(1, 30); i > 0; --i) {
            last = anywhere();
            input_.moveTo(last.x, last.y);
        }
        turnX_ += last.x - from.x;
        turnY_ += last.y - from.y;
        depth_ += last.y - from.y;
        const bool leftLast = pick(0, 1) == 1;
        input_.buttonRelease(leftLast ? testing_support::kRightButton : testing_support::kLeftButton);
        input_.buttonRelease(leftLast ? testing_support::kLeftButton : testing_support::kRightButton);
    }

    void motionBurst()
    {
        for (int i = pick(20, 200); i > 0; --i) {
            const testing_support::Point p = anywhere();
            input_.moveTo(p.x, p.y);
        }
    }

    testing_support::XTestInput& input_;
    testing_support::Rect area_;
    std::mt19937 random_;
    std::vector<KeySym> held_;
    // What the drags so far add up to, in pixels.
    int turnX_ = 0;
    int turnY_ = 0;
    int depth_ = 0;
};

TEST(SceneSoak, KeepsDrawingAndHoldsNothingMoreAfterAMinuteOfRandomInput)
{
    const auto seconds = std::chrono::seconds(environmentNumber("LUMORA_SOAK_SECONDS", 60));
    const auto seed = static_cast<unsigned>(environmentNumber("LUMORA_SOAK_SEED", 20261218));
    scene_test::SceneSession session;
    ASSERT_TRUE(session.started()) << session.problem();
    int eventBase = 0;
    int errorBase = 0;
    ASSERT_TRUE(XResQueryExtension(session.x().display(), &eventBase, &errorBase)) << "no XRes extension";
    const auto question = session.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    const testing_support::Image start = session.settledPicture();
    ASSERT_FALSE(start.empty());
    // The first key press makes the program's Xlib set up its keyboard extension state.
    session.input().keyTap(XK_q);
    session.settledPicture();
    const pid_t pid = session.process().pid();
    const Counts filesAtStart = openFiles(pid);
    const Counts resourcesAtStart = xResources(session.x().display(), *scene);
    ASSERT_FALSE(filesAtStart.empty());
    ASSERT_FALSE(resourcesAtStart.empty()) << "no X client owns the scene window";

    const auto area = testing_support::clientGeometry(session.x().display(), *scene);
    ASSERT_TRUE(area);
    testing_support::FrameWatch frames(session.x().display(), *scene);
    ASSERT_TRUE(frames.ok());
    RandomInput input(session.input(), *area, seed);
    long actions = 0;
    const auto end = std::chrono::steady_clock::now() + seconds;
    while (std::chrono::steady_clock::now() < end) {
        const int queued = input.act();
        ++actions;
        // In step with the drawing: a frame takes one message, so waiting for as many frames
        // as the action queued keeps the input from running ahead of the program. A program
        // that stops drawing shows here.
        ASSERT_TRUE(frames.waitForFrames(queued, 60s))
            << "no frame drawn after " << actions << " actions, seed " << seed;
        ASSERT_TRUE(session.process().running()) << "the program ended after " << actions << " actions";
    }
    input.releaseEverything();
    std::printf("%ld random actions in %lld s, seed %u, %ld frames seen\n", actions,
                static_cast<long long>(seconds.count()), seed, frames.frames());

    // Still drawing what it is told: R and 4 (the sources and the grid as they started; first,
    // so the frames that follow are quick) and the view dragged back bring the start's picture
    // back, up to the rounding of the view's sums.
    session.input().keyTap(XK_r);
    session.input().keyTap(XK_4);
    input.undoViewChanges();
    const long tolerance = long(start.width()) * start.height() / 100;
    testing_support::Image last;
    const bool back = testing_support::waitUntil(
        [&] {
            last = testing_support::grabWindow(session.x().display(), *scene);
            return testing_support::differenceCount(start, last, 16) < tolerance;
        },
        120s, 20ms);
    testing_support::saveArtifact(start, "scene-soak-start");
    testing_support::saveArtifact(last, "scene-soak-end");
    EXPECT_TRUE(back) << "the picture after the soak differs from the start's in "
                      << testing_support::differenceCount(start, last, 16) << " pixels";

    EXPECT_EQ(openFiles(pid), filesAtStart) << "after start-up:\n"
                                            << describe(filesAtStart) << "at the end:\n"
                                            << describe(openFiles(pid));
    const Counts resourcesAtEnd = xResources(session.x().display(), *scene);
    EXPECT_EQ(resourcesAtEnd, resourcesAtStart) << "after start-up:\n"
                                                << describe(resourcesAtStart) << "at the end:\n"
                                                << describe(resourcesAtEnd);

    const testing_support::ProcessResult result = session.quitWithEscape();
    EXPECT_TRUE(result.exitedWith(0)) << "exit " << result.exitCode << " signal " << result.signal;
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_EQ(result.err.find(report), std::string::npos) << result.err;
}

}  // namespace
