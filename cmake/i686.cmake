# SPDX-License-Identifier: MIT
# The core for 32-bit x86 (Debian i386), built with g++-i686-linux-gnu:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-i386 (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KORVALT_CROSS_TRIPLET i686-linux-gnu)
set(KORVALT_CROSS_QEMU qemu-i386)
set(KORVALT_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
