#pragma once

// Everything of testing_support in one include.
#include "testing_support/child_process.h"
#include "testing_support/close_request.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/frame_watch.h"
#include "testing_support/geometry.h"
#include "testing_support/image.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/screenshot.h"
#include "testing_support/settled_picture.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/window_manager_requests.h"
#include "testing_support/x_connection.h"
#include "testing_support/x_events.h"
#include "testing_support/xtest_input.h"
