/*
 * Blocks in waitMessage only once the queue is empty, and tests the window again after each
 * message, since a dispatched one may clear Active.
 */
#include "framework/window/LumoraHiddenWait.h"

#include "framework/window/LumoraPump.h"
#include "framework/window/LumoraWindow.h"
#include "platform/message_queue.h"
#include "platform/window.h"

void lumora::waitWhileHidden()
{
    while (Active && platform::isIconic(hWindow)) {
        if (platform::peekMessage(&Msg_, 0, 0, 0, platform::PM_REMOVE)) {
            platform::translateMessage(&Msg_);
            platform::dispatchMessage(&Msg_);
        } else if (!platform::waitMessage()) {
            return;
        }
    }
}
