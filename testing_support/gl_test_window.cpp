/*
 * Builds a visible window with a current GL context in the constructor: platform, class, window,
 * device context, pixel format, context. The steps build on each other, and a detected failure
 * records error_ and returns, leaving context_ at 0. The destructor goes by the handles, so it
 * also cleans up after a partial setup.
 */
#include "testing_support/gl_test_window.h"

#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"

namespace testing_support {
namespace {

constexpr const char* kClassName = "LumoraGLTestWindow";

bool registerTestClass()
{
    // A second window in the same process finds the class already there and skips the
    // registration.
    if (platform::getClassInfo(kClassName, nullptr))
        return true;
    platform::WindowClass cls;
    cls.style = platform::CS_OWNDC;
    cls.windowProc = platform::defWindowProc;
    cls.className = kClassName;
    return platform::registerClass(cls) != 0;
}

}  // namespace

GLTestWindow::GLTestWindow(int width, int height, const char* title) : width_(width), height_(height)
{
    if (!platform::initialize()) {
        error_ = platform::lastError();
        return;
    }
    if (!registerTestClass()) {
        error_ = "cannot register the test window class";
        return;
    }
    window_ = platform::createWindow(
        0, kClassName, title,
        platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU | platform::WS_VISIBLE, 0, 0, width,
        height, 0, 0, nullptr);
    if (window_ == 0) {
        error_ = "cannot create the test window";
        return;
    }
    dc_ = platform::getDC(window_);
    platform::PixelFormatDescriptor request;
    request.dwFlags =
        platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL | platform::PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    request.cAlphaBits = 8;
    request.cDepthBits = 24;
    request.cStencilBits = 8;
    const int format = platform::choosePixelFormat(dc_, &request);
    if (format == 0 || !platform::setPixelFormat(dc_, format, &request)) {
        error_ = "no pixel format for the test window";
        return;
    }
    const platform::GLContextHandle context = platform::createGLContext(dc_);
    if (context == 0) {
        error_ = "cannot create a GL context";
        return;
    }
    if (!platform::makeCurrent(dc_, context)) {
        // context_ is not set yet, so the destructor would not delete this context; it has to go
        // here.
        platform::deleteGLContext(context);
        error_ = "cannot make the GL context current";
        return;
    }
    // Set only once the context is current, since ok() tests this field alone.
    context_ = context;
    // Handles what creating a shown window left in the queue before the test starts drawing.
    pumpMessages();
}

GLTestWindow::~GLTestWindow()
{
    if (context_ != 0) {
        // The context is unbound before it is deleted, and the device context is released while
        // its window still exists.
        platform::makeCurrent(0, 0);
        platform::deleteGLContext(context_);
    }
    if (dc_ != 0)
        platform::releaseDC(window_, dc_);
    if (window_ != 0)
        platform::destroyWindow(window_);
}

void GLTestWindow::swap() const
{
    platform::swapBuffers(dc_);
}

void GLTestWindow::pumpMessages() const
{
    // Bounded, so a window that never validates cannot keep the test here.
    platform::Message message;
    // The count is tested before the peek, so no message is taken off the queue and then left
    // undispatched.
    for (int i = 0; i < 10000 && platform::peekMessage(&message, window_, 0, 0, platform::PM_REMOVE); ++i) {
        platform::translateMessage(&message);
        platform::dispatchMessage(&message);
    }
}

}  // namespace testing_support
