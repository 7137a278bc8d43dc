#pragma once

// Everything of the Wayland test support in one include.
#include "testing_support/wayland/grim_screenshot.h"
#include "testing_support/wayland/keymap.h"
#include "testing_support/wayland/sway_tree.h"
#include "testing_support/wayland/wayland_input.h"
#include "testing_support/wayland/wayland_settled_picture.h"
