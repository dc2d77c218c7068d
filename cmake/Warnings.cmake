# SPDX-License-Identifier: MIT
# Strict warnings for the project's own targets (not for third-party code).
# They turn into errors only under KORVALT_WERROR: the project's own test
# command and CI set it, while a user or a distribution building the usual way
# is never stopped by a warning that another compiler version invents.
function(korvalt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KORVALT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
