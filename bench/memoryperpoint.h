#pragma once

#include <string>
#include <vector>

// The heap a data set keeps per point: untimed measurements named
// "MemoryPerPoint/Lines/N" and "MemoryPerPoint/Scatter/Circle/N", each of which builds a
// data set of N points, hands it to a widget and paints it once.
constexpr int DefaultMemoryPoints = 10000000;

// The names of the measurements that filter selects, read as --benchmark_filter is;
// none when it is no valid expression.
std::vector<std::string> selectedMemoryMeasurements(const std::string &filter, int points);

// Runs the measurements that filter selects, printing a line each to stdout: the heap in
// use after the paint, less the heap in use before the data set was built, per point,
// and what is still held after removeAllPlotObjects() and after the paint that follows.
void measureMemoryPerPoint(const std::string &filter, int points);
