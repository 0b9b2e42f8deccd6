#pragma once

// Where the library puts what it draws: the symbol shapes, the tick positions, the
// label flags and the axes' font. The benchmark's raw-QPainter floors draw by them too.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>

#include <array>

namespace VelPlotGeometry {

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

inline constexpr int LabelFlags = Qt::AlignCenter | Qt::TextSingleLine;

inline QPointF vertex(const QPointF &centre, double s, const Offset &offset)
{
    return QPointF(centre.x() + offset[0] * s, centre.y() + offset[1] * s);
}

// The label's first whole character: a surrogate pair is one character, not two.
inline QString firstCharacter(const QString &label)
{
    const bool pair = label.size() >= 2 && label.at(0).isHighSurrogate()
            && label.at(1).isLowSurrogate();
    return label.left(pair ? 2 : 1);
}

// Where the grid and the axes put a tick value, in plot-area pixels: x across a plot
// area w wide, y down one h high, by the data rectangle r.
inline double tickX(double x, const QRectF &r, int w)
{
    return ((x - r.x()) * w) / r.width();
}

inline double tickY(double y, const QRectF &r, int h)
{
    return (1.0 - (y - r.y()) / r.height()) * h;
}

// The axes' font: 2 points, or for a font sized in pixels 2 pixels, smaller than the
// painter's, unless that leaves nothing; a size that is not positive makes Qt warn.
inline QFont axisFont(QFont font)
{
    if (font.pointSizeF() > 2.0)
        font.setPointSizeF(font.pointSizeF() - 2.0);
    else if (font.pixelSize() > 2)
        font.setPixelSize(font.pixelSize() - 2);
    return font;
}

} // namespace VelPlotGeometry
