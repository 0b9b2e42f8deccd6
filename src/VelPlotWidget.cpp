#include "VelPlotWidget.h"

#include "VelPlotAxis.h"
#include "VelPlotObject.h"
#include "VelPlotPoint.h"
#include "helperthreads_p.h"
#include "pixelrounding_p.h"
#include "plotgeometry_p.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace VelPlotGeometry;
using namespace VelPlotPixels;

namespace {

constexpr float OutsideCost = 10000.0f;

// Orders a pair of limits and widens equal ones to a span of 1, so that no span is zero.
void normaliseLimits(double a, double b, double &low, double &high)
{
    low = a > b ? b : a;
    high = a > b ? a : b;
    if (high == low) {
        high = low + 1.0;
        // From 2^53 on, adding 1 changes nothing; the next double up still gives a span.
        if (high == low)
            high = std::nextafter(low, std::numeric_limits<double>::infinity());
    }
}

QRectF normalisedRect(double x1, double x2, double y1, double y2)
{
    double xLow, xHigh, yLow, yHigh;
    normaliseLimits(x1, x2, xLow, xHigh);
    normaliseLimits(y1, y2, yLow, yHigh);
    return QRectF(xLow, yLow, xHigh - xLow, yHigh - yLow);
}

// 4x4 Bayer matrix. The red count holds whole units, so a weight's fractional part adds
// one unit on an evenly spread share of the pixels equal to that fraction, fixed by
// plot-area position: a bar's 0.25 then costs a quarter of a line per pixel on average.
constexpr int Bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

// A mask weight split into the units every pixel gets and the share of the 16 Bayer
// cells that get one more.
struct MaskWeight
{
    explicit MaskWeight(float weight)
    {
        // Anything beyond 255 saturates anyway; NaN marks nothing.
        valid = !std::isnan(weight);
        const double w = valid ? std::clamp(double(weight), -255.0, 255.0) : 0.0;
        whole = int(std::floor(w));
        share = int(std::lround((w - whole) * 16.0));
    }
    int at(int x, int y) const { return whole + (Bayer[y & 3][x & 3] < share ? 1 : 0); }
    bool isUniform() const { return share == 0; }

    bool valid;
    int whole;
    int share;
};

// Adds to one red count, keeping it within 0 to 255.
inline void addToCount(uchar &count, int amount)
{
    count = uchar(std::clamp(int(count) + amount, 0, 255));
}

// Adds amount.at(x, y) to the counts of row y from column left up to but not including
// right, keeping each within 0 to 255.
void addToRow(uchar *row, int left, int right, int y, const MaskWeight &amount)
{
    int x = left;
#if defined(__SSE2__)
    // The Bayer pattern repeats every four columns, so one vector of amounts serves every
    // run of 16; within a row all amounts share a sign, as whole and whole + 1 never
    // straddle 0 apart from 0 itself, which saturating addition and subtraction both
    // leave alone.
    if (right - left >= 16) {
        alignas(16) uchar pattern[16];
        const bool adding = amount.whole >= 0;
        for (int k = 0; k < 16; ++k) {
            const int a = amount.at(left + k, y);
            pattern[k] = uchar(adding ? a : -a);
        }
        const __m128i step = _mm_load_si128(reinterpret_cast<const __m128i *>(pattern));
        for (; x + 16 <= right; x += 16) {
            __m128i *p = reinterpret_cast<__m128i *>(row + x);
            const __m128i counts = _mm_loadu_si128(p);
            _mm_storeu_si128(p, adding ? _mm_adds_epu8(counts, step) : _mm_subs_epu8(counts, step));
        }
    }
#endif
    for (; x < right; ++x)
        addToCount(row[x], amount.at(x, y));
}

// The widest mask whose row sums fit 32 bits.
constexpr int MaxSummedWidth = int(std::numeric_limits<quint32>::max() / 255) - 1;

// The sum of the counts of row from column left up to but not including right.
quint64 sumOfRow(const uchar *row, int left, int right)
{
    quint64 sum = 0;
    for (int x = left; x < right; ++x)
        sum += row[x];
    return sum;
}

// Extends the running sums of a row, sums[x] being the sum of the counts of the columns
// before x, from sums[from] to sums[to].
void extendRunningSums(const uchar *row, quint32 *sums, int from, int to)
{
    quint32 running = sums[from];
    int x = from;
#if defined(__SSE2__)
    // Sixteen columns at a time: each group of four summed within itself by two shifted
    // additions, then carried on from the group before.
    if (to - x >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i carry = _mm_set1_epi32(int(running));
        for (; x + 16 <= to; x += 16) {
            const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
            const __m128i low = _mm_unpacklo_epi8(counts, zero);
            const __m128i high = _mm_unpackhi_epi8(counts, zero);
            const __m128i groups[4] = { _mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                        _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero) };
            for (int g = 0; g < 4; ++g) {
                __m128i v = groups[g];
                v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
                v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
                v = _mm_add_epi32(v, carry);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + x + 1 + 4 * g), v);
                carry = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3));
            }
        }
        running = quint32(_mm_cvtsi128_si32(carry));
    }
#endif
    for (; x < to; ++x) {
        running += row[x];
        sums[x + 1] = running;
    }
}

// Points from which the hit test is shared among threads, and at most how many.
constexpr qsizetype ParallelHitTest = 1 << 16;
constexpr qsizetype MaxHitTestThreads = 4;
constexpr qsizetype HitTestLookAhead = 32;

// The plot mask as the marking loops write it, read once for many marks: one red count
// per byte.
struct MaskTarget
{
    uchar *bits;
    qsizetype stride;
    QRect pixRect;
    QRect area; // the pixels that may be written; starts at (0, 0) unless empty
    // Per row, up to which column the cached running sums still hold, or null while
    // there are none; see rectCost().
    int *sumsValid;

    // Marks to rows top to bottom, both included, from column left on, change their
    // running sums from there.
    void invalidateSums(int top, int bottom, int left) const
    {
        if (!sumsValid)
            return;
        for (int y = std::max(top, 0); y <= bottom; ++y)
            sumsValid[y] = std::min(sumsValid[y], left);
    }
};

