# SPDX-License-Identifier: MIT
# Two builds of one commit, in different folders and at different times,
# make the same bytes. The time that archives and programs carry is
# KORVALT_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when the caller sets it (as
# dpkg-buildpackage does), else the time of the source tree's last commit,
# else the release date in CHANGELOG.md (a tree exported without git). A
# build folder takes it when it is configured.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch)
  find_program(KORVALT_GIT git)
  if(KORVALT_GIT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${KORVALT_GIT} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0)
      set(epoch)
    endif()
  endif()
  if("${epoch}" STREQUAL "")
    # Midnight UTC of the release date: days since 1970-01-01 by the civil
    # calendar's day count.
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${KORVALT_RELEASE_DATE}")
    math(EXPR y "${CMAKE_MATCH_1}")
    math(EXPR m "1${CMAKE_MATCH_2} - 100")
    math(EXPR d "1${CMAKE_MATCH_3} - 100")
    if(m LESS 3)
      math(EXPR y "${y} - 1")
      math(EXPR m "${m} + 12")
    endif()
    math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * (${m} - 3) + 2) / 5 + ${d} - 719469")
    math(EXPR epoch "${days} * 86400")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${epoch}\", not a number of seconds")
endif()
set(KORVALT_SOURCE_DATE_EPOCH ${epoch})
message(STATUS "Time stamps in the artifacts: SOURCE_DATE_EPOCH=${KORVALT_SOURCE_DATE_EPOCH}")

# Tools that stamp their output (the linker's PE header, makensis, CPack)
# read SOURCE_DATE_EPOCH: every link runs with it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KORVALT_SOURCE_DATE_EPOCH}")
set(KORVALT_WITH_EPOCH ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KORVALT_SOURCE_DATE_EPOCH})

# KORVALT_REPRODUCIBLE: no source or build folder's path in the programs'
# debug information, from which the linker's build ID is computed, so that a
# package built in any folder has the same bytes (the source folder becomes
# ".", the build folder "build"). Off by default, so that a developer's
# debugger finds the sources by their full paths.
if(KORVALT_REPRODUCIBLE AND NOT MSVC)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                      "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()
