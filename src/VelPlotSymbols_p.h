#pragma once

// Drawing a data set's symbols with QPainter, and when QPainter's calls for many
// primitives at once paint exactly what one call per primitive paints.

#include "VelPlotObject.h"

#include <QtCore/QPointF>

class QPainter;
class QString;

namespace VelPlotInternal {

// Draws one symbol of style centred on centre, filling the square of side 2 s; Letter
// draws the first character of label, which may be null.
void drawSymbol(QPainter *painter, VelPlotObject::PointStyle style, const QPointF &centre, double s,
                const QString *label);

// Whether one drawLines() call paints exactly what one drawLine() per segment paints:
// true where the raster engine draws thin pens line by line either way. Wider pens are
// stroked as one path there, which blends differently where segments overlap.
bool drawsLinesAlike(const QPainter *painter);

// Whether one drawRects() call paints exactly what one drawRect() per square paints: the
// same call draws each rectangle either way, so only the order of their fills and outlines
// could differ, and it cannot show where everything is painted in one opaque colour.
bool drawsSquaresAlike(const QPainter *painter);

} // namespace VelPlotInternal
