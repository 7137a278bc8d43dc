/*
 * Keeps the one shared state object, built when state() is first called.
 */
#include "platform/x11/x11_state.h"

namespace platform::x11 {

State& state()
{
    static State theState;
    return theState;
}

}  // namespace platform::x11
