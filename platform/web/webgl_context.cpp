// GL on a page: a WebGL 1 context on the canvas, which emscripten's emulation of the
// fixed-function GL draws through. A swap hands the frame to the browser, which shows it at its
// next animation frame; the program waits for that frame before it draws the next.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// clang-format off
// The first frame is said on the console, and every frame counted on the page, for whoever
// waits for the program's pictures.
EM_JS(void, noteFrameSwapped, (double frames), {
    globalThis.lumoraFrames = frames;
    if (frames === 1)
        console.log('lumora: frame 1');
});
// The emulation readies its matrices and shaders when a page's library makes a context the
// old way (Browser.createContext); a context made through html5.h needs it said.
EM_JS(void, startFixedFunctionEmulation, (), {
    if (!GLImmediate.initted) {
        Module.useWebGL = true;
        GLImmediate.init();
    }
});
// clang-format on

}  // namespace

std::string noWebglReason()
{
    return "";
}

core::NativeContext createWebglContext(const WindowEntry& window)
{
    const Canvas* canvas = canvasOf(window);
    if (!canvas->topLevel) {
        core::noteFailure("only the page's canvas draws with GL");
        return 0;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Opaque, as a desktop window's pixels are, and unsmoothed, as its default framebuffer.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true;
    attributes.antialias = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        core::noteFailure("the browser gives the canvas no WebGL context");
        return 0;
    }
    return static_cast<core::NativeContext>(context);
}

bool makeWebglCurrent(const WindowEntry*, core::NativeContext context)
{
    if (emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context)) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        core::noteFailure("the browser cannot make the WebGL context current");
        return false;
    }
    if (context != 0)
        startFixedFunctionEmulation();
    return true;
}

void deleteWebglContext(core::NativeContext context)
{
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

bool presentFrame(const WindowEntry&, bool)
{
    noteFrameSwapped(static_cast<double>(++state().framesSwapped));
    waitForAnimationFrame();
    return true;
}

}  // namespace platform::web
