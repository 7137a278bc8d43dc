#include "framework/gl/LumoraWindowSize.h"

std::int32_t Width = 0;
std::int32_t Height = 0;
