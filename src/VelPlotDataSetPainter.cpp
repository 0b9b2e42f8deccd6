#include "VelPlotDataSetPainter_p.h"

#include "VelPlotHairlineRuns_p.h"
#include "VelPlotLabelPlacer_p.h"
#include "VelPlotMask_p.h"
#include "VelPlotPoint_p.h"
#include "VelPlotShapes_p.h"
#include "VelPlotSimd_p.h"
#include "VelPlotSymbols_p.h"
#include "VelPlotThreads_p.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QBrush>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>

namespace VelPlotInternal {

namespace {

// Segments, spokes or squares handed to QPainter in one call: a batch this size costs a
// negligible share of the call's overhead and needs no buffer kept between paints.
constexpr int Batch = 1024;
static_assert(Batch <= RunBatch, "a batch of segments is drawn as runs at once");
// How many points ahead the drawing of a line asks for the points it will map.
constexpr qsizetype Ahead = 64;

// Coordinates of gradients and brush transforms from which Qt's raster engine overflows:
// it crashes on a gradient centred 1e303 pixels away as on one centred at NaN. No plot
// area reaches that far, so such a gradient could only show one of its ends anyway.
constexpr double MaxGradientCoordinate = FarAway;

bool isModest(double v)
{
    return std::abs(v) <= MaxGradientCoordinate; // NaN is not
}

bool isModest(const QPointF &p)
{
    return isModest(p.x()) && isModest(p.y());
}

// Whether a brush has a shape Qt can paint: its raster engine crashes on a gradient, or a
// brush transform, with a coordinate that is not finite or very far out.
bool hasPaintableShape(const QBrush &brush)
{
    const QTransform &t = brush.transform();
    for (double v : { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() }) {
        if (!isModest(v))
            return false;
    }
    const QGradient *gradient = brush.gradient();
    if (!gradient)
        return true;
    switch (gradient->type()) {
    case QGradient::LinearGradient: {
        const auto *linear = static_cast<const QLinearGradient *>(gradient);
        return isModest(linear->start()) && isModest(linear->finalStop());
    }
    case QGradient::RadialGradient: {
        const auto *radial = static_cast<const QRadialGradient *>(gradient);
        return isModest(radial->center()) && isModest(radial->focalPoint())
                && isModest(radial->centerRadius()) && isModest(radial->focalRadius());
    }
    case QGradient::ConicalGradient: {
        const auto *conical = static_cast<const QConicalGradient *>(gradient);
        return isModest(conical->center()) && std::isfinite(conical->angle());
    }
    case QGradient::NoGradient:
        break;
    }
    return true;
}

// Where a segment may leave ink: the painter's clip, in its own coordinates, grown by the
// pen's reach, together with the plot area, or everywhere when the painter clips nothing.
QRectF lineReach(const QPainter *painter, const QRect &area)
{
    constexpr double Everywhere = std::numeric_limits<double>::infinity();
    if (!painter->hasClipping() || painter->transform().type() > QTransform::TxTranslate)
        return QRectF(QPointF(-Everywhere, -Everywhere), QPointF(Everywhere, Everywhere));
    // Half the pen on each side, a square cap's corner further still, and a pixel for
    // antialiasing and rounding.
    const double reach = std::max(painter->pen().widthF(), 1.0) + 2.0;
    const QRectF ink = painter->clipBoundingRect().adjusted(-reach, -reach, reach, reach);
    return ink.united(QRectF(area).adjusted(-1.0, -1.0, 1.0, 1.0));
}

// Whether a mapped point can end a segment: one of a value a logarithmic direction does
// not draw is NaN.
bool isDrawable(const QPointF &p)
{
    return !std::isnan(p.x()) && !std::isnan(p.y());
}

// Whether both ends lie beyond the same edge of r; NaN ends are never beyond.
bool whollyBeyond(const QRectF &r, const QPointF &a, const QPointF &b)
{
    return (a.x() < r.left() && b.x() < r.left()) || (a.x() > r.right() && b.x() > r.right())
            || (a.y() < r.top() && b.y() < r.top()) || (a.y() > r.bottom() && b.y() > r.bottom());
}

// Primitives gathered for one QPainter call each time the batch is full, and at the end.
template<typename T, typename Draw>
class Batched
{
public:
    explicit Batched(Draw draw) : draw(draw) { }
    ~Batched() { flush(); }
    Q_DISABLE_COPY_MOVE(Batched)

