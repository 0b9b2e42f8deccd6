#pragma once

// What of a series a device's pixel columns show: for every column of the plot area, the
// first, lowest, highest and last point falling in it, in their order; beyond the plot
// area only the points from which a segment can still reach it.

#include "VelPlotLinePixels_p.h"
#include "VelPlotMapping_p.h"

#include <QtCore/QtGlobal>

#include <vector>

namespace VelPlotInternal {

class SeriesStore;

// The device column a data x falls in: where the painter puts the mapped x, by its device
// transform's scale and offset, in the pixel that holds it. With a split, each pixel is two
// columns, the second from that share of it on.
struct DeviceColumns
{
    Mapping mapping;
    double scale = 1.0;
    double offset = 0.0;
    double split = 0.0; // none, or between 0 and 1

    double of(double x) const
    {
        const double at = scale * mapping.mapX(x) + offset;
        const double pixel = std::floor(at);
        if (split == 0.0)
            return pixel;
        return 2.0 * pixel + (at - pixel >= split ? 1.0 : 0.0);
    }
    // About the data x at which column c starts: the inverse, without its rounding.
    double xAt(double c) const
    {
        double at = c;
        if (split != 0.0) {
            const double pixel = std::floor(c * 0.5);
            at = pixel + (c - 2.0 * pixel) * split;
        }
        return mapping.unmap(QPointF((at - offset) / scale, 0.0)).x();
    }
};

// The indices from first to last, both included, of the points whose segments reach the
// columns a reduction was asked for.
struct IndexRange
{
    qsizetype first;
    qsizetype last;
};

// Appends to kept, ascending, the indices of the points that draw what the whole series
// draws in the columns from first to last, both included. Each run, a stretch whose x never
// falls, is reduced on its own and keeps its first and last point, which join it to the
// runs beside it; a NaN y is kept and splits its column, as the line breaks there. Where
// each run's points reach those columns is appended to reaching.
//
// Antialiased, the many segments beside a gap shade the pixels in it, which no segment from
// its other side reaches, more than a few extremes do. With besideGaps, the columns that
// many on each side of a gap, NaN that reach a column's edge or columns without a point,
// keep every point, or the extremes of each of several pieces of them: at most one point
// more a column on average.
void reduceSeries(const SeriesStore &store, const DeviceColumns &columns, double first,
                  double last, std::vector<qsizetype> &kept, std::vector<IndexRange> &reaching,
                  int besideGaps = 0);

// How the painter puts a series' segments on the device without antialiasing.
struct DeviceLines
{
    Mapping mapping;
    DeviceScale device;
    AliasedPen pen; // Hairline or Wide
    QRect area;     // the device pixels the plot area shows
};

// Adds to kept the ends of each segment in reaching that lights a pixel of the area the
// segments between the kept points leave dark: a dense column's tiny segments stick out
// past its first, extreme and last points by the rasteriser's rounding, by their caps and,
// for a wide pen, by their corners. At most CompletionPointsPerColumn points are added for
// each device column of the area. Its cost grows with the points in view, a few
// nanoseconds each: beyond CompletionPointLimit of them it is not done. Up to
// AllPointsPerColumn segments in view for each device column, every point in view is kept
// instead: drawing them costs less than finding which to add.
constexpr int CompletionPointsPerColumn = 4;
constexpr qsizetype CompletionPointLimit = qsizetype(1) << 20;
constexpr int AllPointsPerColumn = 32;
void completeSeries(const SeriesStore &store, const DeviceLines &lines,
                    const std::vector<IndexRange> &reaching, std::vector<qsizetype> &kept);

// If reaching holds at most limit segments, keeps every point in it and returns true.
bool keepAllIfFew(const std::vector<IndexRange> &reaching, qsizetype limit, std::vector<qsizetype> &kept);
// The two parts of completeSeries(). First, where the straight segment between two kept
// points at most ShortStretch segments apart lights a pixel of the area that the series'
// own segments between them do not, the points between are kept too, so that it draws
// those instead, unless the points it may add ran out: a straight segment can stick out of
// a bend by its cap or its slant.
constexpr qsizetype ShortStretch = 16;
void keepWhereStraighter(const SeriesStore &store, const DeviceLines &lines, std::vector<qsizetype> &kept);
// Then the part that looks at every segment in reaching: afterwards every pixel of the area
// that one of them with both ends near it lights is lit by the segments between the points
// kept before or by a segment both of whose ends are kept, unless the points it may add
// ran out.
void keepWhereDark(const SeriesStore &store, const DeviceLines &lines, const std::vector<IndexRange> &reaching,
                   std::vector<qsizetype> &kept);

} // namespace VelPlotInternal
