#pragma once

// The tick marks of a logarithmic axis over a range of positive values, so many pixels
// long, and the labels of its ticks as powers of ten.

#include <QtCore/QList>
#include <QtCore/QString>

namespace VelPlotInternal {

struct LogTicks
{
    QList<double> majors; // ascending, data units
    QList<double> minors; // ascending, data units
};

// At most about one major tick per this many pixels.
constexpr double PixelsPerLogMajor = 45.0;
// The pixel length assumed while an axis has none yet.
constexpr double DefaultLogAxisPixels = 400.0;

// The ticks of [low, high], both ends included: majors at decades, or every 2, 3, 5, 10, ...
// decades when decades crowd, with minors at 2 to 9 times each decade when they do not;
// under about a decade, majors at 1, 2 and 5 or at every whole multiple of a power of ten,
// and failing those the linear ticks of the range. Empty unless 0 < low < high, both finite.
LogTicks logTicks(double low, double high, double pixels);

// value written as a power of ten: "10³", "10⁻⁵", "2×10⁻⁵"; values from 0.001 up to 10000
// that are no power of ten as plain numbers ("20", "0.5").
QString powerOfTenLabel(double value);

} // namespace VelPlotInternal
