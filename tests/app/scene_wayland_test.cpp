// The metaball-scene program end to end on a Wayland compositor (a private headless sway), as
// its native client: driven through the virtual keyboard and pointer, judged from what grim
// sees. The first frame is the X11 build's, and the keys act by their place on us, fr and ru
// keyboards as on X11. Every picture is saved as a test artifact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "testing_support/child_process.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/png_file.h"
#include "tests/app/scene_fixture.h"
#include "tests/app/scene_pictures.h"
#include "tests/app/scene_session.h"
#include "tests/app/wayland_scene_session.h"

namespace {

using namespace std::chrono_literals;
using scene_test::save;
using scene_test::silhouette;
using scene_test::silhouetteDifference;
using scene_test::WaylandSceneSession;
using testing_support::Image;
using testing_support::Rect;

class SceneWaylandTest : public scene_test::SceneFixture<WaylandSceneSession> {
protected:
    explicit SceneWaylandTest(const std::string& layout = "us") : SceneFixture(layout) {}
};

// The question and the first frame on X11, the frame from the same renderer: the scene run on a
// private Xvfb by a helper; windowed, or full screen on a screen of the given size (the scene
// at twice the pixels when that is twice the window's size).
struct X11Pictures {
    Image question;
    Image frame;
};
X11Pictures x11Pictures(const std::string& fullScreenSize = "")
{
    const std::string name = fullScreenSize.empty() ? "" : "-full-screen-" + fullScreenSize;
    const std::string folder = testing_support::artifactDirectory() + "/scene-x11" + name;
    std::filesystem::create_directories(folder);
    testing_support::ProcessOptions options;
    if (fullScreenSize.empty())
        options.arguments = {"--", SCENE_X11_PICTURES_PATH, folder};
    else
        options.arguments = {"--screen", fullScreenSize + "x24", "--", SCENE_X11_PICTURES_PATH,
                             folder,     "--full-screen"};
    const testing_support::ProcessResult result = testing_support::runProcess(WITH_XVFB_PATH, options, 120s);
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
    return {testing_support::loadPng(folder + "/question.png").value_or(Image{}),
            testing_support::loadPng(folder + "/first.png").value_or(Image{})};
}

// The same frame drawn by another window system: the same renderer may shade a few pixels of the
// surface's edge otherwise.
void expectSameFrame(const Image& shown, const Image& reference, const std::string& what)
{
    ASSERT_FALSE(reference.empty()) << "no X11 picture to compare with";
    ASSERT_EQ(shown.width(), reference.width()) << what;
    ASSERT_EQ(shown.height(), reference.height()) << what;
    const long differing = testing_support::differenceCount(shown, reference, 2);
    std::cout << what << " differs from X11's in " << differing << " pixels\n";
    EXPECT_LE(differing, 16) << what << ": a few pixels at most";
}

TEST_F(SceneWaylandTest, AsksFirstThenNoGivesTheWindowedSceneAsOnX11)
{
    ASSERT_TRUE(session_.started()) << session_.problem();
    const auto question = session_.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    EXPECT_EQ(question->title, scene_test::kQuestionTitle);
    EXPECT_TRUE(testing_support::wayland::windowsWithTitle(scene_test::kSceneTitle).empty())
        << "the question comes before any window";
    const Image asked =
        testing_support::wayland::settledPicture(question->area, testing_support::paintedOnce());
    save(asked, "scene-wayland-question");

    const auto scene = session_.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    EXPECT_EQ(scene->area, (Rect{0, 0, 800, 600}));
    EXPECT_FALSE(scene->fullScreen);
    EXPECT_TRUE(testing_support::wayland::windowsWithTitle(scene_test::kQuestionTitle).empty())
        << "the question is gone";
    const Image picture = session_.settledPicture();
    save(picture, "scene-wayland-windowed");

    const X11Pictures x11 = x11Pictures();
    ASSERT_FALSE(x11.question.empty()) << "no X11 pictures to compare with";
    ASSERT_EQ(asked.width(), x11.question.width());
    ASSERT_EQ(asked.height(), x11.question.height());
    // The same box: its buttons where X11 has them, its ink in the same place, and only the
    // edges of the glyphs shaded otherwise.
    EXPECT_EQ(testing_support::footerButtons(asked), testing_support::footerButtons(x11.question));
    const auto ink = testing_support::darkerThan(128);
    EXPECT_EQ(testing_support::boundingBox(asked, ink), testing_support::boundingBox(x11.question, ink));
    const long strong = testing_support::differenceCount(asked, x11.question, 128);
    std::cout << "the question differs from X11's in "
              << testing_support::differenceCount(asked, x11.question, 2) << " pixels, " << strong
              << " of them by more than half the range\n";
    EXPECT_LE(strong, 100);
    expectSameFrame(picture, x11.frame, "the first frame");
    EXPECT_GT(testing_support::countPixels(picture, scene_test::surfacePixel()),
              picture.width() * picture.height() / 50);
    expectCleanExit();
}

TEST_F(SceneWaylandTest, LeftDragTurnsAndRightDragZooms)
{
    openWindowed();
    expectDragsTurnAndZoom("scene-wayland");
    expectCleanExit();
}

// The keys the scene reads, by their place on each layout (as X11's key-code rule gives them:
// letters where the layout names them when it has Latin letters, by their US place when it has
// none; digits by place).
struct LayoutKeys {
    const char* layout;
    const char* a;
    const char* d;
    const char* w;
    const char* s;
};

class SceneWaylandKeysTest : public SceneWaylandTest, public ::testing::WithParamInterface<LayoutKeys> {
protected:
    SceneWaylandKeysTest() : SceneWaylandTest(GetParam().layout) {}

