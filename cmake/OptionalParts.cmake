# SPDX-License-Identifier: MIT
# The tests and the benchmarks need libraries of the "test" group of
# scripts/packages.txt, which a user who only builds the program may not
# have. KORVALT_BUILD_TESTS and KORVALT_BUILD_BENCHMARKS are AUTO by default:
# the part is built when what it needs is installed, and otherwise configure
# names what is missing and goes on without it. ON makes a missing library
# an error with the same message; OFF leaves the part out.
#
# Sets korvalt_tests and korvalt_benchmarks to ON or OFF.

set(KORVALT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target in a cross build")

# korvalt_optional_part(<result> <option> <title> [<missing>...])
function(korvalt_optional_part result option title)
  set(value "${${option}}")
  string(TOUPPER "${value}" upper)
  if(NOT upper STREQUAL "AUTO" AND NOT value)
    set(${result} OFF PARENT_SCOPE)
    return()
  endif()
  if(NOT ARGN)
    set(${result} ON PARENT_SCOPE)
    return()
  endif()
  list(JOIN ARGN ", " names)
  set(text "they need ${names}: install the test group with\n  bash scripts/setup.sh test")
  if(upper STREQUAL "AUTO")
    message(NOTICE "-- ${title}: not built; ${text}\n"
                   "  (or configure with -D${option}=OFF to build without them quietly)")
    set(${result} OFF PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${title} were asked for (${option}=${value}), but ${text}")
  endif()
endfunction()

set(korvalt_tests_missing)
if(KORVALT_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    if(NOT CMAKE_CROSSCOMPILING)
      list(APPEND korvalt_tests_missing "GoogleTest (libgtest-dev)")
    elseif(NOT EXISTS ${KORVALT_GTEST_SOURCE_DIR}/CMakeLists.txt)
      # A cross build compiles GoogleTest for the target from its sources.
      list(APPEND korvalt_tests_missing "GoogleTest's sources (googletest)")
    endif()
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(MPFR QUIET)
    if(NOT MPFR_FOUND)
      list(APPEND korvalt_tests_missing "GNU MPFR (libmpfr-dev)")
    endif()
  endif()
endif()
korvalt_optional_part(korvalt_tests KORVALT_BUILD_TESTS "The tests" ${korvalt_tests_missing})

set(korvalt_benchmarks_missing)
if(KORVALT_BUILD_BENCHMARKS AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    list(APPEND korvalt_benchmarks_missing "Google Benchmark (libbenchmark-dev)")
  endif()
  find_package(X11 QUIET)
  if(NOT X11_FOUND)
    list(APPEND korvalt_benchmarks_missing "Xlib (libx11-dev)")
  endif()
endif()
korvalt_optional_part(korvalt_benchmarks KORVALT_BUILD_BENCHMARKS "The benchmarks"
                      ${korvalt_benchmarks_missing})
