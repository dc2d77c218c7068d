# SPDX-License-Identifier: MIT
# Locale data for the tests of a big-endian target run under qemu-user.
# glibc's compiled locales are in the byte order of the machine they were
# made for, and the emulated program reads the host's (little-endian) ones,
# which its glibc rejects: every locale would fall back to "C". So the
# locales that the tests name are compiled here in big-endian order
# (localedef --big-endian, from the host's sources in /usr/share/i18n), and
# the emulator gives the programs LOCPATH pointing at them.
if(NOT (CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32
        AND CMAKE_CXX_BYTE_ORDER STREQUAL BIG_ENDIAN))
  return()
endif()
set(korvalt_test_locales C.UTF-8 en_US.UTF-8 de_DE.UTF-8 ru_RU.UTF-8 ru_RU.CP1251 ps_AF.UTF-8)
set(korvalt_locale_dir ${PROJECT_BINARY_DIR}/big-endian-locales)
find_program(KORVALT_LOCALEDEF localedef REQUIRED)
file(MAKE_DIRECTORY ${korvalt_locale_dir})
foreach(locale IN LISTS korvalt_test_locales)
  if(NOT EXISTS ${korvalt_locale_dir}/${locale}/LC_NUMERIC)
    string(REGEX REPLACE "\\..*" "" source ${locale})
    string(REGEX REPLACE "^[^.]*\\." "" charmap ${locale})
    execute_process(
      COMMAND ${KORVALT_LOCALEDEF} --big-endian --no-archive -c -i ${source} -f ${charmap}
              ${korvalt_locale_dir}/${locale}
      OUTPUT_QUIET ERROR_QUIET)
    if(NOT EXISTS ${korvalt_locale_dir}/${locale}/LC_NUMERIC)
      message(FATAL_ERROR "localedef could not make the big-endian locale ${locale}")
    endif()
  endif()
endforeach()
message(STATUS "Big-endian locales for the emulated tests: ${korvalt_locale_dir}")
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LOCPATH=${korvalt_locale_dir})
