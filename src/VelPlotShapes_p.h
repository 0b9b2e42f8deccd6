#pragma once

// Where a data set's marks go in plot-area pixels: the outlines of the symbols, relative
// to a point, and the rectangles of the bars. The painter, the mask marking and the
// benchmark's raw-QPainter floors all place them by these rules.

#include "VelPlotMapping_p.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace VelPlotInternal {

using Offset = std::array<double, 2>; // a vertex, in units of the symbol size from the centre

inline constexpr Offset TriangleVertices[] = { { -1, 1 }, { 0, -1 }, { 1, 1 } };
inline constexpr Offset PentagonVertices[] = { { 0, -1 }, { 1, -0.309 }, { 0.588, 1 },
                                               { -0.588, 1 }, { -1, -0.309 } };
inline constexpr Offset HexagonVertices[] = { { 0, 1 }, { 1, 0.5 }, { 1, -0.5 },
                                              { 0, -1 }, { -1, -0.5 }, { -1, 0.5 } };
inline constexpr Offset AsteriskEnds[] = { { 0, 1 }, { 1, 0.5 }, { 1, -0.5 },
                                           { 0, -1 }, { -1, 0.5 }, { -1, -0.5 } };
inline constexpr Offset StarVertices[] = { { 0, -1 },         { 0.2245, -0.309 }, { 1, -0.309 },
                                           { 0.363, 0.118 },  { 0.588, 1 },       { 0, 0.382 },
                                           { -0.588, 1 },     { -0.363, 0.118 },  { -1, -0.309 },
                                           { -0.2245, -0.309 } };

inline QPointF vertex(const QPointF &centre, double s, const Offset &offset)
{
    return QPointF(centre.x() + offset[0] * s, centre.y() + offset[1] * s);
}

// The square a symbol of size s fills: its side is 2 s.
inline QRectF symbolSquare(const QPointF &centre, double s)
{
    return QRectF(centre.x() - s, centre.y() - s, 2 * s, 2 * s);
}

// The label's first whole character: a surrogate pair is one character, not two.
inline QString firstCharacter(const QString &label)
{
    const bool pair = label.size() >= 2 && label.at(0).isHighSurrogate()
            && label.at(1).isLowSurrogate();
    return label.left(pair ? 2 : 1);
}

// The widths of a data set's bars, point by point in order: a bar without a width of its
// own reaches to the next point, and the last one repeats the width of the bar before it.
class BarWidths
{
public:
    double next(double ownWidth, double x, bool hasNext, double nextX)
    {
        if (ownWidth != 0.0)
            width = ownWidth;
        else if (hasNext)
            width = nextX - x;
        return width;
    }

private:
    double width = 0.0;
};

// The bar at data x, from y = 0 to y, w data units wide; nothing when an edge is NaN,
// as such a bar has no shape (antialiased, Qt takes seconds over one). On a logarithmic y,
// where 0 lies nowhere, a bar rises from the bottom edge of the plot area instead; one with
// an edge at or below zero on a logarithmic direction maps to NaN and is left out.
inline std::optional<QRectF> barRect(const Mapping &mapping, double x, double y, double w)
{
    const QPointF a = mapping.map(x - w / 2, mapping.barBase());
    const QPointF b = mapping.map(x + w / 2, y);
    const QRectF bar = QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())).normalized();
    if (std::isnan(bar.x()) || std::isnan(bar.y()) || std::isnan(bar.width())
        || std::isnan(bar.height()))
        return std::nullopt;
    if (std::abs(a.x()) < FarAway && std::abs(a.y()) < FarAway && std::abs(b.x()) < FarAway
        && std::abs(b.y()) < FarAway)
        return bar;
    // An edge beyond single precision maps to infinity, on which Qt's raster engine fails;
    // brought to FarAway it changes no pixel of any plot area.
    const auto bring = [](double v) { return std::clamp(v, -FarAway, FarAway); };
    return QRectF(QPointF(bring(std::min(a.x(), b.x())), bring(std::min(a.y(), b.y()))),
                  QPointF(bring(std::max(a.x(), b.x())), bring(std::max(a.y(), b.y()))));
}

} // namespace VelPlotInternal
