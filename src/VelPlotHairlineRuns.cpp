#include "VelPlotHairlineRuns_p.h"

#include "VelPlotLinePixels_p.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace VelPlotInternal {

namespace {

// Devices up to this size: the raster engine clips lines to a larger one.
constexpr int LargestDevice = 32767;
// How many runs back a run may be joined to: a reduced column's segments follow one
// another, those of the next column in between.
constexpr int JoinedBack = 4;

// Pixels of a steep segment in one column: rows from top up to before bottom.
struct Rows
{
    int column = 0;
    int top = 0;
    int bottom = 0; // none when not below top

    bool exists() const { return bottom > top; }
};

// The pixels of a steep segment that lies in one column, or in two side by side: the rows
// in the column of its first row, then those in the next one.
struct Run
{
    Rows first;
    Rows second;

    bool exists() const { return first.exists(); }
};

// The run a segment is drawn as, or none, from the engine's steps (steepHairline()). Ends
// beyond the engine's device rectangle would be cut first, and a segment less than a row
// high might be drawn as a point: neither has a run here.
Run runOf(const QLineF &segment, const HairlineDevice &device)
{
    const double ax = segment.x1() + device.dx, ay = segment.y1() + device.dy;
    const double bx = segment.x2() + device.dx, by = segment.y2() + device.dy;
    const QRect &b = device.bounds;
    const double left = b.left(), right = b.right() + 1.0;
    const double top = b.top(), bottom = b.bottom() + 1.0;
    // Also false for NaN.
    if (!(ax >= left && ax <= right && bx >= left && bx <= right && ay >= top && ay <= bottom
          && by >= top && by <= bottom))
        return {};
    using LinePixelsDetail::to26Dot6;
    const int x1 = to26Dot6(ax), y1 = to26Dot6(ay);
    const int x2 = to26Dot6(bx), y2 = to26Dot6(by);
    SteepHairline line;
    if (std::abs(y2 - y1) < 64 || !steepHairline(x1, y1, x2, y2, true, line))
        return {};
    const int first = line.firstColumn();
    const int last = line.lastColumn();
    if (first == last)
        return { { first, line.top, line.bottom }, {} };
    if (std::abs(last - first) != 1)
        return {};
    // The first row whose x, stepped from x, lies in the last column.
    const qint64 ahead = last > first ? qint64(last) * 65536 - line.x
                                      : line.x - qint64(first) * 65536 + 1;
    // Rounded up, in double for speed: both under 2^32, a quotient that is no integer
    // lies too far from one for its rounding to reach it.
    const int split = line.top + int(std::ceil(double(ahead) / double(std::abs(line.xStep))));
    return { { first, line.top, split }, { last, split, line.bottom } };
}

// The pixels within bounds inside the painter's clip, less a pixel at each edge for one
// that is no whole-pixel rectangle; none where it is no rectangle.
QRect openPixels(const QPainter *painter, const QRect &bounds, double dx, double dy)
{
    if (!painter->hasClipping())
        return bounds;
    const QRegion clip = painter->clipRegion();
    if (clip.rectCount() != 1)
        return {};
    const QRectF r = QRectF(clip.boundingRect()).translated(dx, dy);
    const double left = std::ceil(r.left()) + 1.0, top = std::ceil(r.top()) + 1.0;
    const double right = std::floor(r.right()) - 2.0, bottom = std::floor(r.bottom()) - 2.0;
    if (!(left <= right && top <= bottom))
        return {};
    const QRect inner(QPoint(int(std::max(left, -1e9)), int(std::max(top, -1e9))),
                      QPoint(int(std::min(right, 1e9)), int(std::min(bottom, 1e9))));
    return bounds & inner;
}

} // namespace

