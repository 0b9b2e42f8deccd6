#pragma once

// The extent of the finite data of data sets, to fit the limits to, and how the secondary
// limits follow a change of the primary ones.

#include "VelPlotLogScale_p.h"

#include <QtCore/QRectF>

#include <cmath>
#include <limits>

class VelPlotObject;

namespace VelPlotInternal {

// On a logarithmic direction only positive values count, and bars do not reach down to 0.
struct DataBounds
{
    DataBounds() = default;
    explicit DataBounds(const LogDirections &log) : log(log) { }

    LogDirections log;
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    void includeX(double x)
    {
        if (std::isfinite(x) && (!log.x || x > 0.0)) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    void includeY(double y)
    {
        if (std::isfinite(y) && (!log.y || y > 0.0)) {
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    bool hasX() const { return left <= right; }
    bool hasY() const { return bottom <= top; }
};

// Adds the finite data of object to bounds: a series' whole data, bars to their edges and 0.
void addDataBounds(const VelPlotObject &object, DataBounds &bounds);

// The limits for bounds, widened by margin times the span on each side; a single value
// gets a span of 1 about it. Null where bounds hold nothing in a direction: that direction
// of current stays. On a logarithmic direction of bounds, all of it holds for the
// logarithms: a single value gets a decade.
QRectF fittedLimits(const DataBounds &bounds, double margin, const QRectF &current);

// Secondary limits moved by the same relative change as the primary ones from before to after;
// on a directions asked to be logarithmic, the change of the logarithms where both limits
// have them, applied to the secondary logarithms where those have them.
QRectF followed(const QRectF &before, const QRectF &after, const QRectF &secondary,
                const LogDirections &log = {});

} // namespace VelPlotInternal
