#pragma once

// What of a series a device's pixel columns show: for every column of the plot area, the
// first, lowest, highest and last point falling in it, in their order; beyond the plot
// area only the points from which a segment can still reach it.

#include "VelPlotMapping_p.h"

#include <QtCore/QtGlobal>

#include <vector>

namespace VelPlotInternal {

class SeriesStore;

// The device column a data x falls in: where the painter puts the mapped x, by its device
// transform's scale and offset, in the pixel that holds it.
struct DeviceColumns
{
    Mapping mapping;
    double scale = 1.0;
    double offset = 0.0;

    double of(double x) const { return std::floor(scale * mapping.mapX(x) + offset); }
};

// Appends to kept, ascending, the indices of the points that draw what the whole series
// draws in the columns from first to last, both included. Each run, a stretch whose x never
// falls, is reduced on its own and keeps its first and last point, which join it to the
// runs beside it; a NaN y is kept and splits its column, as the line breaks there.
void reduceSeries(const SeriesStore &store, const DeviceColumns &columns, double first,
                  double last, std::vector<qsizetype> &kept);

} // namespace VelPlotInternal