void markLine(const MaskTarget &target, const QPointF &from, const QPointF &to,
              const MaskWeight &amount)
{
    if (std::isnan(from.x()) || std::isnan(from.y()) || std::isnan(to.x()) || std::isnan(to.y()))
        return;
    if (!containsRounded(target.pixRect, from) && !containsRounded(target.pixRect, to))
        return;

    const QRect &area = target.area;
    const double m = (to.y() - from.y()) / (to.x() - from.x());
    const double c = from.y() - m * from.x();
    const bool vertical = from.x() == to.x() && from.y() != to.y();
    const bool byRows = m > 1.0 || m < -1.0 || vertical;
    const bool zeroLength = from.x() == to.x() && from.y() == to.y(); // exact, not fuzzy

    // Walk the major axis between the truncated ends, both included, but only where it
    // overlaps the plot area: steps outside it would mark nothing, and far-away ends
    // would take for ever.
    const double a = std::trunc(byRows ? from.y() : from.x());
    const double b = std::trunc(byRows ? to.y() : to.x());
    const double first = std::max(std::min(a, b), double(byRows ? area.top() : area.left()));
    const double last = std::min(std::max(a, b), double(byRows ? area.bottom() : area.right()));
    if (!(first <= last))
        return;

    // The area starts at 0, so the truncated minor coordinate lies within it exactly when
    // the coordinate itself is above -1 and below the far edge plus 1; checked that way,
    // the truncation is the int conversion.
    const double minorEnd = (byRows ? area.right() : area.bottom()) + 1.0;
    // In runs of a fixed length, the minor coordinates first, then the marks: the first
    // loop has no stores in it and is vectorised.
    // Everything the loops read is copied to locals first: stores through a uchar
    // pointer could alias anything else, which would be read again after every mark.
    const auto walk = [&](auto minorAt, auto amountAt) {
        const int from = int(first);
        const int to = int(last);
        const double end = minorEnd;
        const bool rows = byRows;
        uchar *const bits = target.bits;
        const qsizetype stride = target.stride;
        constexpr int Run = 64;
        double minors[Run];
        for (int start = from; start <= to; start += Run) {
            const int n = std::min(Run, to - start + 1);
            for (int k = 0; k < n; ++k)
                minors[k] = minorAt(start + k);
            for (int k = 0; k < n; ++k) {
                const double minor = minors[k];
                if (!(minor > -1.0 && minor < end))
                    continue;
                const int i = start + k;
                const int x = rows ? int(minor) : i;
                const int y = rows ? i : int(minor);
                addToCount(bits[y * stride + x], amountAt(x, y));
            }
        }
    };
    const auto byAmount = [&](auto minorAt) {
        if (amount.isUniform())
            walk(minorAt, [whole = amount.whole](int, int) { return whole; });
        else
            walk(minorAt, [amount](int x, int y) { return amount.at(x, y); });
        // The minor coordinate is monotonic along the walk, so its ends bound the rows
        // or columns marked; NaN, which marks nothing, leaves the whole area in doubt.
        const double u = minorAt(int(first));
        const double v = minorAt(int(last));
        const bool known = !std::isnan(u) && !std::isnan(v);
        const auto bound = [minorEnd](double minor) { return int(std::clamp(minor, 0.0, minorEnd - 1.0)); };
        if (byRows)
            target.invalidateSums(int(first), int(last), known ? bound(std::min(u, v)) : 0);
        else
            target.invalidateSums(known ? bound(std::min(u, v)) : 0,
                                  known ? bound(std::max(u, v)) : area.bottom(), int(first));
    };
    if (byRows && vertical)
        byAmount([x = from.x()](int) { return x; });
    else if (byRows)
        byAmount([m, c](int i) { return (i - c) / m; });
    else if (zeroLength)
        byAmount([y = from.y()](int) { return y; });
    else
        byAmount([m, c](int i) { return m * i + c; });
}

// Known to QMetaType by name from the start, so that generic code can create a plot
// through QMetaType::fromName("VelPlotWidget").create().
[[maybe_unused]] const int metaTypeId = qRegisterMetaType<VelPlotWidget>();

// Labels are data, drawn as plain text on the plot: the tool tip shows them the same
// way, so that markup in a label can neither format the tip nor load images.
QString plainToolTip(const QString &label)
{
    return Qt::mightBeRichText(label) ? Qt::convertFromPlainText(label, Qt::WhiteSpaceNoWrap)
                                      : label;
}

// The costs one label's search has worked out, by pixel rectangle. The mask does not
// change during a search, and a search comes back to the same rectangles often (after
// every restart, and when a move is undone by the next): about half its costings.
class SearchCosts
{
public:
    // Forgets the costs of the search before.
    void begin()
    {
        if (++generation == 0) {
            stamps.fill(0);
            generation = 1;
        }
        count = 0;
    }

    template<typename Cost>
    float of(const QRectF &rect, const Cost &cost)
    {
        const std::optional<QRect> pixels = toPixels(rect);
        if (!pixels)
            return OutsideCost;
        const QRect &r = *pixels;
        size_t slot = (uint(r.left()) * 0x9E3779B1u ^ uint(r.top()) * 0x85EBCA77u) >> 24;
        for (size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) % Slots) {
            if (stamps[slot] != generation) {
                const float c = cost(r);
                if (count < Slots * 3 / 4) {
                    stamps[slot] = generation;
                    entries[slot] = { r, c };
                    ++count;
                }
                return c;
            }
            if (entries[slot].rect == r)
                return entries[slot].cost;
        }
        return cost(r);
    }

private:
    static constexpr size_t Slots = 256;
    struct Entry
    {
        QRect rect;
        float cost;
    };
    std::array<Entry, Slots> entries;
    std::array<quint32, Slots> stamps {};
    quint32 generation = 0;
    size_t count = 0;
};

