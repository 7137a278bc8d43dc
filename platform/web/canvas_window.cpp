// Native windows on a page: the top-level window is the page's canvas (id "canvas"). A window's
// units are CSS pixels, as the page lays it out and its pointer events count; its canvas holds
// the page's devicePixelRatio, in whole pixels, to each (canvasScale), which the GL drawable
// and the status bar's picture follow. A window that covers the screen asks the browser for
// full screen. Children are
// 2D canvases laid over it, which the pointer passes through to the canvas (the core routes it). A page has
// one top-level window and cannot place it on the screen or shape it: those requests are refused with the
// reason.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/window_scale.h"
#include "platform/messages.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

constexpr const char* kCanvasId = "canvas";

// clang-format off
EM_JS(bool, pageHasCanvas, (), {
    return document.getElementById('canvas') !== null;
});

EM_JS(double, screenCssWidth, (), { return screen.width; });
EM_JS(double, screenCssHeight, (), { return screen.height; });

EM_JS(void, sizeElement, (const char* id, int width, int height, double cssWidth, double cssHeight), {
    const element = document.getElementById(UTF8ToString(id));
    element.width = width;
    element.height = height;
    element.style.width = cssWidth + 'px';
    element.style.height = cssHeight + 'px';
});

EM_JS(void, showElement, (const char* id, bool shown), {
    document.getElementById(UTF8ToString(id)).style.visibility = shown ? 'visible' : 'hidden';
});

// Children are positioned in their parent's element, the top-level canvas's wrapper first.
EM_JS(void, addChildElement, (const char* id, const char* parentId), {
    const canvas = document.getElementById('canvas');
    if (!canvas.parentElement.classList.contains('lumora-window')) {
        const wrapper = document.createElement('div');
        wrapper.className = 'lumora-window';
        wrapper.style.position = 'relative';
        wrapper.style.display = 'inline-block';
        canvas.parentElement.insertBefore(wrapper, canvas);
        wrapper.appendChild(canvas);
    }
    let parent = document.getElementById(UTF8ToString(parentId));
    if (parent === canvas)
        parent = canvas.parentElement;
    const child = document.createElement('canvas');
    child.id = UTF8ToString(id);
    child.style.position = 'absolute';
    child.style.pointerEvents = 'none';
    child.style.visibility = 'hidden';
    parent.appendChild(child);
});

EM_JS(void, placeChildElement, (const char* id, double left, double top), {
    const child = document.getElementById(UTF8ToString(id));
    child.style.left = left + 'px';
    child.style.top = top + 'px';
});

EM_JS(void, removeElement, (const char* id), {
    const element = document.getElementById(UTF8ToString(id));
    if (element)
        element.remove();
});

EM_JS(void, setDocumentTitle, (const char* title), {
    document.title = UTF8ToString(title);
});

// The browser allows full screen only shortly after a key or a click of the user (the answer
// to the question asked before), and says so through the promise.
EM_JS(void, askFullScreen, (), {
    const canvas = document.getElementById('canvas');
    if (!canvas.requestFullscreen) {
        console.log('lumora: this browser has no full screen');
        return;
    }
    canvas.requestFullscreen({navigationUI: 'hide'}).catch(error => {
        console.log('lumora: the browser refused full screen: ' + error.message);
    });
});

EM_JS(void, leaveFullScreen, (), {
    if (document.fullscreenElement)
        document.exitFullscreen().catch(() => {});
});

EM_JS(void, putElementPixels, (const char* id, int x, int y, int width, int height, const std::uint32_t* pixels,
                              int pitch), {
    const element = document.getElementById(UTF8ToString(id));
    const context = element.getContext('2d');
    const image = context.createImageData(width, height);
    const rgba = image.data;
    for (let row = 0; row < height; ++row) {
        let from = (pixels >> 2) + row * (pitch >> 2);
        let to = row * width * 4;
        for (let column = 0; column < width; ++column) {
            const pixel = HEAPU32[from++];
            rgba[to++] = (pixel >> 16) & 255;
            rgba[to++] = (pixel >> 8) & 255;
            rgba[to++] = pixel & 255;
            rgba[to++] = 255;
        }
    }
    context.putImageData(image, x, y);
});
// clang-format on

