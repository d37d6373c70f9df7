# Fails when the program itself loads the PDF libraries: they belong to the reader module, loaded on
# demand, so that a launch that reads no PDF does not pay for them.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
if(libraries MATCHES "poppler")
  message(FATAL_ERROR "${PROGRAM} links the PDF libraries:\n${libraries}")
endif()