// Label rectangles by text, for one font on devices of one resolution. Repainting the
// same labels is the common case, and laying out a short label to measure it costs about
// as much as drawing it. A label's rectangle about any point is its rectangle about
// (0, 0) moved there, to the bit: the layout adds the rectangle's corner last.
class LabelMeasures
{
public:
    // Measures with metrics made for this font and device from now on.
    void use(const QFont &font, const QPaintDevice *device)
    {
        const int dpiX = device ? device->logicalDpiX() : 0;
        const int dpiY = device ? device->logicalDpiY() : 0;
        if (font == measuredFont && dpiX == measuredDpiX && dpiY == measuredDpiY)
            return;
        clear();
        measuredFont = font;
        measuredDpiX = dpiX;
        measuredDpiY = dpiY;
    }

    // Also when the fonts that a family resolves to may have changed.
    void clear() { rects.clear(); }

    QRectF about(const QFontMetricsF &metrics, const QPointF &p, const QString &text)
    {
        auto known = rects.constFind(text);
        if (known == rects.cend()) {
            if (rects.size() >= MaxTexts)
                rects.clear();
            known = rects.insert(text, metrics.boundingRect(QRectF(0.0, 0.0, 1.0, 1.0), LabelFlags, text));
        }
        const QRectF &r = *known;
        return QRectF(p.x() + r.x(), p.y() + r.y(), r.width(), r.height());
    }

private:
    static constexpr qsizetype MaxTexts = 1 << 16;
    QHash<QString, QRectF> rects;
    QFont measuredFont;
    int measuredDpiX = -1;
    int measuredDpiY = -1;
};

} // namespace

// Where a label goes: measured on the painter's thread, found and marked by
// Private::findLabelPlace(), possibly on a helper thread, then drawn by drawLabel().
struct VelPlotWidget::LabelPlace
{
    QString text;
    QPointF point; // the mapped point
    bool placed = false; // false: outside the plot area, nothing to draw or mark
    QRectF rect; // measured centred on the point, then moved to its place
    bool framed = false;
    QPointF anchor; // where the line to the point starts, when framed
};

class Q_DECL_HIDDEN VelPlotWidget::Private
{
public:
    explicit Private(VelPlotWidget *qq) : q(qq) { }

    void updateDataRect(double x1, double x2, double y1, double y2);
    void setSecondaryTickMarks(const QRectF &rect);
    void dropPlotObjects();
    int effectivePadding(int padding, Axis side) const;
    float rectCost(const QRect &pixels) const;
    void measureLabel(const QFontMetricsF &metrics, const VelPlotPoint *point, LabelPlace &place);
    void findLabelPlace(LabelPlace &place);
    void drawAxis(QPainter *painter, Axis type, const QRectF &range) const;
    // Mask pixels that may be written: the plot area, and never beyond the image, which
    // only follows the plot area at resetPlotMask().
    QRect markableArea() const { return pixRect & maskRectangle(); }
    // The mask for marking, cleared first if a reset left that for later.
    MaskTarget maskTarget()
    {
        if (maskClearPending) {
            std::fill(maskCounts.begin(), maskCounts.end(), uchar(0));
            maskClearPending = false;
        }
        return { maskCounts.data(), maskSize.width(), pixRect, markableArea(),
                 rowSumsValid.empty() ? nullptr : rowSumsValid.data() };
    }
    QRect maskRectangle() const { return QRect(QPoint(0, 0), maskSize); }

    VelPlotWidget *q;
    QColor backgroundColor = Qt::black;
    QColor foregroundColor = Qt::white;
    QColor gridColor = Qt::gray;
    bool gridShown = false;
    bool objectToolTipShown = true;
    bool antialiasing = false;
    bool autoDeletePlotObjects = true;
    int leftPadding = -1;
    int rightPadding = -1;
    int topPadding = -1;
    int bottomPadding = -1;
    QHash<Axis, VelPlotAxis *> axes;
    QList<VelPlotObject *> plotObjects;
    QRectF dataRect = QRectF(0.0, 0.0, 1.0, 1.0);
    QRectF secondaryDataRect; // null: no secondary limits
    QRect pixRect;
    // The plot mask, held as its red counts, row by row, a byte each: a quarter of the
    // memory of the image plotMask() makes of it, so marking and costing touch less.
    // An empty size means the mask has no pixels.
    std::vector<uchar> maskCounts;
    QSize maskSize = QSize(0, 0);
    // Set when the counts are all 0 but not yet cleared: the first marks clear them, on
    // whichever thread makes them, so that the mask sits in that core's cache.
    bool maskClearPending = false;
    // Running sums along each row of the mask, for rectCost(), made at its first use for
    // a mask size; sums of rows of w + 1 entries, and how far each row's still hold.
    mutable std::vector<quint32> rowSums;
    mutable std::vector<int> rowSumsValid;
    SearchCosts searchCosts; // used by one search at a time
    LabelMeasures labelMeasures; // used on the painter's thread only

    // Labels measured while their data set's symbols are still being drawn, so that a helper
    // searches their places meanwhile; see queueLabel(). Kept between paints.
    struct LabelQueue
    {
        static constexpr size_t Block = 512;
        LabelPlace &at(size_t i) { return blocks[i / Block][i % Block]; }

        std::vector<std::unique_ptr<LabelPlace[]>> blocks;
        std::optional<QFontMetricsF> metrics;
        size_t queued = 0; // by the painter's thread
        std::atomic<size_t> measured { 0 };
        std::atomic<size_t> found { 0 };
        std::atomic<bool> closed { false }; // no label follows
        std::atomic<bool> searcherGone { false };
        VelPlotHelpers::Handoff handoff;
    };
    LabelQueue labelQueue;
};

void VelPlotWidget::Private::updateDataRect(double x1, double x2, double y1, double y2)
{
    dataRect = normalisedRect(x1, x2, y1, y2);
    q->axis(LeftAxis)->setTickMarks(dataRect.y(), dataRect.height());
    q->axis(BottomAxis)->setTickMarks(dataRect.x(), dataRect.width());
    if (secondaryDataRect.isNull())
        setSecondaryTickMarks(dataRect);
}

