#include "VelPlotLegendLayout_p.h"

#include "VelPlotDataSetPainter_p.h"
#include "VelPlotMask_p.h"
#include "VelPlotSymbols_p.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace VelPlotInternal {

namespace {

// Inside the frame, around the rows.
constexpr int Padding = 4;
// Between a sample and its name.
constexpr int TextGap = 6;
// The narrowest sample: long enough to show a line's dashes.
constexpr int MinimumSampleWidth = 24;
// At most this many places along each side are tried for the best place: enough to find
// room between clusters, and a bounded cost on any plot area.
constexpr int MostPlacesPerSide = 64;
// What lies this close around the box counts as covered: the mask holds a symbol's or a
// line's marks a pixel or so inside its ink. Less than the inset, so that the corners
// stay inside.
constexpr int Clearance = 2;
static_assert(Clearance < LegendInset);
// The finest step between the places tried, in pixels.
constexpr int FinestPlaceStep = 4;

constexpr int NameFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

int ceilToInt(double v)
{
    // Sizes of texts and symbols: far below int's range once capped, NaN taken as 0.
    return std::isnan(v) ? 0 : int(std::ceil(std::clamp(v, 0.0, double(1 << 28))));
}

// The sample stays within its row: a pen wider than the row is drawn as wide as it.
QPen samplePen(const QPen &pen, int rowHeight)
{
    QPen drawn = drawable(pen);
    if (drawn.widthF() > rowHeight)
        drawn.setWidthF(rowHeight);
    return drawn;
}

// The pixels from left, top, of this size, in the painter's coordinates, whose whole
// numbers are pixel centres.
QRectF pixelArea(int left, int top, int width, int height)
{
    return QRectF(left - 0.5, top - 0.5, width, height);
}

void clipTo(QPainter *painter, const QRectF &area, const QRectF &clip)
{
    painter->setClipRect(area & clip, Qt::ReplaceClip);
}

void drawSample(QPainter *painter, const LegendRow &row, int left, int top, int width)
{
    const VelPlotObject::Private &set = *row.set;
    const int h = row.height;
    const int centreX = left + width / 2;
    const int centreY = top + h / 2;
    if (set.plotTypes & VelPlotObject::Bars) {
        painter->setPen(samplePen(set.barPen, h));
        painter->setBrush(drawable(set.barBrush));
        painter->drawRect(QRectF(left + 3, top + 2, width - 7, h - 5));
    }
    if (set.plotTypes & VelPlotObject::Lines) {
        painter->setPen(samplePen(set.linePen, h));
        painter->drawLine(QLineF(left + 1, centreY, left + width - 2, centreY));
    }
    if (set.plotTypes & VelPlotObject::Points) {
        painter->setPen(samplePen(set.pen, h));
        painter->setBrush(drawable(set.brush));
        drawSymbol(painter, set.pointStyle, QPointF(centreX, centreY), row.symbolSize, &set.name);
    }
}

} // namespace

LegendLayout LegendLayout::of(const QList<VelPlotObject *> &sets, const QFontMetricsF &metrics)
{
    LegendLayout layout;
    const double lineHeight = metrics.height();
    int textWidth = 0;
    int sampleWidth = MinimumSampleWidth;
    int top = Padding;
    for (const VelPlotObject *object : sets) {
        const VelPlotObject::Private &set = *VelPlotObject::Private::get(object);
        if (set.name.isEmpty() || !set.legendShown)
            continue;
        LegendRow row;
        row.set = &set;
        row.top = top;
        // A symbol as large as in the plot, up to a line of text high on each side.
        const double size = std::abs(set.size);
        row.symbolSize = std::isnan(size) ? size : std::min(size, lineHeight);
        const int symbolSide = (set.plotTypes & VelPlotObject::Points)
                ? ceilToInt(2.0 * row.symbolSize) + 3 : 0;
        row.height = std::max(ceilToInt(lineHeight) + 2, symbolSide);
        sampleWidth = std::max(sampleWidth, symbolSide + 2);
        const QRectF text = metrics.boundingRect(QRectF(), NameFlags, set.name);
        textWidth = std::max(textWidth, ceilToInt(text.width()));
        top = int(std::min<qint64>(qint64(top) + row.height, 1 << 28));
        layout.rows.append(row);
    }
    if (layout.rows.isEmpty())
        return layout;
    layout.sampleWidth = sampleWidth;
    const qint64 width = qint64(Padding) + sampleWidth + TextGap + textWidth + Padding;
    layout.size = QSize(int(std::min<qint64>(width, 1 << 28)), top + Padding);
    return layout;
}

