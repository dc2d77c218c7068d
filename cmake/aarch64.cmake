# SPDX-License-Identifier: MIT
# The core for 64-bit ARM (Debian arm64), built with g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-aarch64 (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KORVALT_CROSS_TRIPLET aarch64-linux-gnu)
set(KORVALT_CROSS_QEMU qemu-aarch64)
set(KORVALT_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
