#include "VelPlotMask_p.h"

#include "VelPlotDataSetMarks_p.h"
#include "VelPlotPoint_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VelPlotInternal {

namespace {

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
#if defined(VELPLOT_HAVE_SSE2)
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
#if defined(VELPLOT_HAVE_SSE2)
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

// A segment's pixels, one per step along its major axis from first to last, both
// included: at column or row i the pixel whose minor coordinate is minorAt(i), truncated,
// where that lies within the area, which starts at 0 and ends before minorEnd.
struct Walk
{
    uchar *counts;
    qsizetype stride;
    bool byRows;
    int first;
    int last;
    double minorEnd;

    // Adds amountAt(x, y) to each pixel. In runs of a fixed length, the minor coordinates
    // first, then the marks: the first loop has no stores in it and is vectorised.
    // Everything the loops read is a local: stores through a uchar pointer could alias
    // anything else, which would be read again after every mark.
    template<typename MinorAt, typename AmountAt>
    void mark(const MinorAt &minorAt, const AmountAt &amountAt) const
    {
        uchar *const bits = counts;
        const qsizetype rowLength = stride;
        const bool rows = byRows;
        const double end = minorEnd;
        constexpr int Run = 64;
        double minors[Run];
        for (int start = first; start <= last; start += Run) {
            const int n = std::min(Run, last - start + 1);
            for (int k = 0; k < n; ++k)
                minors[k] = minorAt(start + k);
            for (int k = 0; k < n; ++k) {
                const double minor = minors[k];
                // Checked this way, the truncation is the int conversion.
                if (!(minor > -1.0 && minor < end))
                    continue;
                const int i = start + k;
                const int x = rows ? int(minor) : i;
                const int y = rows ? i : int(minor);
                addToCount(bits[y * rowLength + x], amountAt(x, y));
            }
        }
    }
};

// The points a data set had when it was drawn, or has still.
DrawnPoints copyDrawnPoints(const VelPlotObject::Private &set, qsizetype count, bool withBarWidths)
{
    DrawnPoints drawn;
    drawn.positions.reserve(size_t(count));
    if (withBarWidths)
        drawn.barWidths.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const VelPlotPoint::Private *point = VelPlotPoint::Private::get(set.points.at(i));
        drawn.positions.push_back(point->position);
        if (withBarWidths)
            drawn.barWidths.push_back(point->barWidth);
    }
    return drawn;
}

} // namespace

MaskWeight::MaskWeight(float weight)
{
    // Anything beyond 255 saturates anyway.
    valid = !std::isnan(weight);
    const double w = valid ? std::clamp(double(weight), -255.0, 255.0) : 0.0;
    whole = int(std::floor(w));
    share = int(std::lround((w - whole) * 16.0));
}

#if !defined(QT_NO_DEBUG)
PlotMask::Use::Use(const PlotMask &m) : mask(m)
{
    const Qt::HANDLE me = QThread::currentThreadId();
    Qt::HANDLE none = nullptr;
    if (!mask.user.compare_exchange_strong(none, me)) {
        Q_ASSERT_X(none == me, "PlotMask", "two threads use the plot mask at once");
        nested = true;
    }
}

PlotMask::Use::~Use()
{
    if (!nested)
        mask.user.store(nullptr);
}
#define VELPLOT_MASK_USE const Use use(*this)
#else
#define VELPLOT_MASK_USE
#endif

PlotMask::Writer::Writer(PlotMask &mask, const QRect &plotArea)
    : bits(mask.counts.data()),
      stride(mask.maskSize.width()),
      plotArea(plotArea),
      area(plotArea & mask.maskRectangle()),
      sumsValid(mask.sumsValid.empty() ? nullptr : mask.sumsValid.data())
{
}

