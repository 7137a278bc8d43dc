#include "framework/window/LumoraImageButton.h"

#include <algorithm>
#include <new>

#include "framework/window/LumoraBitmap.h"
#include "framework/window/LumoraWindow.h"
#include "platform/cursor.h"
#include "platform/image/object_table.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/pixel_image.h"
#include "platform/window.h"
#include "platform/window_shape.h"

std::string BmpType;

namespace {

constexpr std::uintptr_t kNormal = 1;
constexpr std::uintptr_t kHover = 2;
constexpr std::uintptr_t kPressed = 3;

// Magenta, with green up to 1 also cut away.
constexpr std::uint32_t kShapeKey = 16711935;
constexpr std::uint8_t kShapeTolerance = 1;

std::string pictureName(const std::string& prefix, char letter)
{
    return prefix + letter + ".BMP";
}

// Loads one picture into a memory context and stores it in the property; a picture that
// cannot be loaded, or copied for lack of memory, leaves an empty context. The picture, or 0.
HBITMAP storePicture(platform::WindowHandle Wnd, const std::string& name, const char* property)
{
    HPALETTE palette = 0;
    const HBITMAP bitmap = LoadBMPFromFile(name, palette);
    const HGDIOBJ context = lumora::createMemoryContext(bitmap, palette);
    try {
        platform::setProp(Wnd, property, context);
    } catch (const std::bad_alloc&) {
        lumora::deleteMemoryContext(context);
        throw;
    }
    return lumora::findBitmap(bitmap) != nullptr ? bitmap : 0;
}

void setState(platform::WindowHandle Wnd, std::uintptr_t state)
{
    platform::setProp(Wnd, HOVERMODE, state);
}

void repaint(platform::WindowHandle Wnd)
{
    platform::invalidateRect(Wnd, nullptr, false);
}

void create(platform::WindowHandle Wnd, const platform::CreateStruct* create)
{
    const std::string prefix = BmpType;
    const std::string normal = pictureName(prefix, 'N');
    const HBITMAP picture = storePicture(Wnd, normal, NORMALBMP);
    lumora::BitmapDescription description;
    // The button stays where the application put it; only the picture sets its size. Without
    // a picture it keeps the size it was created with.
    if (create != nullptr && lumora::describeBitmap(picture, description))
        platform::moveWindow(Wnd, create->x, create->y, description.width, description.height, false);
    storePicture(Wnd, pictureName(prefix, 'H'), HOVERBMP);
    storePicture(Wnd, pictureName(prefix, 'P'), PRESSBMP);
    setState(Wnd, kNormal);

    const HRGN shape = BitmapToRegion(normal, kShapeKey, kShapeTolerance);
    if (shape == 0)
        return;
    SetWindowRgn(Wnd, shape, false);
    const HRGN hitTest = BitmapToRegion(normal, kShapeKey, kShapeTolerance);
    try {
        platform::setProp(Wnd, BUTTONRGN, hitTest);
    } catch (const std::bad_alloc&) {
        DeleteObject(hitTest);
        throw;
    }
}

void paint(platform::WindowHandle Wnd)
{
    platform::Rect rect;
    platform::getWindowRect(Wnd, &rect);
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    const char* property = nullptr;
    switch (platform::getProp(Wnd, HOVERMODE)) {
        case kNormal:
            property = NORMALBMP;
            break;
        case kHover:
            property = HOVERBMP;
            break;
        case kPressed:
            property = PRESSBMP;
            break;
        default:
            break;
    }
    const platform::MemoryDc* context =
        property != nullptr ? lumora::findMemoryContext(HGDIOBJ(platform::getProp(Wnd, property))) : nullptr;
    // The paint cycle runs even with nothing to draw, so the window counts as painted and is
    // not asked again at once.
    platform::PaintStruct ps;
    const platform::DeviceContextHandle dc = platform::beginPaint(Wnd, &ps);
    if (context != nullptr && !context->pixels.empty())
        platform::putPixels(dc, 0, 0, std::min(width, context->width), std::min(height, context->height),
                            context->pixels.data(), context->width);
    platform::endPaint(Wnd, &ps);
}

void hover(platform::WindowHandle Wnd, std::intptr_t wParam, std::intptr_t lParam)
{
    const HRGN region = HRGN(platform::getProp(Wnd, BUTTONRGN));
    const std::uintptr_t state = platform::getProp(Wnd, HOVERMODE);
    if (region == 0 || state == 0)
        return;
    // Under capture, a pointer left of or above the button reads as a large unsigned value.
    const auto x = std::int32_t(std::uint16_t(lParam & 0xFFFF));
    const auto y = std::int32_t(std::uint16_t((lParam >> 16) & 0xFFFF));
    if (PtInRegion(region, x, y)) {
        if (state != kNormal)
            return;
        const bool buttonDown = (wParam & (platform::MK_LBUTTON | platform::MK_RBUTTON)) != 0;
        setState(Wnd, buttonDown ? kPressed : kHover);
        platform::setCapture(Wnd);
        repaint(Wnd);
        return;
    }
    setState(Wnd, kNormal);
    platform::releaseCapture();
    repaint(Wnd);
}

void press(platform::WindowHandle Wnd)
{
    platform::setCapture(Wnd);
    setState(Wnd, kPressed);
    repaint(Wnd);
}

void release(platform::WindowHandle Wnd)
{
    if (platform::getProp(Wnd, HOVERMODE) == kPressed)
        platform::postMessage(platform::getParent(Wnd), platform::WM_COMMAND,
                              std::intptr_t(platform::getDlgCtrlID(Wnd)), 0);
    setState(Wnd, kNormal);
    platform::releaseCapture();
    repaint(Wnd);
}

void destroy(platform::WindowHandle Wnd)
{
    platform::removeProp(Wnd, HOVERMODE);
    if (const HRGN region = HRGN(platform::getProp(Wnd, BUTTONRGN)))
        DeleteObject(region);
    platform::removeProp(Wnd, BUTTONRGN);
    // Nothing else refers to the pictures and palettes: they go with their contexts.
    for (const char* property : {PRESSBMP, HOVERBMP, NORMALBMP}) {
        if (const HGDIOBJ context = HGDIOBJ(platform::getProp(Wnd, property)))
            lumora::deleteMemoryContext(context);
        platform::removeProp(Wnd, property);
    }
}

}  // namespace

