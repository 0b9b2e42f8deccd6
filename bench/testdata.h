#pragma once

#include <QtCore/QPointF>

#include <vector>

class VelPlotSeries;
class VelPlotWidget;

// The data every benchmark plots: count points of a sine with a little noise from a fixed
// seed, x rising evenly from TestXLow to TestXHigh, y between -1.1 and 1.1.
std::vector<QPointF> noisySine(int count);

constexpr double TestXLow = 0.0;
constexpr double TestXHigh = 10.0;
constexpr double TestYLow = -1.5;
constexpr double TestYHigh = 1.5;

// Sets the limits the test data lies well within.
void setTestLimits(VelPlotWidget &widget);

// A series of count points of the test data, a child of widget and attached to it.
VelPlotSeries *attachReducedLine(VelPlotWidget &widget, int count);
