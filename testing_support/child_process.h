#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessOptions {
    // Arguments after the program name.
    std::vector<std::string> arguments;
    // Changes to the test's own environment: a value sets the variable, nullopt removes it.
    std::map<std::string, std::optional<std::string>> environment;
    // False: the child writes to this process's own standard output and error instead.
    bool captureOutput = true;
};

struct ProcessResult {
    bool started = false;
    // The child outlived the timeout and was killed.
    bool timedOut = false;
    // Exit status when the child ended by exit(); -1 otherwise.
    int exitCode = -1;
    // Signal that ended the child, 0 when it exited.
    int signal = 0;
    std::string out;
    std::string err;

    bool exitedWith(int code) const { return started && !timedOut && signal == 0 && exitCode == code; }
};

// A child process whose standard output and error are captured (unless the options say
// otherwise); stdin reads /dev/null.
// The destructor kills and reaps a child that is still running.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs a program (a path, or a name looked up in PATH). False, with error() saying why,
    // when it cannot be started.
    bool start(const std::string& program, const ProcessOptions& options = {});

    // Forks and runs `body` in the child; its result is the exit code. The child shares
    // nothing with the test afterwards: it must open its own X connection, files and so on.
    bool startFunction(const std::function<int()>& body);

    const std::string& error() const { return error_; }
    // Standard output collected so far (running() collects what has arrived).
    const std::string& outputSoFar() const { return out_; }
    // Standard error collected so far, likewise.
    const std::string& errorsSoFar() const { return err_; }
    pid_t pid() const { return pid_; }
    // True while the child has not ended (also collects output written so far).
    bool running();

    // Waits for the child to end, collecting its output; kills it when the timeout passes.
    ProcessResult wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Sends a signal to a running child.
    void kill(int signal);

private:
    bool openPipes();
    void closeChildEnds();
    void closePipes();
    void drain(int timeoutMs);
    bool reap(bool block);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string out_;
    std::string err_;
    std::string error_;
    int childOut_ = -1;
    int childErr_ = -1;
};

// Starts a program, waits for it (killing it at the timeout) and returns what it did.
ProcessResult runProcess(const std::string& program, const ProcessOptions& options = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace testing_support
