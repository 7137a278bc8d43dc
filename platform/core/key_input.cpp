// Key events as the window system reports them, turned into key messages: the
// repeat state, the bits of lParam and the choice of the WM_SYS* messages (Alt
// without Ctrl makes a system key) are the same whichever backend saw the key.
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/messages.h"

namespace platform::core {
namespace {

bool& downState(const KeyEvent& key)
{
    return key.scanCode != 0 ? state().downByScanCode[key.scanCode]
                             : state().downByVirtualKey[key.virtualKey];
}

}  // namespace

void forgetKeysDown()
{
    state().downByScanCode.fill(false);
    state().downByVirtualKey.fill(false);
}

void postKey(const KeyEvent& key)
{
    if (key.window == 0 || key.virtualKey == 0)
        return;
    std::intptr_t lParam = 1 | (static_cast<std::intptr_t>(key.scanCode) << 16);
    if (key.extended)
        lParam |= kKeyExtendedBit;
    // Ctrl+Alt is AltGr on many layouts: its keys are characters, not system keys.
    const bool alt = key.altHeld && !key.controlHeld;
    if (alt)
        lParam |= kKeyAltDownBit;
    bool& wasDown = downState(key);
    QueuedMessage q;
    if (key.down) {
        if (wasDown)
            lParam |= kKeyWasDownBit;
        wasDown = true;
        const bool system = alt || key.virtualKey == VK_MENU || key.virtualKey == VK_F10;
        q.message = stampedMessage(key.window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.virtualKey, lParam);
        q.character = key.character;
    } else {
        wasDown = false;
        lParam |= kKeyWasDownBit | kKeyReleasedBit;
        const bool system = alt || key.virtualKey == VK_MENU;
        q.message = stampedMessage(key.window, system ? WM_SYSKEYUP : WM_KEYUP, key.virtualKey, lParam);
    }
    q.message.point = key.screen;
    postInput(q);
}

}  // namespace platform::core
