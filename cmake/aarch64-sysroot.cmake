# SPDX-License-Identifier: MIT
# The whole Qt edition for 64-bit ARM (Debian arm64): the window, the shell,
# the package and every test, built with g++-aarch64-linux-gnu against the
# arm64 system root that scripts/arm64-sysroot.sh makes:
#   bash scripts/arm64-sysroot.sh
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-sysroot.cmake
# KORVALT_ARM64_SYSROOT (environment or -D) names another root; the default
# is the script's, build-arm64-sysroot/root. ctest runs the programs under
# qemu-aarch64 in that root (scripts/test.d/70-arm64.sh).
if(NOT KORVALT_ARM64_SYSROOT)
  if(DEFINED ENV{KORVALT_ARM64_SYSROOT})
    set(KORVALT_ARM64_SYSROOT $ENV{KORVALT_ARM64_SYSROOT})
  else()
    get_filename_component(KORVALT_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build-arm64-sysroot/root
                           ABSOLUTE)
  endif()
endif()
if(NOT EXISTS ${KORVALT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/cmake/Qt6/Qt6Config.cmake)
  message(FATAL_ERROR "No arm64 system root with Qt 6 at ${KORVALT_ARM64_SYSROOT}: "
                      "make it with bash scripts/arm64-sysroot.sh")
endif()
# The compile checks re-read this file in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVALT_ARM64_SYSROOT)
set(KORVALT_CROSS_SYSROOT ${KORVALT_ARM64_SYSROOT})

# Qt's programs that run during the build (moc, rcc) are the host's Qt of
# the same version; the libraries and plugins are the root's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(KORVALT_CROSS_QEMU_OPTIONS
    -E QT_PLUGIN_PATH=${KORVALT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins)

# pkg-config (libxcb) reads the root's .pc files and prefixes their paths.
set(ENV{PKG_CONFIG_LIBDIR}
    ${KORVALT_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${KORVALT_ARM64_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KORVALT_ARM64_SYSROOT})

include(${CMAKE_CURRENT_LIST_DIR}/aarch64.cmake)
