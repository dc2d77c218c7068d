# SPDX-License-Identifier: MIT
# The core for 64-bit little-endian POWER (Debian ppc64el), built with g++-powerpc64le-linux-gnu:
#   cmake -S . -B build-ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/ppc64el.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-ppc64le (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KORVALT_CROSS_TRIPLET powerpc64le-linux-gnu)
set(KORVALT_CROSS_QEMU qemu-ppc64le)
set(KORVALT_DEBIAN_ARCH ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
