# SPDX-License-Identifier: MIT
# korvalt_add_test(): the one way a test is registered.
#
#   korvalt_add_test(<name>
#     [TARGET <executable>]          executable to build from SOURCES, or one built
#                                    elsewhere to run; default <name>
#     [SOURCES <file>...]            build TARGET from these, with the strict warnings
#     [LIBRARIES <library>...]       link TARGET with these
#     [QT]                           TARGET uses Qt Test: AUTOMOC and Qt6::Test
#     [GTEST [TEST_PREFIX <prefix>]] one ctest test per GoogleTest case (names
#                                    <prefix><Suite>.<Case>), found after the build
#     [COMMAND <argument>...]        run this instead of TARGET; generator expressions
#                                    such as $<TARGET_FILE:korvalt> name other programs
#     [NO_TEST]                      only build TARGET (a helper program)
#     [TIMEOUT <seconds>]            default 120 (GTEST: ctest's default)
#     [LABELS <label>...]
#     [ENVIRONMENT <VAR=value>...]
#     [ENVIRONMENT_MODIFICATION <VAR=op:value>...]
#     [SKIP_RETURN_CODE <code>])
function(korvalt_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT;GTEST;NO_TEST"
    "TARGET;TEST_PREFIX;TIMEOUT;SKIP_RETURN_CODE"
    "SOURCES;LIBRARIES;COMMAND;LABELS;ENVIRONMENT;ENVIRONMENT_MODIFICATION")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "korvalt_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target ${name})
  if(arg_TARGET)
    set(target ${arg_TARGET})
  endif()
  # A whole program gets two minutes unless told; GoogleTest cases keep
  # ctest's own limit unless told.
  if(NOT arg_TIMEOUT AND NOT arg_GTEST)
    set(arg_TIMEOUT 120)
  endif()

  if(arg_SOURCES)
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    if(arg_QT)
      find_package(Qt6 REQUIRED COMPONENTS Test)
      target_link_libraries(${target} PRIVATE Qt6::Test)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    if(arg_GTEST)
      target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
    endif()
    korvalt_warnings(${target})
  endif()
  if(arg_NO_TEST)
    return()
  endif()

  # Each property is set on its own, so that a value may be a list.
  set(properties TIMEOUT LABELS ENVIRONMENT ENVIRONMENT_MODIFICATION SKIP_RETURN_CODE)
  if(arg_GTEST)
    # The discovery script takes the properties as one flat list: one value each.
    set(flat)
    foreach(property IN LISTS properties)
      list(LENGTH arg_${property} count)
      if(count GREATER 1)
        message(FATAL_ERROR "korvalt_add_test(${name}): GTEST takes one ${property} value")
      elseif(count EQUAL 1)
        list(APPEND flat ${property} "${arg_${property}}")
      endif()
    endforeach()
    gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}" DISCOVERY_TIMEOUT 60
                         PROPERTIES ${flat})
  else()
    if(NOT arg_COMMAND)
      set(arg_COMMAND ${target})
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    foreach(property IN LISTS properties)
      if(DEFINED arg_${property})
        set_tests_properties(${name} PROPERTIES ${property} "${arg_${property}}")
      endif()
    endforeach()
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/EmulatedLocales.cmake)

# korvalt_test_program(<variable> <target>): the program that a test script
# runs for the executable <target>. That is its file; in a cross build it is
# a launcher of the same name in emulated/ of the build tree, which executes
# the emulator on it (in the same process, so the script starts it, waits for
# it, signals it and finds its windows by process id as for a native one).
# emulated/emulator PROGRAM [ARGUMENT...] runs any program of the target
# (cmake/emulator.sh.in).
set(korvalt_executable_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
# (Wine runs the Windows edition's programs in tests of their own.)
set(korvalt_emulated_tests OFF)
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32)
  set(korvalt_emulated_tests ON)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " korvalt_emulator_command)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/emulator.sh.in ${PROJECT_BINARY_DIR}/emulated/emulator
                 @ONLY FILE_PERMISSIONS ${korvalt_executable_permissions})
endif()
function(korvalt_test_program variable target)
  if(NOT korvalt_emulated_tests)
    set(${variable} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(launcher ${PROJECT_BINARY_DIR}/emulated/$<TARGET_FILE_NAME:${target}>)
  # One launcher per target, however many tests run it.
  get_property(made GLOBAL PROPERTY korvalt_launchers)
  if(NOT target IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY korvalt_launchers ${target})
    file(GENERATE OUTPUT ${launcher}
         CONTENT "#!/bin/sh\nexec ${PROJECT_BINARY_DIR}/emulated/emulator --as \"$0\" $<TARGET_FILE:${target}> \"$@\"\n"
         FILE_PERMISSIONS ${korvalt_executable_permissions})
  endif()
  set(${variable} ${launcher} PARENT_SCOPE)
endfunction()
