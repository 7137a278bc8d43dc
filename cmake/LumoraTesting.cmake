# Test helpers shared by every test directory.
#
# lumora_add_gtest(<name> SOURCES <src>... [LIBS <lib>...] [GUI] [WM] [SCREEN <WxHxD>] [WAYLAND]
#                  [OUTPUT <WxH>] [SCALE <N>] [SECOND_OUTPUT <WxH>] [COMPOSITOR <name>]
#                  [LABELS <label>...] [TIMEOUT <seconds>])
#   Builds a GoogleTest binary and registers it with CTest as one test.
#   GUI  runs it on a private Xvfb server with Mesa's software renderer (scripts/with-xvfb);
#   WM   the same, with a window manager (openbox) running on that server.
#   SCREEN  the size of that server's screen (scripts/with-xvfb's default otherwise).
#   WAYLAND runs it on a private headless sway instead (scripts/with-sway), label "wayland";
#   OUTPUT <WxH> and SCALE <N> give its first output's size in pixels and its scale;
#   SECOND_OUTPUT <WxH> gives that sway a second output (scale 1), right of the first.
#   COMPOSITOR <name> runs it on a private weston, mutter, kwin or cage nested in an Xvfb
#   (scripts/with-compositor), with the compositor's name as label, OUTPUT and SCALE giving its
#   output's size in logical pixels and its scale; a compositor that cannot run on the machine
#   skips the test.
#   Labels: "unit" by default; GUI and WM tests get "gui". scripts/test runs "unit" and
#   "gui" once more under the sanitizers, "soak" only there, and "fuzz" in the fuzzing tree.
#
# lumora_add_driver_gtests(<base> DRIVERS <driver>... SOURCES <src>... [LIBS <lib>...]
#                          [TIMEOUT <seconds>])
#   The same cases built once per input driver (testing_support/input_driver.h), each binary
#   linking that driver's library, as <base>_<driver>_test: null on the display-free backend
#   (label "unit"), xtest on a private Xvfb ("gui"), wayland on a private sway ("wayland"). The
#   drivers weston, mutter, kwin and cage (or compositors, all four) share one binary,
#   <base>_compositor_test, run on each of those compositors as <base>_<compositor>. A driver
#   this build has not got (no Wayland test support) is left out.
#
# lumora_register_scaled_tests(<base> SCALES <compositor>:<scale>... COMMAND <cmd>...)
#   Registers the command once per compositor and output scale (1.5 is kwin's alone, see
#   scripts/with-compositor) as <base>_<scale>_<compositor>, a point of the scale written "_":
#   scene_on_compositor_scale_1_5_kwin.
#
# lumora_add_script_test(<name> COMMAND <cmd>... [GUI] [WM] [SCREEN <WxHxD>] [LABELS ...]
#                        [TIMEOUT <s>])
#   Registers an arbitrary command (a script, a tool run) the same way.

if(WIN32 AND CMAKE_CROSSCOMPILING)
  include(LumoraWine)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(LUMORA_WITH_XVFB "${PROJECT_SOURCE_DIR}/scripts/with-xvfb")
set(LUMORA_WITH_SWAY "${PROJECT_SOURCE_DIR}/scripts/with-sway")
set(LUMORA_WITH_COMPOSITOR "${PROJECT_SOURCE_DIR}/scripts/with-compositor")
# What scripts/with-compositor exits with when its compositor cannot run here.
set(LUMORA_COMPOSITOR_SKIPPED 77)
set(LUMORA_COMPOSITORS weston mutter kwin cage)

function(lumora_wrap_command out_var gui wm screen)
  set(prefix)
  set(size)
  if(screen)
    set(size --screen ${screen})
  endif()
  if(WIN32)
    # Under Wine, on the one X server the Windows stage runs (cmake/LumoraWine.cmake).
    set(prefix ${LUMORA_WINE_RUN})
  elseif(wm)
    set(prefix "${LUMORA_WITH_XVFB}" --wm ${size} --)
  elseif(gui)
    set(prefix "${LUMORA_WITH_XVFB}" ${size} --)
  endif()
  set(${out_var} ${prefix} PARENT_SCOPE)
endfunction()

function(lumora_wayland_command out_var output scale second_output)
  set(outputs)
  if(output)
    list(APPEND outputs --output ${output})
  endif()
  if(scale)
    list(APPEND outputs --scale ${scale})
  endif()
  if(second_output)
    list(APPEND outputs --second-output ${second_output})
  endif()
  set(${out_var} "${LUMORA_WITH_SWAY}" ${outputs} -- PARENT_SCOPE)
endfunction()

