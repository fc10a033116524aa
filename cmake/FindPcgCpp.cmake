# SPDX-License-Identifier: GPL-3.0-or-later
# Finds pcg-cpp, the header-only PCG random number generators (Debian: libpcg-cpp-dev),
# and provides it as the imported target PcgCpp::PcgCpp.
find_path(PcgCpp_INCLUDE_DIR pcg_random.hpp)
mark_as_advanced(PcgCpp_INCLUDE_DIR)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(PcgCpp REQUIRED_VARS PcgCpp_INCLUDE_DIR)

# Global, so that the simulation library can pass it on to targets in every folder.
if(PcgCpp_FOUND AND NOT TARGET PcgCpp::PcgCpp)
  add_library(PcgCpp::PcgCpp INTERFACE IMPORTED GLOBAL)
  set_target_properties(PcgCpp::PcgCpp PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PcgCpp_INCLUDE_DIR}")
endif()