    // Taps the key `times` times and returns the picture once it has changed.
    Image afterTaps(const char* key, int times, const Image& before)
    {
        for (int i = 0; i < times; ++i) session_.input().keyTapAt(key);
        return session_.pictureAfterChange(before);
    }
};

TEST_P(SceneWaylandKeysTest, DigitsSetTheGridAndADWSMoveTheSmallSource)
{
    openWindowed();
    const std::string layout = GetParam().layout;

    Image previous = first_;
    const char* const digits[] = {"AE01", "AE02", "AE03", "AE05", "AE06", "AE07", "AE08"};
    for (const char* digit : digits) {
        SCOPED_TRACE(digit);
        const Image next = afterTaps(digit, 1, previous);
        // The finest grids differ from the one before in a hundred or so pixels.
        EXPECT_GT(testing_support::differenceCount(previous, next, 8), 50) << "another grid";
        previous = next;
    }
    save(previous, "scene-wayland-" + layout + "-quality-100");
    const Image base = afterTaps("AE04", 1, previous);
    EXPECT_EQ(testing_support::differenceCount(first_, base), 0) << "4 gives the start quality back";

    const struct {
        const char* key;
        const char* name;
        bool horizontal;
        bool towardsStart;  // left or up
    } moves[] = {
        {GetParam().a, "a", true, true},
        {GetParam().d, "d", true, false},
        {GetParam().w, "w", false, true},
        {GetParam().s, "s", false, false},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        const Image moved = afterTaps(move.key, 4, base);
        save(moved, "scene-wayland-" + layout + "-after-" + move.name);
        ASSERT_GT(silhouetteDifference(base, moved), 200) << "the key moves the surface";
        const auto added = scene_test::meanOfNewlyCovered(base, moved);
        const auto removed = scene_test::meanOfNewlyCovered(moved, base);
        ASSERT_GE(added.x, 0);
        ASSERT_GE(removed.x, 0);
        const double gained = move.horizontal ? added.x : added.y;
        const double lost = move.horizontal ? removed.x : removed.y;
        if (move.towardsStart)
            EXPECT_LT(gained, lost) << "the surface grows towards the left or the top";
        else
            EXPECT_GT(gained, lost) << "the surface grows towards the right or the bottom";
        // R puts the sources back at a finer grid; 4 then gives the start picture exactly.
        const Image reset = afterTaps("AD04", 1, moved);
        EXPECT_EQ(testing_support::differenceCount(afterTaps("AE04", 1, reset), base), 0) << "R, then 4";
    }
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Layouts, SceneWaylandKeysTest,
                         ::testing::Values(LayoutKeys{"us", "AC01", "AC03", "AD02", "AC02"},
                                           // AZERTY: A and Q, W and Z change places.
                                           LayoutKeys{"fr", "AD01", "AC03", "AB01", "AC02"},
                                           // Cyrillic: the letters by their US places.
                                           LayoutKeys{"ru", "AC01", "AC03", "AD02", "AC02"}),
                         [](const ::testing::TestParamInfo<LayoutKeys>& param) {
                             return std::string(param.param.layout);
                         });

// On an output of scale 2 (scripts/with-sway --output 1600x1200 --scale 2 --second-output 1024x768,
// the scale stage of the test) the window keeps its size in the layout's units and draws the
// output's pixels: its frame is the X11 build's at twice the size, sharp, not the compositor's
// doubling of a frame at half of them. Moved to the second output, of scale 1, it draws at 1;
// back, at 2 again. Pointer positions stay in the layout's units: a drag turns the view as much.
class SceneWaylandScaleTest : public SceneWaylandTest {
protected:
    void SetUp() override
    {
        outputs_ = testing_support::wayland::swayOutputs();
        ASSERT_EQ(outputs_.size(), 2u) << "the test runs with a second output";
        ASSERT_EQ(outputs_[0].area, (Rect{0, 0, 800, 600})) << "a 1600x1200 output at scale 2 first";
    }

