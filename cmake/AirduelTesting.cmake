# SPDX-License-Identifier: GPL-3.0-or-later
# How airduel registers its tests with CTest. Every test carries one label, so that a part
# can be run alone (`ctest -L core`): core, cli, handoff, window, viewer, fuzz, package.
find_package(GTest REQUIRED)
include(GoogleTest)
find_program(XVFB_RUN xvfb-run)
# Every virtual display runs with -noreset: by default Xvfb resets when its last client leaves,
# and drops a client still in its connection set-up at that moment ("could not connect to
# display"). A test that starts a program while another client comes and goes meets that.

# airduel_add_gtest(<target> LABEL <label> [TIMEOUT <seconds>])
# Each case of a GoogleTest program becomes a test of its own.
function(airduel_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT})
endfunction()

# airduel_add_window_tests(<name> <target> LABEL <label> [OFFSCREEN_ARGS <argument>...])
# A Qt Test program that drives windows, registered twice:
#   <name>                 on a virtual X display (xvfb-run), where Mesa's software OpenGL
#                          draws the 3D views;
#   <name>.without_opengl  on Qt's offscreen platform, which has no OpenGL: the windows must
#                          still work there. OFFSCREEN_ARGS (test function names) limit this run.
function(airduel_add_window_tests name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "OFFSCREEN_ARGS")
  set(tests ${name}.without_opengl)
  add_test(NAME ${name}.without_opengl COMMAND ${target} ${arg_OFFSCREEN_ARGS})
  set_property(TEST ${name}.without_opengl APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(XVFB_RUN)
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:${target}>)
    list(APPEND tests ${name})
  else()
    message(WARNING "xvfb-run not found: the test ${name} (windows on a display) is not registered")
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS ${arg_LABEL} TIMEOUT 600)
  # Settings the windows and their file dialogs keep go to the build tree, not to the
  # home folder of whoever runs the tests.
  foreach(test ${tests})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config-${test})
  endforeach()
  if(AIRDUEL_SANITIZE)
    # D-Bus and the OpenGL driver (loaded at run time, so unnamed in stacks) keep a few
    # allocations to process exit; leak checks stay on for every other test.
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
endfunction()

# airduel_add_screen_test(<name> <target> LABEL <label> SCREEN <W>x<H> [SCALE <factor>]
#                         [CHECK_SCREEN] [ENVIRONMENT <VAR=value>...] FUNCTIONS <function>...)
# One run of a window test program's FUNCTIONS on a virtual display of its own size, at Qt's
# scale SCALE. CHECK_SCREEN makes the test find the screen Qt then sees (W/SCALE × H/SCALE,
# through AIRDUEL_EXPECTED_SCREEN), so a set-up that fails to make it is noticed.
function(airduel_add_screen_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CHECK_SCREEN" "LABEL;SCREEN;SCALE" "ENVIRONMENT;FUNCTIONS")
  if(NOT XVFB_RUN)
    return()  # airduel_add_window_tests has said so already
  endif()
  add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 ${arg_SCREEN}x24 -noreset" $<TARGET_FILE:${target}> ${arg_FUNCTIONS})
  set(environment ${arg_ENVIRONMENT} XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config-${name})
  if(NOT arg_SCALE)
    set(arg_SCALE 1)
  else()
    list(APPEND environment QT_SCALE_FACTOR=${arg_SCALE})
  endif()
  if(arg_CHECK_SCREEN)
    string(REPLACE "x" ";" size ${arg_SCREEN})
    list(GET size 0 width)
    list(GET size 1 height)
    math(EXPR width "${width} / ${arg_SCALE}")
    math(EXPR height "${height} / ${arg_SCALE}")
    list(APPEND environment AIRDUEL_EXPECTED_SCREEN=${width}x${height})
  endif()
  if(AIRDUEL_SANITIZE)
    list(APPEND environment ASAN_OPTIONS=detect_leaks=0)  # see airduel_add_window_tests
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} TIMEOUT 600 ENVIRONMENT "${environment}")
endfunction()
