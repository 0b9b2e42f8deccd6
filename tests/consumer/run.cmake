# Puts an installed VelPlot into a fresh prefix, then builds and runs a small application
# against it, once through find_package() and once through pkg-config. The prefix comes
# from one of:
#   MODE=install (the default)  `cmake --install` of the build in BUILD_DIR;
#   MODE=deb                    the Debian packages that `cpack` makes of a build of
#                               PROJECT_DIR for /usr in PACKAGE_BUILD_DIR, as a release's
#                               are made, unpacked into a scratch root: its usr/ is the prefix.
# Expects WORK_DIR, SOURCE_DIR, CXX, GENERATOR, EXTRA_FLAGS, VERSION, the libdir LIBDIR of
# MODE=install, the WARNINGS_AS_ERRORS of MODE=deb, and the installed paths of the gallery
# and the Designer plugin, GALLERY and PLUGIN, when built.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

# The value of a control field of a Debian package.
function(deb_field deb field out)
    execute_process(COMMAND dpkg-deb --field "${deb}" ${field}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot read ${field} of ${deb}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_depends deb what)
    deb_field("${deb}" Depends depends)
    string(FIND "${depends}" "${what}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${deb} does not depend on ${what}: Depends: ${depends}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT DEFINED MODE OR MODE STREQUAL "install")
    set(prefix "${WORK_DIR}/prefix")
    run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
elseif(MODE STREQUAL "deb")
    # Kept between runs, so that a run rebuilds only what changed.
    run(${CMAKE_COMMAND} -S "${PROJECT_DIR}" -B "${PACKAGE_BUILD_DIR}" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
        -DVELPLOT_BUILD_TESTS=OFF "-DVELPLOT_WARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS}")
    run(${CMAKE_COMMAND} --build "${PACKAGE_BUILD_DIR}")
    file(GLOB stale "${PACKAGE_BUILD_DIR}/*.deb" "${PACKAGE_BUILD_DIR}/*.tar.gz")
    if(stale)
        file(REMOVE ${stale})
    endif()
    execute_process(COMMAND cpack WORKING_DIRECTORY "${PACKAGE_BUILD_DIR}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cpack failed (${result}) in ${PACKAGE_BUILD_DIR}")
    endif()

    file(GLOB archives "${PACKAGE_BUILD_DIR}/velplot-${VERSION}-*.tar.gz")
    if(NOT archives)
        message(FATAL_ERROR "cpack made no velplot-${VERSION} archive")
    endif()
    set(names libvelplot0 libvelplot-dev)
    if(PLUGIN)
        list(APPEND names velplot-designer-plugin)
    endif()
    set(root "${WORK_DIR}/root")
    file(MAKE_DIRECTORY "${root}")
    foreach(name IN LISTS names)
        file(GLOB deb "${PACKAGE_BUILD_DIR}/${name}_${VERSION}_*.deb")
        if(NOT deb)
            message(FATAL_ERROR "cpack made no ${name} ${VERSION} package")
        endif()
        set(${name} "${deb}")
        run(dpkg-deb --extract "${deb}" "${root}")
    endforeach()
    file(GLOB debs "${PACKAGE_BUILD_DIR}/*.deb")
    list(LENGTH debs made)
    list(LENGTH names expected)
    if(NOT made EQUAL expected)
        message(FATAL_ERROR "expected the packages ${names}, cpack made: ${debs}")
    endif()
    expect_depends("${libvelplot0}" libqt6widgets6)
    expect_depends("${libvelplot-dev}" "libvelplot0 (= ${VERSION})")
    expect_depends("${libvelplot-dev}" qt6-base-dev)
    if(PLUGIN)
        expect_depends("${velplot-designer-plugin}" "libvelplot0 (= ${VERSION})")
    endif()

    set(prefix "${root}/usr")
    file(STRINGS "${PACKAGE_BUILD_DIR}/CMakeCache.txt" LIBDIR REGEX "^CMAKE_INSTALL_LIBDIR:")
    string(REGEX REPLACE "^[^=]*=" "" LIBDIR "${LIBDIR}")
    # A Debian build keeps its libraries in the multiarch folder.
    if(NOT LIBDIR MATCHES "^lib/[^/]+-linux-[^/]+$")
        message(FATAL_ERROR "not a multiarch libdir: ${LIBDIR}")
    endif()
    set(GALLERY "") # not packaged
else()
    message(FATAL_ERROR "unknown MODE: ${MODE}")
endif()

# Everything lands inside the prefix, the Designer plugin in Qt's layout below it.
foreach(path IN ITEMS include/VelPlot/VelPlotWidget.h include/VelPlot/velplot_export.h
                      include/VelPlot/velplot_version.h
                      ${LIBDIR}/cmake/VelPlot/VelPlotConfigVersion.cmake ${GALLERY} ${PLUGIN})
    if(NOT EXISTS "${prefix}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(GLOB libraries "${prefix}/${LIBDIR}/libVelPlot.so*")
list(LENGTH libraries count)
if(count LESS 3)
    message(FATAL_ERROR "expected the library with its SOVERSION links, found: ${libraries}")
endif()

# Through the CMake package.
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/cmake-build" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}"
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/cmake-build")
run("${WORK_DIR}/cmake-build/consumer")

# Through pkg-config.
set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
foreach(what IN ITEMS cflags libs)
    execute_process(COMMAND pkg-config --${what} velplot
        OUTPUT_VARIABLE ${what} OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "pkg-config --${what} velplot failed")
    endif()
    separate_arguments(${what} UNIX_COMMAND "${${what}}")
endforeach()
execute_process(COMMAND pkg-config --variable=libdir velplot
    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
# Qt's headers insist on position-independent code.
run(${CXX} -std=c++17 -fPIC ${extra} ${cflags} "${SOURCE_DIR}/main.cpp" ${libs}
    "-Wl,-rpath,${libdir}" -o "${WORK_DIR}/consumer-pc")
run("${WORK_DIR}/consumer-pc")

# The version header an application tests in the preprocessor is the installed version's.
string(REPLACE "." ", " version_arguments "${VERSION}")
file(WRITE "${WORK_DIR}/version.cpp" "#include <velplot_version.h>\n"
    "#if VELPLOT_VERSION != VELPLOT_VERSION_CHECK(${version_arguments})\n"
    "#error \"the installed version header is not of ${VERSION}\"\n#endif\n")
run(${CXX} -std=c++17 -fsyntax-only ${cflags} "${WORK_DIR}/version.cpp")
