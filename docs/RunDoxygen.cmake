# Runs Doxygen, which runs qhelpgenerator, and fails on any warning from either, printing
# them all: Doxygen writes its own to the log and finishes before failing, qhelpgenerator
# reports a file it skips and still succeeds.

# Without a session Qt's tools warn that they lack a private runtime folder.
if("$ENV{XDG_RUNTIME_DIR}" STREQUAL "")
    set(runtime_dir "${CMAKE_CURRENT_BINARY_DIR}/runtime")
    file(MAKE_DIRECTORY "${runtime_dir}")
    file(CHMOD "${runtime_dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(ENV{XDG_RUNTIME_DIR} "${runtime_dir}")
endif()

execute_process(COMMAND "${DOXYGEN}" "${DOXYFILE}" RESULT_VARIABLE result
    OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(warnings "")
if(EXISTS "${LOG}")
    file(READ "${LOG}" warnings)
endif()
string(APPEND errors "${output}")
string(REGEX MATCHALL "[^\n]*([Ww]arning|[Ee]rror)[^\n]*" tool_warnings "${errors}")
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "" OR tool_warnings)
    message(FATAL_ERROR "Doxygen failed (exit status ${result}):\n${warnings}${errors}")
endif()
