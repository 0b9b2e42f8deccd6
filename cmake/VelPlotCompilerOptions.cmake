# Compiler settings shared by every target of the project.

# VELPLOT_SANITIZER_FLAGS: what the sanitizers of VELPLOT_SANITIZE add to compiling and
# linking, for builds of our own that must match (the installed library's consumer).
set(VELPLOT_SANITIZER_FLAGS "")
string(TOLOWER "${VELPLOT_SANITIZE}" _velplot_sanitize)
if(_velplot_sanitize STREQUAL "thread")
    set(VELPLOT_SANITIZER_FLAGS -fsanitize=thread)
elseif(VELPLOT_SANITIZE)
    # float-cast-overflow is not part of GCC's "undefined" group.
    set(VELPLOT_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow)
    add_compile_options(-fno-sanitize-recover=all)
endif()
if(VELPLOT_SANITIZER_FLAGS)
    add_compile_options(${VELPLOT_SANITIZER_FLAGS} -fno-omit-frame-pointer)
    add_link_options(${VELPLOT_SANITIZER_FLAGS})
endif()

# Our own code builds warning-free; Qt's headers come in as system headers. Warnings stop
# the build only under VELPLOT_WARNINGS_AS_ERRORS, so that a newer compiler's new warnings
# do not break the build of someone who only wants the library; CMake spells the flag for
# each compiler, and `cmake --compile-no-warning-as-error` still overrides it.
function(velplot_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    endif()
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${VELPLOT_WARNINGS_AS_ERRORS})
endfunction()
