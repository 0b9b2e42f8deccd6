#pragma once

#include <string>
#include <vector>

// Measurements of VelPlotSeries over many repaints, timed by hand and printed a line each:
// "SeriesZoom/N", a series of N points at 1 ms spacing zoomed in twenty times by 0.6;
// "SeriesZoomPixelExact/N", the same reduced pixel-exact; "SeriesZoomAtRatio2/N" and
// "SeriesZoomPixelExactAtRatio2/N", both drawn at a device pixel ratio of 2, as on a HiDPI
// screen, where a pen of one pixel is two device pixels wide; "SeriesStream/N", a live plot
// of a 10 s window at 1 kHz fed N samples in blocks of 16; and "SeriesStreamPixelExact/N",
// the same reduced pixel-exact.
constexpr int DefaultZoomPoints = 5000000;
constexpr int DefaultStreamSamples = 1000000;

// The names of the measurements that filter selects, read as --benchmark_filter is.
std::vector<std::string> selectedSeriesMeasurements(const std::string &filter);

// Runs the measurements that filter selects.
void measureSeries(const std::string &filter);