void VelPlotWidget::Private::setSecondaryTickMarks(const QRectF &rect)
{
    q->axis(RightAxis)->setTickMarks(rect.y(), rect.height());
    q->axis(TopAxis)->setTickMarks(rect.x(), rect.width());
}

// The flag is read now, at the drop, not when the objects were added.
void VelPlotWidget::Private::dropPlotObjects()
{
    if (autoDeletePlotObjects)
        qDeleteAll(plotObjects);
    plotObjects.clear();
}

int VelPlotWidget::Private::effectivePadding(int padding, Axis side) const
{
    if (padding >= 0)
        return padding;
    const VelPlotAxis *a = q->axis(side);
    if (!a || !a->isVisible() || !a->areTickLabelsShown())
        return 20;
    return a->label().isEmpty() ? 40 : 60;
}

// The sum of the red counts under the pixels.
//
// A label's search costs many rectangles around the same place, so each row keeps running
// sums of its counts, worked out as far as a rectangle needs them; a rectangle then costs
// two lookups a row. Marks only make a row's sums stale from their leftmost column on.
float VelPlotWidget::Private::rectCost(const QRect &pixels) const
{
    const int w = maskSize.width();
    // A label's rectangle has a size: tested inline, as QRect::contains() would, and
    // anything else as Qt itself tests it.
    QRect r = pixels;
    if (pixels.width() > 0 && pixels.height() > 0 && w > 0 && maskSize.height() > 0) {
        if (pixels.left() < 0 || pixels.top() < 0 || pixels.right() >= w
            || pixels.bottom() >= maskSize.height())
            return OutsideCost;
    } else if (!maskRectangle().contains(pixels)) {
        return OutsideCost;
    } else {
        r = pixels.normalized();
    }
    if (maskClearPending)
        return 0.0f;
    const uchar *const counts = maskCounts.data();
    qint64 sum = 0;
    if (w > MaxSummedWidth) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            sum += qint64(sumOfRow(counts + qsizetype(y) * w, r.left(), r.right() + 1));
        return float(sum);
    }
    if (rowSumsValid.empty()) {
        rowSums.assign(size_t(w + 1) * size_t(maskSize.height()), 0);
        rowSumsValid.assign(size_t(maskSize.height()), 0);
    }
    const int end = r.right() + 1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        quint32 *const sums = rowSums.data() + qsizetype(y) * (w + 1); // sums[x]: columns before x
        int &valid = rowSumsValid[size_t(y)];
        if (valid < end) {
            extendRunningSums(counts + qsizetype(y) * w, sums, valid, end);
            valid = end;
        }
        sum += qint64(sums[end] - sums[r.left()]);
    }
    return float(sum);
}

// Draws one axis in plot-area coordinates, its ticks placed by the data rectangle range.
void VelPlotWidget::Private::drawAxis(QPainter *painter, Axis type, const QRectF &range) const
{
    const VelPlotAxis *a = q->axis(type);
    if (!a || !a->isVisible())
        return;
    const int w = pixRect.width();
    const int h = pixRect.height();
    const bool horizontal = type == BottomAxis || type == TopAxis;

    switch (type) {
    case BottomAxis: painter->drawLine(0, h, w, h); break;
    case LeftAxis: painter->drawLine(0, 0, 0, h); break;
    case TopAxis: painter->drawLine(0, 0, w, 0); break;
    case RightAxis: painter->drawLine(w, 0, w, h); break;
    }

    // Strictly inside: a tick on an edge of the plot area gets no mark and no label.
    // NaN positions fail the test too.
    const auto position = [&](double value, double &at) {
        at = horizontal ? tickX(value, range, w) : tickY(value, range, h);
        return at > 0.0 && at < (horizontal ? w : h);
    };
    const auto tick = [&](double at, double length) {
        switch (type) {
        case BottomAxis: return QLineF(at, h, at, h - length);
        case LeftAxis: return QLineF(0, at, length, at);
        case TopAxis: return QLineF(at, 0, at, length);
        case RightAxis: break;
        }
        return QLineF(w, at, w - length, at);
    };

    const bool labelled = a->areTickLabelsShown();
    // Tick labels sit beside the left axis, right-aligned, and the right one, left-aligned,
    // and are centred on the ticks of the others.
    const int labelFlags = type == LeftAxis ? Qt::AlignRight | Qt::AlignVCenter
            : type == RightAxis             ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignCenter;
    double at;
    for (double value : a->majorTickMarks()) {
        if (!position(value, at))
            continue;
        painter->drawLine(tick(at, 10.0));
        if (!labelled)
            continue;
        const int whole = int(at); // positive here, so this is the floor
        QRect rect;
        switch (type) {
        case BottomAxis: rect = QRect(whole - 10, h + 10, 20, 10); break;
        case LeftAxis: rect = QRect(-24, whole - 4, 20, 8); break;
        case TopAxis: rect = QRect(whole - 10, -10, 20, 10); break;
        case RightAxis: rect = QRect(w + 4, whole - 4, 20, 8); break;
        }
        painter->drawText(rect, labelFlags | Qt::TextDontClip, a->tickLabel(value));
    }
    for (double value : a->minorTickMarks()) {
        if (position(value, at))
            painter->drawLine(tick(at, 4.0));
    }

    const QString title = a->label();
    if (title.isEmpty())
        return;
    // Titles are clipped to their bands; the left and right ones read upwards.
    if (horizontal) {
        painter->drawText(type == BottomAxis ? QRect(0, h + 40, w, 20) : QRect(0, -60, w, 20),
                          Qt::AlignCenter, title);
        return;
    }
    painter->save();
    painter->translate(type == LeftAxis ? -60 : w + 40, h);
    painter->rotate(-90.0);
    painter->drawText(QRect(0, 0, h, 20), Qt::AlignCenter, title);
    painter->restore();
}

VelPlotWidget::VelPlotWidget(QWidget *parent)
    : QFrame(parent), d(std::make_unique<Private>(this))
{
    for (Axis type : { LeftAxis, BottomAxis, RightAxis, TopAxis }) {
        auto *axis = new VelPlotAxis(QString());
        if (type == LeftAxis || type == BottomAxis)
            axis->setTickLabelsShown(true);
        d->axes.insert(type, axis);
    }

    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { d->labelMeasures.clear(); });

    d->updateDataRect(0.0, 1.0, 0.0, 1.0);
}

