#include "VelPlotSeriesReducer_p.h"

#include "VelPlotSeriesStore_p.h"

#include <algorithm>
#include <cmath>

namespace VelPlotInternal {

namespace {

class Reducer
{
public:
    Reducer(const SeriesStore &store, const DeviceColumns &columns, std::vector<qsizetype> &kept)
        : store(store), columns(columns), kept(kept)
    {
    }

    void run(qsizetype start, qsizetype end, double first, double last);

private:
    double column(qsizetype i) const { return columns.of(store.x(i)); }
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
    void reduceLogarithmicColumn(qsizetype a, qsizetype b);
    void keepExtremes(qsizetype a, qsizetype b, const SeriesStore::Extremes &e);

    const SeriesStore &store;
    const DeviceColumns &columns;
    std::vector<qsizetype> &kept;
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

// The end of the column that starts at start: the block in which the next column starts,
// found by doubling steps and then halving them over the blocks' first x, which lie close
// together, then the point within that block. A column holds many points, most often, and
// their x would lie far apart in memory.
qsizetype Reducer::endOfColumn(qsizetype start, qsizetype end) const
{
    const double c = column(start);
    const auto blockStart = [](qsizetype b) { return b << SeriesStore::BlockBits; };
    const auto inColumn = [&](qsizetype b) { // whether block b starts before end, in the column
        return blockStart(b) < end && columns.of(store.blockX(b)) == c;
    };
    const qsizetype first = (start >> SeriesStore::BlockBits) + 1; // the next block
    qsizetype inside = first - 1; // the last block known to start in the column, or before start
    qsizetype step = 1;
    while (inColumn(inside + step)) {
        inside += step;
        step *= 2;
    }
    for (step /= 2; step > 0; step /= 2) {
        if (inColumn(inside + step))
            inside += step;
    }
    // The column ends within block inside, after start: the first point from there whose
    // column differs, or end.
    qsizetype a = std::max(start + 1, blockStart(inside));
    qsizetype b = std::min(end, blockStart(inside + 1));
    while (a < b) {
        const qsizetype middle = a + (b - a) / 2;
        if (column(middle) == c)
            a = middle + 1;
        else
            b = middle;
    }
    return a;
}

void Reducer::keepExtremes(qsizetype a, qsizetype b, const SeriesStore::Extremes &e)
{
    keep(a);
    keep(std::min(e.lowest, e.highest));
    keep(std::max(e.lowest, e.highest));
    keep(b - 1);
}

// A NaN y breaks the line: the stretches beside it are reduced apart, and of NaN that
// follow one another the first breaks it alone.
void Reducer::reduceColumn(qsizetype a, qsizetype b)
{
    if (columns.mapping.isLogarithmicY())
        return reduceLogarithmicColumn(a, b);
    const SeriesStore::Extremes whole = store.extremes(a, b);
    if (!whole.hasNaN)
        return keepExtremes(a, b, whole);
    while (a < b) {
        const qsizetype gap = store.nextNaNY(a, b);
        if (gap > a)
            keepExtremes(a, gap, store.extremes(a, gap));
        if (gap == b)
            break;
        keep(gap);
        for (a = gap + 1; a < b && std::isnan(store.y(a)); ++a) {
        }
    }
}

// On a logarithmic y a value at or below zero breaks the line as a NaN does; a column
// without one, the usual, is reduced as a linear one is.
void Reducer::reduceLogarithmicColumn(qsizetype a, qsizetype b)
{
    const SeriesStore::Extremes whole = store.extremes(a, b);
    if (!whole.hasNaN && whole.lowest < b && store.y(whole.lowest) > 0.0)
        return keepExtremes(a, b, whole);
    const auto drawn = [this](qsizetype i) { return store.y(i) > 0.0; }; // NaN is not
    while (a < b) {
        qsizetype gap = a;
        while (gap < b && drawn(gap))
            ++gap;
        if (gap > a)
            keepExtremes(a, gap, store.extremes(a, gap));
        if (gap == b)
            break;
        keep(gap);
        for (a = gap + 1; a < b && !drawn(a); ++a) {
        }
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
    for (qsizetype a = inView; a < afterView;) {
        const qsizetype b = endOfColumn(a, afterView);
        reduceColumn(a, b);
        a = b;
    }
    if (afterView < end)
        keep(afterView);
    keep(end - 1);
}

} // namespace

void reduceSeries(const SeriesStore &store, const DeviceColumns &columns, double first,
                  double last, std::vector<qsizetype> &kept)
{
    Reducer reducer(store, columns, kept);
    for (qsizetype start = store.first(); start < store.end();) {
        const qsizetype end = store.runEnd(start);
        reducer.run(start, end, first, last);
        start = end;
    }
}

} // namespace VelPlotInternal
