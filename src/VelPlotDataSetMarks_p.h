#pragma once

// What a data set's drawing marks in the plot mask: each bar with a weight of 0.25, each
// line segment with 1 and the square of each symbol in the plot area with 2.

#include "VelPlotMask_p.h"

namespace VelPlotInternal {

// Marks what marks describes, from drawn when its data set has changed since, else from
// the data set itself.
void markDataSet(const PlotMask::Writer &writer, const DeferredMarks &marks, const DrawnPoints *drawn);

} // namespace VelPlotInternal
