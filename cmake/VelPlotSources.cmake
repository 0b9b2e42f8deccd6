# The library's files, relative to src/: read by src/CMakeLists.txt and by the fuzzer,
# which compiles the same sources into itself.
set(VELPLOT_PUBLIC_HEADERS
    VelPlotAxis.h
    VelPlotObject.h
    VelPlotPoint.h
    VelPlotSeries.h
    VelPlotWidget.h)
set(VELPLOT_SOURCES
    VelPlotAxis.cpp
    VelPlotObject.cpp
    VelPlotPoint.cpp
    VelPlotSeries.cpp
    VelPlotWidget.cpp
    helperthreads_p.h
    pixelrounding_p.h
    plotgeometry_p.h
    pointpositions_p.h)
