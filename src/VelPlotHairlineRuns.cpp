#include "VelPlotHairlineRuns_p.h"

#include "VelPlotLinePixels_p.h"

#include <QtCore/QVarLengthArray>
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
// How many blocks back a block may be joined to: a reduced column's segments follow one
// another, those of the next column in between.
constexpr int JoinedBack = 4;

// Pixels a segment lights: rows from top up to before bottom, each lit from left up to
// before right; a steep hairline's run in one column, a level one's span in one row, or the
// rows of a wide one that light the same columns. No member initialisers: each call sets a
// batch's worth aside on the stack, and clearing it would cost more than drawing a few
// segments.
struct Block
{
    int left;
    int right;
    int top;
    int bottom;

    bool exists() const { return right > left && bottom > top; }
};

// The pixels of a steep segment that lies in one column, or in two side by side: the rows
// in the column of its first row, then those in the next one.
struct Run
{
    Block first;
    Block second;

    bool exists() const { return first.exists(); }
};

// Sets block aside among the count in blocks, which has room for it: joined to one of the
// last few that lights the same columns and whose rows it overlaps or touches, their union
// being what both light, or after them.
Q_ALWAYS_INLINE void setAside(Block *blocks, int &count, const Block &block)
{
    for (int j = count - 1; j >= 0 && j >= count - JoinedBack; --j) {
        Block &b = blocks[j];
        if (b.left == block.left && b.right == block.right && block.top <= b.bottom && block.bottom >= b.top) {
            b.top = std::min(b.top, block.top);
            b.bottom = std::max(b.bottom, block.bottom);
            return;
        }
    }
    blocks[count++] = block;
}

// Stores the pixels of b straight into the device's image; most blocks are a pixel wide,
// or as wide as a wide pen, and are stored as such.
Q_ALWAYS_INLINE void store(const HairlineDevice &device, const Block &b)
{
    // Copied: the pixels stored could alias them.
    const qsizetype bytesPerLine = device.bytesPerLine;
    const quint32 colour = device.colour;
    const int top = b.top, bottom = b.bottom, width = b.right - b.left;
    uchar *line = device.bits + qsizetype(top) * bytesPerLine + qsizetype(b.left) * 4;
    const auto rows = [&](auto &&fill) {
        for (int y = top; y < bottom; ++y, line += bytesPerLine)
            fill(reinterpret_cast<quint32 *>(line));
    };
    switch (width) {
    case 1:
        return rows([colour](quint32 *pixels) { pixels[0] = colour; });
    case 2:
        return rows([colour](quint32 *pixels) { pixels[0] = pixels[1] = colour; });
    case 3:
        return rows([colour](quint32 *pixels) { pixels[0] = pixels[1] = pixels[2] = colour; });
    default:
        return rows([colour, width](quint32 *pixels) { std::fill(pixels, pixels + width, colour); });
    }
}

// A segment's ends on the device, in 26.6 fixed point.
struct Ends
{
    int x1;
    int y1;
    int x2;
    int y2;
};

// The ends of a segment that lies within the engine's device rectangle: one reaching
// beyond it would be cut first, and is drawn by the engine.
bool endsOf(const QLineF &segment, const HairlineDevice &device, Ends &ends)
{
    const double ax = segment.x1() + device.dx, ay = segment.y1() + device.dy;
    const double bx = segment.x2() + device.dx, by = segment.y2() + device.dy;
    const QRect &b = device.bounds;
    const double left = b.left(), right = b.right() + 1.0;
    const double top = b.top(), bottom = b.bottom() + 1.0;
    // Also false for NaN.
    if (!(ax >= left && ax <= right && bx >= left && bx <= right && ay >= top && ay <= bottom
          && by >= top && by <= bottom))
        return false;
    using LinePixelsDetail::to26Dot6;
    ends = { to26Dot6(ax), to26Dot6(ay), to26Dot6(bx), to26Dot6(by) };
    return true;
}

