// Fatal set-up failures, each in a child process: the message goes to stderr and to
// a box captioned "Error", and the process ends with exit code 1, never 0.
// Also the demo program's whole life: open, pump and draw until Esc, exit code 0.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing_support/child_process.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ProcessOptions;
using testing_support::ProcessResult;

constexpr const char* kChild = LUMORA_FRAMEWORK_CHILD;
constexpr const char* kDemo = LUMORA_DEMO;

// Waits for a window with the title to appear on the test's display, puts the pointer
// on it and presses a key there, as a person answering it would, until the child ends.
// The key is pressed again while the child runs: the first press may come before the
// window takes the keyboard focus.
bool answerUntilExit(testing_support::XConnection& x, ChildProcess& child, const std::string& title,
                     KeySym key)
{
    const std::optional<Window> window = testing_support::findWindowByTitle(x.display(), title);
    if (!window)
        return false;
    std::optional<testing_support::Rect> client;
    if (!testing_support::waitUntil([&] {
            client = testing_support::clientGeometry(x.display(), *window);
            return client && testing_support::isViewable(x.display(), *window);
        }))
        return false;
    testing_support::XTestInput input(x.display());
    const testing_support::Point centre = client->center();
    if (!input.moveTo(centre.x, centre.y))
        return false;
    for (int attempt = 0; attempt < 20 && child.running(); ++attempt) {
        if (!input.keyTap(key))
            return false;
        testing_support::waitUntil([&] { return !child.running(); }, std::chrono::milliseconds(500));
    }
    return !child.running();
}

TEST(FailureTest, SecondCreateOGLWindowFailsAtRegistration)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ChildProcess child;
    ASSERT_TRUE(child.start(kChild, ProcessOptions{{"twice"}, {}})) << child.error();
    ASSERT_TRUE(answerUntilExit(x, child, "Error", XK_Return)) << "no error box appeared, or it stayed";
    const ProcessResult result = child.wait();
    EXPECT_TRUE(result.exitedWith(1))
        << "exit " << result.exitCode << ", signal " << result.signal << ", stderr: " << result.err;
    EXPECT_NE(result.err.find("Errore di registro per la rispettiva applicazione!"), std::string::npos)
        << result.err;
}

struct NoDisplayCase {
    const char* name;
    std::optional<std::string> display;
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, ReportsOnStderrAndExitsWithOne)
{
    ProcessOptions options{{"once"}, {{"DISPLAY", GetParam().display}}};
    const ProcessResult result = testing_support::runProcess(kChild, options);
    EXPECT_TRUE(result.exitedWith(1))
        << "exit " << result.exitCode << ", signal " << result.signal << ", stderr: " << result.err;
    EXPECT_NE(result.err.find("Impossibile creare la finestra per la rispettiva applicazione! (cannot open "
                              "the X display"),
              std::string::npos)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"Unset", std::nullopt},
                                           NoDisplayCase{"Dead", std::string(":4711")}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& param) {
                             return std::string(param.param.name);
                         });

// A private X server where windows can be made but rendering contexts cannot: without GLX,
// or with an 8-bit screen.
class ServerWithoutGlx {
public:
    bool start(const std::vector<std::string>& options = {"-extension", "GLX", "-screen", "0", "800x600x24"})
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            server_ = std::make_unique<ChildProcess>();
            name_ = ":" + std::to_string(300 + (static_cast<int>(getpid()) * 7 + attempt * 97) % 600);
            std::vector<std::string> arguments{name_, "-nolisten", "tcp"};
            arguments.insert(arguments.end(), options.begin(), options.end());
            if (!server_->start("Xvfb", ProcessOptions{arguments, {}}))
                return false;
            // A display number in use makes the server give up at once; then try another.
            if (testing_support::waitUntil([&] { return !server_->running() || connect(); }) && connection_)
                return true;
        }
        return false;
    }

    const std::string& name() const { return name_; }
    testing_support::XConnection& connection() { return *connection_; }

private:
    bool connect()
    {
        auto connection = std::make_unique<testing_support::XConnection>(name_.c_str());
        if (!connection->ok())
            return false;
        connection_ = std::move(connection);
        return true;
    }

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<testing_support::XConnection> connection_;
    std::string name_;
};

struct NoContextCase {
    const char* name;
    std::vector<std::string> serverOptions;
    const char* cause;  // what the stderr line adds after the program's message
};

class NoRenderingContextTest : public ::testing::TestWithParam<NoContextCase> {};

TEST_P(NoRenderingContextTest, ReportsTheThirdMessageAndWhatIsMissing)
{
    ServerWithoutGlx server;
    ASSERT_TRUE(server.start(GetParam().serverOptions)) << "could not start the X server";
    ChildProcess child;
    ASSERT_TRUE(child.start(kChild, ProcessOptions{{"once"}, {{"DISPLAY", server.name()}}})) << child.error();
    ASSERT_TRUE(answerUntilExit(server.connection(), child, "Error", XK_Return))
        << "no error box appeared, or it stayed";
    const ProcessResult result = child.wait();
    EXPECT_TRUE(result.exitedWith(1))
        << "exit " << result.exitCode << ", signal " << result.signal << ", stderr: " << result.err;
    // The program's message stays as it is; the cause follows it on the same line.
    const std::string line = "Error: la rispettiva applicazione non è stata inizilizata! (the X display \"" +
                             server.name() + "\" " + GetParam().cause;
    EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NoRenderingContextTest,
    ::testing::Values(NoContextCase{"NoGlx",
                                    {"-extension", "GLX", "-screen", "0", "800x600x24"},
                                    "has no GLX extension (its 24-bit TrueColor default visual)"},
                      NoContextCase{"EightBitScreen",
                                    {"-screen", "0", "800x600x8"},
                                    "has no GLX extension (its 8-bit PseudoColor default visual)"}),
    [](const ::testing::TestParamInfo<NoContextCase>& param) { return std::string(param.param.name); });

struct ContractCase {
    const char* name;
    const char* mode;
    const char* where;
};

class ContractTest : public ::testing::TestWithParam<ContractCase> {};

// Values the window code copies into fixed-size fields end the run instead of overrunning them.
TEST_P(ContractTest, OutOfRangeSettingsEndWithARangeError)
{
    const ProcessResult result = testing_support::runProcess(kChild, ProcessOptions{{GetParam().mode}, {}});
    EXPECT_TRUE(result.exitedWith(201))
        << "exit " << result.exitCode << ", signal " << result.signal << ", stderr: " << result.err;
    EXPECT_NE(result.err.find("Runtime error 201"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().where), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Settings, ContractTest,
                         ::testing::Values(ContractCase{"ColourDepth", "bits256", "Bits"},
                                           ContractCase{"StatusParts", "parts21", "MaxStatusItem"}),
                         [](const ::testing::TestParamInfo<ContractCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(DemoTest, RunsUntilEscapeAndExitsWithZero)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ChildProcess demo;
    ASSERT_TRUE(demo.start(kDemo)) << demo.error();
    ASSERT_TRUE(answerUntilExit(x, demo, "Lumora demo", XK_Escape))
        << "the demo's window did not appear, or it stayed";
    const ProcessResult result = demo.wait();
    EXPECT_TRUE(result.exitedWith(0))
        << "exit " << result.exitCode << ", signal " << result.signal << ", stderr: " << result.err;
}

}  // namespace
