/*
 * Maps each point style to QPainter calls around a centre, using whatever pen, brush and font the
 * painter already holds. Polygon styles scale a table of unit offsets by s, while circle, square
 * and letter share one bounding square. The two predicates read the painter's current state, so an
 * answer holds only until its pen, brush, transform, hints or composition mode change. drawSymbol
 * itself asks the first of them for the asterisk.
 */
#include "VelPlotSymbols_p.h"

#include "VelPlotShapes_p.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <array>
#include <cmath>
#include <iterator>

namespace VelPlotInternal {

namespace {

// N comes from the table passed in, so the vertices need no heap and no separate count. With
// centre (10, 10) and s = 4, the triangle's corners become (6, 14), (10, 6) and (14, 14).
template<size_t N>
void drawPolygon(QPainter *painter, const QPointF &centre, double s, const Offset (&offsets)[N])
{
    std::array<QPointF, N> vertices;
    for (size_t i = 0; i < N; ++i)
        vertices[i] = vertex(centre, s, offsets[i]);
    painter->drawPolygon(vertices.data(), int(N), Qt::OddEvenFill);
}

} // namespace

void drawSymbol(QPainter *painter, VelPlotObject::PointStyle style, const QPointF &centre, double s,
                const QString *label)
{
    if (std::isnan(s))
        return; // no shape to draw, and Qt warns about NaN geometry
    switch (style) {
    case VelPlotObject::Circle:
        painter->drawEllipse(symbolSquare(centre, s));
        break;
    case VelPlotObject::Letter:
        // s only places the letter; the painter's font sets its size. A null label becomes an
        // empty string, which draws nothing.
        painter->drawText(symbolSquare(centre, s), Qt::AlignCenter,
                          firstCharacter(label ? *label : QString()));
        break;
    case VelPlotObject::Triangle:
        drawPolygon(painter, centre, s, TriangleVertices);
        break;
    case VelPlotObject::Square:
        painter->drawRect(symbolSquare(centre, s));
        break;
    case VelPlotObject::Pentagon:
        drawPolygon(painter, centre, s, PentagonVertices);
        break;
    case VelPlotObject::Hexagon:
        drawPolygon(painter, centre, s, HexagonVertices);
        break;
    case VelPlotObject::Asterisk: {
        std::array<QLineF, std::size(AsteriskEnds)> spokes;
        for (size_t i = 0; i < spokes.size(); ++i)
            spokes[i] = QLineF(centre, vertex(centre, s, AsteriskEnds[i]));
        // All spokes meet at the centre, so they overlap there whatever s is.
        if (drawsLinesAlike(painter)) {
            painter->drawLines(spokes.data(), int(spokes.size()));
        } else {
            for (const QLineF &spoke : spokes)
                painter->drawLine(spoke);
        }
        break;
    }
    case VelPlotObject::Star:
        drawPolygon(painter, centre, s, StarVertices);
        break;
    default: // NoPoints and values outside the enumeration draw nothing
        break;
    }
}

bool drawsLinesAlike(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    // Transform types are ordered by complexity, so this admits only identity and translation;
    // under scaling, a pen of width 1 could cover more than one device pixel. An inactive painter
    // has no engine and yields false.
    return engine && engine->type() == QPaintEngine::Raster
            && painter->deviceTransform().type() <= QTransform::TxTranslate
            && painter->pen().widthF() <= 1.0;
}

bool drawsSquaresAlike(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster
        || painter->testRenderHint(QPainter::Antialiasing)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // A gradient, pattern or translucent colour would let the painting order show through.
    const auto opaqueColour = [](const QBrush &brush) {
        return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
    };
    const QPen &pen = painter->pen();
    const QBrush &brush = painter->brush();
    const bool stroked = pen.style() != Qt::NoPen;
    const bool filled = brush.style() != Qt::NoBrush;
    if ((stroked && !opaqueColour(pen.brush())) || (filled && !opaqueColour(brush)))
        return false;
    // With only an outline or only a fill, one colour is in play; a red outline around a black
    // fill gives false.
    return !stroked || !filled || pen.color() == brush.color();
}

} // namespace VelPlotInternal