// The run a segment is drawn as, or none, from the engine's steps (steepHairline()). A
// segment less than a row high might be drawn as a point: it has no run here.
Run runOf(const Ends &e)
{
    SteepHairline line;
    if (std::abs(e.y2 - e.y1) < 64 || !steepHairline(e.x1, e.y1, e.x2, e.y2, true, line))
        return {};
    const int first = line.firstColumn();
    const int last = line.lastColumn();
    if (first == last)
        return { { first, first + 1, line.top, line.bottom }, {} };
    if (std::abs(last - first) != 1)
        return {};
    // The first row whose x, stepped from x, lies in the last column.
    const qint64 ahead = last > first ? qint64(last) * 65536 - line.x
                                      : line.x - qint64(first) * 65536 + 1;
    // Rounded up, in double for speed: both under 2^32, a quotient that is no integer
    // lies too far from one for its rounding to reach it.
    const int split = line.top + int(std::ceil(double(ahead) / double(std::abs(line.xStep))));
    return { { first, first + 1, line.top, split }, { last, last + 1, split, line.bottom } };
}

// The span a level segment is drawn as, or none: the engine steps it a column at a time,
// each end moved out by half a pixel, and lights a column whose start it reaches before it
// ends, in the row its ends lie in. A segment less than a pixel long might be drawn as a
// point: it has no span here.
Block spanOf(const Ends &e)
{
    if (e.y1 != e.y2 || std::abs(e.x2 - e.x1) < 64)
        return {};
    const int left = std::min(e.x1, e.x2), right = std::max(e.x1, e.x2);
    return { left >> 6, (right + 64) >> 6, e.y1 >> 6, (e.y1 >> 6) + 1 };
}

// Whether the pixels of r all lie in open: inline, as it is asked for every run.
bool within(const QRect &r, const QRect &open)
{
    return r.left() >= open.left() && r.right() <= open.right() && r.top() >= open.top()
            && r.bottom() <= open.bottom();
}

// The pixels within bounds inside the painter's clip, less a pixel at each edge for one
// that is no whole-pixel rectangle, as many more as a pixel of the painter's is wide; none
// where it is no rectangle.
QRect openPixels(const QPainter *painter, const QRect &bounds, const QTransform &transform)
{
    if (!painter->hasClipping())
        return bounds;
    const QRegion clip = painter->clipRegion();
    if (clip.rectCount() != 1)
        return {};
    const QRectF r = transform.mapRect(QRectF(clip.boundingRect()));
    const double margin = std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    const double left = std::ceil(r.left()) + margin, top = std::ceil(r.top()) + margin;
    const double right = std::floor(r.right()) - 1.0 - margin, bottom = std::floor(r.bottom()) - 1.0 - margin;
    if (!(left <= right && top <= bottom))
        return {};
    const QRect inner(QPoint(int(std::max(left, -1e9)), int(std::max(top, -1e9))),
                      QPoint(int(std::min(right, 1e9)), int(std::min(bottom, 1e9))));
    return bounds & inner;
}

} // namespace

std::optional<HairlineDevice> hairlineDevice(const QPainter *painter, bool wide)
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
    // The two formats the engine stores a line's colour into directly.
    if ((image->format() != QImage::Format_ARGB32_Premultiplied
         && image->format() != QImage::Format_RGB32)
        || painter->testRenderHint(QPainter::Antialiasing) || pen.brush().style() != Qt::SolidPattern
        || !pen.color().rgba64().isOpaque() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || image->width() > LargestDevice || image->height() > LargestDevice
        || !(std::abs(transform.dx()) < LargestDevice && std::abs(transform.dy()) < LargestDevice))
        return std::nullopt;
    // Width 0 and 1 draw at full coverage, thinner pens partly; flat caps make a segment's
    // ends depend on the one before it.
    const bool thin = transform.type() <= QTransform::TxTranslate && pen.style() == Qt::SolidLine
            && pen.capStyle() != Qt::FlatCap && (pen.widthF() == 0.0 || pen.widthF() == 1.0);
    AliasedPen stroke;
    if (!thin) {
        stroke = aliasedPen(pen, transform);
        if (!wide || stroke.kind != AliasedPen::Wide || !(transform.m11() > 0.0 && transform.m22() > 0.0))
            return std::nullopt;
    }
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
        d.open = openPixels(painter, d.bounds, transform);
    // The engine's own buffer: painting began by detaching the image.
    d.bits = const_cast<uchar *>(image->constBits());
    d.bytesPerLine = image->bytesPerLine();
    // An opaque colour premultiplies to itself; the engine rounds it to 8 bits a channel.
    d.colour = pen.color().rgba64().toArgb32();
    if (!thin) {
        // Its segments are stored only inside the open pixels.
        if (d.open.isEmpty())
            return std::nullopt;
        d.wide = true;
        d.sx = transform.m11();
        d.sy = transform.m22();
        d.width = stroke.width;
        d.squareCaps = stroke.caps;
    }
    return d;
}

