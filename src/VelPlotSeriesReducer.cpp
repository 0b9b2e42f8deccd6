#include "VelPlotSeriesReducer_p.h"

#include "VelPlotSeriesStore_p.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace VelPlotInternal {

namespace {

// Up to this many points a column on average, the columns of a run are walked through:
// beyond, searching for where each ends and looking up the extremes of its blocks costs less.
constexpr double ShortColumn = 128.0;

// How many columns ahead the blocks where a column probably ends are asked for.
constexpr qsizetype Ahead = 4;
// Into how many pieces a long stretch beside a gap is split, each keeping its extremes.
constexpr qsizetype BesideGapPieces = 32;
// How many columns on each side of a gap may keep more.
constexpr size_t MostBesideGaps = 64;
// How many points more a column beside gaps may keep, on average over the columns asked for.
constexpr qsizetype BesideGapPointsPerColumn = 1;

// Up to this in size, a y maps within single precision, or on a logarithmic y its
// logarithm does; -1 where that is not worked out.
double surelyDrawnOf(const Mapping &m)
{
    // |(top - y) * pixels / height + offset| stays well below the largest float, and the
    // product below the largest double.
    const double perY = std::abs(m.pixelsPerY());
    const double pixels = perY * std::abs(m.dataHeight());
    const double room = std::min((1e38 - std::abs(m.topPixel())) / perY, 1e307 / pixels) - std::abs(m.dataTop());
    return room > 0.0 && room < 1e300 ? room : -1.0; // NaN too
}

// The logarithms of all positive finite doubles lie within this.
constexpr double LargestLogarithm = 400.0;

class Reducer
{
public:
    Reducer(const SeriesStore &store, const DeviceColumns &columns, int besideGaps, qsizetype piecesLeft,
            std::vector<qsizetype> &kept, std::vector<IndexRange> &reaching)
        : store(store), columns(columns), besideGaps(besideGaps), piecesLeft(piecesLeft), kept(kept),
          reaching(reaching)
    {
    }

    void run(qsizetype start, qsizetype end, double first, double last);

private:
    double column(qsizetype i) const { return columns.of(store.x(i)); }
    // Whether a segment can end at y: NaN maps to no position, nor does what the mapping
    // takes beyond single precision, nor a y at or below zero on a logarithmic y. Most
    // values lie well within it, without working out.
    bool drawnY(double y) const
    {
        if (columns.mapping.isLogarithmicY() ? y > 0.0 && y <= std::numeric_limits<double>::max()
                                                       && surelyDrawn >= LargestLogarithm
                                             : std::abs(y) <= surelyDrawn)
            return true;
        return std::isfinite(columns.mapping.mapY(y));
    }
    void keep(qsizetype i)
    {
        if (kept.empty() || kept.back() < i)
            kept.push_back(i);
    }
    // The first index from a up to before b whose column is at least c; the columns
    // never fall within a run.
    qsizetype firstAtLeast(qsizetype a, qsizetype b, double c) const;
    qsizetype endOfColumn(qsizetype start, qsizetype end) const;
    void reduceColumn(qsizetype a, qsizetype b);
    void reduceShortColumns(qsizetype a, qsizetype b);
    // The column from a up to before b, broken where drawn(i) is false; nextGap(i, b) is
    // the first such from i up to before b, or b.
    template<class Drawn, class NextGap>
    void reduceBrokenColumn(qsizetype a, qsizetype b, const Drawn &drawn, const NextGap &nextGap);
    void keepExtremes(qsizetype a, qsizetype b, const SeriesStore::Extremes &e);
    // The column from a up to before b, unbroken, which e sums up.
    void keepColumn(qsizetype a, qsizetype b, const SeriesStore::Extremes &e);
    // Of the column c, next in the run: the columns before it and after it keep more where
    // those between hold no point.
    void besideEmpty(double c);
    // A gap starts at column c: the columns before it that were kept by their extremes
    // keep more.
    void gapAt(double c);
    // The stretch from a up to before b, beside a gap: every point, or the extremes of
    // each of several pieces.
    void keepInPieces(qsizetype a, qsizetype b);

