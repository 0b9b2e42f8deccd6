#pragma once

// Conversions from plot-area coordinates to whole pixels that are safe for any double:
// rounding as Qt's toPoint() and toRect() do, without their undefined behaviour on NaN
// and on values beyond the int range.

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace VelPlotPixels {

static_assert(std::numeric_limits<float>::is_iec559, "single-precision rounding needs IEEE floats");

// Far outside any plot area, yet small enough that sums of two such values fit an int.
constexpr double FarAway = 536870912.0; // 2^29

// Rounds to the nearest float. The store through volatile keeps optimisers from
// dropping the rounding when two coordinates are converted side by side.
inline double toSingle(double v)
{
    volatile float f = static_cast<float>(v);
    return f;
}

// Whether p, rounded as QPointF::toPoint() does, lies inside r; NaN and far-away
// points never do.
inline bool containsRounded(const QRect &r, const QPointF &p)
{
    if (!(std::abs(p.x()) < FarAway && std::abs(p.y()) < FarAway))
        return false;
    return r.contains(p.toPoint());
}

// r rounded as QRectF::toRect() does, or nothing when an edge is NaN. Edges far outside
// are first brought to FarAway, which changes no pixel of any plot area.
inline std::optional<QRect> toPixels(const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (std::abs(x) < FarAway && std::abs(y) < FarAway && std::abs(w) < FarAway
        && std::abs(h) < FarAway)
        return r.toRect();
    const double x2 = x + w, y2 = y + h;
    if (std::isnan(x) || std::isnan(y) || std::isnan(x2) || std::isnan(y2))
        return std::nullopt;
    const auto bring = [](double v) { return std::clamp(v, -FarAway, FarAway); };
    return QRectF(QPointF(bring(x), bring(y)), QPointF(bring(x2), bring(y2))).toRect();
}

} // namespace VelPlotPixels
