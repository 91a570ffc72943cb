# Installs the build into a scratch prefix and checks that the programs,
# their manual pages and the sample files land where the README says.
# cmake -DBUILD=dir -DPREFIX=dir -DDATA=dir -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected bin/paxmere bin/keycheck bin/paxmere-sim
             share/man/man1/paxmere.1 share/man/man1/keycheck.1
             share/man/man1/paxmere-sim.1)
file(GLOB samples RELATIVE ${DATA} ${DATA}/*)
foreach(sample ${samples})
  list(APPEND expected share/paxmere/${sample})
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