VelPlotWidget::~VelPlotWidget()
{
    d->dropPlotObjects();
    qDeleteAll(d->axes);
}

QSize VelPlotWidget::minimumSizeHint() const
{
    return QSize(150, 150);
}

QSize VelPlotWidget::sizeHint() const
{
    return size();
}

void VelPlotWidget::setLimits(double x1, double x2, double y1, double y2)
{
    d->updateDataRect(x1, x2, y1, y2);
    update();
}

void VelPlotWidget::setSecondaryLimits(double x1, double x2, double y1, double y2)
{
    d->secondaryDataRect = normalisedRect(x1, x2, y1, y2);
    d->setSecondaryTickMarks(d->secondaryDataRect);
    update();
}

void VelPlotWidget::clearSecondaryLimits()
{
    d->secondaryDataRect = QRectF();
    d->setSecondaryTickMarks(d->dataRect);
    update();
}

QRectF VelPlotWidget::dataRect() const
{
    return d->dataRect;
}

QRectF VelPlotWidget::secondaryDataRect() const
{
    return d->secondaryDataRect;
}

VelPlotAxis *VelPlotWidget::axis(Axis type)
{
    return d->axes.value(type, nullptr);
}

const VelPlotAxis *VelPlotWidget::axis(Axis type) const
{
    return d->axes.value(type, nullptr);
}

void VelPlotWidget::addPlotObject(VelPlotObject *object)
{
    if (!object)
        return;
    d->plotObjects.append(object);
    update();
}

void VelPlotWidget::addPlotObjects(const QList<VelPlotObject *> &objects)
{
    bool added = false;
    for (VelPlotObject *object : objects) {
        if (object) {
            d->plotObjects.append(object);
            added = true;
        }
    }
    if (added)
        update();
}

QList<VelPlotObject *> VelPlotWidget::plotObjects() const
{
    return d->plotObjects;
}

void VelPlotWidget::setAutoDeletePlotObjects(bool autoDelete)
{
    d->autoDeletePlotObjects = autoDelete;
}

void VelPlotWidget::removeAllPlotObjects()
{
    if (d->plotObjects.isEmpty())
        return;
    d->dropPlotObjects();
    update();
}

void VelPlotWidget::replacePlotObject(int i, VelPlotObject *object)
{
    if (i < 0 || !object || i >= d->plotObjects.size())
        return;
    VelPlotObject *old = d->plotObjects.at(i);
    if (old == object)
        return;
    if (d->autoDeletePlotObjects)
        delete old;
    d->plotObjects[i] = object;
    update();
}

void VelPlotWidget::resetPlot()
{
    d->dropPlotObjects();
    clearSecondaryLimits();
    d->updateDataRect(0.0, 1.0, 0.0, 1.0);
    for (Axis type : { RightAxis, TopAxis }) {
        axis(type)->setLabel(QString());
        axis(type)->setTickLabelsShown(false);
    }
    axis(LeftAxis)->setLabel(QString());
    axis(BottomAxis)->setLabel(QString());
    resetPlotMask();
}

QColor VelPlotWidget::backgroundColor() const
{
    return d->backgroundColor;
}

void VelPlotWidget::setBackgroundColor(const QColor &bg)
{
    d->backgroundColor = bg;
    update();
}

QColor VelPlotWidget::foregroundColor() const
{
    return d->foregroundColor;
}

void VelPlotWidget::setForegroundColor(const QColor &fg)
{
    d->foregroundColor = fg;
    update();
}

QColor VelPlotWidget::gridColor() const
{
    return d->gridColor;
}

void VelPlotWidget::setGridColor(const QColor &gc)
{
    d->gridColor = gc;
    update();
}

bool VelPlotWidget::isGridShown() const
{
    return d->gridShown;
}

void VelPlotWidget::setShowGrid(bool show)
{
    d->gridShown = show;
    update();
}

bool VelPlotWidget::antialiasing() const
{
    return d->antialiasing;
}

void VelPlotWidget::setAntialiasing(bool b)
{
    d->antialiasing = b;
    update();
}

bool VelPlotWidget::isObjectToolTipShown() const
{
    return d->objectToolTipShown;
}

void VelPlotWidget::setObjectToolTipShown(bool show)
{
    d->objectToolTipShown = show;
}

int VelPlotWidget::leftPadding() const
{
    return d->effectivePadding(d->leftPadding, LeftAxis);
}

int VelPlotWidget::rightPadding() const
{
    return d->effectivePadding(d->rightPadding, RightAxis);
}

int VelPlotWidget::topPadding() const
{
    return d->effectivePadding(d->topPadding, TopAxis);
}

int VelPlotWidget::bottomPadding() const
{
    return d->effectivePadding(d->bottomPadding, BottomAxis);
}

void VelPlotWidget::setLeftPadding(int padding)
{
    d->leftPadding = padding;
}

void VelPlotWidget::setRightPadding(int padding)
{
    d->rightPadding = padding;
}

void VelPlotWidget::setTopPadding(int padding)
{
    d->topPadding = padding;
}

void VelPlotWidget::setBottomPadding(int padding)
{
    d->bottomPadding = padding;
}

void VelPlotWidget::setDefaultPaddings()
{
    d->leftPadding = -1;
    d->rightPadding = -1;
    d->topPadding = -1;
    d->bottomPadding = -1;
}

void VelPlotWidget::setPixRect()
{
    d->pixRect = plotArea(contentsRect(), leftPadding(), rightPadding(), topPadding(), bottomPadding());
}

void VelPlotWidget::takePlotObject(VelPlotObject *object)
{
    if (d->plotObjects.removeAll(object) > 0)
        update();
}

QRect VelPlotWidget::pixRect() const
{
    return d->pixRect;
}

