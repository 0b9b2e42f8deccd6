#include "VelPlotHitTester_p.h"

#include "VelPlotMapping_p.h"
#include "VelPlotObject_p.h"
#include "VelPlotPoint_p.h"
#include "VelPlotSimd_p.h"
#include "VelPlotThreads_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace VelPlotInternal {

namespace {

// How many points ahead a scan fetches the point records it will read.
constexpr qsizetype LookAhead = 32;

struct DataSet
{
    const QList<VelPlotPoint *> *points;
    QPointF *positions; // read from here when kept, else copied here unless null
    bool kept;
};

// The data x range that can map within reach of pixel x px: mapped back, with room to
// spare, and checked by mapping forward, as mapX() never decreases. Outside it a point
// needs no division; NaN x fails both comparisons and goes on to fail the test itself.
std::pair<double, double> reachableX(double px, const Mapping &mapping, const QRectF &data,
                                     const QRect &pixRect)
{
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    const double pixels = pixRect.width();
    if (data.width() > 0.0 && std::isfinite(data.width()) && pixels > 0.0) {
        const double pixel = data.width() / pixels;
        const double lowest = data.x() + (px - pixRect.left() - HitRadius - 2.0) * pixel;
        const double highest = data.x() + (px - pixRect.left() + HitRadius + 2.0) * pixel;
        if (roundHalfAway(mapping.mapX(lowest)) < px - HitRadius)
            low = lowest;
        if (roundHalfAway(mapping.mapX(highest)) > px + HitRadius)
            high = highest;
    }
    return { low, high };
}

} // namespace

QList<VelPlotPoint *> HitTester::pointsNear(const QPoint &p, const QList<VelPlotObject *> &objects,
                                            const QRectF &dataRect, const QRect &pixRect)
{
    const double px = p.x();
    const double py = p.y();
    const Mapping mapping(dataRect, pixRect);
    ++tests;
    std::vector<DataSet> sets;
    std::vector<Kept *> filling;
    sets.reserve(size_t(objects.size()));
    qsizetype total = 0;
    for (const VelPlotObject *object : objects) {
        const VelPlotObject::Private *set = VelPlotObject::Private::get(object);
        total += set->points.size();
        Kept &k = kept[set->serial];
        if (k.seen == tests) { // listed twice: copied once, by the first
            sets.push_back({ &set->points, k.complete ? k.positions.data() : nullptr, k.complete });
            continue;
        }
        const bool current = k.complete && k.revision == set->revision
                && k.positions.size() == size_t(set->points.size());
        if (!current) {
            k.revision = set->revision;
            k.complete = false;
            k.positions.resize(size_t(set->points.size()));
            filling.push_back(&k);
        }
        k.seen = tests;
        sets.push_back({ &set->points, k.positions.data(), current });
    }
    // Data sets no longer shown keep nothing.
    for (auto it = kept.begin(); it != kept.end();)
        it = it->second.seen == tests ? std::next(it) : kept.erase(it);

    const auto [lowX, highX] = reachableX(px, mapping, dataRect, pixRect);

    // Tests the points from the first'th to the one before the last'th, counted across all
    // data sets in order.
    const auto scan = [&, lowX = lowX, highX = highX](qsizetype first, qsizetype last,
                                                     QList<VelPlotPoint *> &hits) {
        qsizetype offset = 0;
        for (const DataSet &set : sets) {
            const QList<VelPlotPoint *> &points = *set.points;
            const qsizetype from = std::max<qsizetype>(first - offset, 0);
            const qsizetype to = std::min(last - offset, points.size());
            for (qsizetype i = from; i < to; ++i) {
                QPointF position;
                if (set.kept) {
                    position = set.positions[i];
                } else {
                    // A point's record sits in its point's block: fetched ahead of time,
                    // as the hop through the list would wait for memory.
                    if (i + LookAhead < to)
                        prefetch(VelPlotPoint::Private::get(points.at(i + LookAhead)));
                    position = VelPlotPoint::Private::get(points.at(i))->position;
                    if (set.positions)
                        set.positions[i] = position;
                }
                if (position.x() < lowX || position.x() > highX)
                    continue;
                // Rounded as toPoint() rounds, without its overflow on far-away positions;
                // NaN compares false and never hits. Most points are too far across to
                // need their y at all.
                const double dx = std::abs(roundHalfAway(mapping.mapX(position.x())) - px);
                if (!(dx <= HitRadius))
                    continue;
                const double dy = std::abs(roundHalfAway(mapping.mapY(position.y())) - py);
                if (dx + dy <= HitRadius)
                    hits.append(points.at(i));
            }
            offset += points.size();
        }
    };

    // Reading a million points is bound by memory, which several cores read faster than
    // one. Each thread keeps its own hits; joined in order they are the order of the points.
    const qsizetype threads = total >= ParallelHitTest
            ? std::clamp<qsizetype>(QThread::idealThreadCount(), 1, MaxHitTestThreads)
            : 1;
    std::vector<QList<VelPlotPoint *>> hits(static_cast<size_t>(threads));
    std::array<Job, MaxHitTestThreads> helpers;
    for (qsizetype t = 1; t < threads; ++t) {
        const qsizetype first = total * t / threads;
        const qsizetype last = total * (t + 1) / threads;
        QList<VelPlotPoint *> &into = hits[size_t(t)];
        if (!helpers[size_t(t)].start([&scan, first, last, &into] { scan(first, last, into); }))
            scan(first, last, into);
    }
    scan(0, total / threads, hits[0]);
    for (Job &helper : helpers)
        helper.wait();
    for (Kept *k : filling)
        k->complete = true;
    for (size_t t = 1; t < hits.size(); ++t)
        hits[0].append(hits[t]);
    return hits[0];
}

} // namespace VelPlotInternal
