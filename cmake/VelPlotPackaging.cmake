# Packages of an install, made by `cpack` in the build folder: a .tar.gz of the library,
# its development files and the Designer plugin, and one Debian package for each install
# component. For Debian, configure with CMAKE_INSTALL_PREFIX=/usr: GNUInstallDirs then picks
# the multiarch library folder the packages must use.
set(VELPLOT_PACKAGE_MAINTAINER "VelPlot developers <velplot@example.org>" CACHE STRING
    "The maintainer named in the Debian packages")

set(CPACK_PACKAGE_NAME velplot)
set(CPACK_PACKAGE_VENDOR VelPlot)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${VELPLOT_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR TGZ DEB)
# The gallery and anything else outside these stays out of every package.
set(CPACK_COMPONENTS_ALL Runtime Development)
if(TARGET VelPlotDesignerPlugin)
    list(APPEND CPACK_COMPONENTS_ALL Designer)
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_COMPONENT_DESIGNER_DEPENDS Runtime)
# One archive of the components above only (grouped in the file below).
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/VelPlotCPackOptions.cmake")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each package depends on its siblings of the same version, and on the Qt libraries its
# binaries link as dpkg-shlibdeps finds them; the Designer plugin's link to our own library
# is resolved in the build tree.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_target_property(velplot_library_dir VelPlot BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${velplot_library_dir}")

# The library's package tells dpkg-shlibdeps, for programs built against it, which package
# provides its SONAME (CPack adds the ldconfig calls itself). Written by hand, as CPack's
# own shlibs file would also try the Designer plugin, which has no SONAME, and warn.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "libvelplot${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(velplot_control_dir "${PROJECT_BINARY_DIR}/debian/${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}")
file(CONFIGURE OUTPUT "${velplot_control_dir}/shlibs" CONTENT
    "libVelPlot ${PROJECT_VERSION_MAJOR} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${velplot_control_dir}/shlibs")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "The shared library.
VelPlot draws data sets as bars, lines and symbols with labels placed
clear of each other, four axes with automatic, date or logarithmic ticks,
long line series and legends in a QFrame, and zooms, pans and picks.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelplot-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "The development files.
The headers, the CMake package (find_package(VelPlot)) and the pkg-config
file (velplot) for building applications with VelPlot.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME velplot-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "The Qt Designer plugin.
Puts VelPlotWidget in Qt Designer's widget box, with its properties
editable there.")

include(CPack)
