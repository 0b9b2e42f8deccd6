#pragma once

// Which device pixels an aliased line segment lights when Qt's raster engine draws it on
// its own, worked out with the engine's own arithmetic: its 26.6 and 16.16 fixed point,
// its rounding of each end and cap, and its order of operations, so that the answer is
// the same pixel for pixel. The reduction of a series uses it to find the few points of a
// dense column whose segments light a pixel its first, extreme and last points do not.
//
// Two pens are covered: a hairline (a cosmetic pen of at most one pixel, or any pen at
// most one device pixel wide), drawn one pixel per row or column, and a wider solid pen
// with flat or square caps, drawn as a filled rectangle whose pixel centres lie inside.

#include <QtCore/QLineF>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QtGlobal>
#include <QtGui/QPen>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <climits>
#include <limits>
#include <cstdint>
#include <vector>


namespace VelPlotInternal {

// How the engine strokes a pen's lines without antialiasing on a device.
struct AliasedPen
{
    enum Kind {
        Hairline,
        Wide,
        Other, // dashed, round caps, turned: not worked out here
    };
    Kind kind = Other;
    double width = 0.0; // in device pixels, for Wide
    bool caps = false; // ends moved out by half the width

};

// The stroke the engine picks for pen under device, without antialiasing.
inline AliasedPen aliasedPen(const QPen &pen, const QTransform &device)
{
    AliasedPen stroke;
    if (pen.style() != Qt::SolidLine || device.type() > QTransform::TxScale)
        return stroke;
    const double xScale = std::abs(device.m11());
    const double yScale = std::abs(device.m22());
    const double scale = device.type() == QTransform::TxScale ? std::max(xScale, yScale) : 1.0;
    const double width = pen.widthF();
    if (pen.isCosmetic() ? width <= 1.0 : width * scale <= 1.0) {
        stroke.kind = AliasedPen::Hairline;
        stroke.caps = pen.capStyle() != Qt::FlatCap;
        return stroke;
    }
    // Round caps, and scales that differ between the directions, take the general path.
    if (pen.capStyle() == Qt::RoundCap || !qFuzzyCompare(xScale, yScale))
        return stroke;
    // Wider pens cover any plot area, and their corners would lie beyond what is worked out.
    constexpr double Widest = 1 << 16;
    const double deviceWidth = pen.isCosmetic() ? width : width * scale;
    if (!(deviceWidth <= Widest))
        return stroke;
    stroke.kind = AliasedPen::Wide;
    stroke.width = deviceWidth;
    stroke.caps = pen.capStyle() == Qt::SquareCap;
    return stroke;
}

// How far from a segment, in device pixels, a pen of width device pixels (a hairline's
// being 1) can light a pixel: half its width, a square cap's corner, and a pixel for the
// rounding and for antialiasing.
inline double lineReach(double width)
{
    return std::max(width, 1.0) + 2.0;
}

// Ends farther out than this are left alone: the engine clips them first, and no segment
// that a reduction asks about lies there.
constexpr double LinePixelsReach = 1 << 20;

// The painter's transform to device pixels, a scale and an offset, applied as QTransform
// applies it.
struct DeviceScale
{
    double sx = 1.0;
    double dx = 0.0;
    double sy = 1.0;
    double dy = 0.0;

    QPointF map(QPointF p) const { return QPointF(sx * p.x() + dx, sy * p.y() + dy); }
};

// The device pixels asked about: the rows of a steep hairline or a wide pen and the columns
// of a shallow hairline beyond it are skipped without changing the arithmetic of those
// inside; pixels beside it may still be reported.
struct PixelWindow
{
    int left = INT_MIN;
    int top = INT_MIN;
    int right = INT_MAX;
    int bottom = INT_MAX;
};

// Calls pixel(x, y, length) for each run of lit device pixels of the segment from a to b,
// given in the painter's coordinates, within window: length pixels from (x, y) to the
// right.
template<class Pixels>
void hairlinePixels(QPointF a, QPointF b, const DeviceScale &device, bool caps, Pixels &&pixel,
                    const PixelWindow &window = {});

// A steep hairline as the engine steps it: one pixel in each row from top up to before
// bottom, at x (16.16 fixed point) in the first and xStep further on in each next one.
struct SteepHairline
{
    int top = 0;
    int bottom = 0;
    std::int64_t x = 0;
    std::int64_t xStep = 0;

