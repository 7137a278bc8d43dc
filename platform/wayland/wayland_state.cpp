/*
 * Hands out the backend's one shared State.
 */
#include "platform/wayland/wayland_state.h"

namespace platform::wayland {

State& state()
{
    // Built on the first call; reset() keeps its address.
    static State theState;
    return theState;
}

}  // namespace platform::wayland