QPointF VelPlotWidget::mapToWidget(const QPointF &p) const
{
    return Mapping(d->dataRect, d->pixRect).map(p);
}

QList<VelPlotPoint *> VelPlotWidget::pointsUnderPoint(const QPoint &p) const
{
    const double px = p.x();
    const double py = p.y();
    const Mapping mapping(d->dataRect, d->pixRect);
    const QList<VelPlotObject *> &objects = d->plotObjects;
    struct DataSet
    {
        QList<VelPlotPoint *> points;
        QPointF *positions; // read from here when current, else copied here
        bool current;
    };
    std::vector<DataSet> sets;
    sets.reserve(size_t(objects.size()));
    qsizetype total = 0;
    for (const VelPlotObject *object : objects) {
        DataSet set { object->points(), nullptr, false };
        set.positions = object->keptPositions(set.current);
        total += set.points.size();
        sets.push_back(std::move(set));
    }

    // The data x range that can map within four pixels of px: mapped back, with room to
    // spare, and checked by mapping forward, as mapX() never decreases. Outside it a point
    // needs no division; NaN x fails both comparisons and goes on to fail the test itself.
    double lowX = -std::numeric_limits<double>::infinity();
    double highX = std::numeric_limits<double>::infinity();
    const QRectF &data = d->dataRect;
    const double pixels = d->pixRect.width();
    if (data.width() > 0.0 && std::isfinite(data.width()) && pixels > 0.0) {
        const double pixel = data.width() / pixels;
        const double low = data.x() + (px - d->pixRect.left() - 6.0) * pixel;
        const double high = data.x() + (px - d->pixRect.left() + 6.0) * pixel;
        if (roundHalfAway(mapping.mapX(low)) < px - 4.0)
            lowX = low;
        if (roundHalfAway(mapping.mapX(high)) > px + 4.0)
            highX = high;
    }

    // Tests the points from the first'th to the one before the last'th, counted across all
    // data sets in order.
    const auto scan = [&](qsizetype first, qsizetype last, QList<VelPlotPoint *> &hits) {
        qsizetype offset = 0;
        for (const DataSet &set : sets) {
            const qsizetype from = std::max<qsizetype>(first - offset, 0);
            const qsizetype to = std::min(last - offset, set.points.size());
            for (qsizetype i = from; i < to; ++i) {
                QPointF position;
                if (set.current) {
                    position = set.positions[i];
                } else {
                    if (i + HitTestLookAhead < to) {
                        // A point's record is usually allocated right after the point:
                        // fetch both ahead of time, as the two pointer hops would wait
                        // for memory.
                        const char *ahead = reinterpret_cast<const char *>(set.points.at(i + HitTestLookAhead));
                        __builtin_prefetch(ahead);
                        __builtin_prefetch(ahead + 64);
                    }
                    position = set.points.at(i)->position();
                    set.positions[i] = position;
                }
                if (position.x() < lowX || position.x() > highX)
                    continue;
                // Rounded as toPoint() rounds, without its overflow on far-away positions;
                // NaN compares false and never hits. Most points are too far across to
                // need their y at all.
                const double dx = std::abs(roundHalfAway(mapping.mapX(position.x())) - px);
                if (!(dx <= 4.0))
                    continue;
                const double dy = std::abs(roundHalfAway(mapping.mapY(position.y())) - py);
                if (dx + dy <= 4.0)
                    hits.append(set.points.at(i));
            }
            offset += set.points.size();
        }
    };

    // Reading a million points is bound by memory, which several cores read faster than
    // one. Each thread keeps its own hits; joined in order they are the order of the points.
    const qsizetype threads = total >= ParallelHitTest
            ? std::clamp<qsizetype>(QThread::idealThreadCount(), 1, MaxHitTestThreads)
            : 1;
    std::vector<QList<VelPlotPoint *>> hits(static_cast<size_t>(threads));
    std::array<VelPlotHelpers::Job, MaxHitTestThreads> helpers;
    for (qsizetype t = 1; t < threads; ++t) {
        const qsizetype first = total * t / threads;
        const qsizetype last = total * (t + 1) / threads;
        QList<VelPlotPoint *> &into = hits[size_t(t)];
        if (!helpers[size_t(t)].start([&scan, first, last, &into] { scan(first, last, into); }))
            scan(first, last, into);
    }
    scan(0, total / threads, hits[0]);
    for (VelPlotHelpers::Job &helper : helpers)
        helper.wait();
    for (size_t i = 0; i < sets.size(); ++i)
        objects.at(qsizetype(i))->positionsFilled();
    for (size_t t = 1; t < hits.size(); ++t)
        hits[0].append(hits[t]);
    return hits[0];
}

bool VelPlotWidget::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QFrame::event(e);
    // A bare QEvent of this type carries no position.
    const auto *help = dynamic_cast<QHelpEvent *>(e);
    if (d->objectToolTipShown && help) {
        const QRect contents = contentsRect();
        const auto plotCoordinate = [](qint64 v) {
            return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
        };
        const QPoint at(plotCoordinate(qint64(help->pos().x()) - leftPadding() - contents.left()),
                        plotCoordinate(qint64(help->pos().y()) - topPadding() - contents.top()));
        const QList<VelPlotPoint *> hits = pointsUnderPoint(at);
        if (!hits.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(hits.first()->label()), this,
                               QRect(), -1);
    }
    e->accept();
    return true;
}

void VelPlotWidget::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, d->antialiasing);
    painter.fillRect(rect(), d->backgroundColor);
    // Pixel centres: a 1-pixel line at a whole coordinate covers exactly one pixel row.
    const QRect contents = contentsRect();
    // In double: a padding near INT_MAX plus a frame overflows int.
    painter.translate(double(contents.left()) + leftPadding() + 0.5,
                      double(contents.top()) + topPadding() + 0.5);
    setPixRect();
    // The plot area's pixels are centred on whole coordinates here, so its clip starts
    // half a pixel before them; pixRect itself would round to one pixel further on. An
    // empty plot area, whatever the sign of its size, clips away every data set.
    const QRectF clip = d->pixRect.isEmpty()
            ? QRectF()
            : QRectF(d->pixRect).translated(-0.5, -0.5);
    painter.setClipRect(clip, Qt::ReplaceClip);
    painter.setClipping(true);
    resetPlotMask();
    for (VelPlotObject *object : std::as_const(d->plotObjects))
        object->draw(&painter, this);
    painter.setClipping(false);
    drawAxes(&painter);
    painter.end();
}

