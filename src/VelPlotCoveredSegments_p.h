#pragma once

// Segments of a thin, opaque, aliased line that only paint pixels the segments beside them
// paint too. A reduced series draws several nearly vertical segments in each pixel column,
// one over the other; leaving out those the others cover paints the same picture with
// half the pixels.
//
// Qt's raster engine draws such a segment on its own, whatever was drawn before it, and
// over a pixel in an opaque colour the way drawing that pixel once does: which pixels a
// segment takes is all that counts. Those of a steep segment are worked out as the engine
// works them out (VelPlotLinePixels_p.h), one pixel per row of its rows; only a segment whose
// pixels lie in one column or two side by side, within the device, is left out, and only
// where the rows of each of its columns are held by a segment beside it.

#include <QtCore/QLineF>

#include <optional>

class QPainter;

namespace VelPlotInternal {

// The device a painter draws lines on where leaving out covered segments changes no
// pixel: the translation of its transform and the size of the device in pixels.
struct HairlineDevice
{
    double dx = 0.0;
    double dy = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The painter's device, when its pen and state draw segments as described above: the
// raster engine, at most a translation, no antialiasing, a solid pen of width 0 or 1
// without flat caps in an opaque colour, full opacity and the SourceOver mode.
std::optional<HairlineDevice> hairlineDevice(const QPainter *painter);

// Moves the segments that are not covered to the front, in their order, and returns how
// many there are; count is at most CoverBatch.
constexpr int CoverBatch = 1024;
int dropCoveredSegments(QLineF *segments, int count, const HairlineDevice &device);

} // namespace VelPlotInternal
