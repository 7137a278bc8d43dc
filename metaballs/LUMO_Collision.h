// Vector helpers of the metaball module.
#pragma once

#include "framework/gl/LumoraTypes.h"

// Component-wise Point1 + Point2, each sum taken in double and rounded to single.
TGLVector VecAdd(const TGLVector& Point1, const TGLVector& Point2);

// Component-wise Point1 - Point2, each difference taken in double and rounded to single.
TGLVector VecSub(const TGLVector& Point1, const TGLVector& Point2);