    template<typename... Args>
    void add(Args &&...args)
    {
        items[count++] = T(std::forward<Args>(args)...);
        if (count == Batch)
            flush();
    }
    void flush()
    {
        if (count > 0)
            draw(items.data(), count);
        count = 0;
    }

private:
    Draw draw;
    std::array<T, Batch> items;
    int count = 0;
};

class DataSetPainter
{
public:
    DataSetPainter(const PaintContext &context, const VelPlotObject::Private &set)
        : context(context), painter(context.painter), set(set), points(set.points),
          mapping(context.mapping)
    {
    }

    void paint(bool marksNeeded, bool withLabels);
    void paintLabels();

private:
    const VelPlotPoint::Private &point(qsizetype i) const { return *VelPlotPoint::Private::get(points.at(i)); }
    void drawBars();
    void drawLines(bool queueLabels);
    template<bool Linear>
    void drawLinesMapped(bool queueLabels, const QRectF &reach, bool together);
    void drawSymbols(bool queueLabels);
    template<bool Linear>
    void drawSymbolsMapped(bool queueLabels);
    void queueLabels();

    const PaintContext &context;
    QPainter *const painter;
    const VelPlotObject::Private &set;
    const QList<VelPlotPoint *> &points;
    const Mapping &mapping;
};

void DataSetPainter::paint(bool marksNeeded, bool withLabels)
{
    const VelPlotObject::PlotTypes types = set.plotTypes;
    const bool bars = types & VelPlotObject::Bars;
    const bool lines = types & VelPlotObject::Lines;
    const bool symbols = types & VelPlotObject::Points;
    context.mask->defer({ &set, points.size(), mapping, context.plotArea, set.size, bars, lines, symbols });

    // Labels are measured as a pass that maps every point anyway goes by them.
    const bool labelled = withLabels && set.labelledCount > 0;
    const bool labelsWithSymbols = labelled && symbols;
    const bool labelsWithLines = labelled && lines && !symbols;
    if (labelled)
        context.labels->begin(painter, context.plotArea, set.labelledCount);
    // The marks someone reads are made by a helper while this thread draws; the helper
    // then searches the labels' places while this thread measures and draws the labels.
    Job helper;
    bool helped = false;
    if ((points.size() > ParallelMarking && (marksNeeded || labelled))
        || (labelled && set.labelledCount >= ParallelLabels)) {
        PlotMask *mask = context.mask;
        LabelPlacer *labels = labelled ? context.labels : nullptr;
        helped = haveSpareCore() && helper.start([mask, labels] {
            mask->applyDeferred();
            if (labels)
                labels->search();
        });
    }

    if (bars)
        drawBars();
    if (lines)
        drawLines(labelsWithLines);
    if (symbols)
        drawSymbols(labelsWithSymbols);
    painter->setPen(drawable(set.labelPen));
    if (labelled) {
        if (!labelsWithSymbols && !labelsWithLines)
            queueLabels();
        context.labels->finish(painter, helped);
    }
    helper.wait();
}

void DataSetPainter::drawBars()
{
    painter->setPen(drawable(set.barPen));
    painter->setBrush(drawable(set.barBrush));
    const qsizetype count = points.size();
    BarWidths widths;
    for (qsizetype i = 0; i < count; ++i) {
        clearUpperVectorHalves(); // after drawing the bar before
        const VelPlotPoint::Private &p = point(i);
        const bool hasNext = i + 1 < count;
        const double w = widths.next(p.barWidth, p.position.x(), hasNext,
                                     hasNext ? point(i + 1).position.x() : 0.0);
        if (const std::optional<QRectF> bar = barRect(mapping, p.position.x(), p.position.y(), w))
            painter->drawRect(*bar);
    }
}

// Segments lying wholly beyond one edge of the clip can neither show nor mark anything.
// The mapping's kind is chosen once here, so that a linear one maps with no test per point.
void DataSetPainter::drawLines(bool queueLabels)
{
    painter->setPen(drawable(set.linePen));
    const QRectF reach = lineReach(painter, context.plotArea);
    // Where one drawLines() call paints as one drawLine() per segment does, so do several
    // calls over consecutive batches.
    const bool together = drawsLinesAlike(painter);
    if (mapping.isLinear())
        drawLinesMapped<true>(queueLabels, reach, together);
    else
        drawLinesMapped<false>(queueLabels, reach, together);
}

// On a logarithmic direction a value at or below zero maps to NaN: no segment reaches it.
template<bool Linear>
void DataSetPainter::drawLinesMapped(bool queueLabels, const QRectF &reach, bool together)
{
    // Where drawing a pixel again changes nothing, steep segments are drawn as runs, and
    // those of a wide pen as spans.
    const std::optional<HairlineDevice> hairline = hairlineDevice(painter, true);
    const auto draw = [this, together, &hairline](QLineF *segments, int n) {
        if (hairline)
            n = drawHairlineRuns(painter, segments, n, *hairline);
        if (together) {
            painter->drawLines(segments, n);
        } else {
            for (int i = 0; i < n; ++i)
                painter->drawLine(segments[i]);
        }
    };
    // In chunks, each drawn with a clean vector state. A point's block, which holds its
    // record, is asked for ahead: the list says where it is long before it is read. The
    // mapping is copied so that no store can be taken to change it.
    const Mapping map = mapping;
    std::array<QLineF, Batch> segments;
    QPointF previous;
    const qsizetype count = points.size();
    for (qsizetype start = 0; start < count; start += Batch) {
        const qsizetype n = std::min<qsizetype>(Batch, count - start);
        clearUpperVectorHalves(); // after drawing the chunk before
        int joined = 0;
        for (qsizetype k = 0; k < n; ++k) {
            if (start + k + Ahead < count)
                prefetchOnce(points.at(start + k + Ahead));
            const VelPlotPoint::Private &p = point(start + k);
            const QPointF current = Linear ? map.mapLinear(p.position) : map.mapLogarithmic(p.position);
            if constexpr (Linear) {
                if (start + k > 0 && !whollyBeyond(reach, previous, current))
                    segments[size_t(joined++)] = QLineF(previous, current);
            } else {
                if (start + k > 0 && isDrawable(previous) && isDrawable(current)
                    && !whollyBeyond(reach, previous, current))
                    segments[size_t(joined++)] = QLineF(previous, current);
            }
            if (queueLabels && p.hasLabel())
                context.labels->queue(current, *p.label);
            previous = current;
        }
        if (joined > 0)
            draw(segments.data(), joined);
    }
}

void DataSetPainter::drawSymbols(bool queueLabels)
{
    if (mapping.isLinear())
        drawSymbolsMapped<true>(queueLabels);
    else
        drawSymbolsMapped<false>(queueLabels);
}

template<bool Linear>
void DataSetPainter::drawSymbolsMapped(bool queueLabels)
{
    const QRect area = context.plotArea;
    // A symbol far larger than any plot area covers it as a larger one would; an infinite
    // one has no shape Qt can draw without warning.
    const double s = std::isnan(set.size) ? set.size : std::clamp(set.size, -FarAway, FarAway);
    const VelPlotObject::PointStyle style = set.pointStyle;
    // Asterisks' spokes go out in drawLines() calls, and squares in drawRects() calls,
    // where that paints alike.
    bool penSet = false;
    bool spokesTogether = false;
    bool squaresTogether = false;
    const auto drawSpokes = [this](const QLineF *lines, int n) { painter->drawLines(lines, n); };
    const auto drawSquares = [this](const QRectF *rects, int n) { painter->drawRects(rects, n); };
    Batched<QLineF, decltype(drawSpokes)> spokes(drawSpokes);
    Batched<QRectF, decltype(drawSquares)> squares(drawSquares);
    for (qsizetype i = 0; i < points.size(); ++i) {
        clearUpperVectorHalves(); // after drawing the symbol before
        const VelPlotPoint::Private &p = point(i);
        const QPointF centre = Linear ? mapping.mapLinear(p.position) : mapping.mapLogarithmic(p.position);
        if (!containsRounded(area, centre))
            continue;
        // Set at the first visible point: with none, the painter keeps the bar pass's brush.
        if (!penSet) {
            painter->setPen(drawable(set.pen));
            painter->setBrush(drawable(set.brush));
            penSet = true;
            spokesTogether = style == VelPlotObject::Asterisk && !std::isnan(s) && drawsLinesAlike(painter);
            squaresTogether = style == VelPlotObject::Square && !std::isnan(s) && drawsSquaresAlike(painter);
        }
        if (spokesTogether) {
            for (const Offset &end : AsteriskEnds)
                spokes.add(centre, vertex(centre, s, end));
        } else if (squaresTogether) {
            squares.add(symbolSquare(centre, s));
        } else {
            drawSymbol(painter, style, centre, s, p.label.get());
        }
        if (queueLabels && p.hasLabel())
            context.labels->queue(centre, *p.label);
    }
}

// The labels alone, of a data set drawn before: the helper searches their places while
// this thread maps, measures and draws them.
void DataSetPainter::paintLabels()
{
    painter->setPen(drawable(set.labelPen));
    if (set.labelledCount == 0)
        return;
    context.labels->begin(painter, context.plotArea, set.labelledCount);
    Job helper;
    bool helped = false;
    if (set.labelledCount >= ParallelLabels) {
        LabelPlacer *labels = context.labels;
        helped = haveSpareCore() && helper.start([labels] { labels->search(); });
    }
    queueLabels();
    context.labels->finish(painter, helped);
    helper.wait();
}

// Most points of a large data set have no label; the others are mapped here.
void DataSetPainter::queueLabels()
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        const VelPlotPoint::Private &p = point(i);
        if (p.hasLabel())
            context.labels->queue(mapping.map(p.position), *p.label);
    }
}

} // namespace

