/*
 * Keeps the core's single State, built on first use and emptied in place.
 */
#include "platform/core/core_state.h"

namespace platform::core {

State& state()
{
    static State theState;
    return theState;
}

void resetState()
{
    state() = State{};
}

}  // namespace platform::core
