/*
 * Spawns a program and tracks its end through reap(), the one place that calls waitpid. It stores
 * the status once and sets ended_, from which running(), wait() and endDescription() then answer.
 */
#include "tools/scene-tour/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace scene_tour {

ChildProcess::ChildProcess(const std::string& path)
{
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number, 0 on success; on failure pid_ stays -1.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0)
        pid_ = pid;
}

ChildProcess::~ChildProcess()
{
    // A reaped pid may be reused by another process, so it must not be signalled.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
}

bool ChildProcess::reap(bool block)
{
    if (pid_ <= 0 || ended_)
        return ended_;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, which leaves ended_ false.
    const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) {
        ended_ = true;
        status_ = status;
    }
    return ended_;
}

bool ChildProcess::running() { return pid_ > 0 && !reap(false); }

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls before checking the deadline, so a child that has already ended is noticed even with a
    // zero timeout.
    while (!reap(false)) {
        if (pid_ <= 0 || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status_))
        return WEXITSTATUS(status_);
    return std::nullopt;
}

std::string ChildProcess::endDescription() const
{
    if (!ended_)
        return "still running";
    if (WIFEXITED(status_))
        return "exit code " + std::to_string(WEXITSTATUS(status_));
    if (WIFSIGNALED(status_))
        return "signal " + std::to_string(WTERMSIG(status_));
    return "unknown end";
}

}  // namespace scene_tour
