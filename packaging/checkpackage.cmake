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
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK}, found: ${debs}")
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
execute_process(COMMAND dpkg-deb -x ${debs} "${root}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${err}")
endif()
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
