# Writes the launcher of one program for an install prefix:
#   cmake -DPROGRAM=quorvane -DPREFIX=/usr -DPROGRAM_SUBDIR=libexec/quorvane
#         -DDATA_SUBDIR=share/quorvane -DOUTPUT=path -P write_launcher.cmake
# The paths go into the script inside single quotes, so a prefix with spaces,
# dollars or backquotes stays one word that the shell never expands; a single
# quote in it is closed, escaped and reopened.
foreach(setting PROGRAM PREFIX PROGRAM_SUBDIR DATA_SUBDIR OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "write_launcher.cmake needs -D${setting}=...")
  endif()
endforeach()

function(shell_quote out text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

shell_quote(PROGRAM_PATH "${PREFIX}/${PROGRAM_SUBDIR}/${PROGRAM}")
shell_quote(DATA_DIR "${PREFIX}/${DATA_SUBDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in ${OUTPUT} @ONLY)
