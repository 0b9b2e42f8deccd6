#include "VelPlotCoveredSegments_p.h"

#include "VelPlotLinePixels_p.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace VelPlotInternal {

namespace {

// Devices up to this size: the raster engine clips lines to a larger one.
constexpr int LargestDevice = 32767;
// How many segments on either side a segment may be covered by.
constexpr int Neighbours = 2;

// Pixels of a steep segment in one column: rows from top up to before bottom.
struct Rows
{
    int column = 0;
    int top = 0;
    int bottom = 0; // none when not above top

    bool holds(const Rows &o) const
    {
        return bottom > top && column == o.column && top <= o.top && bottom >= o.bottom;
    }
};

// The pixels of a steep segment that lies in one column, or in two side by side: the rows
// in the column of its first row, then those in the next one.
struct Run
{
    Rows first;
    Rows second;

    bool exists() const { return first.bottom > first.top; }
    bool holds(const Rows &rows) const { return first.holds(rows) || second.holds(rows); }
};

// The run a segment is drawn as, or none, from the engine's steps (steepHairline()). Ends
// beyond the device would be clipped first, and a segment less than a row high might be
// drawn as a point: neither has a run here.
Run runOf(const QLineF &segment, const HairlineDevice &device)
{
    const double ax = segment.x1() + device.dx, ay = segment.y1() + device.dy;
    const double bx = segment.x2() + device.dx, by = segment.y2() + device.dy;
    // Also false for NaN.
    if (!(ax >= 0.0 && ax <= device.width && bx >= 0.0 && bx <= device.width && ay >= 0.0
          && ay <= device.height && by >= 0.0 && by <= device.height))
        return {};
    const int x1 = int(ax * 64.0), y1 = int(ay * 64.0);
    const int x2 = int(bx * 64.0), y2 = int(by * 64.0);
    SteepHairline line;
    if (std::abs(y2 - y1) < 64 || !steepHairline(x1, y1, x2, y2, true, line))
        return {};
    const int top = line.top;
    const int bottom = line.bottom;
    const qint64 x = line.x;
    const qint64 xStep = line.xStep;
    const int first = int(x >> 16);
    const int last = int((x + (bottom - top - 1) * xStep) >> 16);
    if (first == last)
        return { { first, top, bottom }, {} };
    if (std::abs(last - first) != 1)
        return {};
    // The first row whose x, stepped from x, lies in the last column.
    const qint64 ahead = last > first ? qint64(last) * 65536 - x : x - qint64(first) * 65536 + 1;
    // Rounded up, in double for speed: both under 2^32, a quotient that is no integer
    // lies too far from one for its rounding to reach it.
    const int split = top + int(std::ceil(double(ahead) / double(std::abs(xStep))));
    return { { first, top, split }, { last, split, bottom } };
}

} // namespace

std::optional<HairlineDevice> hairlineDevice(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice())
        return std::nullopt;
    const QTransform &transform = painter->deviceTransform();
    const QPen &pen = painter->pen();
    const QPaintDevice *device = engine->paintDevice();
    // Width 0 and 1 draw at full coverage, thinner pens partly; flat caps make a
    // segment's ends depend on the one before it.
    if (transform.type() > QTransform::TxTranslate || painter->testRenderHint(QPainter::Antialiasing)
        || pen.style() != Qt::SolidLine || pen.capStyle() == Qt::FlatCap
        || !(pen.widthF() == 0.0 || pen.widthF() == 1.0) || pen.brush().style() != Qt::SolidPattern
        || !pen.color().rgba64().isOpaque() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || device->width() > LargestDevice || device->height() > LargestDevice)
        return std::nullopt;
    return HairlineDevice { transform.dx(), transform.dy(), double(device->width()),
                            double(device->height()) };
}

// A segment is left out when the next ones, or the previous ones that are drawn, hold the
// rows of each of its columns. Each pixel left out is so drawn: by a previous segment that
// is drawn, or by a next one, which is drawn or whose own pixels are so drawn in turn.
int dropCoveredSegments(QLineF *segments, int count, const HairlineDevice &device)
{
    std::array<Run, CoverBatch> runs;
    std::array<bool, CoverBatch> drawn;
    for (int i = 0; i < count; ++i)
        runs[size_t(i)] = runOf(segments[i], device);
    // Rows held by a later segment, or by an earlier one that is drawn.
    const auto held = [&](int i, const Rows &rows) {
        if (rows.bottom <= rows.top)
            return true;
        for (int j = i + 1; j < count && j <= i + Neighbours; ++j) {
            if (runs[size_t(j)].holds(rows))
                return true;
        }
        for (int j = std::max(i - Neighbours, 0); j < i; ++j) {
            if (drawn[size_t(j)] && runs[size_t(j)].holds(rows))
                return true;
        }
        return false;
    };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Run &run = runs[size_t(i)];
        const bool covered = run.exists() && held(i, run.first) && held(i, run.second);
        drawn[size_t(i)] = !covered;
        if (!covered)
            segments[kept++] = segments[i];
    }
    return kept;
}

} // namespace VelPlotInternal
