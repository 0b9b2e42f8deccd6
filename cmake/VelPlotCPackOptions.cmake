# Read by cpack once for each generator: the archive holds all the packaged components at
# once, in a folder named after it, while the Debian generator makes a package of each.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