bool viewable(const WindowEntry& window)
{
    for (const WindowEntry* w = &window; w != nullptr; w = core::findWindow(w->parent))
        if (!w->visible || w->offScreen)
            return false;
    return true;
}

// The window's size on the page, and the pixels its canvas holds.
void sizeCanvas(Canvas& canvas, std::int32_t width, std::int32_t height)
{
    canvas.pixelScale = static_cast<int>(std::max(1L, std::lround(devicePixelRatio())));
    sizeElement(canvas.elementId.c_str(), width * canvas.pixelScale, height * canvas.pixelScale, width,
                height);
}

bool coversScreen(const WindowEntry& window)
{
    return core::isTopLevel(window) && window.fullScreen;
}

// Where the top-level window stood when it was made or last moved, to tell a move from a resize.
Point gPlace;

}  // namespace

State& state()
{
    static State theState;
    return theState;
}

Canvas* canvasOf(const WindowEntry& window)
{
    auto it = state().windows.find(window.native);
    return it != state().windows.end() ? &it->second : nullptr;
}

Canvas* canvasOf(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    return entry != nullptr && !entry->nativeLost ? canvasOf(*entry) : nullptr;
}

int canvasScale(const WindowEntry& window)
{
    const Canvas* canvas = canvasOf(window);
    return (canvas != nullptr ? canvas->pixelScale : 1) * core::kScaleUnit;
}

Point originOf(const WindowEntry& window)
{
    if (core::isTopLevel(window))
        return elementOrigin(kCanvasId);
    Point origin{window.x, window.y};
    if (const WindowEntry* parent = core::findWindow(window.parent)) {
        const Point above = originOf(*parent);
        origin.x += above.x;
        origin.y += above.y;
    }
    return origin;
}

// Later windows lie above earlier ones, children above their parent.
WindowHandle hitTest(Point screen)
{
    WindowHandle found = 0;
    for (const WindowHandle handle : core::allWindows()) {
        const WindowEntry* window = core::findWindow(handle);
        if (window == nullptr || canvasOf(*window) == nullptr || !viewable(*window))
            continue;
        if (!core::isTopLevel(*window) && core::topLevelOf(handle) != core::topLevelOf(found))
            continue;
        const Point origin = originOf(*window);
        if (screen.x >= origin.x && screen.y >= origin.y && screen.x < origin.x + window->width &&
            screen.y < origin.y + window->height)
            found = handle;
    }
    return found;
}

Rect primaryMonitor()
{
    return Rect{0, 0, static_cast<std::int32_t>(screenCssWidth()),
                static_cast<std::int32_t>(screenCssHeight())};
}

NativeWindow createCanvas(const WindowEntry& window, const WindowEntry* parent, const WindowClass&)
{
    State& s = state();
    if (!pageHasCanvas()) {
        core::noteFailure("the page has no canvas with the id \"canvas\" to show the window in");
        return 0;
    }
    const bool topLevel = core::isTopLevel(window);
    if (topLevel && s.topLevel != 0) {
        core::noteFailure("a web page shows one top-level window, its canvas, and it is taken");
        return 0;
    }
    const NativeWindow native = s.nextNative++;
    Canvas canvas;
    canvas.handle = window.handle;
    canvas.topLevel = topLevel;
    if (topLevel) {
        canvas.elementId = kCanvasId;
        s.topLevel = window.handle;
        gPlace = Point{window.x, window.y};
        listenToPage();
        listenToCanvas();
    } else {
        canvas.elementId = "lumora-window-" + std::to_string(window.handle);
        const Canvas* above = parent != nullptr ? canvasOf(*parent) : nullptr;
        addChildElement(canvas.elementId.c_str(), above != nullptr ? above->elementId.c_str() : kCanvasId);
    }
    sizeCanvas(canvas, window.width, window.height);
    if (!topLevel)
        placeChildElement(canvas.elementId.c_str(), window.x, window.y);
    s.windows.emplace(native, canvas);
    return native;
}