namespace {

// The segments of a wide pen whose pixels all lie in the open pixels, stored as the spans
// the engine fills, one a row; the others are left to the engine, moved to the front.
int drawWideSpans(QLineF *segments, int count, const HairlineDevice &device)
{
    const DeviceScale scale { device.sx, device.dx, device.sy, device.dy };
    const QRect &open = device.open;
    const double reach = lineReach(device.width);
    // The rows of a steep segment light the same columns for long stretches, and the
    // segments of a dense column the same ones as each other: joined, their union is stored
    // once, when the batch is full and after the last segment. Of one opaque colour, the
    // segments light the same pixels in any order.
    std::array<Block, RunBatch> blocks;
    int blockCount = 0;
    const auto storeAll = [&] {
        for (int j = 0; j < blockCount; ++j)
            store(device, blocks[size_t(j)]);
        blockCount = 0;
    };
    const auto add = [&](int x, int y, int length, int rows) {
        if (blockCount == int(blocks.size()))
            storeAll();
        setAside(blocks.data(), blockCount, Block { x, x + length, y, y + rows });
    };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const QLineF &segment = segments[i];
        const QPointF a = scale.map(segment.p1()), b = scale.map(segment.p2());
        // Also false for NaN; a segment drawn as a point is the engine's.
        if (a == b
            || !(std::min(a.x(), b.x()) - reach >= open.left() && std::max(a.x(), b.x()) + reach <= open.right()
                 && std::min(a.y(), b.y()) - reach >= open.top() && std::max(a.y(), b.y()) + reach <= open.bottom())) {
            segments[kept++] = segment;
            continue;
        }
        wideRects(segment.p1(), segment.p2(), scale, device.width, device.squareCaps, add);
    }
    storeAll();
    return kept;
}

} // namespace

int drawHairlineRuns(QPainter *painter, QLineF *segments, int count, const HairlineDevice &device)
{
    if (device.wide)
        return drawWideSpans(segments, count, device);
    // Each segment gives at most two blocks. A run overlapping or touching one of the last
    // few in its column joins it.
    std::array<Block, 2 * RunBatch> blocks;
    int blockCount = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        Ends ends;
        if (endsOf(segments[i], device, ends)) {
            const Run run = runOf(ends);
            if (run.exists()) {
                setAside(blocks.data(), blockCount, run.first);
                if (run.second.exists())
                    setAside(blocks.data(), blockCount, run.second);
                continue;
            }
            const Block span = spanOf(ends);
            if (span.exists()) {
                setAside(blocks.data(), blockCount, span);
                continue;
            }
        }
        segments[kept++] = segments[i];
    }
    // Blocks wholly inside the open pixels are stored, the others filled through the
    // painter, which clips them, in the pen's colour.
    QVarLengthArray<QRect, 256> clipped;
    const auto fill = [&] {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        painter->drawRects(clipped.data(), int(clipped.size()));
        painter->setBrush(brush);
        painter->setPen(pen);
        clipped.clear();
    };
    const auto clip = [&](const QRect &r) {
        clipped.append(r.translated(-device.rectDx, -device.rectDy));
        if (clipped.size() == 256)
            fill();
    };
    for (int j = 0; j < blockCount; ++j) {
        const Block &b = blocks[size_t(j)];
        const QRect pixels(b.left, b.top, b.right - b.left, b.bottom - b.top);
        if (within(pixels, device.open))
            store(device, b);
        else
            clip(pixels);
    }
    if (!clipped.isEmpty())
        fill();
    return kept;
}

} // namespace VelPlotInternal
