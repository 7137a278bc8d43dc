// button-region-probe PREFIX: makes an image button from the pictures PREFIX{N,H,P}.BMP and
// prints its window's region as the system holds it (GetWindowRgn), in lumora-bmp's form:
//   region N rectangles bounds L,T,R,B
//   L,T,R,B        (each rectangle)
// Exit code 1 when the button has no region.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "framework/window/LumoraImageButton.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/win32/system_state.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: button-region-probe PREFIX\n");
        return 2;
    }
    platform::WindowClass parentClass;
    parentClass.windowProc = platform::defWindowProc;
    parentClass.className = "RegionProbeParent";
    if (platform::registerClass(parentClass) == 0)
        return 1;
    lumora::registerImageButtonClass();
    const platform::WindowHandle parent = platform::createWindow(
        0, "RegionProbeParent", "region probe", platform::WS_POPUP, 0, 0, 300, 300, 0, 0, nullptr);
    BmpType = argv[1];
    const platform::WindowHandle button = platform::createWindow(
        0, SZHOVERCLASS, "", platform::WS_CHILD | platform::WS_VISIBLE, 40, 40, 10, 10, parent, 1, nullptr);
    std::vector<win32_test::RegionRect> rects;
    if (parent == 0 || button == 0 || !win32_test::windowRegion(button, rects)) {
        std::fprintf(stderr, "button-region-probe: the button has no region\n");
        return 1;
    }
    win32_test::RegionRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const win32_test::RegionRect& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    if (rects.empty())
        box = {0, 0, 0, 0};
    std::printf("region %zu rectangles bounds %d,%d,%d,%d\n", rects.size(), box.left, box.top, box.right,
                box.bottom);
    for (const win32_test::RegionRect& r : rects)
        std::printf("%d,%d,%d,%d\n", r.left, r.top, r.right, r.bottom);
    platform::destroyWindow(parent);
    return 0;
}