// The brush as drawn: one of no paintable shape paints in its gradient's first stop
// colour, or, without a gradient, in its colour.
QBrush drawable(const QBrush &brush)
{
    if (hasPaintableShape(brush))
        return brush;
    const QGradient *gradient = brush.gradient();
    const QGradientStops stops = gradient ? gradient->stops() : QGradientStops();
    return QBrush(stops.isEmpty() ? brush.color() : stops.first().second);
}

// The pen as drawn: one of no finite width strokes a hairline, since Qt can take for
// ever dashing a path with it, and its brush is drawable.
QPen drawable(const QPen &pen)
{
    const bool finiteWidth = std::isfinite(pen.widthF());
    const bool finiteBrush = hasPaintableShape(pen.brush());
    if (finiteWidth && finiteBrush)
        return pen;
    QPen drawn = pen;
    if (!finiteWidth)
        drawn.setWidthF(0.0);
    if (!finiteBrush)
        drawn.setBrush(drawable(pen.brush()));
    return drawn;
}

void paintDataSet(const PaintContext &context, const VelPlotObject::Private &set, bool marksNeeded)
{
    if (set.source)
        set.source->prepare(context);
    DataSetPainter(context, set).paint(marksNeeded, true);
}

void drawDataSet(const PaintContext &context, const VelPlotObject::Private &set, bool marksNeeded)
{
    if (set.source)
        set.source->prepare(context);
    DataSetPainter(context, set).paint(marksNeeded, false);
}

void placeDataSetLabels(const PaintContext &context, const VelPlotObject::Private &set)
{
    DataSetPainter(context, set).paintLabels();
}

} // namespace VelPlotInternal
