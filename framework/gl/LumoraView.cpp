/*
 * Sets up clear colour, viewport, projection and depth test for a perspective scene or a flat
 * overlay. Both functions take the viewport from the drawable's pixels but the projection from
 * Width and Height, so output scaling leaves the picture's proportions alone. Both replace the
 * projection matrix and end on an identity model-view matrix, ready for drawing.
 */
#include "framework/gl/LumoraView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <climits>
#include <cstdint>

#include "framework/gl/LumoraRuntime.h"
#include "framework/gl/LumoraWindowSize.h"

float OffX = 0.0f;
float OffY = 0.0f;

void OpenGL_Init(double Depth, double A, double R, double G, double B)
{
    glClearColor(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
    const lumora::DrawableSize drawable = lumora::drawableSize();
    glViewport(0, 0, drawable.width, drawable.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero Height gives an infinite aspect ratio rather than a trap: floating-point
    // exceptions are masked for the whole run.
    gluPerspective(45.0, static_cast<double>(Width) / static_cast<double>(Height), 0.1, Depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL clamps the clear depth to 0..1, so a Depth of 1 or more clears to the far end of the
    // range.
    glClearDepth(Depth);
    glEnable(GL_DEPTH_TEST);
    // Fragments at a depth equal to the stored one still pass, so a later surface can draw over an
    // earlier one in the same place.
    glDepthFunc(GL_LEQUAL);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    // Only chooses the blend factors; blending itself is not enabled here.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
}

void OpenGL_I2D(double A, double R, double G, double B)
{
    if (Width == 0)
        lumora::runError(lumora::RunError::RangeCheck, "OpenGL_I2D (Width is 0)");
    // This quotient would be 2147483648, one more than 32 bits can hold.
    if (Width == -1 && Height == INT32_MIN)
        lumora::runError(lumora::RunError::Overflow, "OpenGL_I2D (Height div Width)");
    // Integer division drops the fraction: 640 x 480 gives q = 0, so OffX is -2.05 and OffY is
    // -1.45.
    const std::int32_t q = Height / Width;
    OffX = static_cast<float>(q - 2.05);
    OffY = static_cast<float>(q - 1.45);

    std::int32_t bottomScaled = 0;
    std::int32_t topScaled = 0;
    if (__builtin_mul_overflow(-2, Height, &bottomScaled) || __builtin_mul_overflow(2, Height, &topScaled))
        lumora::runError(lumora::RunError::Overflow, "OpenGL_I2D (2 * Height)");

    glClearColor(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
    const lumora::DrawableSize drawable = lumora::drawableSize();
    glViewport(0, 0, drawable.width, drawable.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For 640 x 480 the vertical limits are -960 / 640 = -1.5 and 1.5: 4 units span 640 and 3 span
    // 480, so a unit has the same length both ways.
    glOrtho(-2.0, 2.0, static_cast<double>(bottomScaled) / Width, static_cast<double>(topScaled) / Width,
            -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
}
