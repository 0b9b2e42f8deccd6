#pragma once

// Data coordinates to plot-area pixels, and plot-area coordinates to whole pixels in a
// way that is safe for any double: rounding as Qt's toPoint() and toRect() do, without
// their undefined behaviour on NaN and on values beyond the int range.

#include "VelPlotLogScale_p.h"
#include "VelPlotSimd_p.h"

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace VelPlotInternal {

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

// v rounded to a whole number, halves away from zero, as std::round() rounds, but inline:
// the difference from the truncated value is exact, and values from 2^52 up are whole.
inline double roundHalfAway(double v)
{
    if (!(std::abs(v) < 4503599627370496.0)) // 2^52; NaN stays NaN
        return v;
    const double whole = double(static_cast<long long>(v));
    const double rest = v - whole;
    return rest >= 0.5 ? whole + 1.0 : rest <= -0.5 ? whole - 1.0 : whole;
}

// Whether p, rounded as QPointF::toPoint() does, lies inside r; NaN and far-away
// points never do.
inline bool containsRounded(const QRect &r, const QPointF &p)
{
    if (!(std::abs(p.x()) < FarAway && std::abs(p.y()) < FarAway))
        return false;
    const QPoint q = p.toPoint();
    // Inline for the usual rectangle; QRect::contains() for one of negative size.
    if (r.right() >= r.left() - 1 && r.bottom() >= r.top() - 1)
        return q.x() >= r.left() && q.x() <= r.right() && q.y() >= r.top() && q.y() <= r.bottom();
    return r.contains(q);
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

// The plot area inside contents with these paddings. Paddings may be as large as int
// allows: subtract in 64 bits, and keep the size where QRect's own arithmetic cannot
// overflow. Zero or negative is an empty area.
inline QRect plotArea(const QRect &contents, int left, int right, int top, int bottom)
{
    const auto extent = [](qint64 size) {
        return int(std::clamp<qint64>(size, -qint64(FarAway), qint64(FarAway)));
    };
    return QRect(0, 0, extent(qint64(contents.width()) - left - right),
                 extent(qint64(contents.height()) - top - bottom));
}

// Data coordinates to plot-area pixels, as VelPlotWidget::mapToWidget() maps them, with
// the limits read once for a whole data set. On a logarithmic direction the limits are
// held as their logarithms, and a value is mapped by its logarithm; loops over many points
// pick mapLinear() or mapLogarithmic() once, by isLinear(), and map() decides per call.
class Mapping
{
public:
    Mapping() = default;
    Mapping(const QRectF &data, const QRect &pix, const LogDirections &asked = {})
        : pixelsWide(double(pix.right() - pix.left() + 1)),
          pixelsHigh(double(pix.bottom() - pix.top() + 1)),
          left(pix.left()),
          top(pix.top()),
          log(effectiveLog(asked, data))
    {
        const QRectF scaled = scaledLimits(data, log);
        x0 = scaled.x();
        yTop = scaled.y() + scaled.height();
        width = scaled.width();
        height = scaled.height();
    }

    // Operands in this order: difference, times pixels, divided by the data span, plus
    // offset. Callers see single-precision positions, the hit test among them.
    QPointF mapLinear(double x, double y) const
    {
#if defined(VELPLOT_HAVE_SSE2)
        // Both coordinates in one pass of the same operations, each exactly rounded
        // as its scalar form is, and rounded to single precision without a store.
        const __m128d offset = _mm_sub_pd(_mm_set_pd(yTop, x), _mm_set_pd(y, x0));
        const __m128d scaled = _mm_div_pd(_mm_mul_pd(offset, _mm_set_pd(pixelsHigh, pixelsWide)),
                                          _mm_set_pd(height, width));
        const __m128d placed = _mm_add_pd(scaled, _mm_set_pd(top, left));
        const __m128d single = _mm_cvtps_pd(_mm_cvtpd_ps(placed));
        return QPointF(_mm_cvtsd_f64(single), _mm_cvtsd_f64(_mm_unpackhi_pd(single, single)));
#else
        return QPointF(linearX(x), linearY(y));
#endif
    }
    QPointF mapLinear(const QPointF &p) const { return mapLinear(p.x(), p.y()); }
    // Values at or below zero on a logarithmic direction map to NaN, which nothing draws.
    QPointF mapLogarithmic(double x, double y) const
    {
        return mapLinear(log.x ? logOf(x) : x, log.y ? logOf(y) : y);
    }
    QPointF mapLogarithmic(const QPointF &p) const { return mapLogarithmic(p.x(), p.y()); }
    QPointF map(double x, double y) const { return isLinear() ? mapLinear(x, y) : mapLogarithmic(x, y); }
    QPointF map(const QPointF &p) const { return map(p.x(), p.y()); }
    double mapX(double x) const { return linearX(log.x ? logOf(x) : x); }
    double mapY(double y) const { return linearY(log.y ? logOf(y) : y); }
    // The data point at plot-area position p: the inverse of map(), in double precision.
    QPointF unmap(const QPointF &p) const
    {
        const double x = x0 + (p.x() - left) * width / pixelsWide;
        const double y = yTop - (p.y() - top) * height / pixelsHigh;
        return QPointF(log.x ? std::pow(10.0, x) : x, log.y ? std::pow(10.0, y) : y);
    }
    // Where bars start, in data units: 0, or on a logarithmic y the lowest y of the limits.
    double barBase() const { return log.y ? std::pow(10.0, yTop - height) : 0.0; }
    bool isLinear() const { return !log.x && !log.y; }
    bool isLogarithmicX() const { return log.x; }
    bool isLogarithmicY() const { return log.y; }
    // The limits in the space mapped linearly: logarithms on a logarithmic direction.
    double dataLeft() const { return x0; }
    double dataWidth() const { return width; }
    double dataTop() const { return yTop; }
    // Plot-area pixels per unit, across and down, of the linear mapping, and where the
    // limits' left and top edges lie.
    double pixelsPerX() const { return pixelsWide / width; }
    double pixelsPerY() const { return pixelsHigh / height; }
    double leftPixel() const { return left; }
    double topPixel() const { return top; }
    double dataHeight() const { return height; }

private:
    double linearX(double x) const { return toSingle((x - x0) * pixelsWide / width + left); }
    double linearY(double y) const { return toSingle((yTop - y) * pixelsHigh / height + top); }

    double x0 = 0.0, yTop = 0.0, width = 0.0, height = 0.0;
    double pixelsWide = 0.0, pixelsHigh = 0.0, left = 0.0, top = 0.0;
    LogDirections log;
};

} // namespace VelPlotInternal
