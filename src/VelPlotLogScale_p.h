#pragma once

// Logarithmic directions of the limits: where one applies, and the limits in the space in
// which the mapping is linear, log10 of the data on a logarithmic direction.

#include <QtCore/QRectF>

#include <cmath>
#include <limits>

namespace VelPlotInternal {

// Navigation keeps the logarithms of limits within these, so that 10 to either is a
// normal, finite double, and so is any span between them.
constexpr double LowestLogLimit = -307.0;
constexpr double HighestLogLimit = 308.0;

// Which directions are logarithmic: as the widget was asked, or in effect for some limits.
struct LogDirections
{
    bool x = false;
    bool y = false;
};

// The base-ten logarithm of a value drawn on a logarithmic direction; NaN for values at or
// below zero, which are not drawn there, as a NaN is not.
inline double logOf(double v)
{
    return v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

// Whether a direction asked to be logarithmic is so over [low, low + span]: only limits that
// are both positive and finite, and whose logarithms differ, have a logarithmic scale.
inline bool logApplies(bool asked, double low, double span)
{
    if (!asked || !(low > 0.0))
        return false;
    const double high = low + span;
    return std::isfinite(high) && std::log10(high) > std::log10(low);
}

// The directions of limits that are logarithmic in effect.
inline LogDirections effectiveLog(const LogDirections &asked, const QRectF &limits)
{
    return { logApplies(asked.x, limits.x(), limits.width()),
             logApplies(asked.y, limits.y(), limits.height()) };
}

// Limits in the space in which the mapping is linear: log10 on the directions of log.
inline QRectF scaledLimits(const QRectF &limits, const LogDirections &log)
{
    double x = limits.x(), w = limits.width(), y = limits.y(), h = limits.height();
    if (log.x) {
        const double low = std::log10(x);
        w = std::log10(x + w) - low;
        x = low;
    }
    if (log.y) {
        const double low = std::log10(y);
        h = std::log10(y + h) - low;
        y = low;
    }
    return QRectF(x, y, w, h);
}

// Scaled limits back in data units: the inverse of scaledLimits().
inline QRectF unscaledLimits(const QRectF &scaled, const LogDirections &log)
{
    double x = scaled.x(), w = scaled.width(), y = scaled.y(), h = scaled.height();
    if (log.x) {
        const double low = std::pow(10.0, x);
        w = std::pow(10.0, x + w) - low;
        x = low;
    }
    if (log.y) {
        const double low = std::pow(10.0, y);
        h = std::pow(10.0, y + h) - low;
        y = low;
    }
    return QRectF(x, y, w, h);
}

} // namespace VelPlotInternal