void VelPlotWidget::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    setPixRect();
    resetPlotMask();
}

void VelPlotWidget::maskRect(const QRectF &rect, float weight)
{
    const std::optional<QRect> pixels = toPixels(rect);
    const MaskWeight amount(weight);
    if (!pixels || !amount.valid)
        return;
    // The rectangle's last column and row stay unmarked.
    const QRect area = *pixels & d->markableArea();
    if (area.width() < 2 || area.height() < 2)
        return;
    const MaskTarget target = d->maskTarget();
    for (int y = area.top(); y < area.bottom(); ++y)
        addToRow(target.bits + y * target.stride, area.left(), area.right(), y, amount);
    target.invalidateSums(area.top(), area.bottom() - 1, area.left());
}

void VelPlotWidget::maskAlongLine(const QPointF &from, const QPointF &to, float weight)
{
    const MaskWeight amount(weight);
    if (amount.valid)
        markLine(d->maskTarget(), from, to, amount);
}

void VelPlotWidget::maskAlongLines(const QLineF *lines, size_t count, float weight)
{
    const MaskWeight amount(weight);
    if (!amount.valid)
        return;
    const MaskTarget target = d->maskTarget();
    for (size_t i = 0; i < count; ++i)
        markLine(target, lines[i].p1(), lines[i].p2(), amount);
}

// Maps the point and measures its label; fonts are best left to the painter's thread.
void VelPlotWidget::Private::measureLabel(const QFontMetricsF &metrics, const VelPlotPoint *point,
                                          LabelPlace &place)
{
    place.point = q->mapToWidget(point->position());
    place.placed = containsRounded(pixRect, place.point);
    if (!place.placed)
        return;
    place.text = point->label();
    place.rect = labelMeasures.about(metrics, place.point, place.text);
}

// Searches the mask for the measured label's place and marks it there.
void VelPlotWidget::Private::findLabelPlace(LabelPlace &place)
{
    if (!place.placed)
        return;
    const QPointF p = place.point;
    const QRectF start = place.rect;
    const double w = start.width();
    const double h = start.height();
    // Held in single precision, through toSingle() so that no optimiser drops the rounding.
    const float threshold = float(toSingle((w * 0.05) * h));
    const double hStep = toSingle(w * 0.5);
    const double vStep = toSingle(h * 0.5);
    // Down, up, left, right: the order of evaluation and of ties.
    const std::array<QPointF, 4> moves = { QPointF(0.0, vStep), QPointF(0.0, -vStep),
                                           QPointF(-hStep, 0.0), QPointF(hStep, 0.0) };

    SearchCosts &known = searchCosts;
    known.begin();
    const auto costOf = [this](const QRect &pixels) { return rectCost(pixels); };
    const float startCost = known.of(start, costOf);
    QRectF current = start;
    float cost = startCost;
    std::array<bool, 4> tried = {};
    bool firstStep = true;
    bool haveBest = false;
    QRectF best;
    float bestCost = 0.0f;
    // Ends: every move lowers the cost strictly, and each first step from the start
    // rectangle rules out at least one more direction for the next.
    while (cost > threshold) {
        std::array<float, 4> costs;
        int chosen = -1;
        for (int i = 0; i < 4; ++i) {
            if (firstStep && tried[i])
                continue;
            costs[i] = known.of(current.translated(moves[i]), costOf);
            if (!(costs[i] < cost)) {
                if (firstStep)
                    tried[i] = true;
                continue;
            }
            if (chosen < 0 || costs[i] < costs[chosen])
                chosen = i;
        }

        if (chosen >= 0) {
            if (firstStep)
                tried[chosen] = true;
            current.translate(moves[chosen]);
            cost = costs[chosen];
            firstStep = false;
            continue;
        }

        if (!haveBest || cost < bestCost) {
            best = current;
            bestCost = cost;
            haveBest = true;
        }
        if (std::all_of(tried.begin(), tried.end(), [](bool t) { return t; })) {
            current = best;
            break;
        }
        current = start;
        cost = startCost;
        firstStep = true;
    }

    place.rect = current;
    const float dx = float(toSingle(p.x() - (current.x() + w / 2)));
    const float dy = float(toSingle(p.y() - (current.y() + h / 2)));
    place.framed = std::sqrt(dx * dx + dy * dy) > 20.0f;
    if (place.framed) {
        // The corner or edge midpoint nearest to the point, or the centre when the point
        // lies within the label.
        const auto anchor = [](double p, double low, double size) {
            return toSingle(p > low + size ? low + size : p < low ? low : low + size / 2);
        };
        place.anchor = QPointF(anchor(p.x(), current.x(), w), anchor(p.y(), current.y(), h));
    }
    q->maskRect(current, 1.0f);
}

void VelPlotWidget::drawLabel(QPainter *painter, const LabelPlace &place)
{
    if (!place.placed)
        return;
    painter->drawText(place.rect, LabelFlags, place.text);
    if (place.framed) {
        painter->setBrush(QBrush());
        painter->drawRoundedRect(place.rect, 25, 25, Qt::RelativeSize);
        painter->drawLine(QLineF(place.anchor, place.point));
    }
}

void VelPlotWidget::placeLabel(QPainter *painter, VelPlotPoint *point)
{
    if (!painter || !point || !painter->isActive())
        return;
    LabelPlace place;
    d->labelMeasures.use(painter->font(), painter->device());
    d->measureLabel(QFontMetricsF(painter->font(), painter->device()), point, place);
    d->findLabelPlace(place);
    drawLabel(painter, place);
}

// Labels from which a helper thread searches while this one measures and draws them.
constexpr size_t ParallelLabels = 16;

