#pragma once

// Finds the points within reach of a plot-area pixel, for tool tips and the application.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>

#include "VelPlotMapping_p.h"

#include <unordered_map>
#include <vector>

class VelPlotObject;
class VelPlotPoint;

namespace VelPlotInternal {

struct Target;

// The hit radius, in the sum of horizontal and vertical pixels, bound included.
constexpr double HitRadius = 4.0;

class HitTester
{
public:
    // The points of objects whose positions, mapped to pixels by mapping, the widget's for
    // pixRect, and rounded as QPointF::toPoint() rounds, lie within HitRadius of p: earlier
    // data sets first, each in point order.
    QList<VelPlotPoint *> pointsNear(const QPoint &p, const QList<VelPlotObject *> &objects,
                                     const Mapping &mapping, const QRect &pixRect);
    // Forgets the positions kept.
    void clear() { kept.clear(); }

private:
    // A data set's positions in point order, kept from one hit test to the next while its
    // revision stays: reading them from the points is most of a hit test's cost.
    struct Kept
    {
        quint64 revision = 0;
        bool complete = false;
        std::vector<QPointF> positions;
        quint64 seen = 0; // the hit test that last used them
    };
    // One data set's points for a hit test: their positions read from the points, or from
    // positions when kept, and copied there unless null, for filling to keep.
    struct Scan
    {
        const QList<VelPlotPoint *> *points;
        QPointF *positions;
        bool kept;
        Kept *filling;
    };
    std::vector<Scan> scansOf(const QList<VelPlotObject *> &objects);
    static void scanPoints(const std::vector<Scan> &scans, const Target &target, qsizetype first,
                           qsizetype last, QList<VelPlotPoint *> &hitPoints);

    std::unordered_map<quint64, Kept> kept; // by data set serial
    quint64 tests = 0;
};

} // namespace VelPlotInternal