QPoint legendCorner(LegendCorner corner, const QSize &box, const QRect &area)
{
    const int left = area.left() + LegendInset;
    const int top = area.top() + LegendInset;
    const int right = std::max(area.left() + area.width() - LegendInset - box.width(), area.left());
    const int bottom = std::max(area.top() + area.height() - LegendInset - box.height(), area.top());
    switch (corner) {
    case LegendCorner::TopRight:
        return QPoint(right, top);
    case LegendCorner::TopLeft:
        return QPoint(left, top);
    case LegendCorner::BottomRight:
        return QPoint(right, bottom);
    case LegendCorner::BottomLeft:
        return QPoint(left, bottom);
    }
    return QPoint(left, top);
}

QPoint leastCoveredPlace(const QSize &box, const QRect &area, PlotMask &mask)
{
    std::optional<QPoint> best;
    float bestCost = std::numeric_limits<float>::infinity();
    const auto consider = [&](const QPoint &at) {
        const float cost = mask.cost(QRect(at, box).adjusted(-Clearance, -Clearance, Clearance, Clearance));
        if (!best || cost < bestCost) {
            best = at;
            bestCost = cost;
        }
    };
    for (LegendCorner corner : { LegendCorner::TopRight, LegendCorner::TopLeft,
                                 LegendCorner::BottomRight, LegendCorner::BottomLeft }) {
        consider(legendCorner(corner, box, area));
        if (bestCost == 0.0f)
            return *best;
    }
    const QPoint from = legendCorner(LegendCorner::TopLeft, box, area);
    const QPoint to = legendCorner(LegendCorner::BottomRight, box, area);
    const auto step = [](int span) { return std::max(FinestPlaceStep, span / MostPlacesPerSide + 1); };
    const int xStep = step(to.x() - from.x());
    const int yStep = step(to.y() - from.y());
    for (int y = from.y(); y <= to.y(); y += yStep) {
        for (int x = from.x(); x <= to.x(); x += xStep)
            consider(QPoint(x, y));
    }
    // Then to the pixel, between the places tried about the cheapest.
    const QPoint coarse = *best;
    for (int y = std::max(coarse.y() - yStep + 1, from.y()); y < coarse.y() + yStep && y <= to.y(); ++y) {
        for (int x = std::max(coarse.x() - xStep + 1, from.x()); x < coarse.x() + xStep && x <= to.x(); ++x) {
            if (bestCost == 0.0f)
                return *best;
            consider(QPoint(x, y));
        }
    }
    return *best;
}

void drawLegend(QPainter *painter, const LegendLayout &layout, const QRect &box,
                const QColor &foreground, const QColor &background, const QRectF &clip)
{
    painter->save();
    const QRectF whole = pixelArea(box.left(), box.top(), box.width(), box.height());
    clipTo(painter, whole, clip);
    painter->fillRect(whole, background);
    painter->setPen(QPen(foreground, 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));

    const int sampleLeft = box.left() + Padding;
    const int textLeft = sampleLeft + layout.sampleWidth + TextGap;
    const int textWidth = box.left() + box.width() - Padding - textLeft;
    for (const LegendRow &row : layout.rows) {
        const int top = box.top() + row.top;
        if (!pixelArea(box.left(), top, box.width(), row.height).intersects(clip))
            continue; // out of sight, as most rows of a very long legend are
        clipTo(painter, pixelArea(sampleLeft, top, layout.sampleWidth, row.height), clip);
        drawSample(painter, row, sampleLeft, top, layout.sampleWidth);
        clipTo(painter, whole, clip);
        painter->setPen(foreground);
        painter->drawText(pixelArea(textLeft, top, textWidth, row.height), NameFlags, row.set->name);
    }
    painter->restore();
}

} // namespace VelPlotInternal
