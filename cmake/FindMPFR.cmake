# SPDX-License-Identifier: MIT
# GNU MPFR with GMP, through pkg-config: the target PkgConfig::MPFR and
# MPFR_FOUND. The oracle tests compare the number conversions with it.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(MPFR QUIET IMPORTED_TARGET GLOBAL mpfr gmp)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LINK_LIBRARIES)
