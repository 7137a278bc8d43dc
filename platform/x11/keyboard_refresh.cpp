// Xlib's own copy of the keyboard (what XLookupString reads) follows the server's changes once
// per burst too: each refresh asks the server again, so the notifications of a burst are merged
// into one refresh of everything they changed.
#include <X11/XKBlib.h>

#include <algorithm>

#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {

void noteMappingChange(const XMappingEvent& event)
{
    PendingRefresh& pending = state().pendingRefresh;
    // A modifier change carries no range to merge, so the latest event stands for all of them.
    if (event.request == MappingModifier) {
        pending.modifiers = true;
        pending.modifiersEvent = event;
        return;
    }
    if (event.request != MappingKeyboard)
        return;
    if (!pending.keys) {
        pending.keys = true;
        pending.keysEvent = event;
        return;
    }
    XMappingEvent& merged = pending.keysEvent;
    // Both ends are worked out before merged is written, since end needs its old first_keycode.
    // Keycodes 10 to 14 merged with 20 to 21 give first 10, end 22 and count 12; the untouched
    // codes between them are refreshed as well.
    const int first = std::min(merged.first_keycode, event.first_keycode);
    const int end = std::max(merged.first_keycode + merged.count, event.first_keycode + event.count);
    merged.first_keycode = first;
    merged.count = end - first;
}

void noteXkbMapChange(const XkbMapNotifyEvent& event)
{
    PendingRefresh& pending = state().pendingRefresh;
    // XkbNoteMapChanges takes a pointer to a non-const event, hence the copy. It widens the ranges
    // gathered in xkbChanges, while the last event is kept for its remaining fields.
    XkbMapNotifyEvent copy = event;
    XkbNoteMapChanges(&pending.xkbChanges, &copy, XkbAllClientInfoMask);
    pending.xkbEvent = event;
    pending.xkbMap = true;
}

void refreshXlibKeyboard()
{
    PendingRefresh& pending = state().pendingRefresh;
    if (pending.xkbMap) {
        // Builds one event that stands for the burst: the last one received, with its change mask
        // and ranges replaced by the merged ones. Without that, only the last change would reach
        // Xlib's copy.
        XkbMapNotifyEvent event = pending.xkbEvent;
        const XkbMapChangesRec& c = pending.xkbChanges;
        event.changed = c.changed;
        event.first_type = c.first_type;
        event.num_types = c.num_types;
        event.first_key_sym = c.first_key_sym;
        event.num_key_syms = c.num_key_syms;
        event.first_key_act = c.first_key_act;
        event.num_key_acts = c.num_key_acts;
        event.first_key_behavior = c.first_key_behavior;
        event.num_key_behaviors = c.num_key_behaviors;
        event.first_key_explicit = c.first_key_explicit;
        event.num_key_explicit = c.num_key_explicit;
        event.first_modmap_key = c.first_modmap_key;
        event.num_modmap_keys = c.num_modmap_keys;
        event.first_vmodmap_key = c.first_vmodmap_key;
        event.num_vmodmap_keys = c.num_vmodmap_keys;
        event.vmods = c.vmods;
        XkbRefreshKeyboardMapping(&event);
    }
    if (pending.keys)
        XRefreshKeyboardMapping(&pending.keysEvent);
    if (pending.modifiers)
        XRefreshKeyboardMapping(&pending.modifiersEvent);
    // Forgets what has been applied; otherwise the next burst would be merged with these ranges
    // and ask for them again.
    pending = PendingRefresh{};
}

}  // namespace platform::x11
