/*
 * Turns the finite extent of data sets into axis limits and carries a change of the primary limits
 * over to the secondary ones. The extent is gathered in a DataBounds that starts out inverted, so
 * a direction without usable data stays recognisable and keeps its current limits. Fitting and
 * following are both plain linear arithmetic: for logarithmic directions the limits are first
 * replaced by their logarithms, run through that same arithmetic and then converted back.
 */
#include "VelPlotFit_p.h"

#include "VelPlotObject_p.h"
#include "VelPlotPoint_p.h"
#include "VelPlotShapes_p.h"

#include <algorithm>

namespace VelPlotInternal {

void addDataBounds(const VelPlotObject &object, DataBounds &bounds)
{
    const VelPlotObject::Private *set = VelPlotObject::Private::get(&object);
    // A set with a source answers for its own extent; the points and the bar handling below are
    // then not looked at.
    if (set->source) {
        set->source->addBounds(bounds);
        return;
    }
    const QList<VelPlotPoint *> &points = set->points;
    const bool bars = set->plotTypes & VelPlotObject::Bars;
    BarWidths widths;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const VelPlotPoint::Private *p = VelPlotPoint::Private::get(points.at(i));
        bounds.includeX(p->position.x());
        bounds.includeY(p->position.y());
        if (!bars)
            continue;
        const bool hasNext = i + 1 < points.size();
        // Asked for each point of a bar set, in order, before the check for finite values.
        const double w = widths.next(p->barWidth, p->position.x(), hasNext,
                                     hasNext ? VelPlotPoint::Private::get(points.at(i + 1))->position.x() : 0.0);
        if (std::isfinite(p->position.y()) && std::isfinite(w)) {
            // On a logarithmic x, includeX() drops an edge at or below 0, so such a bar counts by
            // its position and right edge only.
            bounds.includeX(p->position.x() - w / 2);
            bounds.includeX(p->position.x() + w / 2);
            if (!bounds.log.y)
                bounds.includeY(0.0);
        }
    }
}

namespace {

QRectF fittedLinearly(const DataBounds &bounds, double margin, const QRectF &current);

// 10 to these is finite and not zero.
constexpr double LowestLogarithm = -323.0;
constexpr double HighestLogarithm = 308.0;

} // namespace

QRectF fittedLimits(const DataBounds &bounds, double margin, const QRectF &current)
{
    // A direction without data must not be scaled: its infinite bounds have no usable logarithm.
    const LogDirections log { bounds.log.x && bounds.hasX(), bounds.log.y && bounds.hasY() };
    if (!log.x && !log.y)
        return fittedLinearly(bounds, margin, current);
    DataBounds scaled = bounds;
    if (log.x) {
        scaled.left = std::log10(bounds.left);
        scaled.right = std::log10(bounds.right);
    }
    if (log.y) {
        scaled.bottom = std::log10(bounds.bottom);
        scaled.top = std::log10(bounds.top);
    }
    // Only directions with data are scaled; the others keep current as it is.
    QRectF limits = fittedLinearly(scaled, margin, current).normalized();
    // Keeps the way back from overflowing: the largest double has a logarithm of about 308.25,
    // which is cut to 308. Clamping high from below by from keeps the span from turning negative.
    const auto within = [](double low, double high, double &from, double &to) {
        from = std::clamp(low, LowestLogarithm, HighestLogarithm);
        to = std::clamp(high, from, HighestLogarithm);
    };
    double x = limits.x(), w = limits.width(), y = limits.y(), h = limits.height();
    if (log.x) {
        double from, to;
        within(x, x + w, from, to);
        x = from;
        w = to - from;
    }
    if (log.y) {
        double from, to;
        within(y, y + h, from, to);
        y = from;
        h = to - from;
    }
    // Data from 10 to 1000 with a margin of 0.1 has logarithms 1 to 3, widened to 0.8 and 3.2, so
    // the limits are about 6.3 to 1585.
    return unscaledLimits(QRectF(x, y, w, h), log);
}

namespace {

QRectF fittedLinearly(const DataBounds &bounds, double margin, const QRectF &current)
{
    const auto widened = [margin](double low, double high, double &from, double &to) {
        const double span = high - low;
        // Written as a negation so that a NaN span lands here too. Halving before adding keeps the
        // middle of two huge values finite.
        if (!(span > 0.0) || !std::isfinite(span)) {
            // One value, or a span beyond doubles: a span of 1 about the middle.
            const double middle = low / 2 + high / 2;
            from = middle - 0.5;
            to = middle + 0.5;
            return;
        }
        const double extra = std::isfinite(margin) && margin > 0.0 ? span * margin : 0.0;
        from = low - extra;
        to = high + extra;
        // A margin that overflows is dropped and the bare data range kept.
        if (!std::isfinite(from) || !std::isfinite(to)) {
            from = low;
            to = high;
        }
    };
    double left = current.left(), right = current.right();
    // QRectF's top is its smaller y, which is the lower end of the plot's range.
    double bottom = current.top(), top = current.bottom();
    if (bounds.hasX())
        widened(bounds.left, bounds.right, left, right);
    if (bounds.hasY())
        widened(bounds.bottom, bounds.top, bottom, top);
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

} // namespace

QRectF followed(const QRectF &before, const QRectF &after, const QRectF &secondary,
                const LogDirections &log)
{
    // Both limits must have logarithms, or before and after would be compared on different scales.
    const LogDirections primaryLog { logApplies(log.x, before.x(), before.width()) && logApplies(log.x, after.x(), after.width()),
                                     logApplies(log.y, before.y(), before.height()) && logApplies(log.y, after.y(), after.height()) };
    const LogDirections secondaryLog = effectiveLog(log, secondary);
    if (primaryLog.x || primaryLog.y || secondaryLog.x || secondaryLog.y) {
        // The inner call passes no log directions, so it takes the linear path. Primary 1 to 100
        // becoming 10 to 1000 is logarithms 0 to 2 moving to 1 to 3, half a span up; secondary 1
        // to 10000 then becomes 100 to 1000000.
        const QRectF moved = followed(scaledLimits(before, primaryLog), scaledLimits(after, primaryLog),
                                      scaledLimits(secondary, secondaryLog));
        const QRectF back = unscaledLimits(moved, secondaryLog);
        const bool finite = std::isfinite(back.x()) && std::isfinite(back.width())
                && std::isfinite(back.y()) && std::isfinite(back.height());
        // One overflowing direction keeps the secondary limits in both.
        return finite ? back : secondary;
    }
    const auto move = [](double from, double span, double newFrom, double newSpan, double s, double sSpan,
                         double &to, double &toSpan) {
        // Primary 0 to 10 becoming 5 to 10 halves the span and starts half a span later, so
        // secondary 100 to 300 becomes 200 to 300.
        toSpan = sSpan * (newSpan / span);
        to = s + (newFrom - from) / span * sSpan;
        if (!std::isfinite(to) || !std::isfinite(toSpan)) {
            // No relative change to follow (an empty or overflowing span): keep them.
            to = s;
            toSpan = sSpan;
        }
    };
    double x, w, y, h;
    move(before.x(), before.width(), after.x(), after.width(), secondary.x(), secondary.width(), x, w);
    move(before.y(), before.height(), after.y(), after.height(), secondary.y(), secondary.height(), y, h);
    return QRectF(x, y, w, h);
}

} // namespace VelPlotInternal
