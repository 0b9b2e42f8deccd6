#include "VelPlotNavigation_p.h"

#include "VelPlotLogScale_p.h"

#include <algorithm>
#include <cmath>

namespace VelPlotInternal {

namespace {

// Limits stay within ±2^1020, so that any span between them is a finite double.
constexpr double Largest = 0x1p1020;

// The smallest span over pixels pixels about values of magnitude: each pixel then spans
// 2^12 steps of the doubles there, so that neighbouring pixels hold distinct values and
// a pan by one pixel moves the limits by a pixel; never so small that pixels / span, as
// the mapping scales by, overflows.
double resolvable(double magnitude, double pixels)
{
    const double across = std::max(pixels, 1.0);
    return std::max(magnitude * 0x1p-40 * across, across * 0x1p-960);
}

RangeBounds boundsOf(double minimum, double maximum, double areaLow, double areaSpan)
{
    RangeBounds b;
    b.minimum = std::isfinite(minimum) && minimum > 0.0 ? minimum : 0.0;
    b.maximum = std::isfinite(maximum) && maximum > 0.0 ? maximum : 0.0;
    const double areaHigh = areaLow + areaSpan;
    if (std::isfinite(areaLow) && std::isfinite(areaHigh) && areaSpan > 0.0) {
        b.bounded = true;
        b.areaLow = areaLow;
        b.areaHigh = areaHigh;
    }
    return b;
}

} // namespace

RangeBounds NavigationBounds::x() const
{
    const QRectF a = area.normalized();
    return boundsOf(minimumSpan.width(), maximumSpan.width(), area.isNull() ? 0.0 : a.x(),
                    area.isNull() ? 0.0 : a.width());
}

RangeBounds NavigationBounds::y() const
{
    const QRectF a = area.normalized();
    return boundsOf(minimumSpan.height(), maximumSpan.height(), area.isNull() ? 0.0 : a.y(),
                    area.isNull() ? 0.0 : a.height());
}

RangeBounds logBounds(const RangeBounds &b, double pixels)
{
    RangeBounds log = b;
    log.bounded = true;
    log.areaLow = LowestLogLimit;
    log.areaHigh = HighestLogLimit;
    if (b.bounded && b.areaHigh > 0.0) {
        const double high = std::min(std::log10(b.areaHigh), HighestLogLimit);
        const double low = b.areaLow > 0.0 ? std::max(std::log10(b.areaLow), LowestLogLimit) : LowestLogLimit;
        if (low < high) {
            log.areaLow = low;
            log.areaHigh = high;
        }
    }
    // Each pixel then spans a ratio of 1 + 2^-40 or more, thousands of doubles at any value.
    log.minimum = std::max(log.minimum, 0x1p-40 * std::max(pixels, 1.0));
    return log;
}

Range bounded(const Range &range, double fraction, const RangeBounds &bounds, double pixels)
{
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.5;
    double lowest = -Largest, highest = Largest;
    if (bounds.bounded) {
        lowest = std::max(lowest, bounds.areaLow);
        highest = std::min(highest, bounds.areaHigh);
    }
    double maxSpan = highest - lowest;
    if (bounds.maximum > 0.0)
        maxSpan = std::min(maxSpan, bounds.maximum);

    double low = std::isnan(range.low) ? 0.0 : std::clamp(range.low, -Largest, Largest);
    double span = std::isfinite(range.span) && range.span > 0.0 ? range.span : maxSpan;
    double anchor = low + f * std::min(span, 2 * Largest);
    anchor = std::clamp(anchor, lowest, highest);

    // The resolvable span depends on where the limits end up: settle it twice. A span
    // that changes keeps the anchor in place; one that stays keeps low as it is. The
    // caller's bounds give way to it: limits the widget cannot tell apart are no limits.
    for (int pass = 0; pass < 2; ++pass) {
        // Of limits within the bounds, where they end up unless the floor itself is wider.
        const double magnitude = std::max({ std::abs(anchor), std::abs(std::clamp(low, lowest, highest)),
                                            std::abs(std::clamp(low + span, lowest, highest)) });
        const double minSpan = std::max(std::min(bounds.minimum, maxSpan), resolvable(magnitude, pixels));
        const double kept = std::max(std::min(span, maxSpan), minSpan);
        if (kept != span) {
            span = kept;
            low = anchor - f * span;
        }
        low = std::max(lowest, std::min(low, highest - span));
    }
    return { low, span };
}

Range zoomed(const Range &range, double fraction, double factor, const RangeBounds &bounds, double pixels)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return bounded(range, fraction, bounds, pixels);
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.5;
    const double anchor = range.low + f * range.span;
    const double span = range.span / factor;
    return bounded({ anchor - f * span, span }, f, bounds, pixels);
}

Range panned(const Range &range, double shift, const RangeBounds &bounds, double pixels)
{
    if (!std::isfinite(shift))
        return bounded(range, 0.5, bounds, pixels);
    return bounded({ range.low + shift * range.span, range.span }, 0.5, bounds, pixels);
}

} // namespace VelPlotInternal
