# SPDX-License-Identifier: MIT
# The core for 64-bit little-endian MIPS (Debian mips64el), built with g++-mips64el-linux-gnuabi64:
#   cmake -S . -B build-mips64el -DCMAKE_TOOLCHAIN_FILE=cmake/mips64el.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-mips64el (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(KORVALT_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(KORVALT_CROSS_QEMU qemu-mips64el)
set(KORVALT_DEBIAN_ARCH mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
