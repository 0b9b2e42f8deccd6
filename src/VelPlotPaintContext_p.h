#pragma once

// What a data set is drawn into: the painter, the mapping from data to plot-area pixels,
// the plot area, and the mask and label placer of the widget it belongs to. The widget
// makes one for each paint; a data set draws into it and never calls back into the widget.

#include "VelPlotMapping_p.h"

#include <QtCore/QRect>

class QPainter;

namespace VelPlotInternal {

class LabelPlacer;
class PlotMask;

struct PaintContext
{
    QPainter *painter = nullptr; // active, with its origin at the plot area's top-left pixel
    Mapping mapping;
    QRect plotArea; // the widget's pixRect()
    PlotMask *mask = nullptr;
    LabelPlacer *labels = nullptr;
};

} // namespace VelPlotInternal
