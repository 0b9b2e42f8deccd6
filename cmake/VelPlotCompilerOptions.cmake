# Compiler settings shared by every target of the project.

if(VELPLOT_SANITIZE)
    # float-cast-overflow is not part of GCC's "undefined" group.
    set(_velplot_sanitizers -fsanitize=address,undefined,float-cast-overflow)
    add_compile_options(${_velplot_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(${_velplot_sanitizers})
endif()

# Our own code builds warning-free; Qt's headers come in as system headers.
function(velplot_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