    const SeriesStore &store;
    const DeviceColumns &columns;
    const double surelyDrawn = surelyDrawnOf(columns.mapping);
    const int besideGaps; // columns on each side of a gap that keep more
    qsizetype piecesLeft; // points more that may be kept beside gaps
    double previousColumn = 0.0;
    double piecesUntil = 0.0; // the last column after a gap that keeps more
    // The last columns of the run kept by their extremes alone, one after another, in a
    // ring of room for besideGaps of them.
    struct Plain
    {
        qsizetype start;
        qsizetype end;
        double column;
    };
    std::array<Plain, MostBesideGaps> plain {};
    size_t plainFirst = 0;
    size_t plainCount = 0;
    void keepPlain(const Plain &p)
    {
        if (plainCount == size_t(besideGaps))
            plainFirst = (plainFirst + 1) % plain.size();
        else
            ++plainCount;
        plain[(plainFirst + plainCount - 1) % plain.size()] = p;
    }
    std::vector<qsizetype> &kept;
    std::vector<IndexRange> &reaching;
};

qsizetype Reducer::firstAtLeast(qsizetype a, qsizetype b, double c) const
{
    while (a < b) {
        const qsizetype middle = a + (b - a) / 2;
        if (column(middle) >= c) // NaN is never: a run's x is a number
            b = middle;
        else
            a = middle + 1;
    }
    return a;
}

// The end of the column that starts at start. The search compares x with about where the
// next column starts, worked out backwards once, instead of mapping every x it looks at:
// first over the blocks' first x, which lie close together, by doubling steps and then
// halving them, then within the block; the columns of the points around where it ends
// settle the rest. A column holds many points, most often, and their x lie far apart.
qsizetype Reducer::endOfColumn(qsizetype start, qsizetype end) const
{
    const double c = column(start);
    const double next = columns.xAt(c + 1.0);
    const auto blockStart = [](qsizetype b) { return b << SeriesStore::BlockBits; };
    const auto before = [&](qsizetype b) { // whether block b starts before end and next
        return blockStart(b) < end && store.blockX(b) < next;
    };
    const qsizetype first = (start >> SeriesStore::BlockBits) + 1; // the next block
    qsizetype inside = first - 1; // the last block known to start before next, or before start
    qsizetype step = 1;
    while (before(inside + step)) {
        inside += step;
        step *= 2;
    }
    for (step /= 2; step > 0; step /= 2) {
        if (before(inside + step))
            inside += step;
    }
    qsizetype a = std::max(start + 1, blockStart(inside));
    qsizetype b = std::min(end, blockStart(inside + 1));
    while (a < b) {
        const qsizetype middle = a + (b - a) / 2;
        if (store.x(middle) < next)
            a = middle + 1;
        else
            b = middle;
    }
    // The columns never fall within a run, so the first point of another column is found
    // by steps from there.
    while (a > start + 1 && column(a - 1) != c)
        --a;
    while (a < end && column(a) == c)
        ++a;
    return a;
}

void Reducer::keepExtremes(qsizetype a, qsizetype b, const SeriesStore::Extremes &e)
{
    keep(a);
    keep(std::min(e.lowest, e.highest));
    keep(std::max(e.lowest, e.highest));
    keep(b - 1);
}

void Reducer::besideEmpty(double c)
{
    if (c > previousColumn + 1.0) {
        gapAt(previousColumn + 1.0);
        piecesUntil = c + besideGaps - 1;
    }
    previousColumn = c;
}

void Reducer::keepColumn(qsizetype a, qsizetype b, const SeriesStore::Extremes &e)
{
    if (besideGaps == 0)
        return keepExtremes(a, b, e);
    const double c = column(a);
    besideEmpty(c);
    if (c <= piecesUntil) {
        keepInPieces(a, b);
        plainCount = 0;
        return;
    }
    keepExtremes(a, b, e);
    keepPlain({ a, b, c });
}

void Reducer::gapAt(double c)
{
    // They were kept last: their points are taken back and kept again, in order.
    size_t first = 0;
    while (first < plainCount && plain[(plainFirst + first) % plain.size()].column < c - besideGaps)
        ++first;
    if (first < plainCount) {
        const qsizetype start = plain[(plainFirst + first) % plain.size()].start;
        while (!kept.empty() && kept.back() >= start)
            kept.pop_back();
        for (size_t k = first; k < plainCount; ++k) {
            const Plain &p = plain[(plainFirst + k) % plain.size()];
            keepInPieces(p.start, p.end);
        }
    }
    plainCount = 0;
}

void Reducer::keepInPieces(qsizetype a, qsizetype b)
{
    const qsizetype count = b - a;
    const qsizetype most = std::min(count, BesideGapPieces * 4);
    // However many gaps there are, a bounded number of points more.
    if (piecesLeft < most)
        return keepExtremes(a, b, store.extremes(a, b));
    piecesLeft -= std::max<qsizetype>(most - 4, 0);
    if (most == count) {
        for (qsizetype i = a; i < b; ++i)
            keep(i);
        return;
    }
    for (qsizetype k = 0; k < BesideGapPieces; ++k) {
        const qsizetype from = a + count * k / BesideGapPieces;
        const qsizetype to = a + count * (k + 1) / BesideGapPieces;
        keepExtremes(from, to, store.extremes(from, to));
    }
}

// A NaN y breaks the line: the stretches beside it are reduced apart, and of NaN that
// follow one another the first breaks it alone. So does a y that maps to no position, one
// beyond single precision, an infinity or, on a logarithmic y, one at or below zero: no
// segment is drawn to it.
void Reducer::reduceColumn(qsizetype a, qsizetype b)
{
    double low = 0.0, high = 0.0;
    const SeriesStore::Extremes whole = store.extremes(a, b, &low, &high);
    // The mapping keeps the order: all between two values that map somewhere do too.
    const bool extremesDrawn = drawnY(low) && drawnY(high);
    if (extremesDrawn && !whole.hasNaN) {
        // Found without reading them, they are read when the data set is filled.
        store.prefetchPoint(whole.lowest);
        store.prefetchPoint(whole.highest);
        return keepColumn(a, b, whole);
    }
    if (extremesDrawn) {
        return reduceBrokenColumn(
                a, b, [this](qsizetype i) { return !std::isnan(store.y(i)); },
                [this](qsizetype i, qsizetype end) { return store.nextNaNY(i, end); });
    }
    const auto drawn = [this](qsizetype i) { return drawnY(store.y(i)); };
    reduceBrokenColumn(a, b, drawn, [&drawn](qsizetype i, qsizetype end) {
        while (i < end && drawn(i))
            ++i;
        return i;
    });
}

// A stretch beside a gap that reaches the column's edge, or beside columns without a
// point, is one that no point on the gap's other side joins.
template<class Drawn, class NextGap>
void Reducer::reduceBrokenColumn(qsizetype a, qsizetype b, const Drawn &drawn, const NextGap &nextGap)
{
    const qsizetype start = a;
    const double c = besideGaps > 0 ? column(a) : 0.0;
    bool afterGap = false;
    if (besideGaps > 0) {
        afterGap = c > previousColumn + 1.0 || (a > store.first() && !drawn(a - 1));
        besideEmpty(c);
        if (!drawn(b - 1))
            gapAt(c + 1.0);
        plainCount = 0;
    }
    while (a < b) {
        const qsizetype gap = nextGap(a, b);
        qsizetype after = gap + 1;
        while (after < b && !drawn(after))
            ++after;
        if (gap > a) {
            if (besideGaps > 0 && (afterGap || (gap < b && after == b) || c <= piecesUntil)) {
                keepInPieces(a, gap);
            } else {
                keepExtremes(a, gap, store.extremes(a, gap));
                // The part's last stretch, kept last, keeps more if columns without a point follow.
                if (besideGaps > 0 && gap == b)
                    keepPlain({ a, b, c });
            }
            if (besideGaps > 0 && afterGap)
                piecesUntil = column(a) + besideGaps - 1;
        }
        if (gap == b)
            break;
        keep(gap);
        afterGap = gap == start;
        a = after;
    }
}

// Columns of a few points each: each is walked through while x lies before about where the
// next column starts, taking its extremes on the way, as the store's search takes them (of
// equal values the first); the columns of the points around where it stops settle its end.
void Reducer::reduceShortColumns(qsizetype a, qsizetype b)
{
    double c = column(a);
    while (a < b) {
        const double next = columns.xAt(c + 1.0);
        SeriesStore::Search e;
        const auto takeY = [&e](qsizetype i, double y) {
            if (std::isnan(y))
                e.hasNaN = true;
            else
                SeriesStore::take(e, i, y);
        };
        const auto take = [&](qsizetype i) { takeY(i, store.y(i)); };
        take(a);
        // A chunk at a time, its points read where they lie.
        qsizetype end = a + 1;
        while (end < b) {
            const qsizetype stop = std::min(b, (end | (SeriesStore::ChunkSize - 1)) + 1);
            const double *xs = store.xs(end);
            const double *ys = store.ys(end);
            const qsizetype count = stop - end;
            qsizetype k = 0;
            for (; k < count && xs[k] < next; ++k)
                takeY(end + k, ys[k]);
            end += k;
            if (k < count)
                break;
        }
        // Rarely: the column ends before where it seemed to, and its extremes are found again.
        bool retaken = false;
        while (end > a + 1 && column(end - 1) != c) {
            --end;
            retaken = true;
        }
        double following = c;
        for (; end < b && (following = column(end)) == c; ++end)
            take(end);
        if (retaken || e.hasNaN || e.lowest < 0 || !drawnY(e.low) || !drawnY(e.high))
            reduceColumn(a, end);
        else
            keepColumn(a, end, { e.lowest, e.highest, false });
        a = end;
        c = following;
    }
}

void Reducer::run(qsizetype start, qsizetype end, double first, double last)
{
    keep(start);
    if (end - start <= 1)
        return;
    // Before the view, only the last point, from which a segment enters it; after it,
    // only the first, at which one leaves it.
    const qsizetype inView = firstAtLeast(start, end, first);
    const qsizetype afterView = firstAtLeast(inView, end, last + 1.0);
    if (inView > start)
        keep(inView - 1);
    piecesUntil = -std::numeric_limits<double>::infinity();
    plainCount = 0;
    if (besideGaps > 0 && inView < afterView)
        previousColumn = column(inView) - 1.0; // the line comes into the view: no gap

    if (inView < afterView && afterView - inView <= ShortColumn * (last - first + 1.0)) {
        reduceShortColumns(inView, afterView);
    } else {
        // Columns of many points read a few scattered blocks each, seldom in the caches: those
        // where a column some way ahead probably ends are asked for while this one is reduced.
        for (qsizetype a = inView; a < afterView;) {
            const qsizetype b = endOfColumn(a, afterView);
            const qsizetype ahead = b + Ahead * (b - a);
            if (ahead < afterView)
                store.prefetchColumn(ahead - (b - a), ahead);
            reduceColumn(a, b);
            a = b;
        }
    }
    if (afterView < end)
        keep(afterView);
    keep(end - 1);
    const qsizetype from = std::max(start, inView - 1);
    const qsizetype to = std::min(end - 1, afterView);
    if (from < to)
        reaching.push_back({ from, to });
}

} // namespace

