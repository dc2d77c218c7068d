# SPDX-License-Identifier: MIT
# KORVALT_HARDENING builds every target with Debian's hardening flags: the
# ones that dpkg-buildflags adds with DEB_BUILD_MAINT_OPTIONS=hardening=+all
# over hardening=-all (fortified string and memory functions, the stack
# protector, format checks, full RELRO and immediate binding), as a Debian
# package build would. For Linux targets, native or cross-built, with the
# flags that the build machine's dpkg-buildflags gives; not under the
# sanitizers or for the fuzzers, whose runtimes
# stand in for the fortified functions. The fortified functions need an
# optimising build, so a Debug build goes without them.
if(NOT KORVALT_HARDENING OR KORVALT_SANITIZE OR KORVALT_BUILD_FUZZ
   OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
find_program(KORVALT_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KORVALT_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

# The flags of `variable` that hardening=+all has and hardening=-all does not.
function(korvalt_hardening_flags variable out)
  foreach(mode all_on all_off)
    set(option hardening=+all)
    if(mode STREQUAL all_off)
      set(option hardening=-all)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${option}
              ${KORVALT_DPKG_BUILDFLAGS} --get ${variable}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(${mode} UNIX_COMMAND "${flags}")
  endforeach()
  list(REMOVE_ITEM all_on ${all_off})
  set(${out} ${all_on} PARENT_SCOPE)
endfunction()

korvalt_hardening_flags(CPPFLAGS korvalt_hardening_cppflags)
korvalt_hardening_flags(CXXFLAGS korvalt_hardening_cxxflags)
korvalt_hardening_flags(LDFLAGS korvalt_hardening_ldflags)
foreach(flag IN LISTS korvalt_hardening_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${korvalt_hardening_cxxflags})
add_link_options(${korvalt_hardening_ldflags})
string(JOIN " " shown ${korvalt_hardening_cppflags} ${korvalt_hardening_cxxflags}
            ${korvalt_hardening_ldflags})
message(STATUS "Hardening flags: ${shown}")
