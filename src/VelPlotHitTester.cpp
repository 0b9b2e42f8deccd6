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

// The pixel whose points are looked for, and the data x range outside which no point
// can be in reach.
struct Target
{
    Mapping mapping;
    double px;
    double py;
    double lowX;
    double highX;
};

namespace {

// How many points ahead a scan fetches the point records it will read.
constexpr qsizetype LookAhead = 32;

// The data x range that can map within reach of pixel x px: mapped back, with room to
// spare, and checked by mapping forward, as mapX() never decreases. Outside it a point
// needs no division; NaN x fails both comparisons and goes on to fail the test itself.
// On a logarithmic x the range is mapped back by the mapping's own inverse.
Target targetOf(const QPoint &p, const Mapping &mapping, const QRect &pixRect)
{
    Target target { mapping, double(p.x()), double(p.y()),
                    -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity() };
    const double pixels = pixRect.width();
    const double width = mapping.dataWidth();
    if (width > 0.0 && std::isfinite(width) && pixels > 0.0) {
        const double lowPixel = target.px - HitRadius - 2.0, highPixel = target.px + HitRadius + 2.0;
        const double pixel = width / pixels;
        const double low = mapping.isLogarithmicX()
                ? mapping.unmap(QPointF(lowPixel, 0.0)).x()
                : mapping.dataLeft() + (lowPixel - pixRect.left()) * pixel;
        const double high = mapping.isLogarithmicX()
                ? mapping.unmap(QPointF(highPixel, 0.0)).x()
                : mapping.dataLeft() + (highPixel - pixRect.left()) * pixel;
        if (roundHalfAway(target.mapping.mapX(low)) < target.px - HitRadius)
            target.lowX = low;
        if (roundHalfAway(target.mapping.mapX(high)) > target.px + HitRadius)
            target.highX = high;
    }
    return target;
}

// Whether a point at position is within reach of the target.
inline bool hits(const Target &target, const QPointF &position)
{
    if (position.x() < target.lowX || position.x() > target.highX)
        return false;
    // Rounded as toPoint() rounds, without its overflow on far-away positions; NaN
    // compares false and never hits. Most points are too far across to need their y.
    const double dx = std::abs(roundHalfAway(target.mapping.mapX(position.x())) - target.px);
    if (!(dx <= HitRadius))
        return false;
    const double dy = std::abs(roundHalfAway(target.mapping.mapY(position.y())) - target.py);
    return dx + dy <= HitRadius;
}

} // namespace

std::vector<HitTester::Scan> HitTester::scansOf(const QList<VelPlotObject *> &objects)
{
    ++tests;
    std::vector<Scan> scans;
    scans.reserve(size_t(objects.size()));
    for (const VelPlotObject *object : objects) {
        const VelPlotObject::Private *set = VelPlotObject::Private::get(object);
        Kept &k = kept[set->serial];
        if (k.seen == tests) { // listed twice: copied once, by the first
            scans.push_back({ &set->points, k.complete ? k.positions.data() : nullptr, k.complete, nullptr });
            continue;
        }
        k.seen = tests;
        const bool current = k.complete && k.revision == set->revision
                && k.positions.size() == size_t(set->points.size());
        if (!current) {
            k.revision = set->revision;
            k.complete = false;
            k.positions.resize(size_t(set->points.size()));
        }
        scans.push_back({ &set->points, k.positions.data(), current, current ? nullptr : &k });
    }
    // Data sets no longer shown keep nothing.
    for (auto it = kept.begin(); it != kept.end();)
        it = it->second.seen == tests ? std::next(it) : kept.erase(it);
    return scans;
}

// Tests the points from the first'th to the one before the last'th, counted across all
// data sets in order.
void HitTester::scanPoints(const std::vector<Scan> &scans, const Target &target, qsizetype first,
                           qsizetype last, QList<VelPlotPoint *> &hitPoints)
{
    qsizetype offset = 0;
    for (const Scan &scan : scans) {
        const QList<VelPlotPoint *> &points = *scan.points;
        const qsizetype from = std::max<qsizetype>(first - offset, 0);
        const qsizetype to = std::min(last - offset, points.size());
        for (qsizetype i = from; i < to; ++i) {
            QPointF position;
            if (scan.kept) {
                position = scan.positions[i];
            } else {
                // A point's record sits in its point's block, its position perhaps on the
                // next cache line: both fetched ahead of time, as the hop through the list
                // would wait for memory.
                if (i + LookAhead < to) {
                    const char *block = reinterpret_cast<const char *>(points.at(i + LookAhead));
                    prefetch(block);
                    prefetch(block + 24);
                }
                position = VelPlotPoint::Private::get(points.at(i))->position;
                if (scan.positions)
                    scan.positions[i] = position;
            }
            if (hits(target, position))
                hitPoints.append(points.at(i));
        }
        offset += points.size();
    }
}

QList<VelPlotPoint *> HitTester::pointsNear(const QPoint &p, const QList<VelPlotObject *> &objects,
                                            const Mapping &mapping, const QRect &pixRect)
{
    const std::vector<Scan> scans = scansOf(objects);
    const Target target = targetOf(p, mapping, pixRect);
    qsizetype total = 0;
    for (const Scan &scan : scans)
        total += scan.points->size();

    // Reading a million points is bound by memory, which several cores read faster than
    // one. Each thread keeps its own hits; joined in order they are the order of the points.
    const qsizetype threads = total >= ParallelHitTest
            ? std::clamp<qsizetype>(QThread::idealThreadCount(), 1, MaxHitTestThreads)
            : 1;
    std::vector<QList<VelPlotPoint *>> hitPoints(static_cast<size_t>(threads));
    std::array<Job, MaxHitTestThreads> helpers;
    for (qsizetype t = 1; t < threads; ++t) {
        const qsizetype first = total * t / threads;
        const qsizetype last = total * (t + 1) / threads;
        QList<VelPlotPoint *> &into = hitPoints[size_t(t)];
        const auto work = [&scans, &target, first, last, &into] {
            scanPoints(scans, target, first, last, into);
        };
        if (!helpers[size_t(t)].start(work))
            work();
    }
    scanPoints(scans, target, 0, total / threads, hitPoints[0]);
    for (Job &helper : helpers)
        helper.wait();
    for (const Scan &scan : scans) {
        if (scan.filling)
            scan.filling->complete = true;
    }
    for (size_t t = 1; t < hitPoints.size(); ++t)
        hitPoints[0].append(hitPoints[t]);
    return hitPoints[0];
}

} // namespace VelPlotInternal