    static bool sway(const std::string& command)
    {
        return std::system(
                   ("swaymsg -q -- '[title=\"" + std::string(scene_test::kSceneTitle) + "\"]' " + command)
                       .c_str()) == 0;
    }

    // Moves the window so that its corner is at `x`, 0 and waits for the compositor to show it there.
    bool moveTo(int x)
    {
        if (!sway("move absolute position " + std::to_string(x) + " 0"))
            return false;
        return testing_support::waitUntil(
            [&] { return session_.refreshScene() && session_.scene().area.x == x; });
    }

    std::vector<testing_support::wayland::SwayOutput> outputs_;
};

TEST_F(SceneWaylandScaleTest, TheWindowDrawsTheOutputsPixelsAndFollowsItsScale)
{
    openWindowed();
    EXPECT_EQ(session_.scene().area, (Rect{0, 0, 800, 600})) << "the window's size is in the layout's units";
    const Image doubled = session_.settledPicture(2);
    save(doubled, "scene-wayland-scale-2");
    const X11Pictures twice = x11Pictures("1600x1200");
    expectSameFrame(doubled, twice.frame, "the frame at scale 2");

    ASSERT_TRUE(moveTo(outputs_[1].area.x)) << "the window did not move to the second output";
    const Image single = session_.settledPicture(1);
    save(single, "scene-wayland-scale-1-output");
    expectSameFrame(single, x11Pictures().frame, "the frame on the output of scale 1");

    ASSERT_TRUE(moveTo(0)) << "the window did not move back";
    const Image again = session_.settledPicture(2);
    save(again, "scene-wayland-scale-2-again");
    expectSameFrame(again, twice.frame, "the frame back at scale 2");

    first_ = session_.settledPicture();
    expectDragsTurnAndZoom("scene-wayland-scale-2");
    expectCleanExit();
}

TEST_F(SceneWaylandScaleTest, FullScreenFillsTheOutputWithItsPixels)
{
    ASSERT_TRUE(session_.started()) << session_.problem();
    const auto question = session_.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session_.answer(*question, true);
    ASSERT_TRUE(scene) << "no scene window after Yes";
    EXPECT_EQ(scene->area, outputs_[0].area) << "the whole first output, in the layout's units";
    const Image picture = session_.settledPicture(2);
    save(picture, "scene-wayland-full-screen-scale-2");
    expectSameFrame(picture, x11Pictures("1600x1200").frame, "the full-screen frame at scale 2");
    expectCleanExit();
}

}  // namespace
