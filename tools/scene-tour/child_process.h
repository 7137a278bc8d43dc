// The program under tour, started as a child process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace scene_tour {

class ChildProcess {
public:
    // Starts `path` without arguments; check running() afterwards.
    explicit ChildProcess(const std::string& path);
    // A child still running at destruction is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // True while the child has not ended (reaps it when it has).
    bool running();
    // Waits for the end; the exit code, or nullopt on timeout or when a signal ended it.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // How the child ended, once it has: "exit code N" or "signal N".
    std::string endDescription() const;

private:
    bool reap(bool block);

    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace scene_tour
