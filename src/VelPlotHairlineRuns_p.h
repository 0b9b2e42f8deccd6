#pragma once

// Steep and level segments of a thin, opaque, aliased line drawn as the runs of pixels they
// light. A reduced series draws several nearly vertical segments in each pixel column, one
// over the other: Qt's raster engine spends a function call on each pixel of them, while a
// column run of one colour is a few stores.
//
// The engine draws such a segment on its own, whatever was drawn before it, and over a
// pixel in an opaque colour the way drawing that pixel once does: which pixels a segment
// takes is all that counts. Those of a steep segment are worked out as the engine works
// them out (VelPlotLinePixels_p.h), one pixel per row; a segment whose pixels lie in one
// column, or in two side by side, is drawn as those one or two runs. Runs of consecutive
// segments in a column that overlap are drawn once. A level segment, as a flat line, a
// step or an axis draws, lights one row, and is drawn as that span of pixels. A pen wider
// than a device pixel is stroked a segment at a time, a span each row, also under the
// scale of a HiDPI device: a segment inside the clip is drawn as those spans, its rows that
// light the same columns as one block, and the blocks of consecutive segments that overlap
// once.

#include <QtCore/QLineF>
#include <QtCore/QRect>
#include <QtCore/QtGlobal>

#include <optional>

class QPainter;

namespace VelPlotInternal {

// Where and how a painter's lines may be drawn as runs.
struct HairlineDevice
{
    // The painter's translation.
    double dx = 0.0;
    double dy = 0.0;
    // The engine's device rectangle: a segment with both ends inside it is stepped as it
    // is, one reaching beyond it is cut first.
    QRect bounds;
    // The translation as the engine applies it to whole-pixel rectangles.
    int rectDx = 0;
    int rectDy = 0;
    // Within open, the pixels of the engine's image that lie inside every clip, a run may
    // be stored straight into: the colour is the one the engine stores for the pen.
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    QRect open;
    quint32 colour = 0;
    // For a pen wider than a device pixel: the painter's scale, and the pen as the engine
    // strokes it, each segment on its own.
    bool wide = false;
    double sx = 1.0;
    double sy = 1.0;
    double width = 0.0; // in device pixels
    bool squareCaps = false;
};

// The painter's device, when drawing its steep segments as runs changes no pixel: the
// raster engine on a premultiplied ARGB32 or an RGB32 image, whose pixels it stores a
// line's colour into, at most a translation, no antialiasing, a solid pen of width 0 or 1
// without flat caps in an opaque colour, full opacity and the SourceOver mode. Runs are
// stored on the painting thread, between the painter's own calls, as the engine stores.
// With wide, also for a solid pen wider than a device pixel, without round caps, under at
// most a scale alike in both directions: the engine strokes each of its segments on its
// own, a span a row, and a segment whose pixels all lie in the open pixels is stored as
// those spans.
std::optional<HairlineDevice> hairlineDevice(const QPainter *painter, bool wide = false);

// Draws the steep and the level segments among count as runs, or for a wide pen those
// inside the open pixels as spans, moves the others to the front, in their order, and
// returns how many there are; count is at most RunBatch.
constexpr int RunBatch = 1024;
int drawHairlineRuns(QPainter *painter, QLineF *segments, int count, const HairlineDevice &device);

} // namespace VelPlotInternal
