// scene-tour: starts the metaball scene on the current X display and uses it as a person
// would, saving what the screen shows at each step as PNG pictures:
//   1. the start-up question, answered No;
//   2. the scene in its 800 x 600 window, once its picture has settled;
//   3. after a few presses of A (the small source moves to the left);
//   4. after a left drag (the view turns);
//   5. after a right drag (the view moves farther away);
// then Esc ends the program. Meant for a machine without a screen (scripts/run calls it
// under scripts/with-xvfb), so the program can be seen there too.
//
//   scene-tour --program PATH --output DIR
//
// Exit code 0 when every step worked and the program ended with exit code 0.
#include <X11/keysym.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line/version.h"
#include "platform/x11/error_trap.h"
#include "testing_support/testing_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Image;

constexpr const char* kUsage = "usage: scene-tour --program PATH --output DIR\n";
constexpr const char* kHelp =
    "usage: scene-tour --program PATH --output DIR\n"
    "Starts the metaball scene PATH on the X display (DISPLAY) and uses it as a person would:\n"
    "answers the start-up question with No, waits for the scene's picture to settle, presses A,\n"
    "drags the view both ways and ends the program with Esc, saving what the screen shows at\n"
    "each step as PNG pictures in DIR. Without a screen, run it under scripts/with-xvfb.\n"
    "--version prints the version.\n"
    "Exit codes: 0 when every step worked and the program ended with exit code 0; 1 when a step\n"
    "failed or no X display could be opened; 2 for wrong options.\n";

constexpr const char* kQuestionTitle = "Video!";
constexpr const char* kSceneTitle = "Creazione di metaball";

struct Options {
    std::string program;
    std::string output;
    bool help = false;
};

// False, with the problem, for wrong arguments.
bool parseArguments(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--program") == 0 && hasValue) {
            options.program = argv[++i];
        } else if (std::strcmp(argv[i], "--output") == 0 && hasValue) {
            options.output = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(argv[i], "--program") == 0 || std::strcmp(argv[i], "--output") == 0) {
            problem = std::string(argv[i]) + " needs a value";
            return false;
        } else {
            problem = std::string(argv[i][0] == '-' ? "unknown option " : "unexpected argument ") + argv[i];
            return false;
        }
    }
    if (!options.help && (options.program.empty() || options.output.empty()))
        problem = "--program and --output are both needed";
    return problem.empty();
}

std::string endDescription(const testing_support::ProcessResult& result)
{
    if (result.timedOut)
        return "still running, killed";
    if (result.signal != 0)
        return "signal " + std::to_string(result.signal);
    return "exit code " + std::to_string(result.exitCode);
}

// The scene clears to black; before its first frame only the window's background shows.
bool showsAFrame(const Image& image)
{
    return testing_support::countPixels(image, testing_support::near({0, 0, 0})) * 4 >
           long(image.width()) * image.height();
}

class Tour {
public:
    Tour(testing_support::XConnection& x, testing_support::ChildProcess& program, std::string output)
        : x_(x), input_(x.display()), program_(program), output_(std::move(output))
    {
    }

    bool run();

private:
    bool fail(const std::string& what)
    {
        std::fprintf(stderr, "scene-tour: %s\n", what.c_str());
        return false;
    }
    bool save(const Image& picture, const std::string& name, const char* caption);
    std::optional<Window> shownWindow(const char* title);
    // What the scene shows once every input given so far has been drawn: the picture is the
    // same over several frames drawn after it.
    Image settled(Window scene, testing_support::FrameWatch& frames);
    bool stillRunning(const char* step)
    {
        return program_.running() || fail(std::string("the program ended ") + step);
    }

    testing_support::XConnection& x_;
    testing_support::XTestInput input_;
    testing_support::ChildProcess& program_;
    std::string output_;
};

bool Tour::save(const Image& picture, const std::string& name, const char* caption)
{
    const std::string path = output_ + "/" + name;
    if (!testing_support::savePng(picture, path))
        return fail("cannot write " + path);
    std::printf("  %-22s %s\n", name.c_str(), caption);
    return true;
}

