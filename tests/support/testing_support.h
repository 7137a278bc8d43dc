#pragma once

// Everything of testing_support in one include.
#include "tests/support/child_process.h"
#include "tests/support/close_request.h"
#include "tests/support/dialog_buttons.h"
#include "tests/support/frame_watch.h"
#include "tests/support/geometry.h"
#include "tests/support/image.h"
#include "tests/support/png_file.h"
#include "tests/support/screenshot.h"
#include "tests/support/settled_picture.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"
#include "tests/support/window_manager_requests.h"
#include "tests/support/x_connection.h"
#include "tests/support/x_events.h"
#include "tests/support/xtest_input.h"
