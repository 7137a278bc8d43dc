#include "interruption.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace metaball_mesh {

namespace {

const char* volatile gTemporaryFile = nullptr;

// The tool runs on one thread, so the nesting of held interruptions is plain state.
int gHeldDepth = 0;
sigset_t gMaskBeforeHolding;

// Only async-signal-safe calls: unlink, sigaction and raise.
extern "C" void removeTemporaryAndEnd(int signal)
{
    if (const char* path = gTemporaryFile)
        ::unlink(path);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // Delivered once the handler returns, since the signal is blocked while it runs.
    ::raise(signal);
}

sigset_t interruptions()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void installInterruptionHandlers()
{
    struct sigaction action = {};
    action.sa_handler = removeTemporaryAndEnd;
    action.sa_mask = interruptions();
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous = {};
        // A signal ignored by whoever started the tool stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

HeldInterruptions::HeldInterruptions()
{
    if (gHeldDepth++ > 0)
        return;
    const sigset_t set = interruptions();
    ::sigprocmask(SIG_BLOCK, &set, &gMaskBeforeHolding);
}

HeldInterruptions::~HeldInterruptions()
{
    if (--gHeldDepth == 0)
        ::sigprocmask(SIG_SETMASK, &gMaskBeforeHolding, nullptr);
}

void setTemporaryFile(const char* path)
{
    gTemporaryFile = path;
}

}  // namespace metaball_mesh
