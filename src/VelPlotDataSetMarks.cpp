/*
 * Maps a data set's points again to mark its bars, lines and symbols in the mask, apart from the
 * painting itself. markDataSet picks where the points come from, mark picks the kind of mapping,
 * and markMapped makes one pass over the points for each kind of mark asked for. Both point
 * sources offer the same position() and barWidth(), so one template serves either.
 */
#include "VelPlotDataSetMarks_p.h"

#include "VelPlotPoint_p.h"
#include "VelPlotShapes_p.h"
#include "VelPlotSimd_p.h"

namespace VelPlotInternal {

namespace {

// The points of a data set as they are now.
struct CurrentPoints
{
    const QList<VelPlotPoint *> &points;

    const VelPlotPoint::Private &at(qsizetype i) const { return *VelPlotPoint::Private::get(points.at(i)); }
    QPointF position(qsizetype i) const { return at(i).position; }
    double barWidth(qsizetype i) const { return at(i).barWidth; }
};

// The points as they were drawn.
struct CopiedPoints
{
    const DrawnPoints &drawn;

    QPointF position(qsizetype i) const { return drawn.positions[size_t(i)]; }
    double barWidth(qsizetype i) const { return drawn.barWidths[size_t(i)]; }
};

// The mapping's kind is a template argument: a linear one maps with no test per point.
template<bool Linear, typename Points>
void markMapped(const PlotMask::Writer &writer, const DeferredMarks &marks, const Points &points)
{
    const Mapping &mapping = marks.mapping;
    // Stored when the marks were deferred, not asked of the source, which must hold at least this
    // many points.
    const qsizetype count = marks.count;
    if (marks.bars) {
        const MaskWeight weight(0.25f);
        BarWidths widths;
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF p = points.position(i);
            const bool hasNext = i + 1 < count;
            // Called for every point in order, even one that then gets no bar. The last point has
            // no next x: hasNext is false and 0.0 only fills the argument.
            const double w = widths.next(points.barWidth(i), p.x(), hasNext,
                                         hasNext ? points.position(i + 1).x() : 0.0);
            if (const std::optional<QRectF> bar = barRect(mapping, p.x(), p.y(), w))
                writer.markRect(*bar, weight);
        }
    }
    if (marks.lines) {
        const MaskWeight weight(1.0f);
        QPointF previous;
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF current = Linear ? mapping.mapLinear(points.position(i))
                                           : mapping.mapLogarithmic(points.position(i));
            // The first point only sets previous, so four points mark three segments and a single
            // point none.
            if (i > 0)
                writer.markLine(previous, current, weight);
            previous = current;
        }
    }
    if (marks.symbols) {
        const MaskWeight weight(2.0f);
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF centre = Linear ? mapping.mapLinear(points.position(i))
                                          : mapping.mapLogarithmic(points.position(i));
            // The centre alone decides, as when symbols are drawn: a square reaching into the plot
            // area from a centre outside it is not marked.
            if (containsRounded(marks.plotArea, centre))
                writer.markRect(symbolSquare(centre, marks.symbolSize), weight);
        }
    }
}

template<typename Points>
void mark(const PlotMask::Writer &writer, const DeferredMarks &marks, const Points &points)
{
    if (marks.mapping.isLinear())
        markMapped<true>(writer, marks, points);
    else
        markMapped<false>(writer, marks, points);
}

} // namespace

void markDataSet(const PlotMask::Writer &writer, const DeferredMarks &marks, const DrawnPoints *drawn)
{
    clearUpperVectorHalves(); // after whatever was drawn last on this thread
    // The copies win over the live set; with neither, nothing is marked.
    if (drawn)
        mark(writer, marks, CopiedPoints { *drawn });
    else if (marks.set)
        mark(writer, marks, CurrentPoints { marks.set->points });
}

} // namespace VelPlotInternal
