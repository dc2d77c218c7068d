# SPDX-License-Identifier: MIT
# Writes the debian/ directory of the source package into a source tree
# (scripts/source-package.sh runs it on a tree exported from git):
#   cmake -DSOURCE_DIR=<tree> [-DKORVALT_PACKAGE_MAINTAINER="Name <address>"] \
#         -P packaging/debian/generate.cmake
# The version comes from the tree's project(VERSION), the changelog entry
# from its CHANGELOG.md, the package's fields from package.cmake: the same
# as the package that CPack makes.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P generate.cmake")
endif()
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt project_line REGEX "^project\\(Korvalt VERSION ")
if(NOT project_line MATCHES "VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "${SOURCE_DIR}/CMakeLists.txt has no project(Korvalt VERSION x.y.z)")
endif()
set(PROJECT_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
include(${SOURCE_DIR}/cmake/Version.cmake)
set(here ${SOURCE_DIR}/packaging/debian)
include(${here}/package.cmake)
if(NOT KORVALT_PACKAGE_MAINTAINER)
  set(KORVALT_PACKAGE_MAINTAINER "${KORVALT_DEB_MAINTAINER_DEFAULT}")
endif()
# The long description, each line indented by one blank as debian/control wants.
string(REPLACE "\n" "\n " KORVALT_DEB_CONTROL_DESCRIPTION " ${KORVALT_DEB_DESCRIPTION}")

set(out ${SOURCE_DIR}/debian)
file(REMOVE_RECURSE ${out})
configure_file(${here}/changelog.in ${out}/changelog @ONLY)
configure_file(${here}/control.in ${out}/control @ONLY)
file(COPY ${here}/copyright ${here}/source DESTINATION ${out})
file(COPY ${here}/rules DESTINATION ${out}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
message(STATUS "debian/ for korvalt ${PROJECT_VERSION}-${KORVALT_DEBIAN_REVISION} in ${out}")
