// A window program that cannot show its windows says why in one line, the reason of each
// window system it tried, and ends with exit code 1: no compositor, a missing socket, a
// regular file named as the socket, a compositor without a seat (weston's headless backend),
// a socket that accepts and never answers, a stopped compositor (the test's own sway, stopped
// for the case), and an unreachable compositor with no X display either. LUMORA_PLATFORM=null
// says that nothing will be shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing_support/child_process.h"
#include "testing_support/wait.h"

namespace {

using namespace std::chrono_literals;
namespace ts = testing_support;
namespace fs = std::filesystem;

const char* const kPrograms[] = {METABALL_SCENE_PATH, LUMORA_DEMO_PATH, LUMORA_BUTTONS_PATH};

std::string runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr ? runtime : "";
}

// A socket that takes connections into its backlog and never reads or answers them.
class SilentListener {
public:
    explicit SilentListener(const std::string& path) : path_(path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 16) == 0;
    }
    ~SilentListener()
    {
        if (fd_ >= 0)
            close(fd_);
        unlink(path_.c_str());
    }
    bool listening() const { return listening_; }

private:
    std::string path_;
    int fd_ = -1;
    bool listening_ = false;
};

// The test's own sway, stopped while the object lives.
class StoppedSway {
public:
    StoppedSway()
    {
        // SWAYSOCK is .../sway-ipc.<uid>.<pid>.sock.
        const char* socket = std::getenv("SWAYSOCK");
        const std::string name = socket != nullptr ? fs::path(socket).filename().string() : "";
        const auto end = name.rfind(".sock");
        const auto start = end != std::string::npos ? name.rfind('.', end - 1) : std::string::npos;
        if (start != std::string::npos)
            pid_ = std::atoi(name.substr(start + 1, end - start - 1).c_str());
        stopped_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0;
    }
    ~StoppedSway()
    {
        if (stopped_)
            kill(pid_, SIGCONT);
    }
    bool stopped() const { return stopped_; }

private:
    pid_t pid_ = 0;
    bool stopped_ = false;
};

int lineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

struct Refusal {
    const char* name;
    std::map<std::string, std::optional<std::string>> environment;
    // What the one line must hold.
    std::vector<std::string> says;
};

void expectRefusals(const Refusal& refusal)
{
    for (const char* program : kPrograms) {
        SCOPED_TRACE(std::string(refusal.name) + ": " + program);
        ts::ProcessOptions options;
        options.environment = refusal.environment;
        options.environment["DISPLAY"] = std::nullopt;
        const ts::ProcessResult result = ts::runProcess(program, options, 60s);
        EXPECT_TRUE(result.exitedWith(1)) << "exit " << result.exitCode << " signal " << result.signal << "\n"
                                          << result.err;
        EXPECT_EQ(lineCount(result.err), 1) << result.err;
        EXPECT_EQ(result.err.rfind("lumora: ", 0), 0u) << result.err;
        for (const std::string& words : refusal.says)
            EXPECT_NE(result.err.find(words), std::string::npos) << result.err;
    }
}

class ProgramRefusalWaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(runtimeFolder().empty()) << "run under scripts/with-sway";
        char folder[] = "/tmp/lumora-refusal-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        empty_ = folder;
    }
    void TearDown() override { fs::remove_all(empty_); }

    std::string empty_;  // a runtime folder with no compositor in it
};

TEST_F(ProgramRefusalWaylandTest, WithoutAReachableCompositorEachProgramSaysWhyInOneLine)
{
    const std::string file = empty_ + "/not-a-socket";
    std::ofstream(file) << "a regular file\n";
    const Refusal cases[] = {
        {"no compositor",
         {{"LUMORA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", std::nullopt}, {"XDG_RUNTIME_DIR", empty_}},
         {"WAYLAND_DISPLAY is not set", "No such file"}},
        {"a missing socket",
         {{"LUMORA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "lumora-no-such-socket"}},
         {"\"lumora-no-such-socket\"", "No such file"}},
        {"a regular file as the socket",
         {{"LUMORA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", file}},
         {file, "Connection refused"}},
        {"no runtime folder",
         {{"LUMORA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", std::nullopt}},
         {"XDG_RUNTIME_DIR is not set"}},
        // The session's own system is passed over for X11, which has no display either.
        {"neither Wayland nor X11",
         {{"LUMORA_PLATFORM", std::nullopt}, {"WAYLAND_DISPLAY", "lumora-no-such-socket"}},
         {"Wayland: cannot connect", "lumora-no-such-socket", "X11: cannot open the X display",
          "DISPLAY is not set"}},
    };
    for (const Refusal& refusal : cases) expectRefusals(refusal);
}

TEST_F(ProgramRefusalWaylandTest, ACompositorWithoutASeatIsNamedForIt)
{
    ts::ChildProcess weston;
    ts::ProcessOptions options;
    options.arguments = {"--backend=headless-backend.so", "--socket=lumora-seatless", "--idle-time=0"};
    options.environment["XDG_RUNTIME_DIR"] = empty_;
    ASSERT_TRUE(weston.start("weston", options)) << weston.error();
    ASSERT_TRUE(ts::waitUntil(
        [&] {
            return fs::exists(empty_ + "/lumora-seatless.lock") && fs::exists(empty_ + "/lumora-seatless");
        },
        30s));
    // Its globals are there once it answers a client; the programs' own round trips wait for that.
    expectRefusals({"a compositor without a seat",
                    {{"LUMORA_PLATFORM", "wayland"},
                     {"WAYLAND_DISPLAY", "lumora-seatless"},
                     {"XDG_RUNTIME_DIR", empty_}},
                    {"\"lumora-seatless\" offers no wl_seat"}});
}

TEST_F(ProgramRefusalWaylandTest, ACompositorThatNeverAnswersEndsTheStartWithAReason)
{
    {
        SilentListener silent(empty_ + "/lumora-silent");
        ASSERT_TRUE(silent.listening());
        expectRefusals({"a socket that never answers",
                        {{"LUMORA_PLATFORM", "wayland"},
                         {"WAYLAND_DISPLAY", "lumora-silent"},
                         {"XDG_RUNTIME_DIR", empty_}},
                        {"\"lumora-silent\" did not answer within"}});
    }
    StoppedSway stopped;
    ASSERT_TRUE(stopped.stopped());
    expectRefusals({"a stopped compositor", {{"LUMORA_PLATFORM", "wayland"}}, {"did not answer within"}});
}

TEST_F(ProgramRefusalWaylandTest, TheNullPlatformSaysNothingWillBeShown)
{
    ts::ProcessOptions options;
    options.environment["LUMORA_PLATFORM"] = "null";
    ts::ChildProcess demo;
    ASSERT_TRUE(demo.start(LUMORA_DEMO_PATH, options)) << demo.error();
    // It runs for ever, showing nothing: its line is all there is to wait for.
    const bool said =
        ts::waitUntil([&] { return !demo.running() || demo.errorsSoFar().find('\n') != std::string::npos; });
    const bool stillRunning = demo.running();
    demo.kill(SIGTERM);
    const ts::ProcessResult result = demo.wait();
    ASSERT_TRUE(said) << "no line on stderr: " << result.err;
    EXPECT_TRUE(stillRunning) << "it ended: " << result.err;
    EXPECT_NE(result.err.find("lumora: LUMORA_PLATFORM=null"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("nothing will be shown"), std::string::npos) << result.err;
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
}

}  // namespace