void reduceSeries(const SeriesStore &store, const DeviceColumns &columns, double first,
                  double last, std::vector<qsizetype> &kept, std::vector<IndexRange> &reaching, int besideGaps)
{
    // At most a few points more for each column on average.
    const double columnCount = last - first + 1.0;
    const qsizetype piecesLeft = besideGaps > 0 && columnCount > 0.0
            ? qsizetype(std::min(columnCount, 1e12)) * BesideGapPointsPerColumn
            : 0;
    Reducer reducer(store, columns, std::min(besideGaps, int(MostBesideGaps)), piecesLeft, kept, reaching);
    for (qsizetype start = store.first(); start < store.end();) {
        const qsizetype end = store.runEnd(start);
        reducer.run(start, end, first, last);
        start = end;
    }
}

namespace {

// floor() for values well inside the int range, inline: without SSE4.1 std::floor is a call.
inline int floorToInt(double v)
{
    const int i = int(v);
    return i - (double(i) > v ? 1 : 0);
}

qsizetype segmentsIn(const std::vector<IndexRange> &reaching)
{
    qsizetype segments = 0;
    for (const IndexRange &range : reaching)
        segments += range.last - range.first;
    return segments;
}

// Merges the ascending indices added into kept, each once.
void keepToo(const std::vector<qsizetype> &added, std::vector<qsizetype> &kept)
{
    if (added.empty())
        return;
    const size_t before = kept.size();
    kept.insert(kept.end(), added.begin(), added.end());
    std::inplace_merge(kept.begin(), kept.begin() + long(before), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
}

template<class Pixels>
void segmentPixels(const DeviceLines &lines, QPointF a, QPointF b, Pixels &&pixel)
{
    const QRect &area = lines.area;
    const PixelWindow window { area.left(), area.top(), area.right(), area.bottom() };
    if (lines.pen.kind == AliasedPen::Hairline)
        hairlinePixels(a, b, lines.device, lines.pen.caps, pixel, window);
    else
        widePixels(a, b, lines.device, lines.pen.width, lines.pen.caps, pixel, window);
}

// The same pixels as segmentPixels(), as rect(x, y, length, rows): length pixels from x in
// each of rows rows from y down.
template<class Rects>
void segmentRects(const DeviceLines &lines, QPointF a, QPointF b, Rects &&rect)
{
    const QRect &area = lines.area;
    const PixelWindow window { area.left(), area.top(), area.right(), area.bottom() };
    if (lines.pen.kind == AliasedPen::Hairline) {
        const auto run = [&rect](int x, int y1, int y2) { rect(x, y1, 1, y2 - y1 + 1); };
        const auto span = [&rect](int x, int y, int length) { rect(x, y, length, 1); };
        hairlineRuns(a, b, lines.device, lines.pen.caps, run, span, window);
    } else {
        wideRects(a, b, lines.device, lines.pen.width, lines.pen.caps, rect, window);
    }
}

// How far from upright segments may be: slant bounds |dx / dy|, infinite where one may be
// level; sideways, how far a steep hairline's pixels may lie beside its ends' columns, as
// many pixels as it steps across a row.
struct Lean
{
    double slant;
    double sideways;
};

// Whether segments whose ends lie within a device rectangle, none leaning farther than lean,
// light only pixels lit already.
class LitAlready
{
public:
    LitAlready(const DeviceLines &lines, const PixelBits &lit) : lines(lines), lit(lit) { }

    bool operator()(double left, double right, double top, double bottom, Lean lean) const
    {
        const double slant = lean.slant;
        // Narrow and near, NaN neither; a column of any height is looked at a word at a time.
        if (!(right - left < 64.0 && std::abs(left) < LinePixelsReach && std::abs(right) < LinePixelsReach
              && std::abs(top) < LinePixelsReach && std::abs(bottom) < LinePixelsReach))
            return false;
        // The rasteriser steps along a segment in 16.16 fixed point, a row at a time.
        const double stepping = (bottom - top + 3.0) / 65536;
        if (lines.pen.kind == AliasedPen::Hairline) {
            // A steep hairline lights one pixel in each row its ends span, where the line is
            // at most a row before or half a row after them: less than a pixel across. A
            // shallow one lights one in each column its ends span, at most a row above or
            // below. Its ends are truncated to 64ths first, which never leaves their pixel,
            // but the line is stepped out from there: up to a 64th further across, and down.
            const bool steep = slant < 1.0;
            const double across = std::min(steep ? slant : 1.0, lean.sideways) + stepping + 1.0 / 64;
            const double down = steep ? 0.0 : 1.0 + stepping + 1.0 / 64;
            return litWithin(floorToInt(left - across), floorToInt(right + across), floorToInt(top - down),
                             floorToInt(bottom + down));
        }
        // A wide pen's rectangle reaches its corners: half a width out and, turned, as much
        // again times the slant, along both axes; the corners are snapped to 64ths.
        const double reach = lines.pen.width * 0.5 * (1.0 + std::min(slant, 1.0)) + 1.0 / 64 + stepping;
        return litWithin(-floorToInt(-(left - reach - 0.5)), floorToInt(right + reach - 0.5),
                         -floorToInt(-(top - reach - 0.5)), floorToInt(bottom + reach - 0.5));
    }

private:
    // Whether every pixel from column x1 to x2 and row y1 to y2 is lit.
    bool litWithin(int x1, int x2, int y1, int y2) const
    {
        for (int x = x1; x <= x2; ++x) {
            if (!lit.columnSet(x, y1, y2))
                return false;
        }
        return true;
    }

    const DeviceLines &lines;
    const PixelBits &lit;
};

// Device positions worked out without the division and the rounding to single precision
// of the exact mapping, off from them by at most error: what cannot light a pixel in
// question by these is settled without the exact ones.
class QuickDevice
{
public:
    explicit QuickDevice(const DeviceLines &lines)
        : kx(lines.device.sx * lines.mapping.pixelsPerX()),
          ky(lines.device.sy * lines.mapping.pixelsPerY()),
          x0(lines.mapping.dataLeft()),
          y0(lines.mapping.dataTop()),
          xOffset(lines.device.sx * lines.mapping.leftPixel() + lines.device.dx),
          yOffset(lines.device.sy * lines.mapping.topPixel() + lines.device.dy),
          bound(std::max(std::abs(lines.device.sx), std::abs(lines.device.sy))
                * std::ldexp(std::max({ std::abs(double(lines.area.left())), std::abs(double(lines.area.right())),
                                        std::abs(double(lines.area.top())),
                                        std::abs(double(lines.area.bottom())), 1.0 }),
                             -22)),
          hairline(lines.pen.kind == AliasedPen::Hairline),
          nearLeft(lines.area.left() - 64.0),
          nearRight(lines.area.right() + 65.0),
          nearTop(lines.area.top() - 64.0),
          nearBottom(lines.area.bottom() + 65.0)
    {
    }

    double x(double v) const { return (v - x0) * kx + xOffset; }
    double y(double v) const { return (y0 - v) * ky + yOffset; }
    // Device pixels per unit of data, across and down.
    double perX() const { return std::abs(kx); }
    double perY() const { return std::abs(ky); }
    // Whether a device position lies within 64 pixels of the area: a segment that leaves
    // it far behind is no tiny one, and the engine clips it first.
    bool nearby(double x, double y) const
    {
        return x > nearLeft && x < nearRight && y > nearTop && y < nearBottom;
    }
    // How far from upright segments of device extent up to dx across and at least dy down
    // may be, as the rasteriser sees them: for a hairline, both ends truncated to a 64th of
    // a pixel.
    Lean lean(double dx, double dy) const
    {
        if (hairline) {
            const double across = 64.0 * (dx + 2.0 * bound) + 1.0;
            const double down = 64.0 * (dy - 2.0 * bound) - 1.0;
            // A steep one is at least a 64th longer down than across, whatever dy: a short
            // one's truncated ends may lean it far, yet less than a pixel a row.
            const double sideways = across < 1e9 ? 1.0 - 1.0 / (double(floorToInt(across)) + 1.0) : 1.0;
            return { down > across ? across / down : std::numeric_limits<double>::infinity(), sideways };
        }
        const double down = dy - 2.0 * bound;
        return { down > 0.0 ? (dx + 2.0 * bound) / down : std::numeric_limits<double>::infinity(), 1.0 };
    }

    double error() const { return bound; }

private:
    const double kx, ky, x0, y0, xOffset, yOffset;
    const double bound;
    const bool hairline;
    const double nearLeft, nearRight, nearTop, nearBottom;
};

// The one column of device pixels a steep hairline lights: Unlit where it lights none,
// Mixed where it is no steep one, is drawn as a point or lights more than one column.
constexpr int Mixed = INT_MIN;
constexpr int Unlit = INT_MAX;
int steepColumn(QPointF from, QPointF to, const DeviceLines &lines)
{
    using namespace LinePixelsDetail;
    const QPointF a = lines.device.map(from), b = lines.device.map(to);
    if (!drawable(a, b) || a == b)
        return Mixed;
    SteepHairline line;
    if (!steepHairline(to26Dot6(a.x()), to26Dot6(a.y()), to26Dot6(b.x()), to26Dot6(b.y()), lines.pen.caps, line))
        return Mixed;
    if (line.bottom <= line.top)
        return Unlit;
    return line.firstColumn() == line.lastColumn() ? line.firstColumn() : Mixed;
}

// Whether a stretch of steep hairlines, each lighting pixels in column only, lights every
// pixel of the straight one between its ends, which lights that column only too: each lights
// the rows its ends span, and the stretch, joined end to end, every row from its lowest
// end to its highest, which holds those of the straight one.
bool coversStraightInColumn(const std::vector<QPointF> &stretch, const DeviceLines &lines)
{
    const int column = steepColumn(stretch.front(), stretch.back(), lines);
    if (column == Mixed || column == Unlit)
        return column == Unlit;
    for (size_t i = 1; i < stretch.size(); ++i) {
        const int own = steepColumn(stretch[i - 1], stretch[i], lines);
        if (own != column && own != Unlit)
            return false;
    }
    return true;
}

// Whether the pixels of the segments can be worked out, and there are segments.
bool completable(const DeviceLines &lines, const std::vector<qsizetype> &kept)
{
    return lines.pen.kind != AliasedPen::Other && lines.mapping.isLinear() && !lines.area.isEmpty()
            && kept.size() >= 2;
}

} // namespace

void keepWhereStraighter(const SeriesStore &store, const DeviceLines &lines, std::vector<qsizetype> &kept)
{
    const auto at = [&](qsizetype i) { return lines.mapping.mapLinear(store.x(i), store.y(i)); };
    std::vector<QPointF> stretch;
    const size_t most = size_t(CompletionPointsPerColumn) * size_t(lines.area.width());
    std::vector<qsizetype> added;
    // The pixels of the series' segments: for a stretch less than 64 pixels wide, a word for
    // each row of its bounds, else each pixel as (x, y) in one word, sorted.
    std::vector<quint64> rows;
    std::vector<quint64> own;
    const auto key = [](int x, int y) { return quint64(quint32(x)) << 32 | quint32(y); };
    const auto mask = [](int offset, int length) {
        return (length >= 64 ? ~quint64(0) : (quint64(1) << length) - 1) << offset;
    };
    const double reach = lineReach(lines.pen.kind == AliasedPen::Hairline ? 1.0 : lines.pen.width);
    // Whether the straight segment lights a pixel the stretch's own segments do not.
    const auto sticksOut = [&] {
        double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
        for (const QPointF &p : stretch) {
            const QPointF d = lines.device.map(p);
            left = std::min(left, d.x());
            right = std::max(right, d.x());
            top = std::min(top, d.y());
            bottom = std::max(bottom, d.y());
        }
        left -= reach;
        top -= reach;
        right += reach;
        bottom += reach;
        // Also false for NaN.
        if (right - left < 62.0 && bottom - top < 4096.0 && std::abs(left) < LinePixelsReach
            && std::abs(top) < LinePixelsReach) {
            const int x0 = floorToInt(left), y0 = floorToInt(top);
            rows.assign(size_t(floorToInt(bottom) - y0 + 1), 0);
            const auto inside = [&](int x, int y, int length) {
                return y >= y0 && size_t(y - y0) < rows.size() && x >= x0 && x - x0 + length <= 64;
            };
            bool bounded = true;
            for (size_t i = 1; i < stretch.size() && bounded; ++i) {
                segmentPixels(lines, stretch[i - 1], stretch[i], [&](int x, int y, int length) {
                    if (inside(x, y, length))
                        rows[size_t(y - y0)] |= mask(x - x0, length);
                    else
                        bounded = false;
                });
            }
            if (bounded) {
                // A pixel beyond the bounds of the stretch's is none of its.
                bool out = false;
                segmentPixels(lines, stretch.front(), stretch.back(), [&](int x, int y, int length) {
                    if (out)
                        return;
                    const quint64 m = inside(x, y, length) ? mask(x - x0, length) : 0;
                    out = m == 0 || (rows[size_t(y - y0)] & m) != m;
                });
                return out;
            }
        }
        own.clear();
        for (size_t i = 1; i < stretch.size(); ++i) {
            segmentPixels(lines, stretch[i - 1], stretch[i], [&](int x, int y, int length) {
                for (int n = 0; n < length; ++n)
                    own.push_back(key(x + n, y));
            });
        }
        std::sort(own.begin(), own.end());
        bool out = false;
        segmentPixels(lines, stretch.front(), stretch.back(), [&](int x, int y, int length) {
            for (int n = 0; n < length && !out; ++n)
                out = !std::binary_search(own.begin(), own.end(), key(x + n, y));
        });
        return out;
    };
    for (size_t k = 1; k < kept.size() && added.size() < most; ++k) {
        const qsizetype from = kept[k - 1], to = kept[k];
        if (to - from < 2 || to - from > ShortStretch)
            continue;
        stretch.clear();
        for (qsizetype i = from; i <= to; ++i)
            stretch.push_back(at(i));
        // Most often the stretch and the straight segment light one column, which is
        // settled without listing their pixels.
        if (lines.pen.kind == AliasedPen::Hairline && coversStraightInColumn(stretch, lines))
            continue;
        if (sticksOut() && added.size() + size_t(to - from - 1) <= most) {
            for (qsizetype i = from + 1; i < to; ++i)
                added.push_back(i);
        }
    }
    keepToo(added, kept);
}

void completeSeries(const SeriesStore &store, const DeviceLines &lines,
                    const std::vector<IndexRange> &reaching, std::vector<qsizetype> &kept)
{
    if (!completable(lines, kept))
        return;
    if (segmentsIn(reaching) > CompletionPointLimit
        || keepAllIfFew(reaching, qsizetype(AllPointsPerColumn) * lines.area.width(), kept))
        return;
    keepWhereStraighter(store, lines, kept);
    keepWhereDark(store, lines, reaching, kept);
}

bool keepAllIfFew(const std::vector<IndexRange> &reaching, qsizetype limit, std::vector<qsizetype> &kept)
{
    const qsizetype inView = segmentsIn(reaching);
    if (inView > limit)
        return false;
    std::vector<qsizetype> all;
    all.reserve(size_t(inView) + reaching.size());
    for (const IndexRange &range : reaching) {
        for (qsizetype i = range.first; i <= range.last; ++i)
            all.push_back(i);
    }
    keepToo(all, kept);
    return true;
}

void keepWhereDark(const SeriesStore &store, const DeviceLines &lines, const std::vector<IndexRange> &reaching,
                   std::vector<qsizetype> &kept)
{
    if (!completable(lines, kept))
        return;
    const auto at = [&](qsizetype i) { return lines.mapping.mapLinear(store.x(i), store.y(i)); };
    PixelBits lit;
    lit.reset(lines.area);
    // The kept points' segments are long and most often steep: their pixels are lit a
    // column at a time.
    const auto light = [&lit](int x, int y, int length, int rows) {
        for (int n = 0; n < length; ++n)
            lit.setColumn(x + n, y, y + rows - 1);
    };
    QPointF previous = at(kept.front());
    for (size_t k = 1; k < kept.size(); ++k) {
        const QPointF current = at(kept[k]);
        segmentRects(lines, previous, current, light);
        previous = current;
    }
    const LitAlready litAlready(lines, lit);

    // However the data lie, at most a few points more for each device column.
    const size_t most = size_t(CompletionPointsPerColumn) * size_t(lines.area.width());
    std::vector<qsizetype> added;
    // Segments that might light a dark pixel by their quick device positions are worked out
    // exactly.
    const QuickDevice quick(lines);
    const double error = quick.error();
    // The segments from..to, at most a block's, looked at in device pixels: a few at a time
    // first, by their bounds together, which settles most; then each of the others alone.
    constexpr qsizetype Together = 8;
    const auto examineNow = [&](qsizetype from, qsizetype to) {
        Q_ASSERT(to - from <= SeriesStore::BlockSize);
        std::array<double, SeriesStore::BlockSize + 1> px, py;
        const double *xs = store.xs(from);
        const double *ys = store.ys(from);
        const qsizetype count = to - from;
        for (qsizetype k = 0; k < count; ++k) {
            px[size_t(k)] = quick.x(xs[k]);
            py[size_t(k)] = quick.y(ys[k]);
        }
        px[size_t(count)] = quick.x(store.x(to)); // may lie in the next chunk
        py[size_t(count)] = quick.y(store.y(to));
        // A segment between two kept points was lit as it is: looked up only for segments
        // that their bounds leave in question, as most are not.
        quint64 bothKept = 0; // bit k: the segment from + k
        bool looked = false;
        const auto keptBoth = [&] {
            if (!looked) {
                looked = true;
                auto k = std::lower_bound(kept.begin(), kept.end(), from);
                for (qsizetype previous = -2; k != kept.end() && *k <= to; ++k) {
                    if (*k == previous + 1)
                        bothKept |= quint64(1) << (previous - from);
                    previous = *k;
                }
            }
            return bothKept;
        };
        const auto examineOne = [&](qsizetype k) {
            const double ax = px[size_t(k)], ay = py[size_t(k)], bx = px[size_t(k + 1)], by = py[size_t(k + 1)];
            if (!quick.nearby(ax, ay) || !quick.nearby(bx, by)) // worked out, it would only cost
                return;
            const Lean lean = quick.lean(std::abs(bx - ax), std::abs(by - ay));
            if (litAlready(std::min(ax, bx) - error, std::max(ax, bx) + error, std::min(ay, by) - error,
                           std::max(ay, by) + error, lean)
                || (keptBoth() >> k & 1))
                return;
            const qsizetype i = from + k;
            const QPointF a = at(i), b = at(i + 1);
            bool dark = false;
            segmentRects(lines, a, b, [&](int x, int y, int length, int rows) {
                for (int n = 0; n < length && !dark; ++n)
                    dark = !lit.columnSet(x + n, y, y + rows - 1);
            });
            if (dark && added.size() + 2 <= most) {
                segmentRects(lines, a, b, light);
                if (added.empty() || added.back() < i)
                    added.push_back(i);
                added.push_back(i + 1);
            }
        };
        for (qsizetype k = 0; k < count; k += Together) {
            const qsizetype n = std::min(Together, count - k);
            double left = px[size_t(k)], right = left, top = py[size_t(k)], bottom = top;
            double largestDx = 0.0, smallestDy = std::numeric_limits<double>::infinity();
            for (qsizetype j = k + 1; j <= k + n; ++j) {
                const double x = px[size_t(j)], y = py[size_t(j)];
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                largestDx = std::max(largestDx, std::abs(x - px[size_t(j - 1)]));
                smallestDy = std::min(smallestDy, std::abs(y - py[size_t(j - 1)]));
            }
            // Lit around all of them together is lit around each: each lies within their
            // bounds, none farther from upright than the largest dx over the smallest dy.
            if (quick.nearby(left, top) && quick.nearby(right, bottom)
                && litAlready(left - error, right + error, top - error, bottom + error,
                              quick.lean(largestDx, smallestDy)))
                continue;
            for (qsizetype j = k; j < k + n; ++j)
                examineOne(j);
        }
    };

    // The segments a block leaves to be looked at one by one lie in memory seldom in the
    // caches: they are asked for, and looked at a few stretches later, in the same order.
    // Meanwhile the blocks are judged by what was lit before, which only leaves more to
    // look at, none of it lighting a dark pixel then.
    constexpr size_t Behind = 8;
    std::array<IndexRange, Behind + 1> pending;
    size_t pendingFirst = 0, pendingCount = 0;
    const auto lookAtOldest = [&] {
        const IndexRange r = pending[pendingFirst];
        pendingFirst = (pendingFirst + 1) % pending.size();
        --pendingCount;
        examineNow(r.first, r.last);
    };
    const auto examine = [&](qsizetype from, qsizetype to) {
        store.prefetchPoints(from, to + 1);
        if (pendingCount == pending.size())
            lookAtOldest();
        pending[(pendingFirst + pendingCount) % pending.size()] = { from, to };
        ++pendingCount;
    };

    // A block's bounds in data, its largest dx and smallest dy, bound its segments' slant in
    // device pixels, allowing for the rounding of mapped positions to single precision and,
    // for a hairline, of device positions to 64ths.
    const auto leanOf = [&](double largestDx, double smallestDy) {
        return quick.lean(quick.perX() * largestDx, quick.perY() * smallestDy);
    };
    // A block of segments lit already, deep inside its column's band and its neighbours',
    // is passed over without looking at its points: most of a dense column's are. Its
    // flattest segment is looked at alone, and so is one that crosses into the next column.
    const auto deviceX = [&](qsizetype i) { return quick.x(store.x(i)); };
    const auto litBetween = [&](double x1, double x2, double low, double high, Lean lean) {
        const double y1 = quick.y(low);
        const double y2 = quick.y(high);
        return litAlready(std::min(x1, x2) - error, std::max(x1, x2) + error, std::min(y1, y2) - error,
                          std::max(y1, y2) + error, lean);
    };
    const auto column = [&](qsizetype i) { return floorToInt(deviceX(i)); };
    // The first point of the next column within a block: the reduction kept it, and the
    // kept points were just read, so no other point is.
    const auto nextColumn = [&](qsizetype start, qsizetype next) {
        const int first = column(start);
        for (auto k = std::upper_bound(kept.begin(), kept.end(), start); k != kept.end() && *k <= next; ++k) {
            if (column(*k) != first)
                return *k;
        }
        return next;
    };
    const auto throughBlock = [&](qsizetype start, qsizetype next) {
        const qsizetype b = start >> SeriesStore::BlockBits;
        const SeriesStore::Slants &slants = store.blockSlants(b);
        const double x1 = quick.x(store.blockX(b));
        const double x2 = quick.x(store.blockX(b + 1));
        const double y1 = quick.y(slants.low);
        const double y2 = quick.y(slants.high);
        const double left = std::min(x1, x2) - error, right = std::max(x1, x2) + error;
        const double top = std::min(y1, y2) - error, bottom = std::max(y1, y2) + error;
        if (!(std::abs(left) < LinePixelsReach && std::abs(right) < LinePixelsReach))
            return examine(start, next);
        const Lean lean = leanOf(slants.largestDx, slants.flattestDy);
        if (litAlready(left, right, top, bottom, lean))
            return;
        // Its flattest segment alone, if that is what stands in the way.
        const qsizetype flattest = start + slants.flattest;
        const Lean rest = leanOf(slants.largestDx, slants.smallestDy);
        // The segments from..to, whose ends lie from xFrom to xTo.
        const auto throughStretch = [&](qsizetype from, qsizetype to, double xFrom, double xTo, bool whole) {
            if (!whole && litBetween(xFrom, xTo, slants.low, slants.high, lean))
                return;
            if (flattest >= from && flattest < to
                && (whole ? litAlready(left, right, top, bottom, rest)
                          : litBetween(xFrom, xTo, slants.low, slants.high, rest)))
                return examine(flattest, flattest + 1);
            examine(from, to);
        };
        if (floorToInt(x1) == floorToInt(x2))
            return throughStretch(start, next, x1, x2, true);
        // Across two columns: each side apart, and the segment between them alone; the
        // points at the split were kept, and read already.
        const qsizetype split = nextColumn(start, next);
        if (split == next || column(next) != column(split))
            return examine(start, next);
        if (split - 1 > start)
            throughStretch(start, split - 1, x1, deviceX(split - 1), false);
        examine(split - 1, split);
        throughStretch(split, next, deviceX(split), x2, false);
    };
    for (const IndexRange &range : reaching) {
        for (qsizetype i = range.first; i < range.last;) {
            const qsizetype blockEnd = std::min(range.last, (i | (SeriesStore::BlockSize - 1)) + 1);
            const bool whole = (i & (SeriesStore::BlockSize - 1)) == 0 && blockEnd - i == SeriesStore::BlockSize;
            if (whole)
                throughBlock(i, blockEnd);
            else
                examine(i, blockEnd);
            while (pendingCount > Behind)
                lookAtOldest();
            i = blockEnd;
        }
    }
    while (pendingCount > 0)
        lookAtOldest();
    keepToo(added, kept);
}

} // namespace VelPlotInternal