function(lumora_register_test name)
  cmake_parse_arguments(T "GUI;WM;WAYLAND" "TIMEOUT;SCREEN;OUTPUT;SCALE;SECOND_OUTPUT;COMPOSITOR" "COMMAND;LABELS" ${ARGN})
  lumora_wrap_command(prefix "${T_GUI}" "${T_WM}" "${T_SCREEN}")
  if(T_WAYLAND)
    lumora_wayland_command(prefix "${T_OUTPUT}" "${T_SCALE}" "${T_SECOND_OUTPUT}")
  endif()
  if(T_COMPOSITOR)
    set(outputs)
    if(T_OUTPUT)
      list(APPEND outputs --output ${T_OUTPUT})
    endif()
    if(T_SCALE)
      list(APPEND outputs --scale ${T_SCALE})
    endif()
    set(prefix "${LUMORA_WITH_COMPOSITOR}" ${T_COMPOSITOR} ${outputs} --)
  endif()
  add_test(NAME ${name} COMMAND ${prefix} ${T_COMMAND})
  set(labels ${T_LABELS})
  if(NOT labels)
    if(T_COMPOSITOR)
      set(labels ${T_COMPOSITOR})
    elseif(T_WAYLAND)
      set(labels wayland)
    elseif(T_GUI OR T_WM)
      set(labels gui)
    else()
      set(labels unit)
    endif()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT})
  if(T_COMPOSITOR)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${LUMORA_COMPOSITOR_SKIPPED})
  endif()
  if(T_GUI OR T_WM OR T_WAYLAND OR T_COMPOSITOR)
    # Mesa and Xlib keep allocations alive until exit; leak reports from them are noise.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

function(lumora_add_gtest name)
  cmake_parse_arguments(T "GUI;WM;WAYLAND" "TIMEOUT;SCREEN;OUTPUT;SCALE;SECOND_OUTPUT;COMPOSITOR" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  lumora_target_warnings(${name})
  set(flags)
  if(T_GUI)
    list(APPEND flags GUI)
  endif()
  if(T_WM)
    list(APPEND flags WM)
  endif()
  if(T_WAYLAND)
    list(APPEND flags WAYLAND)
  endif()
  set(extra)
  if(T_LABELS)
    list(APPEND extra LABELS ${T_LABELS})
  endif()
  if(T_TIMEOUT)
    list(APPEND extra TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SCREEN)
    list(APPEND extra SCREEN ${T_SCREEN})
  endif()
  foreach(option OUTPUT SCALE SECOND_OUTPUT COMPOSITOR)
    if(T_${option})
      list(APPEND extra ${option} ${T_${option}})
    endif()
  endforeach()
  lumora_register_test(${name} ${flags} COMMAND $<TARGET_FILE:${name}> ${extra})
endfunction()

function(lumora_add_driver_gtests base)
  cmake_parse_arguments(T "" "TIMEOUT" "DRIVERS;SOURCES;LIBS" ${ARGN})
  set(compositors)
  foreach(driver ${T_DRIVERS})
    if(driver STREQUAL "compositors")
      list(APPEND compositors ${LUMORA_COMPOSITORS})
    elseif(driver IN_LIST LUMORA_COMPOSITORS)
      list(APPEND compositors ${driver})
    endif()
  endforeach()
  list(REMOVE_ITEM T_DRIVERS compositors ${LUMORA_COMPOSITORS})
  if(compositors AND TARGET compositor_input_driver)
    set(binary ${base}_compositor_test)
    add_executable(${binary} ${T_SOURCES})
    target_link_libraries(${binary} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS} compositor_input_driver)
    lumora_target_warnings(${binary})
    set(timeout)
    if(T_TIMEOUT)
      set(timeout TIMEOUT ${T_TIMEOUT})
    endif()
    foreach(compositor ${compositors})
      lumora_register_test(${base}_${compositor} COMPOSITOR ${compositor} COMMAND $<TARGET_FILE:${binary}> ${timeout})
    endforeach()
  endif()
  foreach(driver ${T_DRIVERS})
    if(NOT TARGET ${driver}_input_driver)
      continue()
    endif()
    set(flags)
    if(driver STREQUAL "xtest")
      set(flags GUI)
    elseif(driver STREQUAL "wayland")
      set(flags WAYLAND)
    endif()
    if(T_TIMEOUT)
      list(APPEND flags TIMEOUT ${T_TIMEOUT})
    endif()
    lumora_add_gtest(${base}_${driver}_test
      SOURCES ${T_SOURCES}
      LIBS ${T_LIBS} ${driver}_input_driver
      ${flags})
  endforeach()
endfunction()

function(lumora_register_scaled_tests base)
  cmake_parse_arguments(T "" "" "SCALES;COMMAND" ${ARGN})
  foreach(scaled ${T_SCALES})
    string(REPLACE ":" ";" scaled ${scaled})
    list(GET scaled 0 compositor)
    list(GET scaled 1 scale)
    string(REPLACE "." "_" scale_name ${scale})
    lumora_register_test(${base}_${scale_name}_${compositor} COMPOSITOR ${compositor} SCALE ${scale}
      TIMEOUT 300 COMMAND ${T_COMMAND})
  endforeach()
endfunction()

function(lumora_add_script_test name)
  lumora_register_test(${name} ${ARGN})
endfunction()
