# Installs the build into a fresh prefix, then builds and runs a small application against
# it, once through find_package() and once through pkg-config.
# Expects BUILD_DIR, WORK_DIR, SOURCE_DIR, CXX, GENERATOR, LIBDIR, EXTRA_FLAGS, and the
# installed paths of the gallery and the Designer plugin, GALLERY and PLUGIN, when built.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

# Everything lands inside the prefix, the Designer plugin in Qt's layout below it.
foreach(path IN ITEMS include/VelPlot/VelPlotWidget.h include/VelPlot/velplot_export.h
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
