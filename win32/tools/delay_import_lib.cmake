# SPDX-License-Identifier: MIT
# Makes a delay-load import library for one system DLL from MinGW-w64's
# ordinary import library: every function that the ordinary library names,
# resolved on its first call instead of when the program is loaded.
#
#   cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIB=libuser32.a -DDLL=USER32.dll
#         -DOUTPUT=libuser32_delay.a -P delay_import_lib.cmake
execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]* I __imp_[A-Za-z0-9_@]+" lines "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".* I __imp_" "" name "${line}")
  string(APPEND def "${name}\n")
endforeach()
get_filename_component(dir ${OUTPUT} DIRECTORY)
get_filename_component(stem ${OUTPUT} NAME_WE)
file(WRITE ${dir}/${stem}.def "${def}")
execute_process(COMMAND ${DLLTOOL} -d ${dir}/${stem}.def -y ${OUTPUT} -D ${DLL}
                COMMAND_ERROR_IS_FATAL ANY)
