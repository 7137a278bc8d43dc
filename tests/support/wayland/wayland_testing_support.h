#pragma once

// Everything of the Wayland test support in one include.
#include "tests/support/wayland/grim_screenshot.h"
#include "tests/support/wayland/keymap.h"
#include "tests/support/wayland/sway_tree.h"
#include "tests/support/wayland/wayland_input.h"
#include "tests/support/wayland/wayland_settled_picture.h"
