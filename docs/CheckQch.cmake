# Checks that the Qt help file exists and is what Qt Creator and Qt Assistant register: an
# SQLite database declaring the expected namespace. Nothing is registered.
if(NOT EXISTS "${QCH}")
    message(FATAL_ERROR "no Qt help file at ${QCH}")
endif()
file(READ "${QCH}" header LIMIT 16 HEX)
# "SQLite format 3" and its terminating zero byte.
if(NOT header STREQUAL "53514c69746520666f726d6174203300")
    message(FATAL_ERROR "${QCH} is not an SQLite database")
endif()
find_program(SQLITE3 sqlite3)
if(SQLITE3)
    execute_process(COMMAND "${SQLITE3}" -readonly "${QCH}" "SELECT Name FROM NamespaceTable;"
        OUTPUT_VARIABLE namespaces OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT namespaces STREQUAL "${NAMESPACE}")
        message(FATAL_ERROR "${QCH} declares the namespace '${namespaces}', not '${NAMESPACE}'")
    endif()
    execute_process(COMMAND "${SQLITE3}" -readonly "${QCH}" "SELECT COUNT(*) FROM FileNameTable;"
        OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT files GREATER 0)
        message(FATAL_ERROR "${QCH} holds no pages")
    endif()
else()
    # Without the client, the namespace's text must at least be in the file.
    file(STRINGS "${QCH}" found LIMIT_COUNT 1 REGEX "${NAMESPACE}")
    if(found STREQUAL "")
        message(FATAL_ERROR "${QCH} does not declare the namespace ${NAMESPACE}")
    endif()
endif()
