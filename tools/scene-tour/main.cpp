// scene-tour: starts the metaball scene on the current X display and uses it as a person
// would, saving what the screen shows at each step as PNG pictures:
//   1. the start-up question, answered No;
//   2. the scene animating in its 800 x 600 window;
//   3. after holding A (the small source moves to the left);
//   4. after a left drag (the view turns);
//   5. after a right drag (the view moves farther away);
// then Esc ends the program. Meant for a machine without a screen (scripts/run calls it
// under scripts/with-xvfb), so the program can be seen there too.
//
//   scene-tour --program PATH --output DIR
//
// Exit code 0 when every step worked and the program ended with exit code 0.
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "tools/scene-tour/child_process.h"
#include "tools/scene-tour/png_writer.h"
#include "tools/scene-tour/x_driver.h"

namespace {

using namespace std::chrono_literals;
using scene_tour::ChildProcess;
using scene_tour::ScreenRect;
using scene_tour::XDriver;

constexpr const char* kQuestionTitle = "Video!";
constexpr const char* kSceneTitle = "Creazione di metaball";

struct Options {
    std::string program;
    std::string output;
};

bool parseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--program") == 0 && hasValue)
            options.program = argv[++i];
        else if (std::strcmp(argv[i], "--output") == 0 && hasValue)
            options.output = argv[++i];
        else
            return false;
    }
    return !options.program.empty() && !options.output.empty();
}

class Tour {
public:
    Tour(XDriver& x, ChildProcess& program, std::string output)
        : x_(x), program_(program), output_(std::move(output))
    {
    }

    bool run();

private:
    bool fail(const std::string& what)
    {
        std::fprintf(stderr, "scene-tour: %s\n", what.c_str());
        return false;
    }
    bool save(ScreenRect area, const std::string& name, const char* caption);
    // Waits until the scene shows a frame and the picture stops changing, so the picture
    // holds every input given so far.
    void settle(ScreenRect area);
    bool answerNo(Window question);
    bool stillRunning(const char* step)
    {
        return program_.running() || fail(std::string("the program ended ") + step + " (" +
                                          program_.endDescription() + ")");
    }

    XDriver& x_;
    ChildProcess& program_;
    std::string output_;
};

bool Tour::save(ScreenRect area, const std::string& name, const char* caption)
{
    const std::string path = output_ + "/" + name;
    if (!scene_tour::writePng(x_.grab(area), path))
        return fail("cannot write " + path);
    std::printf("  %-22s %s\n", name.c_str(), caption);
    return true;
}

// The scene clears to black; before its first frame only the window's background shows.
bool showsAFrame(const scene_tour::RgbImage& image)
{
    size_t black = 0;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        black += image.rgb[i] == 0 && image.rgb[i + 1] == 0 && image.rgb[i + 2] == 0;
    return black * 4 > image.rgb.size() / 3;
}

void Tour::settle(ScreenRect area)
{
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    scene_tour::RgbImage last = x_.grab(area);
    int agreeing = 0;
    while (agreeing < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        scene_tour::RgbImage next = x_.grab(area);
        agreeing = showsAFrame(next) && next.rgb == last.rgb ? agreeing + 1 : 0;
        last = std::move(next);
    }
}

// The first button, "Sì", has the focus: Tab moves it to "No", Enter takes it.
bool Tour::answerNo(Window question)
{
    const auto area = x_.area(question);
    if (!area)
        return fail("the question vanished");
    x_.moveTo(area->x + area->width / 2, area->y + area->height / 2);
    std::this_thread::sleep_for(100ms);
    return (x_.tap(XK_Tab) && x_.tap(XK_Return)) || fail("no keys for Tab and Enter");
}

bool Tour::run()
{
    const auto question = x_.findWindow(kQuestionTitle, 10s);
    if (!question)
        return fail("the start-up question did not appear");
    std::this_thread::sleep_for(300ms);
    const auto questionArea = x_.area(*question);
    if (!questionArea || !save(*questionArea, "01-question.png", "the start-up question"))
        return false;
    if (!answerNo(*question))
        return false;

    const auto scene = x_.findWindow(kSceneTitle, 10s);
    if (!scene)
        return fail("the scene window did not appear after No");
    const auto area = x_.area(*scene);
    if (!area)
        return fail("the scene window vanished");
    const int cx = area->x + area->width / 2;
    const int cy = area->y + area->height / 2;
    // Keys go to the window under the pointer when no window manager runs.
    x_.moveTo(cx, cy);
    settle(*area);
    if (!stillRunning("while starting") || !save(*area, "02-scene.png", "the scene, animating"))
        return false;

    x_.key(XK_a, true);
    std::this_thread::sleep_for(120ms);
    x_.key(XK_a, false);
    settle(*area);
    if (!stillRunning("while A was held") || !save(*area, "03-source-moved.png", "after holding A"))
        return false;

    x_.drag(1, cx, cy, cx + 60, cy + 30, 15, 40ms);
    settle(*area);
    if (!stillRunning("during the left drag") || !save(*area, "04-turned.png", "after a left drag"))
        return false;

    x_.drag(3, cx, cy, cx, cy - 10, 10, 40ms);
    settle(*area);
    if (!stillRunning("during the right drag") || !save(*area, "05-farther.png", "after a right drag"))
        return false;

    x_.tap(XK_Escape);
    const auto code = program_.wait(10s);
    if (!code)
        return fail("the program did not end after Esc (" + program_.endDescription() + ")");
    if (*code != 0)
        return fail("the program ended with exit code " + std::to_string(*code));
    std::printf("Esc ended the program with exit code 0.\n");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: scene-tour --program PATH --output DIR\n");
        return 2;
    }
    mkdir(options.output.c_str(), 0755);
    XDriver x;
    if (!x.ok()) {
        std::fprintf(stderr, "scene-tour: %s\n", x.problem().c_str());
        return 1;
    }
    ChildProcess program(options.program);
    if (!program.started()) {
        std::fprintf(stderr, "scene-tour: cannot start %s\n", options.program.c_str());
        return 1;
    }
    std::printf("Screenshots in %s:\n", options.output.c_str());
    Tour tour(x, program, options.output);
    return tour.run() ? 0 : 1;
}
