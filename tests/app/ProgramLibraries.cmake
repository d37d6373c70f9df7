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
