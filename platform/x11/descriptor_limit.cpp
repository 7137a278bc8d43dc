// Enough file descriptors for a connection to the X server, fontconfig and a GL driver. With
// fewer, each of them fails in its own quiet way (fontconfig finds no configuration, the GL
// driver no configuration that draws, an error box no connection), so the program would end
// with a misleading reason or wait behind a box nobody can read.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_platform.h"

namespace platform::x11 {

void ensureDescriptorHeadroom()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kDescriptorsNeeded)
        return;
    // A process may raise its own soft limit up to the hard one.
    const rlim_t raised = limit.rlim_max == RLIM_INFINITY
                              ? kDescriptorsNeeded
                              : std::min<rlim_t>(limit.rlim_max, kDescriptorsNeeded);
    if (raised > limit.rlim_cur) {
        const rlimit wanted{raised, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &wanted) == 0)
            limit.rlim_cur = raised;
    }
    if (limit.rlim_cur >= kDescriptorsNeeded)
        return;
    std::fprintf(stderr,
                 "lumora: too few file descriptors: the limit is %llu (ulimit -n), the window system needs "
                 "%llu\n",
                 static_cast<unsigned long long>(limit.rlim_cur),
                 static_cast<unsigned long long>(kDescriptorsNeeded));
    std::exit(1);
}

}  // namespace platform::x11
