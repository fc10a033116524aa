# SPDX-License-Identifier: GPL-3.0-or-later
# Finds what the Python module needs: Debian's python3 (not whichever python3 comes first
# on PATH) with its headers, and pybind11. Sets AIRDUEL_PYTHON_FOUND.
set(AIRDUEL_PYTHON_FOUND OFF)
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python the module is built for")
endif()
find_package(Python 3.11 QUIET COMPONENTS Interpreter Development.Module)
if(Python_FOUND)
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 2.10 CONFIG QUIET)
  if(pybind11_FOUND)
    set(AIRDUEL_PYTHON_FOUND ON)
  endif()
endif()