// Marks to rows top to bottom, both included, from column left on, change their running
// sums from there.
void PlotMask::Writer::staleSums(int top, int bottom, int left) const
{
    if (!sumsValid)
        return;
    for (int y = std::max(top, 0); y <= bottom; ++y)
        sumsValid[y] = std::min(sumsValid[y], left);
}

void PlotMask::Writer::markRect(const QRectF &rect, const MaskWeight &amount) const
{
    const std::optional<QRect> pixels = toPixels(rect);
    if (!pixels || !amount.valid)
        return;
    // The rectangle's last column and row stay unmarked.
    const QRect r = *pixels & area;
    if (r.width() < 2 || r.height() < 2)
        return;
    for (int y = r.top(); y < r.bottom(); ++y)
        addToRow(bits + y * stride, r.left(), r.right(), y, amount);
    staleSums(r.top(), r.bottom() - 1, r.left());
}

// One pixel per column, or per row for steep segments, between the truncated ends.
void PlotMask::Writer::markLine(const QPointF &from, const QPointF &to, const MaskWeight &amount) const
{
    if (!amount.valid || std::isnan(from.x()) || std::isnan(from.y()) || std::isnan(to.x())
        || std::isnan(to.y()))
        return;
    if (!containsRounded(plotArea, from) && !containsRounded(plotArea, to))
        return;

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
    // the coordinate itself is above -1 and below the far edge plus 1.
    const double minorEnd = (byRows ? area.right() : area.bottom()) + 1.0;
    const auto byAmount = [&](auto minorAt) {
        const Walk walk { bits, stride, byRows, int(first), int(last), minorEnd };
        if (amount.isUniform())
            walk.mark(minorAt, [whole = amount.whole](int, int) { return whole; });
        else
            walk.mark(minorAt, [amount](int x, int y) { return amount.at(x, y); });
        // The minor coordinate is monotonic along the walk, so its ends bound the rows
        // or columns marked; NaN, which marks nothing, leaves the whole area in doubt.
        const double u = minorAt(int(first));
        const double v = minorAt(int(last));
        const bool known = !std::isnan(u) && !std::isnan(v);
        const auto bound = [minorEnd](double minor) { return int(std::clamp(minor, 0.0, minorEnd - 1.0)); };
        if (byRows)
            staleSums(int(first), int(last), known ? bound(std::min(u, v)) : 0);
        else
            staleSums(known ? bound(std::min(u, v)) : 0,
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

PlotMask::~PlotMask()
{
    forgetDeferred();
}

void PlotMask::reset(const QRect &plotArea)
{
    VELPLOT_MASK_USE;
    forgetDeferred();
    // Cleared means a red count of 0 everywhere. A mask of the same size is cleared where
    // it is, rather than allocated again.
    const int w = plotArea.width();
    const int h = plotArea.height();
    const QSize size = w > 0 && h > 0 ? QSize(w, h) : QSize(0, 0);
    if (size != maskSize) {
        counts = std::vector<uchar>(size_t(size.width()) * size_t(size.height()));
        rowSums = std::vector<quint32>();
        sumsValid = std::vector<int>();
        clearPending = false;
    } else {
        clearPending = true;
        std::fill(sumsValid.begin(), sumsValid.end(), 0);
    }
    maskSize = size;
}

QImage PlotMask::image()
{
    VELPLOT_MASK_USE;
    applyDeferred();
    QImage picture(maskSize, QImage::Format_ARGB32);
    if (clearPending) {
        picture.fill(qRgb(0, 0, 0));
        return picture;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *row = counts.data() + qsizetype(y) * maskSize.width();
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(row[x], 0, 0);
    }
    return picture;
}

PlotMask::Writer PlotMask::writer(const QRect &plotArea)
{
    VELPLOT_MASK_USE;
    applyDeferred();
    return writerAsIs(plotArea);
}

PlotMask::Writer PlotMask::writerAsIs(const QRect &plotArea)
{
    if (clearPending) {
        std::fill(counts.begin(), counts.end(), uchar(0));
        clearPending = false;
    }
    return Writer(*this, plotArea);
}

void PlotMask::markRect(const QRectF &rect, float weight, const QRect &plotArea)
{
    writer(plotArea).markRect(rect, MaskWeight(weight));
}

void PlotMask::markLine(const QPointF &from, const QPointF &to, float weight, const QRect &plotArea)
{
    writer(plotArea).markLine(from, to, MaskWeight(weight));
}

// A label's search costs many rectangles around the same place, so each row keeps running
// sums of its counts, worked out as far as a rectangle needs them; a rectangle then costs
// two lookups a row. Marks only make a row's sums stale from their leftmost column on.
float PlotMask::cost(const QRect &pixels)
{
    VELPLOT_MASK_USE;
    applyDeferred();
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
    if (clearPending)
        return 0.0f;
    return summedCost(r);
}

float PlotMask::summedCost(const QRect &r)
{
    const int w = maskSize.width();
    const uchar *const rows = counts.data();
    qint64 sum = 0;
    if (w > MaxSummedWidth) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            sum += qint64(sumOfRow(rows + qsizetype(y) * w, r.left(), r.right() + 1));
        return float(sum);
    }
    if (sumsValid.empty()) {
        rowSums.assign(size_t(w + 1) * size_t(maskSize.height()), 0);
        sumsValid.assign(size_t(maskSize.height()), 0);
    }
    const int end = r.right() + 1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        quint32 *const sums = rowSums.data() + qsizetype(y) * (w + 1); // sums[x]: columns before x
        int &valid = sumsValid[size_t(y)];
        if (valid < end) {
            extendRunningSums(rows + qsizetype(y) * w, sums, valid, end);
            valid = end;
        }
        sum += qint64(sums[end] - sums[r.left()]);
    }
    return float(sum);
}

void PlotMask::defer(const DeferredMarks &marks)
{
    VELPLOT_MASK_USE;
    if (!marks.set || !(marks.bars || marks.lines || marks.symbols))
        return;
    if (!marks.set->observers.contains(this)) {
        marks.set->addObserver(this);
        observed.push_back(marks.set);
    }
    deferred.push_back({ marks, nullptr });
}

// Every deferred mark adds a positive weight, and counts saturate only at 255, so the
// order in which data sets are marked changes no count.
void PlotMask::applyAllDeferred()
{
    VELPLOT_MASK_USE;
    for (const Deferred &d : deferred)
        markDataSet(writerAsIs(d.marks.plotArea), d.marks, d.drawn.get());
    deferred.clear();
}

void PlotMask::forgetDeferred()
{
    deferred.clear();
    for (const VelPlotObject::Private *set : observed)
        set->removeObserver(this);
    observed.clear();
}

void PlotMask::dataSetChanging(const VelPlotObject::Private &set)
{
    VELPLOT_MASK_USE;
    for (Deferred &d : deferred) {
        if (d.marks.set == &set && !d.drawn)
            d.drawn = std::make_unique<DrawnPoints>(copyDrawnPoints(set, d.marks.count, d.marks.bars));
    }
}

void PlotMask::dataSetDeleting(const VelPlotObject::Private &set)
{
    VELPLOT_MASK_USE;
    // Marked now, while the points are there; copies already made stay deferred.
    std::vector<Deferred> marksOfSet;
    for (auto it = deferred.begin(); it != deferred.end();) {
        if (it->marks.set == &set && !it->drawn) {
            marksOfSet.push_back(std::move(*it));
            it = deferred.erase(it);
        } else {
            if (it->marks.set == &set)
                it->marks.set = nullptr;
            ++it;
        }
    }
    observed.erase(std::remove(observed.begin(), observed.end(), &set), observed.end());
    for (const Deferred &d : marksOfSet)
        markDataSet(writerAsIs(d.marks.plotArea), d.marks, nullptr);
}

} // namespace VelPlotInternal
