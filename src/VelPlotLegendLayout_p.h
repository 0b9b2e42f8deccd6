#pragma once

// A legend's box: its rows laid out for a font, its place on the plot, and its drawing.
// Everything here runs on the painter's thread, between the drawing of the data sets and
// the placing of their labels, while no helper holds the plot mask.

#include "VelPlotObject_p.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QColor>

class QFontMetricsF;
class QPainter;

namespace VelPlotInternal {

class PlotMask;

// What the legend's box marks on every pixel of the plot mask it covers: all a pixel
// holds, since nothing under the box shows.
inline constexpr float LegendWeight = 255.0f;
// Between the box and the plot area's edges, for the places inside.
inline constexpr int LegendInset = 6;
// Between the plot area's right edge and a box placed right of it.
inline constexpr int LegendOutsideGap = 8;

struct LegendRow
{
    const VelPlotObject::Private *set = nullptr;
    int top = 0; // from the box's top
    int height = 0;
    double symbolSize = 0.0; // half the side of the sample's symbol
};

struct LegendLayout
{
    // The rows of the data sets listed, in order, laid out for metrics.
    static LegendLayout of(const QList<VelPlotObject *> &sets, const QFontMetricsF &metrics);
    bool isEmpty() const { return rows.isEmpty(); }

    QList<LegendRow> rows;
    QSize size; // of the whole box
    int sampleWidth = 0;
};

// The box's top left corner in a corner of area, or, for a box larger than the area, as
// near it as keeps the box's top left inside.
enum class LegendCorner { TopRight, TopLeft, BottomRight, BottomLeft };
QPoint legendCorner(LegendCorner corner, const QSize &box, const QRect &area);

// Where a box of this size covers the least of mask inside area, by the labels' cost rule.
QPoint leastCoveredPlace(const QSize &box, const QRect &area, PlotMask &mask);

// Draws the box at box, with the painter's font, cut off at clip, in the painter's
// coordinates. The painter's state is kept.
void drawLegend(QPainter *painter, const LegendLayout &layout, const QRect &box,
                const QColor &foreground, const QColor &background, const QRectF &clip);

} // namespace VelPlotInternal
