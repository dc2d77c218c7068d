# SPDX-License-Identifier: MIT
# The core for 32-bit ARM with hardware floating point (Debian armhf), built with g++-arm-linux-gnueabihf:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf.cmake -DKORVALT_BUILD_GUI=OFF
# Test programs run under qemu-arm (scripts/test.d/60-cross.sh).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KORVALT_CROSS_TRIPLET arm-linux-gnueabihf)
set(KORVALT_CROSS_QEMU qemu-arm)
set(KORVALT_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# GCC notes on every std::vector<double> iterator passed by value that its
# ABI for them changed in GCC 7.1; everything here is built by one compiler.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
