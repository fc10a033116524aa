# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the batch program for one stored case and compares its output (and trace) with the
# stored files byte for byte; with -DUPDATE=ON writes them instead.
#   cmake -DCLI=... -DSTOPAFTER=... -DNAME=... -DSTATUS=... -DARGS="..." -DSTORED=... -DOUT=... [-DUPDATE=ON] -P check.cmake
separate_arguments(args UNIX_COMMAND "${ARGS}")
if(args MATCHES "--format;json")
  set(ext json)
elseif(args MATCHES "--format;csv")
  set(ext csv)
else()
  set(ext txt)
endif()
set(expected_out ${STORED}/${NAME}.${ext})
set(expected_trace ${STORED}/${NAME}.trace.jsonl)
file(MAKE_DIRECTORY ${OUT})
set(actual_out ${OUT}/${NAME}.${ext})
set(actual_trace ${OUT}/${NAME}.trace.jsonl)
file(REMOVE ${actual_out} ${actual_trace})

set(traced FALSE)
if(NAME MATCHES "-traced$")
  set(traced TRUE)
  list(APPEND args --trace ${actual_trace})
endif()

# A stopped study gets its Ctrl+C once point 0 is printed, never while a later point could
# have finished: what it prints is the same on every run.
set(command ${CLI})
if(NAME MATCHES "-stopped$")
  set(first_point [[{"index":0,]])
  if(ext STREQUAL "csv")
    set(first_point "\n0,")
  elseif(ext STREQUAL "txt")
    set(first_point "[0] ")
  endif()
  set(command ${STOPAFTER} ${first_point} ${CLI})
endif()

# The text report uses the locale's decimal symbol: pin it.
set(ENV{LC_ALL} C)
execute_process(COMMAND ${command} ${args} OUTPUT_FILE ${actual_out} ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "${NAME}: exit status ${status}, expected ${STATUS}; standard error:\n${err}")
endif()

if(UPDATE)
  file(COPY_FILE ${actual_out} ${expected_out})
  if(traced)
    file(COPY_FILE ${actual_trace} ${expected_trace})
  endif()
  message(STATUS "stored ${NAME}")
  return()
endif()

foreach(pair "${actual_out}|${expected_out}" "${actual_trace}|${expected_trace}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 actual)
  list(GET pair 1 expected)
  if(actual STREQUAL actual_trace AND NOT traced)
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${NAME}: ${actual} differs from the stored ${expected}\n"
                        "  diff -u ${expected} ${actual}\n"
                        "If the change is deliberate, rewrite the stored files with the target stored_results.")
  endif()
endforeach()
