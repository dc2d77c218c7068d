# SPDX-License-Identifier: MIT
# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS):
# CPack gives the package's three ar members the modes of the files it wrote
# them from, which follow the umask of whoever runs it. The members are put
# into the package again by ar in its deterministic mode (modes 0644, owner
# 0, no dates), so that every build of one commit makes the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND @CMAKE_AR@ x ${package} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB members RELATIVE ${work} ${work}/*)
  list(SORT members)
  # dpkg wants debian-binary first, then the control and the data archives.
  list(REMOVE_ITEM members debian-binary)
  list(PREPEND members debian-binary)
  file(REMOVE ${package})
  execute_process(COMMAND @CMAKE_AR@ rcD ${package} ${members} WORKING_DIRECTORY ${work}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()
