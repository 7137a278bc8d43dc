/*
 * Runs a child process for a test and gathers its output. A start opens two pipes when output is
 * captured, launches a program or forks to run a function, and drops the parent's write ends. From
 * then on drain moves bytes from the pipes into strings while reap checks for the exit. wait
 * alternates the two until the child ends or time runs out, hands over the output and resets the
 * object for another start. A pid_ above zero means a child whose result wait has not yet handed
 * over; ended_ means it needs no more reaping.
 */
#include "testing_support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

// Room for a chatty child that the test does not read while it drives it.
constexpr int kPipeCapacity = 1 << 20;

// An empty optional removes a variable and a value adds or replaces it: with A=1, B=1 and C=1
// inherited, removing A and setting B to 2 gives C=1, B=2.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string item(*entry);
        const std::string name = item.substr(0, item.find('='));
        if (changes.find(name) == changes.end()) {
            merged.push_back(item);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            merged.push_back(name + "=" + *value);
        }
    }
    return merged;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// spawn call finds the end of the list by the final null.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

ChildProcess::~ChildProcess()
{
    // A child that was not waited for is killed and then collected, so that neither it nor a
    // zombie is left behind.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    closePipes();
}

bool ChildProcess::openPipes()
{
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }
    fcntl(outPipe[1], F_SETPIPE_SZ, kPipeCapacity);
    fcntl(errPipe[1], F_SETPIPE_SZ, kPipeCapacity);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    childOut_ = outPipe[1];
    childErr_ = errPipe[1];
    return true;
}

// While the parent holds a write end, the pipe does not report end of file, and wait would use up
// its whole final drain time.
void ChildProcess::closeChildEnds()
{
    for (int* fd : {&childOut_, &childErr_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void ChildProcess::closePipes()
{
    for (int* fd : {&outFd_, &errFd_, &childOut_, &childErr_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

bool ChildProcess::start(const std::string& program, const ProcessOptions& options)
{
    // Also refused after the child has exited, until wait has taken its result.
    if (pid_ > 0) {
        error_ = "a child is already running";
        return false;
    }
    if (options.captureOutput && !openPipes()) {
        return false;
    }
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> envStrings = mergedEnvironment(options.environment);
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, childOut_, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, childErr_, STDERR_FILENO);
    }
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    closeChildEnds();
    if (result != 0) {
        error_ = "cannot start " + program + ": " + std::strerror(result);
        closePipes();
        return false;
    }
    pid_ = pid;
    ended_ = false;
    return true;
}

bool ChildProcess::startFunction(const std::function<int()>& body)
{
    if (pid_ > 0) {
        error_ = "a child is already running";
        return false;
    }
    if (!openPipes()) {
        return false;
    }
    // Text still buffered at the fork would be copied into the child and come out twice.
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        closePipes();
        return false;
    }
    if (pid == 0) {
        // Linux kills the child when the thread that forked it ends, so a crashed test does not
        // leave it behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(childOut_, STDOUT_FILENO);
        dup2(childErr_, STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
        }
        int code = 125;
        try {
            code = body();
        } catch (...) {
            code = 125;
        }
        // _exit skips the exit handlers and static destructors inherited from the parent, and with
        // them the usual flushing, so output is flushed by hand.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        _exit(code);
    }
    closeChildEnds();
    pid_ = pid;
    ended_ = false;
    return true;
}

// Waits up to timeoutMs for output and reads each ready pipe once, at most 64 KiB, so that a call
// does not block on a quiet pipe; callers loop to get the rest.
void ChildProcess::drain(int timeoutMs)
{
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : {outFd_, errFd_}) {
        if (fd >= 0) {
            fds[count++] = {fd, POLLIN, 0};
        }
    }
    // With no pipes open the call still takes its time, which keeps the loop in wait from
    // spinning.
    if (count == 0) {
        if (timeoutMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        }
        return;
    }
    if (poll(fds, count, timeoutMs) <= 0) {
        return;
    }
    for (nfds_t i = 0; i < count; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        char buffer[65536];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        const bool isOut = fds[i].fd == outFd_;
        if (got > 0) {
            (isOut ? out_ : err_).append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            ::close(fds[i].fd);
            (isOut ? outFd_ : errFd_) = -1;
        }
    }
}

// Once the status is collected the system may reuse the pid, so ended_ stops later waitpid and
// kill calls.
bool ChildProcess::reap(bool block)
{
    if (ended_ || pid_ <= 0) {
        return ended_;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        ended_ = true;
        status_ = status;
    } else if (result < 0) {
        ended_ = true;
        status_ = 0;
    }
    return ended_;
}

bool ChildProcess::running()
{
    if (pid_ <= 0) {
        return false;
    }
    // Draining here keeps a child that prints a lot from blocking on a full pipe while the test
    // polls.
    drain(0);
    return !reap(false);
}

void ChildProcess::kill(int signal)
{
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, signal);
    }
}

ProcessResult ChildProcess::wait(std::chrono::milliseconds timeout)
{
    ProcessResult result;
    if (pid_ <= 0) {
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!reap(false)) {
        // The exit is tested before the deadline, so a child already seen to have ended is not
        // reported as timed out, even with a zero timeout.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            reap(true);
            result.timedOut = true;
            break;
        }
        drain(5);
    }
    // Collect what is left; a grandchild holding the pipes open must not keep us here.
    const auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while ((outFd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < drainDeadline) {
        drain(10);
    }
    closePipes();
    if (WIFEXITED(status_)) {
        result.exitCode = WEXITSTATUS(status_);
    } else if (WIFSIGNALED(status_)) {
        result.signal = WTERMSIG(status_);
    }
    result.out = std::move(out_);
    result.err = std::move(err_);
    out_.clear();
    err_.clear();
    pid_ = -1;
    ended_ = false;
    return result;
}

// The text of a failed start comes back in err, where the child's own error output would otherwise
// be.
ProcessResult runProcess(const std::string& program, const ProcessOptions& options,
                         std::chrono::milliseconds timeout)
{
    ChildProcess child;
    if (!child.start(program, options)) {
        ProcessResult failed;
        failed.err = child.error();
        return failed;
    }
    return child.wait(timeout);
}

}  // namespace testing_support
