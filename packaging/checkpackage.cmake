# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build, runs lintian on it and fails on any error or
# warning, then unpacks it into a scratch root and runs the batch program from there.
#   cmake -DBUILD_DIR=.. -DWORK=.. -DLINTIAN=lintian -P checkpackage.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB debs "${WORK}/*.deb")
list(LENGTH debs count)
set(expected 1)
if(EXISTS "${BUILD_DIR}/python/airduel")
  set(expected 2)  # and python3-airduel
endif()
if(NOT count EQUAL expected)
  message(FATAL_ERROR "expected ${expected} packages in ${WORK}, found: ${debs}")
endif()

# Errors and warnings fail; informational tags are listed.
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
message("lintian:\n${report}")
if(rc GREATER 1 OR NOT err STREQUAL "" AND NOT err MATCHES "^running with root privileges is not recommended!\n$")
  message(FATAL_ERROR "lintian did not run cleanly (${rc}): ${err}")
endif()
if(report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings")
endif()

set(root "${WORK}/root")
foreach(deb IN LISTS debs)
  execute_process(COMMAND dpkg-deb -x ${deb} "${root}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed: ${err}")
  endif()
endforeach()
foreach(args "--version" "--help")
  execute_process(COMMAND "${root}/usr/bin/airduel-cli" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "airduel-cli ${args} from the package: status ${rc}\n${out}${err}")
  endif()
endforeach()
foreach(file share/doc/airduel/copyright share/doc/airduel/changelog.gz share/man/man1/airduel-cli.1.gz
             share/man/ru/man1/airduel-cli.1.gz)
  if(NOT EXISTS "${root}/usr/${file}")
    message(FATAL_ERROR "the package lacks /usr/${file}")
  endif()
endforeach()

# The module from the unpacked packages, its English messages from their catalogue.
if(expected EQUAL 2)
  foreach(file share/doc/python3-airduel/copyright share/doc/python3-airduel/changelog.gz)
    if(NOT EXISTS "${root}/usr/${file}")
      message(FATAL_ERROR "the package lacks /usr/${file}")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${root}/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1
            /usr/bin/python3 -c "import airduel; airduel.set_language('en'); print(airduel.exact(airduel.Scenario.initial()).series[0].expected['percent']['bothDestroyed']); airduel.exact(airduel.Scenario(battery_missile_count=1001))"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out STREQUAL "85.176\n" OR NOT err MATCHES "ScenarioRefused: Battery missiles carried \\(1001\\) is more than 1000")
    message(FATAL_ERROR "the module from the package: status ${rc}\n${out}${err}")
  endif()
endif()