void VelPlotWidget::placeLabels(QPainter *painter, VelPlotPoint *const *points, size_t count)
{
    if (!painter || !painter->isActive())
        return;
    const auto oneByOne = [&] {
        for (size_t i = 0; i < count; ++i)
            placeLabel(painter, points[i]);
    };
    // Each search needs the marks of every label before it, but drawing a label changes
    // no mark: a helper finds and marks the places in order while this thread measures
    // and draws them.
    if (count < ParallelLabels || !VelPlotHelpers::haveSpareCore())
        return oneByOne();
    beginLabelQueue(painter, count);
    VelPlotHelpers::Job helper;
    if (!helper.start([this] { searchQueuedLabels(true); }))
        return oneByOne();
    for (size_t i = 0; i < count; ++i) {
        if (points[i])
            queueLabel(points[i]);
    }
    drawQueuedLabels(painter);
    helper.wait();
}

void VelPlotWidget::beginLabelQueue(QPainter *painter, size_t capacity)
{
    Private::LabelQueue &queue = d->labelQueue;
    d->labelMeasures.use(painter->font(), painter->device());
    queue.metrics.emplace(painter->font(), painter->device());
    constexpr size_t block = Private::LabelQueue::Block;
    queue.blocks.resize(std::max(queue.blocks.size(), (capacity + block - 1) / block));
    queue.queued = 0;
    queue.measured.store(0, std::memory_order_relaxed);
    queue.found.store(0, std::memory_order_relaxed);
    queue.closed.store(false, std::memory_order_relaxed);
    queue.searcherGone.store(false, std::memory_order_relaxed);
}

void VelPlotWidget::queueLabel(const VelPlotPoint *point)
{
    Private::LabelQueue &queue = d->labelQueue;
    const size_t i = queue.queued;
    std::unique_ptr<LabelPlace[]> &block = queue.blocks[i / Private::LabelQueue::Block];
    if (!block)
        block = std::make_unique<LabelPlace[]>(Private::LabelQueue::Block);
    d->measureLabel(*queue.metrics, point, queue.at(i));
    queue.queued = i + 1;
    queue.handoff.publish(queue.measured, i + 1);
}

void VelPlotWidget::searchQueuedLabels(bool any)
{
    Private::LabelQueue &queue = d->labelQueue;
    for (size_t i = 0; any; ++i) {
        queue.handoff.waitFor([&] {
            return queue.measured.load(std::memory_order_acquire) > i
                    || queue.closed.load(std::memory_order_acquire);
        });
        if (queue.measured.load(std::memory_order_acquire) <= i)
            break;
        d->findLabelPlace(queue.at(i));
        queue.handoff.publish(queue.found, i + 1);
    }
    queue.handoff.publish(queue.searcherGone, true);
}

void VelPlotWidget::drawQueuedLabels(QPainter *painter)
{
    Private::LabelQueue &queue = d->labelQueue;
    queue.handoff.publish(queue.closed, true);
    for (size_t i = 0; i < queue.queued; ++i) {
        queue.handoff.waitFor([&] {
            return queue.found.load(std::memory_order_acquire) > i
                    || queue.searcherGone.load(std::memory_order_acquire);
        });
        LabelPlace &place = queue.at(i);
        // A searcher that has left has made its last mark: the rest are searched here.
        if (queue.found.load(std::memory_order_acquire) <= i)
            d->findLabelPlace(place);
        drawLabel(painter, place);
        place.text = QString(); // kept between paints, the place holds no text
    }
    queue.metrics.reset();
}

void VelPlotWidget::drawAxes(QPainter *painter)
{
    if (!painter || !painter->isActive())
        return;
    if (d->gridShown) {
        const QRectF &r = d->dataRect;
        const int w = d->pixRect.width();
        const int h = d->pixRect.height();
        painter->setPen(d->gridColor);
        // No range test: a tick on an edge of the plot area gives a grid line there.
        for (double x : axis(BottomAxis)->majorTickMarks()) {
            const double px = tickX(x, r, w);
            painter->drawLine(QLineF(px, 0, px, h));
        }
        for (double y : axis(LeftAxis)->majorTickMarks()) {
            const double py = tickY(y, r, h);
            painter->drawLine(QLineF(0, py, w, py));
        }
    }

    painter->setPen(d->foregroundColor);
    painter->setBrush(Qt::NoBrush);
    painter->setFont(axisFont(painter->font()));
    // The top and right axes show the secondary range only when it has an area; NaN
    // spans fail the test.
    const QRectF &s = d->secondaryDataRect;
    const QRectF &secondary = s.width() > 0.0 && s.height() > 0.0 ? s : d->dataRect;
    d->drawAxis(painter, BottomAxis, d->dataRect);
    d->drawAxis(painter, LeftAxis, d->dataRect);
    d->drawAxis(painter, TopAxis, secondary);
    d->drawAxis(painter, RightAxis, secondary);
}

QImage VelPlotWidget::plotMask() const
{
    QImage image(d->maskSize, QImage::Format_ARGB32);
    if (d->maskClearPending) {
        image.fill(qRgb(0, 0, 0));
        return image;
    }
    for (int y = 0; y < image.height(); ++y) {
        const uchar *counts = d->maskCounts.data() + qsizetype(y) * d->maskSize.width();
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(counts[x], 0, 0);
    }
    return image;
}

void VelPlotWidget::resetPlotMask()
{
    // Cleared means a red count of 0 everywhere. A mask of the same size is cleared where
    // it is, rather than allocated again.
    const int w = d->pixRect.width();
    const int h = d->pixRect.height();
    const QSize size = w > 0 && h > 0 ? QSize(w, h) : QSize(0, 0);
    if (size != d->maskSize) {
        d->maskCounts = std::vector<uchar>(size_t(size.width()) * size_t(size.height()));
        d->rowSums = std::vector<quint32>();
        d->rowSumsValid = std::vector<int>();
        d->maskClearPending = false;
    } else {
        d->maskClearPending = true;
        std::fill(d->rowSumsValid.begin(), d->rowSumsValid.end(), 0);
    }
    d->maskSize = size;
}
