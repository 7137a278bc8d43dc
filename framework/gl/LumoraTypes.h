// Shared geometry types of the Lumora framework: the single-precision vector
// used for positions, offsets and colours throughout.
#pragma once

struct TGLVector {
    float X;
    float Y;
    float Z;
};

// A vertex has the same layout as a vector.
using TGLVertex = TGLVector;

// Each argument is narrowed to single precision.
inline TGLVector GLVector(double X, double Y, double Z)
{
    return TGLVector{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}
