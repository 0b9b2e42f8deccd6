#pragma once

// Draws one data set into a paint context: its bars, its lines, its symbols, then the
// labels of its points.

#include "VelPlotObject_p.h"
#include "VelPlotPaintContext_p.h"

namespace VelPlotInternal {

// Draws set. Its marks go into the mask only when something reads them: marksNeeded says
// that a label search later in this paint will; they are then made on a helper thread
// while this one draws, where that pays.
void paintDataSet(const PaintContext &context, const VelPlotObject::Private &set, bool marksNeeded);

} // namespace VelPlotInternal