    // The columns of its first and its last row, which bound those between: x steps evenly.
    int firstColumn() const { return int(x >> 16); }
    int lastColumn() const { return int((x + (bottom - top - 1) * xStep) >> 16); }
};

// The steep hairline from (x1, y1) to (x2, y2), device positions in 26.6 fixed point below
// 2^26 in size, each end moved out by half a pixel with caps; false for one that is not
// steep, which the engine draws a column at a time.
inline bool steepHairline(int x1, int y1, int x2, int y2, bool caps, SteepHairline &line)
{
    if (std::abs(x2 - x1) >= std::abs(y2 - y1))
        return false;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The engine's truncating integer division, in double for speed: the quotient lies
    // under 2^16 and the divisor under 2^27, so a quotient that is no integer lies too far
    // from one for its rounding to reach it.
    line.xStep = std::int64_t(std::trunc(double(std::int64_t(x2 - x1) * 65536) / double(y2 - y1)));
    std::int64_t x = std::int64_t(x1) * 1024;
    if (caps) {
        x -= line.xStep >> 1;
        y1 -= 32;
        y2 += 32;
    }
    line.top = (y1 + 32) >> 6;
    line.bottom = (y2 + 32) >> 6;
    line.x = x + ((std::int64_t(line.top) * 64 + (line.xStep > 0 ? 32 : 0) - y1) * line.xStep >> 6);
    return true;
}
template<class Pixels>
void widePixels(QPointF a, QPointF b, const DeviceScale &device, double width, bool squareCap,
                Pixels &&pixel, const PixelWindow &window = {});

// The pixels widePixels() reports, in fewer calls: rect(x, y, length, rows) for each run of
// rows that light the same columns, length pixels from x in each of rows rows from y down.
template<class Rects>
void wideRects(QPointF a, QPointF b, const DeviceScale &device, double width, bool squareCap,
               Rects &&rect, const PixelWindow &window = {});

// The pixels hairlinePixels() reports, in fewer calls: run(x, y1, y2) for each run of a
// steep segment in one column, rows y1 to y2 both included, and pixel(x, y, length) for
// those of any other segment. A long steep segment lights a column's rows one after another.
template<class Run, class Pixels>
void hairlineRuns(QPointF a, QPointF b, const DeviceScale &device, bool caps, Run &&run, Pixels &&pixel,
                  const PixelWindow &window = {});

// One bit per device pixel of a rectangle, column by column; pixels outside it read as lit.
class PixelBits
{
public:
    void reset(const QRect &rect)
    {
        area = rect.isValid() ? rect : QRect();
        words = (qsizetype(area.height()) + 63) >> 6;
        bits.assign(size_t(words * area.width()), 0);
    }
    bool test(int x, int y) const
    {
        if (x < area.left() || x > area.right() || y < area.top() || y > area.bottom())
            return true;
        const int row = y - area.top();
        return bits[size_t(qsizetype(x - area.left()) * words + (row >> 6))] >> (row & 63) & 1;
    }
    // Whether every pixel of column x from row y1 to row y2 is lit.
    bool columnSet(int x, int y1, int y2) const
    {
        if (x < area.left() || x > area.right())
            return true;
        const int from = std::max(y1, area.top()) - area.top();
        const int to = std::min(y2, area.bottom()) - area.top();
        const quint64 *column = bits.data() + qsizetype(x - area.left()) * words;
        for (int r = from; r <= to;) {
            const int bit = r & 63;
            const int n = std::min(64 - bit, to - r + 1);
            const quint64 mask = (n == 64 ? ~quint64(0) : (quint64(1) << n) - 1) << bit;
            if ((column[r >> 6] & mask) != mask)
                return false;
            r += n;
        }
        return true;
    }
    // Lights the pixels of column x from row y1 to row y2, a word at a time.
    void setColumn(int x, int y1, int y2)
    {
        if (x < area.left() || x > area.right())
            return;
        const int from = std::max(y1, area.top()) - area.top();
        const int to = std::min(y2, area.bottom()) - area.top();
        quint64 *column = bits.data() + qsizetype(x - area.left()) * words;
        for (int r = from; r <= to;) {
            const int bit = r & 63;
            const int n = std::min(64 - bit, to - r + 1);
            column[r >> 6] |= (n == 64 ? ~quint64(0) : (quint64(1) << n) - 1) << bit;
            r += n;
        }
    }
    void set(int x, int y, int length)
    {
        const int from = std::max(x, area.left());
        const int to = int(std::min<qsizetype>(qsizetype(x) + length - 1, area.right()));
        if (y < area.top() || y > area.bottom())
            return;
        const int row = y - area.top();
        for (int i = from; i <= to; ++i)
            bits[size_t(qsizetype(i - area.left()) * words + (row >> 6))] |= quint64(1) << (row & 63);
    }

private:
    QRect area;
    qsizetype words = 0; // per column
    std::vector<quint64> bits;
};

namespace LinePixelsDetail {

template<class Rects>
void wideDevicePixels(QPointF a, QPointF b, double relative, bool squareCap, Rects &&rect,
                      const PixelWindow &window);

// The rows from an edge at x (16.16 fixed point) on, stepping by step a row, in which it
// stays in x's column.
inline std::int64_t rowsInColumn(std::int64_t x, std::int64_t step)
{
    const std::int64_t column = x >> 16;
    if (step > 0)
        return ((column + 1) * 65536 - x + step - 1) / step;
    if (step < 0)
        return (x - column * 65536) / -step + 1;
    return std::numeric_limits<std::int64_t>::max();
}

inline bool drawable(QPointF a, QPointF b)
{
    const auto near = [](double v) { return std::abs(v) < LinePixelsReach; }; // NaN is not
    return near(a.x()) && near(a.y()) && near(b.x()) && near(b.y());
}

// Both the engine's 26.6 conversion and its 16.16 one truncate towards zero.
inline int to26Dot6(double v)
{
    return static_cast<int>(v * 64.);
}

inline std::int64_t to16Dot16(double v)
{
    const double scaled = v * 65536.;
    constexpr double Limit = double(INT_MAX) * 65536.;
    if (scaled > Limit)
        return std::int64_t(INT_MAX) * 65536;
    if (scaled < -Limit)
        return std::int64_t(INT_MIN) * 65536;
    return std::int64_t(scaled);
}

inline double safeDivide(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

// floor(), inline for the values a drawable segment's corners have: without SSE4.1
// std::floor is a call.
inline double floorNear(double v)
{
    if (!(std::abs(v) < 1 << 30))
        return std::floor(v);
    const double i = double(int(v));
    return i > v ? i - 1.0 : i;
}

inline QPointF snap26Dot6(QPointF p)
{
    return QPointF(floorNear(p.x() * 64) * (1 / 64.), floorNear(p.y() * 64) * (1 / 64.));
}

inline bool within26Dot6(double a, double b)
{
    return int((b - a) * 64.) == 0;
}

} // namespace LinePixelsDetail

// One pixel per row of a steep segment and per column of a shallow one, each end moved out
// by half a pixel with caps; the pixel is where the line is at the row's or column's
// start or middle, by the sign of the slope. Ends that meet within a 64th of a pixel
// (QPointF's fuzzy equality) light the one pixel they round to.
template<class Pixels>
void hairlinePixels(QPointF from, QPointF to, const DeviceScale &device, bool caps, Pixels &&pixel,
                    const PixelWindow &window)
{
    using namespace LinePixelsDetail;
    const QPointF a = device.map(from);
    const QPointF b = device.map(to);
    if (!drawable(a, b))
        return;
    if (a == b) {
        const int x = int(std::round(a.x())), y = int(std::round(a.y()));
        if (x >= window.left && x <= window.right && y >= window.top && y <= window.bottom)
            pixel(x, y, 1);
        return;
    }
    int x1 = to26Dot6(a.x()), y1 = to26Dot6(a.y());
    int x2 = to26Dot6(b.x()), y2 = to26Dot6(b.y());
    SteepHairline steep;
    if (steepHairline(x1, y1, x2, y2, caps, steep)) {
        std::int64_t x = steep.x;
        int y = steep.top;
        // Whole steps: the same sums as one row at a time.
        if (y < window.top) {
            x += steep.xStep * (std::int64_t(window.top) - y);
            y = window.top;
        }
        const int ys = int(std::min<std::int64_t>(steep.bottom, std::int64_t(window.bottom) + 1));
        for (; y < ys; ++y) {
            pixel(int(x >> 16), y, 1);
            x += steep.xStep;
        }
    } else {
        if (x1 == x2)
            return;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const std::int64_t yinc = std::int64_t(y2 - y1) * 65536 / (x2 - x1);
        std::int64_t y = std::int64_t(y1) * 1024;
        if (caps) {
            y -= yinc >> 1;
            x1 -= 32;
            x2 += 32;
        }
        int x = (x1 + 32) >> 6;
        int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if (x == xs)
            return;
        y += std::int64_t(x * 64 + round - x1) * yinc >> 6;
        if (x < window.left) {
            y += yinc * (std::int64_t(window.left) - x);
            x = window.left;
        }
        xs = int(std::min<std::int64_t>(xs, std::int64_t(window.right) + 1));
        for (; x < xs; ++x) {
            pixel(x, int(y >> 16), 1);
            y += yinc;
        }
    }
}

template<class Run, class Pixels>
void hairlineRuns(QPointF from, QPointF to, const DeviceScale &device, bool caps, Run &&run, Pixels &&pixel,
                  const PixelWindow &window)
{
    using namespace LinePixelsDetail;
    const QPointF a = device.map(from);
    const QPointF b = device.map(to);
    SteepHairline steep;
    if (!drawable(a, b) || a == b
        || !steepHairline(to26Dot6(a.x()), to26Dot6(a.y()), to26Dot6(b.x()), to26Dot6(b.y()), caps, steep))
        return hairlinePixels(from, to, device, caps, pixel, window);
    std::int64_t x = steep.x;
    std::int64_t y = steep.top;
    if (y < window.top) {
        x += steep.xStep * (std::int64_t(window.top) - y);
        y = window.top;
    }
    const std::int64_t ys = std::min<std::int64_t>(steep.bottom, std::int64_t(window.bottom) + 1);
    const std::int64_t step = steep.xStep;
    while (y < ys) {
        // The rows until x reaches the next column: the same sums, taken at once.
        const std::int64_t rows = std::min(ys - y, rowsInColumn(x, step));
        run(int(x >> 16), int(y), int(y + rows - 1));
        x += step * rows;
        y += rows;
    }
}

// The rectangle of the segment, width wide and, with square caps, half a width longer at
// each end: its corners are snapped down to a 64th of a pixel and each row lights the
// pixels whose centres lie between its left and right edges at the row's centre. Ends that
// meet light a square of the width, centred on them, with square caps and nothing without.
template<class Pixels>
void widePixels(QPointF from, QPointF to, const DeviceScale &device, double width, bool squareCap,
                Pixels &&pixel, const PixelWindow &window)
{
    const auto rows = [&pixel](int x, int y, int length, int count) {
        for (const int end = y + count; y < end; ++y)
            pixel(x, y, length);
    };
    wideRects(from, to, device, width, squareCap, rows, window);
}

template<class Rects>
void wideRects(QPointF from, QPointF to, const DeviceScale &device, double width, bool squareCap,
               Rects &&rect, const PixelWindow &window)
{
    using namespace LinePixelsDetail;
    const QLineF line(device.map(from), device.map(to));
    if (!(width > 0.0))
        return;
    if (line.p1() == line.p2()) {
        if (!squareCap)
            return;
        // The engine lays the square out in the painter's coordinates, a width each way.
        const QLineF across(device.map(QPointF(from.x() - width * 0.5, from.y())),
                            device.map(QPointF(from.x() + width * 0.5, from.y())));
        wideDevicePixels(across.p1(), across.p2(), width / across.length(), false, rect, window);
        return;
    }
    wideDevicePixels(line.p1(), line.p2(), width / line.length(), squareCap, rect, window);
}

namespace LinePixelsDetail {

// The segment from a to b in device pixels, relative its width as a share of its length.
template<class Rects>
void wideDevicePixels(QPointF a, QPointF b, double relative, bool squareCap, Rects &&rect,
                      const PixelWindow &window)
{
    if (a == b || !drawable(a, b) || !(relative > 0.0))
        return;
    QPointF pa = a, pb = b;
    if (squareCap) {
        const QPointF delta = pb - pa;
        pa -= (0.5f * relative) * delta;
        pb += (0.5f * relative) * delta;
    }
    {
        const QPointF d0 = a - b;
        const double w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d1 = pa - pb;
        const double w1 = d1.x() * d1.x() + d1.y() * d1.y();
        if (w1 == 0)
            return;
        relative *= std::sqrt(w0 / w1);
    }
    if (within26Dot6(pa.y(), pb.y())) {
        // A level segment is worked out as the upright one across it.
        const double x = (pa.x() + pb.x()) * 0.5f;
        const double dx = std::abs(pb.x() - pa.x()) * 0.5f;
        const double y = pa.y();
        const double dy = relative * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        relative = 1 / relative;
    }
    if (within26Dot6(pa.x(), pb.x())) {
        if (pa.y() > pb.y())
            std::swap(pa, pb);
        const double halfWidth = 0.5f * relative * (pb.y() - pa.y());
        const double left = pa.x() - halfWidth;
        const double right = pa.x() + halfWidth;
        if (within26Dot6(left, right) || within26Dot6(pa.y(), pb.y()))
            return;
        const int top = int(pa.y() + 0.5f);
        const int bottom = pb.y() < 0.5f ? -1 : int(pb.y() - 0.5f);
        const int first = int(left + 0.5f);
        const int last = right < 0.5f ? -1 : int(right - 0.5f);
        if (last < first)
            return;
        const int y = std::max(top, window.top), end = std::min(bottom, window.bottom);
        if (y <= end)
            rect(first, y, last - first + 1, end - y + 1);
        return;
    }
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    QPointF delta = pb - pa;
    delta *= 0.5f * relative;
    const QPointF perp(delta.y(), -delta.x());
    QPointF top, left, right, bottom;
    if (pa.x() < pb.x()) {
        top = pa + perp;
        left = pa - perp;
        right = pb + perp;
        bottom = pb - perp;
    } else {
        top = pa - perp;
        left = pb - perp;
        right = pa + perp;
        bottom = pb + perp;
    }
    top = snap26Dot6(top);
    bottom = snap26Dot6(bottom);
    left = snap26Dot6(left);
    right = snap26Dot6(right);
    const double topLeftSlope = safeDivide((left - top).x(), (left - top).y());
    const double bottomLeftSlope = safeDivide((bottom - left).x(), (bottom - left).y());
    const double topRightSlope = safeDivide((right - top).x(), (right - top).y());
    const double bottomRightSlope = safeDivide((bottom - right).x(), (bottom - right).y());
    const std::int64_t topLeftStep = to16Dot16(topLeftSlope);
    const std::int64_t topRightStep = to16Dot16(topRightSlope);
    const std::int64_t bottomLeftStep = to16Dot16(bottomLeftSlope);
    const std::int64_t bottomRightStep = to16Dot16(bottomRightSlope);

    const int iTop = int(top.y() + 0.5f);
    const int iLeft = left.y() < 0.5f ? -1 : int(left.y() - 0.5f);
    const int iRight = right.y() < 0.5f ? -1 : int(right.y() - 0.5f);
    const int iBottom = bottom.y() < 0.5f ? -1 : int(bottom.y() - 0.5f);
    // Row centres are at whole coordinates plus a half, in float as the engine adds them.
    std::int64_t leftAbove = to16Dot16(top.x() + 0.5f + (iTop + 0.5f - top.y()) * topLeftSlope);
    std::int64_t leftBelow = to16Dot16(left.x() + 0.5f + (iLeft + 1.5f - left.y()) * bottomLeftSlope);
    std::int64_t rightAbove = to16Dot16(top.x() - 0.5f + (iTop + 0.5f - top.y()) * topRightSlope);
    std::int64_t rightBelow = to16Dot16(right.x() - 0.5f + (iRight + 1.5f - right.y()) * bottomRightSlope);
    int y = iTop;
    const auto rows = [&](int next, std::int64_t &l, std::int64_t &r, std::int64_t ls, std::int64_t rs) {
        // Whole steps to the window's first row, where they stay within 64 bits; an edge that
        // steep spans a row or two.
        if (y < window.top && next >= y) {
            const std::int64_t skip = std::min<std::int64_t>(window.top, std::int64_t(next) + 1) - y;
            constexpr double Most = 4e18;
            if (std::abs(double(ls)) * double(skip) < Most && std::abs(double(rs)) * double(skip) < Most) {
                l += ls * skip;
                r += rs * skip;
                y += int(skip);
            }
        }
        next = std::min(next, window.bottom);
        while (y <= next) {
            // The rows whose edges stay in the same columns as in this one: the same sums,
            // taken at once.
            const std::int64_t count = std::min({ std::int64_t(next) - y + 1, rowsInColumn(l, ls),
                                                  rowsInColumn(r, rs) });
            // Within the window: an edge all but level steps by more than int holds.
            const std::int64_t x1 = std::max<std::int64_t>(l >> 16, window.left);
            const std::int64_t x2 = std::min<std::int64_t>(r >> 16, window.right);
            if (x2 >= x1)
                rect(int(x1), y, int(std::min<std::int64_t>(x2 - x1 + 1, INT_MAX)), int(count));
            l += ls * count;
            r += rs * count;
            y += int(count);
        }
    };
    rows(std::min(iLeft, iRight), leftAbove, rightAbove, topLeftStep, topRightStep);
    rows(iRight, leftBelow, rightAbove, bottomLeftStep, topRightStep);
    rows(iLeft, leftAbove, rightBelow, topLeftStep, bottomRightStep);
    rows(iBottom, leftBelow, rightBelow, bottomLeftStep, bottomRightStep);
}

} // namespace LinePixelsDetail

} // namespace VelPlotInternal
