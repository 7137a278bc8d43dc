// The line on standard error that shows how far a long run has come: shown only on a terminal
// and only once the run has taken a second, rewritten in place, and wiped when the run ends.
#pragma once

#include <chrono>

namespace metaball_mesh {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(int done, int total);
    // Wipes the line, if one was shown, so the messages after it start on a clean line.
    void finish();

private:
    bool enabled_;
    bool shown_ = false;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace metaball_mesh
