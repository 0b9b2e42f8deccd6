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
    void keepExtremes(qsizetype a, qsizetype b);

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

// The end of the column that starts at start, by doubling steps and then halving them: a
// column holds many points, most often.
qsizetype Reducer::endOfColumn(qsizetype start, qsizetype end) const
{
    const double c = column(start);
    qsizetype inside = start; // the last point known to be in the column
    qsizetype step = 1;
    while (inside + step < end && column(inside + step) == c) {
        inside += step;
        step *= 2;
    }
    for (step /= 2; step > 0; step /= 2) {
        if (inside + step < end && column(inside + step) == c)
            inside += step;
    }
    return inside + 1;
}

void Reducer::keepExtremes(qsizetype a, qsizetype b)
{
    const SeriesStore::Extremes e = store.extremes(a, b);
    keep(a);
    keep(std::min(e.lowest, e.highest));
    keep(std::max(e.lowest, e.highest));
    keep(b - 1);
}

// A NaN y breaks the line: the stretches beside it are reduced apart, and of NaN that
// follow one another the first breaks it alone.
void Reducer::reduceColumn(qsizetype a, qsizetype b)
{
    while (a < b) {
        const qsizetype gap = store.nextNaNY(a, b);
        if (gap > a)
            keepExtremes(a, gap);
        if (gap == b)
            break;
        keep(gap);
        for (a = gap + 1; a < b && std::isnan(store.y(a)); ++a) {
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
