# SPDX-License-Identifier: MIT
# Shared by the toolchain files of the Linux cross builds (cmake/aarch64.cmake
# and its siblings): Debian's cross compiler for KORVALT_CROSS_TRIPLET, the
# target's libraries under /usr/<triplet>, and qemu-user as the emulator that
# ctest (and every compile check that runs a program) starts the target's
# programs with. The including file sets:
#   CMAKE_SYSTEM_PROCESSOR   the target processor, as uname -m names it
#   KORVALT_CROSS_TRIPLET    the GNU triplet of Debian's cross tool chain
#   KORVALT_CROSS_QEMU       the qemu-user program for the processor
#   KORVALT_DEBIAN_ARCH      the Debian architecture name
# and may set KORVALT_CROSS_SYSROOT, a whole system root of the target (see
# cmake/aarch64-sysroot.cmake); without it the target's C and C++ libraries
# are those of Debian's cross packages in /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${KORVALT_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KORVALT_CROSS_TRIPLET}-g++)
set(CMAKE_AR ${KORVALT_CROSS_TRIPLET}-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KORVALT_CROSS_TRIPLET}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${KORVALT_CROSS_TRIPLET}-strip CACHE FILEPATH "")

if(KORVALT_CROSS_SYSROOT)
  set(korvalt_target_root ${KORVALT_CROSS_SYSROOT})
  set(CMAKE_SYSROOT ${KORVALT_CROSS_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH ${KORVALT_CROSS_SYSROOT})
else()
  set(korvalt_target_root /usr/${KORVALT_CROSS_TRIPLET})
  set(CMAKE_FIND_ROOT_PATH ${korvalt_target_root})
endif()
# Programs (bash, the host's tools) come from the host; libraries, headers
# and packages from the target only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's programs run under qemu-user, which finds their dynamic loader
# and libraries under -L.
find_program(KORVALT_CROSS_QEMU_PROGRAM ${KORVALT_CROSS_QEMU})
if(KORVALT_CROSS_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVALT_CROSS_QEMU_PROGRAM} -L ${korvalt_target_root}
      ${KORVALT_CROSS_QEMU_OPTIONS})
endif()
