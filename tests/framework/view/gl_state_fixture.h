// A test that runs with its own window and current legacy GL context, plus the two
// drawing helpers the view tests share.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testing_support/gl_test_window.h"

namespace view_test {

constexpr int kWindowSize = 64;

class GlStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<testing_support::GLTestWindow>(kWindowSize, kWindowSize);
        ASSERT_TRUE(window_->ok()) << window_->error();
    }
    void TearDown() override { window_.reset(); }

    // One GL unit per pixel with the origin at the bottom-left corner; depth test off, so
    // only culling decides what shows.
    static void useOrtho()
    {
        glViewport(0, 0, kWindowSize, kWindowSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWindowSize, 0, kWindowSize, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
    }

    // Pure-red pixels of the back buffer in a rectangle given from the bottom-left corner.
    static int redPixelsIn(int x, int y, int width, int height)
    {
        glFinish();
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            count += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
        return count;
    }

private:
    std::unique_ptr<testing_support::GLTestWindow> window_;
};

}  // namespace view_test
