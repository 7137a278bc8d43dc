/*
 * Redraws one line on standard error after a carriage return; show() sets shown_, so finish(),
 * which the destructor also calls, wipes only what was drawn.
 */
#include "progress_line.h"

#include <cstdio>

#include "file_system.h"

namespace metaball_mesh {

ProgressLine::ProgressLine() : enabled_(standardErrorIsTerminal()), start_(std::chrono::steady_clock::now())
{
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::show(int done, int total)
{
    if (!enabled_ || total <= 0 || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
        return;
    // 100LL makes the product long long, so a large done cannot overflow int; 1 of 3 gives 33.
    const int percent = static_cast<int>(100LL * done / total);
    // Of 1000 slabs, 10 to 19 all give 1%, so only the first is written.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    shown_ = true;
    std::fprintf(stderr, "\rmetaball-mesh: %3d%% of the grid (%d of %d slabs)", percent, done, total);
    std::fflush(stderr);
}

void ProgressLine::finish()
{
    if (!shown_)
        return;
    shown_ = false;
    // Spaces over the longest line, then back to its start.
    std::fprintf(stderr, "\r%72s\r", "");
    std::fflush(stderr);
}

}  // namespace metaball_mesh
