#pragma once

// The limits a zoom or a pan gives, kept where the mapping still resolves every pixel
// and within the bounds a caller set.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace VelPlotInternal {

// One direction of the limits: from low, span wide.
struct Range
{
    double low;
    double span;
};

// What one direction may reach: spans from minimum to maximum (0: no bound of the caller's)
// and limits within [areaLow, areaHigh] when bounded.
struct RangeBounds
{
    double minimum = 0.0;
    double maximum = 0.0;
    bool bounded = false;
    double areaLow = 0.0;
    double areaHigh = 0.0;
};

// The bounds of both directions, as a caller set them.
struct NavigationBounds
{
    QSizeF minimumSpan;
    QSizeF maximumSpan;
    QRectF area; // null: none

    RangeBounds x() const;
    RangeBounds y() const;
};

// range zoomed in by factor (below 1 zooms out) about the value at fraction of its span
// from low, which stays where it was, then bounded over pixels pixels.
Range zoomed(const Range &range, double fraction, double factor, const RangeBounds &bounds, double pixels);
// range moved by shift of its span, then kept within the bounds.
Range panned(const Range &range, double shift, const RangeBounds &bounds, double pixels);
// The range [low, low + span] kept within the bounds, keeping the value at fraction of
// the span where it is as far as the bounds allow; nothing that is not finite comes out.
Range bounded(const Range &range, double fraction, const RangeBounds &bounds, double pixels);

// The bounds of a logarithmic direction, over pixels pixels, for its logarithms: the spans
// of b are read as decades, its area by the logarithms of its positive part, and the
// limits are kept where 10 to them is a normal double and where the values of neighbouring
// pixels differ, as their logarithms do.
RangeBounds logBounds(const RangeBounds &b, double pixels);

// Rectangles as limits go: x from left, y from top() up, as dataRect() holds them.
inline Range xRange(const QRectF &r) { return { r.x(), r.width() }; }
inline Range yRange(const QRectF &r) { return { r.y(), r.height() }; }
inline QRectF limitsOf(const Range &x, const Range &y) { return QRectF(x.low, y.low, x.span, y.span); }

} // namespace VelPlotInternal
