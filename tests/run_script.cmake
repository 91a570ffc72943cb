# Runs one end-to-end script: SIM on SCRIPT in the fresh directory WORK,
# which holds copies of DATA and of the script's NAME.files/. Compares the
# exit status with "# status: N" (default 0), standard output with NAME.out
# and standard error with NAME.err where those exist. With the environment
# variable PAXMERE_UPDATE_E2E set, writes NAME.out from the run instead.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(base ${dir}/${name})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(IS_DIRECTORY ${DATA})
  file(COPY ${DATA}/ DESTINATION ${WORK})
endif()
if(IS_DIRECTORY ${base}.files)
  file(COPY ${base}.files/ DESTINATION ${WORK})
endif()

set(args "")
file(STRINGS ${SCRIPT} lines REGEX "^# args:")
if(lines)
  list(GET lines 0 line)
  string(REGEX REPLACE "^# args:[ \t]*" "" line "${line}")
  separate_arguments(args UNIX_COMMAND "${line}")
endif()
set(status 0)
file(STRINGS ${SCRIPT} lines REGEX "^# status:")
if(lines)
  list(GET lines 0 line)
  string(REGEX REPLACE "^# status:[ \t]*" "" status "${line}")
endif()

execute_process(COMMAND ${SIM} ${SCRIPT} ${args}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(WRITE ${WORK}/stdout.txt "${out}")
file(WRITE ${WORK}/stderr.txt "${err}")

set(failed FALSE)
if(NOT rc STREQUAL status)
  message("${name}: exit status ${rc}, expected ${status}\n${err}")
  set(failed TRUE)
endif()

# Reports the difference between the expected file and what the run gave.
function(compare what expected actual)
  file(READ ${expected} want)
  file(READ ${actual} got)
  if(NOT want STREQUAL got)
    message("${name}: ${what} differs from ${expected}")
    if(DIFF)
      execute_process(COMMAND ${DIFF} -u ${expected} ${actual})
    else()
      message("--- expected\n${want}--- actual\n${got}")
    endif()
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()

if(DEFINED ENV{PAXMERE_UPDATE_E2E})
  file(WRITE ${base}.out "${out}")
elseif(EXISTS ${base}.out)
  compare("standard output" ${base}.out ${WORK}/stdout.txt)
endif()
if(EXISTS ${base}.err)
  compare("standard error" ${base}.err ${WORK}/stderr.txt)
endif()
if(failed)
  message(FATAL_ERROR "${name} failed; its run is in ${WORK}")
endif()
