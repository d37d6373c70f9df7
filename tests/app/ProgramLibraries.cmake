# Fails when the program itself loads the PDF or print-system libraries: they belong to the modules
# loaded on demand (the PDF reader, the printer catalogue), so that a launch that reads no PDF and prints
# nothing does not pay for them.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
foreach(library poppler libcups)
  if(libraries MATCHES "${library}")
    message(FATAL_ERROR "${PROGRAM} links ${library}:\n${libraries}")
  endif()
endforeach()

# Fails when the program's library search path holds an empty entry, which the loader reads as the folder
# the program is started from: a library of a needed name there would be loaded.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
if(dynamic MATCHES "R(UN)?PATH\\)[^[]*\\[([^]\n]*)\\]")
  set(searchPath "${CMAKE_MATCH_2}")
  if(searchPath STREQUAL "" OR searchPath MATCHES "(^:|::|:$)")
    message(FATAL_ERROR "${PROGRAM} searches the current folder for libraries: [${searchPath}]")
  endif()
endif()
