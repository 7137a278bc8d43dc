// The Lumora framework in one include: window and context, message pump and
// input state, view and lights, normals, the mouse view, text lists, bitmaps,
// regions, the image button, cursor and icon files and the shared types.
#pragma once

#include "framework/gl/LumoraInput.h"
#include "framework/gl/LumoraLights.h"
#include "framework/gl/LumoraMouseView.h"
#include "framework/gl/LumoraNormals.h"
#include "framework/gl/LumoraRuntime.h"
#include "framework/gl/LumoraTypes.h"
#include "framework/gl/LumoraView.h"
#include "framework/gl/LumoraWindowSize.h"
#include "framework/window/LumoraBitmap.h"
#include "framework/window/LumoraCursorFile.h"
#include "framework/window/LumoraImageButton.h"
#include "framework/window/LumoraPump.h"
#include "framework/window/LumoraRegion.h"
#include "framework/window/LumoraText.h"
#include "framework/window/LumoraWindow.h"