std::optional<HairlineDevice> hairlineDevice(const QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice())
        return std::nullopt;
    QPaintDevice *device = engine->paintDevice();
    if (device->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    const QTransform &transform = painter->deviceTransform();
    const QPen &pen = painter->pen();
    // The two formats the engine stores a line's colour into directly. Width 0 and 1 draw
    // at full coverage, thinner pens partly; flat caps make a segment's ends depend on the
    // one before it.
    if ((image->format() != QImage::Format_ARGB32_Premultiplied
         && image->format() != QImage::Format_RGB32)
        || transform.type() > QTransform::TxTranslate || painter->testRenderHint(QPainter::Antialiasing)
        || pen.style() != Qt::SolidLine || pen.capStyle() == Qt::FlatCap
        || !(pen.widthF() == 0.0 || pen.widthF() == 1.0) || pen.brush().style() != Qt::SolidPattern
        || !pen.color().rgba64().isOpaque() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || image->width() > LargestDevice || image->height() > LargestDevice
        || !(std::abs(transform.dx()) < LargestDevice && std::abs(transform.dy()) < LargestDevice))
        return std::nullopt;
    HairlineDevice d;
    d.dx = transform.dx();
    d.dy = transform.dy();
    // As the engine sets it up: within the system clip's bounds. Pixels are stored only
    // where that clip is one rectangle.
    d.bounds = image->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        d.bounds &= system.boundingRect();
    if (d.bounds.isEmpty())
        return std::nullopt;
    d.rectDx = int(d.dx);
    d.rectDy = int(d.dy);
    if (system.rectCount() <= 1)
        d.open = openPixels(painter, d.bounds, d.dx, d.dy);
    // The engine's own buffer: painting began by detaching the image.
    d.bits = const_cast<uchar *>(image->constBits());
    d.bytesPerLine = image->bytesPerLine();
    // An opaque colour premultiplies to itself; the engine rounds it to 8 bits a channel.
    d.colour = pen.color().rgba64().toArgb32();
    return d;
}

int drawHairlineRuns(QPainter *painter, QLineF *segments, int count, const HairlineDevice &device)
{
    std::array<Rows, 2 * RunBatch> runs;
    int runCount = 0;
    // A run overlapping or touching one of the last few in its column joins it: their
    // union is what both light.
    const auto add = [&](const Rows &rows) {
        if (!rows.exists())
            return;
        for (int j = runCount - 1; j >= 0 && j >= runCount - JoinedBack; --j) {
            Rows &r = runs[size_t(j)];
            if (r.column == rows.column && rows.top <= r.bottom && rows.bottom >= r.top) {
                r.top = std::min(r.top, rows.top);
                r.bottom = std::max(r.bottom, rows.bottom);
                return;
            }
        }
        runs[size_t(runCount++)] = rows;
    };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Run run = runOf(segments[i], device);
        if (!run.exists()) {
            segments[kept++] = segments[i];
            continue;
        }
        add(run.first);
        add(run.second);
    }
    // Runs wholly inside the open pixels are stored, the others filled through the
    // painter, which clips them, in the pen's colour.
    std::array<QRect, 256> clipped;
    size_t clippedCount = 0;
    const auto fill = [&] {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        painter->drawRects(clipped.data(), int(clippedCount));
        painter->setBrush(brush);
        painter->setPen(pen);
        clippedCount = 0;
    };
    const QRect &open = device.open;
    for (int j = 0; j < runCount; ++j) {
        const Rows &r = runs[size_t(j)];
        if (r.column >= open.left() && r.column <= open.right() && r.top >= open.top()
            && r.bottom - 1 <= open.bottom()) {
            uchar *line = device.bits + qsizetype(r.top) * device.bytesPerLine;
            for (int y = r.top; y < r.bottom; ++y, line += device.bytesPerLine)
                reinterpret_cast<quint32 *>(line)[r.column] = device.colour;
            continue;
        }
        clipped[clippedCount++] = QRect(r.column - device.rectDx, r.top - device.rectDy, 1, r.bottom - r.top);
        if (clippedCount == clipped.size())
            fill();
    }
    if (clippedCount > 0)
        fill();
    return kept;
}

} // namespace VelPlotInternal
