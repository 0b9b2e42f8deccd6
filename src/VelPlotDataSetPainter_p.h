#pragma once

// Draws one data set into a paint context: its bars, its lines, its symbols, then the
// labels of its points.

#include "VelPlotObject_p.h"
#include "VelPlotPaintContext_p.h"

#include <QtGui/QBrush>
#include <QtGui/QPen>

namespace VelPlotInternal {

// Draws set. Its marks go into the mask only when something reads them: marksNeeded says
// that a label search later in this paint will; they are then made on a helper thread
// while this one draws, where that pays.
void paintDataSet(const PaintContext &context, const VelPlotObject::Private &set, bool marksNeeded);

// The same in two passes, for a paint in which something else comes between the data and
// the labels: drawDataSet() draws all but the labels, and placeDataSetLabels() then places
// and draws the labels of the data set drawn, in the painter's current font.
void drawDataSet(const PaintContext &context, const VelPlotObject::Private &set, bool marksNeeded);
void placeDataSetLabels(const PaintContext &context, const VelPlotObject::Private &set);

// A pen or brush as the data sets draw it: one Qt cannot paint safely (an infinite width,
// a gradient or transform far out or not finite) is tamed into one it can.
QPen drawable(const QPen &pen);
QBrush drawable(const QBrush &brush);

} // namespace VelPlotInternal