void destroyCanvas(const WindowEntry& window)
{
    State& s = state();
    Canvas* canvas = canvasOf(window);
    if (canvas == nullptr)
        return;
    if (canvas->topLevel) {
        leaveFullScreen();
        showElement(kCanvasId, false);
        s.topLevel = 0;
    } else {
        removeElement(canvas->elementId.c_str());
    }
    if (s.grab == window.handle)
        s.grab = 0;
    if (s.buttonWindow == window.handle)
        s.buttonWindow = 0;
    s.windows.erase(window.native);
}

// A page's icon is its own (the favicon), and the browser sizes nothing but the canvas.
void topLevelHints(const WindowEntry&, IconHandle, IconHandle) {}

void sizeHints(const WindowEntry&) {}

void setPageTitle(const WindowEntry& window)
{
    if (core::isTopLevel(window))
        setDocumentTitle(window.title.c_str());
}

void showCanvas(const WindowEntry& window, int command, bool wasVisible)
{
    const Canvas* canvas = canvasOf(window);
    const bool shown = command != SW_HIDE;
    showElement(canvas->elementId.c_str(), shown);
    if (!shown || wasVisible)
        return;
    if (canvas->topLevel && coversScreen(window))
        askFullScreen();
    post([handle = window.handle, width = window.width, height = window.height, topLevel = canvas->topLevel] {
        core::nativeExposed(handle, Rect{0, 0, width, height});
        if (topLevel && state().focused)
            core::nativeFocusChanged(handle, true);
    });
}

void moveCanvas(const WindowEntry& window)
{
    Canvas* canvas = canvasOf(window);
    sizeCanvas(*canvas, window.width, window.height);
    if (!canvas->topLevel) {
        placeChildElement(canvas->elementId.c_str(), window.x, window.y);
        return;
    }
    if (window.x != gPlace.x || window.y != gPlace.y) {
        gPlace = Point{window.x, window.y};
        core::noteFailure("a web page cannot place its canvas on the screen: the page lays it out");
    }
}

bool canvasToScreen(const WindowEntry& window, Point* point)
{
    const Point origin = originOf(window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool screenToCanvas(const WindowEntry& window, Point* point)
{
    const Point origin = originOf(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool refuseShape(const WindowEntry&, const Rect*, std::size_t)
{
    core::noteFailure("a web page cannot shape its canvases: they stay rectangles");
    return false;
}

bool putCanvasPixels(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch)
{
    const Canvas* canvas = canvasOf(window);
    if (canvas->topLevel) {
        core::noteFailure("the page's canvas shows only what GL draws on it");
        return false;
    }
    if (width > 0 && height > 0)
        putElementPixels(canvas->elementId.c_str(), x, y, width, height, pixels, pitch);
    return true;
}

void fullScreenChanged(bool fullScreen)
{
    State& s = state();
    WindowEntry* window = core::findWindow(s.topLevel);
    if (window == nullptr)
        return;
    // Full screen, the canvas covers the screen; back in the page it is as before.
    const Rect screen = primaryMonitor();
    const std::int32_t width = fullScreen ? screen.right - screen.left : window->width;
    const std::int32_t height = fullScreen ? screen.bottom - screen.top : window->height;
    sizeCanvas(*canvasOf(*window), width, height);
    if (width != window->width || height != window->height)
        post([handle = s.topLevel, width, height] { core::nativeResized(handle, width, height); });
}

}  // namespace platform::web