std::intptr_t HoverButtonHandler(platform::WindowHandle Wnd, std::uint32_t iMsg, std::intptr_t wParam,
                                 std::intptr_t lParam)
{
    switch (iMsg) {
        case platform::WM_CREATE:
            // Creation answers 0 whatever happens: the button exists, with what could be made
            // before memory ran out (destruction releases it).
            try {
                create(Wnd, reinterpret_cast<const platform::CreateStruct*>(lParam));
            } catch (const std::bad_alloc&) {
            }
            return 0;
        case platform::WM_DESTROY:
            destroy(Wnd);
            return 0;
        case platform::WM_PAINT:
            paint(Wnd);
            return 0;
        case platform::WM_MOUSEMOVE:
            hover(Wnd, wParam, lParam);
            return 0;
        case platform::WM_LBUTTONDOWN:
            press(Wnd);
            return 0;
        case platform::WM_LBUTTONUP:
            release(Wnd);
            return 0;
        default:
            return platform::defWindowProc(Wnd, iMsg, wParam, lParam);
    }
}

bool SetWindowRgn(platform::WindowHandle Wnd, HRGN Rgn, bool Redraw)
{
    if (!lumora::isRegion(Rgn))
        return false;
    // The region is the platform's from here on, shaped or not.
    std::vector<platform::Rect> rects;
    try {
        rects = lumora::regionRectangles(Rgn);
    } catch (const std::bad_alloc&) {
        DeleteObject(Rgn);
        return false;
    }
    DeleteObject(Rgn);
    const bool shaped = platform::setWindowShape(Wnd, rects.data(), rects.size());
    if (shaped && Redraw)
        platform::invalidateRect(Wnd, nullptr, true);
    return shaped;
}

namespace lumora {

void registerImageButtonClass()
{
    if (platform::getClassInfo(SZHOVERCLASS, &WindowClassEx))
        return;
    WindowClassEx = platform::WindowClass{};
    WindowClassEx.style = 0;
    WindowClassEx.windowProc = HoverButtonHandler;
    WindowClassEx.icon = platform::loadSystemIcon(platform::IDI_APPLICATION);
    WindowClassEx.smallIcon = platform::loadSystemIcon(platform::IDI_APPLICATION);
    WindowClassEx.cursor = platform::loadSystemCursor(platform::IDC_ARROW);
    WindowClassEx.background = platform::kNoBackground;
    WindowClassEx.className = SZHOVERCLASS;
    platform::registerClass(WindowClassEx);
}

}  // namespace lumora
