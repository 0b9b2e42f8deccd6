# Limits what a shared library exports on ELF platforms to the given public classes' own
# symbols: their members, vtables and type information. Hidden visibility alone leaves the
# standard library's template instantiations exported, as libstdc++ declares its namespace
# with default visibility, and they would become part of the library's ABI.
include(CheckLinkerFlag)

function(velplot_export_only target)
    if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        return()
    endif()
    set(symbols "")
    foreach(class IN LISTS ARGN)
        string(APPEND symbols
            "            ${class}::*;\n"
            "            *thunk?to?${class}::*;\n"
            "            \"vtable for ${class}\";\n"
            "            \"typeinfo for ${class}\";\n"
            "            \"typeinfo name for ${class}\";\n")
    endforeach()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    file(CONFIGURE OUTPUT "${script}" CONTENT
        "{\n    global:\n        extern \"C++\" {\n${symbols}        };\n    local: *;\n};\n")
    check_linker_flag(CXX "LINKER:--version-script=${script}" VELPLOT_LINKER_HAS_VERSION_SCRIPT)
    if(VELPLOT_LINKER_HAS_VERSION_SCRIPT)
        target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
    endif()
endfunction()
