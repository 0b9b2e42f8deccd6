# Runs Doxygen and fails on any warning it wrote, printing them all.
execute_process(COMMAND "${DOXYGEN}" "${DOXYFILE}" RESULT_VARIABLE result)
set(warnings "")
if(EXISTS "${LOG}")
    file(READ "${LOG}" warnings)
endif()
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "Doxygen failed (exit status ${result}):\n${warnings}")
endif()
