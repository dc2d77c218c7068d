# SPDX-License-Identifier: MIT
# The core for IBM Z (Debian s390x, big-endian), built with g++-s390x-linux-gnu:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-s390x (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KORVALT_CROSS_TRIPLET s390x-linux-gnu)
set(KORVALT_CROSS_QEMU qemu-s390x)
set(KORVALT_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
