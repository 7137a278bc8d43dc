// The Lumora framework in one include: window and context, message pump and
// input state, view and lights, normals, the mouse view, text lists, bitmaps,
// regions, the image button, cursor and icon files and the shared types.
#pragma once

#include "framework/LumoraBitmap.h"
#include "framework/LumoraCursorFile.h"
#include "framework/LumoraImageButton.h"
#include "framework/LumoraInput.h"
#include "framework/LumoraLights.h"
#include "framework/LumoraMouseView.h"
#include "framework/LumoraNormals.h"
#include "framework/LumoraPump.h"
#include "framework/LumoraRegion.h"
#include "framework/LumoraRuntime.h"
#include "framework/LumoraText.h"
#include "framework/LumoraTypes.h"
#include "framework/LumoraView.h"
#include "framework/LumoraWindow.h"
#include "framework/LumoraWindowSize.h"