std::optional<Window> Tour::shownWindow(const char* title)
{
    const auto window = testing_support::findWindowByTitle(x_.display(), title, 30s);
    if (!window ||
        !testing_support::waitUntil([&] { return testing_support::isViewable(x_.display(), *window); }, 30s))
        return std::nullopt;
    return window;
}

Image Tour::settled(Window scene, testing_support::FrameWatch& frames)
{
    // Each frame takes one waiting message: a few frames bring in what the input queued.
    frames.waitForFrames(4);
    testing_support::SettleOptions options;
    options.ready = showsAFrame;
    options.frames = &frames;
    return testing_support::settledPicture(x_.display(), scene, options);
}

bool Tour::run()
{
    if (!input_.available())
        return fail("the X server has no XTest extension");
    const auto question = shownWindow(kQuestionTitle);
    if (!question)
        return fail("the start-up question did not appear");
    if (!save(testing_support::settledPicture(x_.display(), *question, testing_support::paintedOnce()),
              "01-question.png", "the start-up question"))
        return false;
    // Without a window manager the keyboard follows the pointer. The first button, "Sì", has
    // the focus: Tab moves it to "No", Enter takes it.
    const auto questionArea = testing_support::clientGeometry(x_.display(), *question);
    if (!questionArea)
        return fail("the question vanished");
    input_.moveTo(questionArea->center().x, questionArea->center().y);
    if (!input_.keyTap(XK_Tab) || !input_.keyTap(XK_Return))
        return fail("no keys for Tab and Enter");

    const auto scene = shownWindow(kSceneTitle);
    if (!scene)
        return fail("the scene window did not appear after No");
    const auto area = testing_support::clientGeometry(x_.display(), *scene);
    if (!area)
        return fail("the scene window vanished");
    testing_support::FrameWatch frames(x_.display(), *scene);
    if (!frames.ok())
        return fail("the X server has no Damage extension");
    const testing_support::Point c = area->center();
    input_.moveTo(c.x, c.y);
    if (!stillRunning("while starting") || !save(settled(*scene, frames), "02-scene.png", "the scene"))
        return false;

    // A key acts in every frame while it is down; a press and release sent together are
    // down for the frames of two messages (the key and its character).
    for (int i = 0; i < 4; ++i) input_.keyTap(XK_a);
    if (!stillRunning("while A was pressed") ||
        !save(settled(*scene, frames), "03-source-moved.png", "after pressing A"))
        return false;

    input_.drag(c.x, c.y, c.x + 60, c.y + 30, testing_support::kLeftButton, 15);
    if (!stillRunning("during the left drag") ||
        !save(settled(*scene, frames), "04-turned.png", "after a left drag"))
        return false;

    input_.drag(c.x, c.y, c.x, c.y - 10, testing_support::kRightButton, 10);
    if (!stillRunning("during the right drag") ||
        !save(settled(*scene, frames), "05-farther.png", "after a right drag"))
        return false;

    input_.keyTap(XK_Escape);
    const testing_support::ProcessResult result = program_.wait(30s);
    if (!result.exitedWith(0))
        return fail("the program did not end with exit code 0 after Esc (" + endDescription(result) + ")");
    std::printf("Esc ended the program with exit code 0.\n");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (command_line::answerVersion(argc, argv, "scene-tour"))
        return 0;
    Options options;
    std::string problem;
    if (!parseArguments(argc, argv, options, problem)) {
        std::fprintf(stderr, "scene-tour: %s\n%s(see scene-tour --help)\n", problem.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    mkdir(options.output.c_str(), 0755);
    testing_support::XConnection x;
    if (!x.ok()) {
        std::fprintf(stderr, "scene-tour: cannot open the X display\n");
        return 1;
    }
    // Windows may vanish while the tour looks at them; their errors are expected and ignored.
    platform::x11::ErrorTrap ignoredErrors(x.display());
    testing_support::ChildProcess program;
    testing_support::ProcessOptions run;
    run.captureOutput = false;
    if (!program.start(options.program, run)) {
        std::fprintf(stderr, "scene-tour: %s\n", program.error().c_str());
        return 1;
    }
    std::printf("Screenshots in %s:\n", options.output.c_str());
    std::fflush(stdout);
    Tour tour(x, program, options.output);
    return tour.run() ? 0 : 1;
}
