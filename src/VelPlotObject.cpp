#include "VelPlotObject.h"

#include "VelPlotPoint.h"
#include "VelPlotWidget.h"
#include "helperthreads_p.h"
#include "pixelrounding_p.h"
#include "plotgeometry_p.h"
#include "pointpositions_p.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using namespace VelPlotGeometry;

template<size_t N>
void drawPolygon(QPainter *painter, const QPointF &centre, double s, const Offset (&offsets)[N])
{
    std::array<QPointF, N> vertices;
    for (size_t i = 0; i < N; ++i)
        vertices[i] = vertex(centre, s, offsets[i]);
    painter->drawPolygon(vertices.data(), int(N), Qt::OddEvenFill);
}

// Whether one drawLines() call paints exactly what one drawLine() per segment paints:
// true where the raster engine draws thin pens line by line either way. Wider pens are
// stroked as one path there, which blends differently where segments overlap.
bool drawsLinesAlike(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster
            && painter->deviceTransform().type() <= QTransform::TxTranslate
            && painter->pen().widthF() <= 1.0;
}

// Whether one drawRects() call paints exactly what one drawRect() per square paints: the
// same call draws each rectangle either way, so only the order of their fills and outlines
// could differ, and it cannot show where everything is painted in one opaque colour.
bool drawsSquaresAlike(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster
        || painter->testRenderHint(QPainter::Antialiasing)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto opaqueColour = [](const QBrush &brush) {
        return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
    };
    const QPen &pen = painter->pen();
    const QBrush &brush = painter->brush();
    const bool stroked = pen.style() != Qt::NoPen;
    const bool filled = brush.style() != Qt::NoBrush;
    if ((stroked && !opaqueColour(pen.brush())) || (filled && !opaqueColour(brush)))
        return false;
    return !stroked || !filled || pen.color() == brush.color();
}

void drawSymbol(QPainter *painter, VelPlotObject::PointStyle style, const QPointF &centre,
                double s, const QRectF &square, const VelPlotPoint *point)
{
    if (std::isnan(s))
        return; // no shape to draw, and Qt warns about NaN geometry
    switch (style) {
    case VelPlotObject::Circle:
        painter->drawEllipse(square);
        break;
    case VelPlotObject::Letter:
        painter->drawText(square, Qt::AlignCenter, firstCharacter(point->label()));
        break;
    case VelPlotObject::Triangle:
        drawPolygon(painter, centre, s, TriangleVertices);
        break;
    case VelPlotObject::Square:
        painter->drawRect(square);
        break;
    case VelPlotObject::Pentagon:
        drawPolygon(painter, centre, s, PentagonVertices);
        break;
    case VelPlotObject::Hexagon:
        drawPolygon(painter, centre, s, HexagonVertices);
        break;
    case VelPlotObject::Asterisk: {
        std::array<QLineF, std::size(AsteriskEnds)> spokes;
        for (size_t i = 0; i < spokes.size(); ++i)
            spokes[i] = QLineF(centre, vertex(centre, s, AsteriskEnds[i]));
        if (drawsLinesAlike(painter)) {
            painter->drawLines(spokes.data(), int(spokes.size()));
        } else {
            for (const QLineF &spoke : spokes)
                painter->drawLine(spoke);
        }
        break;
    }
    case VelPlotObject::Star:
        drawPolygon(painter, centre, s, StarVertices);
        break;
    default: // NoPoints and values outside the enumeration draw nothing
        break;
    }
}

// The pen as drawn: one of no finite width strokes a hairline, since Qt can take for
// ever dashing a path with it.
QPen strokable(const QPen &pen)
{
    if (std::isfinite(pen.widthF()))
        return pen;
    QPen hairline = pen;
    hairline.setWidthF(0.0);
    return hairline;
}

// Segments from which marking on a thread of its own pays for starting the thread.
constexpr size_t ParallelMarking = 2048;

// Where a segment may leave ink or marks: the painter's clip, in its own coordinates,
// grown by the pen's reach, together with the plot area, or everywhere when the painter
// clips nothing.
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

// Whether both ends lie beyond the same edge of r; NaN ends are never beyond.
bool whollyBeyond(const QRectF &r, const QPointF &a, const QPointF &b)
{
    return (a.x() < r.left() && b.x() < r.left()) || (a.x() > r.right() && b.x() > r.right())
            || (a.y() < r.top() && b.y() < r.top()) || (a.y() > r.bottom() && b.y() > r.bottom());
}

} // namespace

class Q_DECL_HIDDEN VelPlotObject::Private
{
public:
    explicit Private(VelPlotObject *qq) : q(qq) { }

    void collectSegments(const VelPlotPixels::Mapping &mapping, const QRectF &reach,
                         std::vector<QLineF> &into) const;
    void drawLines(QPainter *painter, VelPlotWidget *widget, const VelPlotPixels::Mapping &mapping);
    bool drawLinesInStages(QPainter *painter, VelPlotWidget *widget,
                           const VelPlotPixels::Mapping &mapping, const QRectF &reach);
    void drawPoints(QPainter *painter, VelPlotWidget *widget, const VelPlotPixels::Mapping &mapping);

    VelPlotObject *q;
    QList<VelPlotPoint *> points;
    PlotTypes plotTypes;
    PointStyle pointStyle = NoPoints;
    double size = 0.0;
    QPen pen;
    QPen linePen;
    QPen barPen;
    QPen labelPen;
    QBrush brush;
    QBrush barBrush;
    // Kept between paints, so that drawing a large data set again allocates nothing.
    std::vector<QLineF> segments;
    // A long line's runs of points, from start to before end, and how many segments each
    // gave; their states and which points have labels, for the threads sharing the work.
    struct Run
    {
        qsizetype start;
        qsizetype end;
        size_t written;
    };
    std::vector<Run> runs;
    std::vector<std::atomic<int>> runStates;
    std::vector<uchar> labelFlags;
    std::vector<QLineF> spokes; // of asterisks
    std::vector<QRectF> squares;
    // The points with a label, found by the threads that map a long line's points anyway;
    // valid for the current draw() only when labelledFound is set.
    std::vector<VelPlotPoint *> labelled;
    bool labelledFound = false;
    bool labelsDrawn = false; // by drawPoints(), in the current draw()
    // Positions for hit tests; current while no point has moved since positionsRead and
    // the list has not changed since positionsOfList.
    mutable std::vector<QPointF> positions;
    mutable bool positionsKept = false;
    mutable quint64 positionsRead = 0;
    mutable quint64 positionsOfList = 0;
    quint64 listChanges = 0;
    void (*deletionWatcher)(void *) = nullptr;
    void *deletionContext = nullptr;
};

// The segments from each point to the next, leaving out those that lie wholly beyond
// one edge of the clip, where they could neither show nor mark anything.
void VelPlotObject::Private::collectSegments(const VelPlotPixels::Mapping &mapping,
                                             const QRectF &reach, std::vector<QLineF> &into) const
{
    into.clear();
    QPointF previous;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF current = mapping.map(points.at(i)->position());
        if (i > 0 && !whollyBeyond(reach, previous, current))
            into.emplace_back(previous, current);
        previous = current;
    }
}

void VelPlotObject::Private::drawPoints(QPainter *painter, VelPlotWidget *widget,
                                        const VelPlotPixels::Mapping &mapping)
{
    const QRect area = widget->pixRect();
    const double s = size;
    const auto square = [s](const QPointF &centre) {
        return QRectF(centre.x() - s, centre.y() - s, 2 * s, 2 * s);
    };
    // Marks the symbols; asked, also tells whether a point in the plot area has a label.
    const auto mark = [&](bool askLabels) {
        bool visibleLabels = false;
        for (const VelPlotPoint *point : std::as_const(points)) {
            const QPointF centre = mapping.map(point->position());
            if (!VelPlotPixels::containsRounded(area, centre))
                continue;
            widget->maskRect(square(centre), 2.0f);
            if (askLabels && !visibleLabels)
                visibleLabels = !point->label().isEmpty();
        }
        return visibleLabels;
    };
    const auto draw = [&](bool queueLabels) {
        bool penSet = false;
        // Asterisks' spokes go out in one drawLines() call, and squares in one
        // drawRects() call, where that paints alike.
        bool spokesTogether = false;
        bool squaresTogether = false;
        spokes.clear();
        squares.clear();
        for (const VelPlotPoint *point : std::as_const(points)) {
            const QPointF centre = mapping.map(point->position());
            if (!VelPlotPixels::containsRounded(area, centre))
                continue;
            // Set at the first visible point: with none, the painter keeps the bar pass's brush.
            if (!penSet) {
                painter->setPen(strokable(pen));
                painter->setBrush(brush);
                penSet = true;
                spokesTogether = pointStyle == Asterisk && !std::isnan(s) && drawsLinesAlike(painter);
                squaresTogether = pointStyle == Square && !std::isnan(s) && drawsSquaresAlike(painter);
            }
            if (spokesTogether) {
                for (const Offset &end : AsteriskEnds)
                    spokes.emplace_back(centre, vertex(centre, s, end));
            } else if (squaresTogether) {
                squares.push_back(square(centre));
            } else {
                drawSymbol(painter, pointStyle, centre, s, square(centre), point);
            }
            if (queueLabels && !point->label().isEmpty())
                widget->queueLabel(point);
        }
        for (size_t i = 0; i < spokes.size(); i += INT_MAX)
            painter->drawLines(spokes.data() + i, int(std::min<size_t>(spokes.size() - i, INT_MAX)));
        for (size_t i = 0; i < squares.size(); i += INT_MAX)
            painter->drawRects(squares.data() + i, int(std::min<size_t>(squares.size() - i, INT_MAX)));
    };
    // A helper that marks the symbols goes on to search the places of their labels, while
    // this thread still draws symbols and measures each label as it passes its point.
    VelPlotHelpers::Job marker;
    bool parallel = false;
    if (points.size() > qsizetype(ParallelMarking) && VelPlotHelpers::haveSpareCore()) {
        widget->beginLabelQueue(painter, size_t(points.size()));
        parallel = marker.start([&] { widget->searchQueuedLabels(mark(true)); });
    }
    draw(parallel);
    if (parallel) {
        painter->setPen(strokable(labelPen));
        widget->drawQueuedLabels(painter);
        labelsDrawn = true;
    }
    marker.wait();
    if (!parallel)
        mark(false);
}

void VelPlotObject::Private::drawLines(QPainter *painter, VelPlotWidget *widget,
                                       const VelPlotPixels::Mapping &mapping)
{
    const QRectF reach = lineReach(painter, widget->pixRect());
    const bool together = drawsLinesAlike(painter);
    if (together && points.size() > qsizetype(ParallelMarking) && VelPlotHelpers::haveSpareCore()
        && drawLinesInStages(painter, widget, mapping, reach))
        return;
    collectSegments(mapping, reach, segments);
    if (together) {
        painter->drawLines(segments.data(), int(std::min<size_t>(segments.size(), INT_MAX)));
    } else {
        for (const QLineF &segment : segments)
            painter->drawLine(segment);
    }
    widget->maskAlongLines(segments.data(), segments.size(), 1.0f);
}

// A long line in stages: the points are cut into runs, each mapped by whichever thread
// gets to it first. A second thread maps runs ahead and marks every run; this thread maps
// the first run, and any run the other has not yet taken when it needs it, and draws the
// runs in order. Where one drawLines() call paints as one drawLine() per segment does, so
// do several calls over consecutive runs. False, having drawn nothing, when no thread
// could start.
bool VelPlotObject::Private::drawLinesInStages(QPainter *painter, VelPlotWidget *widget,
                                               const VelPlotPixels::Mapping &mapping,
                                               const QRectF &reach)
{
    const qsizetype count = points.size();
    // Room for every segment, written in place; grown only, as a default QLineF costs a
    // write of its own. The segments ending at points start to end - 1 of a run go from
    // out[start - 1] on, where no other run writes.
    if (segments.size() < size_t(count))
        segments.resize(size_t(count));
    if (labelFlags.size() < size_t(count))
        labelFlags.resize(size_t(count));
    QLineF *const out = segments.data();

    // Short runs first, so that drawing starts early, then longer ones.
    runs.clear();
    for (qsizetype start = 1, length = 511; start < count;
         start += length, length = std::min<qsizetype>(length * 2, 8192))
        runs.push_back({ start, std::min(count, start + length), 0 });
    const size_t runCount = runs.size();
    if (runStates.size() < runCount)
        runStates = std::vector<std::atomic<int>>(runCount); // atomics cannot be moved
    enum : int { Open, Taken, Mapped };
    std::atomic<int> *const states = runStates.data();
    for (size_t k = 0; k < runCount; ++k)
        states[k].store(Open, std::memory_order_relaxed);
    std::atomic<bool> finished { false };
    VelPlotHelpers::Handoff handoff;

    const auto take = [states](size_t k) {
        int open = Open;
        return states[k].compare_exchange_strong(open, Taken, std::memory_order_acq_rel);
    };
    const auto isMapped = [states](size_t k) { return states[k].load(std::memory_order_acquire) == Mapped; };
    // Maps run k, noting which of its points have labels, and hands it over.
    const auto map = [&](size_t k) {
        Run &run = runs[k];
        QLineF *const into = out + (run.start - 1);
        size_t written = 0;
        QPointF previous = mapping.map(points.at(run.start - 1)->position());
        for (qsizetype i = run.start; i < run.end; ++i) {
            const VelPlotPoint *point = points.at(i);
            labelFlags[size_t(i)] = !point->label().isEmpty();
            const QPointF current = mapping.map(point->position());
            if (!whollyBeyond(reach, previous, current))
                into[written++] = QLineF(previous, current);
            previous = current;
        }
        run.written = written;
        handoff.publish(states[k], int(Mapped));
    };
    const auto mark = [&](size_t k) {
        widget->maskAlongLines(out + (runs[k].start - 1), runs[k].written, 1.0f);
    };

    const auto mapAndMark = [&] {
        size_t marked = 0; // runs from the first on that are marked
        for (size_t k = 1; k < runCount; ++k) {
            if (take(k))
                map(k);
            for (; marked < runCount && isMapped(marked); ++marked)
                mark(marked);
        }
        for (; marked < runCount; ++marked) {
            handoff.waitFor([&] { return isMapped(marked); });
            mark(marked);
        }
        handoff.publish(finished, true);
    };

    states[0].store(Taken, std::memory_order_relaxed); // this thread's, before the helper runs
    VelPlotHelpers::Job stage;
    if (!stage.start(mapAndMark))
        return false;
    labelFlags[0] = !points.at(0)->label().isEmpty();
    for (size_t k = 0; k < runCount; ++k) {
        if (k == 0 || take(k))
            map(k);
        else
            handoff.waitFor([&] { return isMapped(k); });
        // Runs are far below INT_MAX segments.
        if (runs[k].written > 0)
            painter->drawLines(out + (runs[k].start - 1), int(runs[k].written));
    }
    handoff.waitFor([&] { return finished.load(std::memory_order_acquire); });
    stage.wait();

    labelled.clear();
    for (qsizetype i = 0; i < count; ++i) {
        if (labelFlags[size_t(i)])
            labelled.push_back(points.at(i));
    }
    labelledFound = true;
    return true;
}

VelPlotObject::VelPlotObject(const QColor &color, PlotTypes otype, double size, PointStyle ps)
    : d(std::make_unique<Private>(this))
{
    d->brush = QBrush(color, Qt::SolidPattern);
    d->barBrush = QBrush(color, Qt::SolidPattern);
    d->pen = QPen(d->brush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    d->linePen = d->pen;
    d->barPen = d->pen;
    d->labelPen = d->pen;
    d->plotTypes = otype;
    d->size = size;
    d->pointStyle = ps;
}

VelPlotObject::~VelPlotObject()
{
    if (d->deletionWatcher)
        d->deletionWatcher(d->deletionContext);
    qDeleteAll(d->points);
}

void VelPlotObject::setDeletionWatcher(void (*watcher)(void *), void *context)
{
    d->deletionWatcher = watcher;
    d->deletionContext = context;
}

VelPlotObject::PlotTypes VelPlotObject::plotTypes() const
{
    return d->plotTypes;
}

void VelPlotObject::setShowPoints(bool show)
{
    d->plotTypes.setFlag(Points, show);
}

void VelPlotObject::setShowLines(bool show)
{
    d->plotTypes.setFlag(Lines, show);
}

void VelPlotObject::setShowBars(bool show)
{
    d->plotTypes.setFlag(Bars, show);
}

double VelPlotObject::size() const
{
    return d->size;
}

void VelPlotObject::setSize(double s)
{
    d->size = s;
}

VelPlotObject::PointStyle VelPlotObject::pointStyle() const
{
    return d->pointStyle;
}

void VelPlotObject::setPointStyle(PointStyle p)
{
    d->pointStyle = p;
}

const QPen &VelPlotObject::pen() const
{
    return d->pen;
}

void VelPlotObject::setPen(const QPen &p)
{
    d->pen = p;
}

const QPen &VelPlotObject::linePen() const
{
    return d->linePen;
}

void VelPlotObject::setLinePen(const QPen &p)
{
    d->linePen = p;
}

const QPen &VelPlotObject::barPen() const
{
    return d->barPen;
}

void VelPlotObject::setBarPen(const QPen &p)
{
    d->barPen = p;
}

const QPen &VelPlotObject::labelPen() const
{
    return d->labelPen;
}

void VelPlotObject::setLabelPen(const QPen &p)
{
    d->labelPen = p;
}

QBrush VelPlotObject::brush() const
{
    return d->brush;
}

void VelPlotObject::setBrush(const QBrush &b)
{
    d->brush = b;
}

QBrush VelPlotObject::barBrush() const
{
    return d->barBrush;
}

void VelPlotObject::setBarBrush(const QBrush &b)
{
    d->barBrush = b;
}

QList<VelPlotPoint *> VelPlotObject::points() const
{
    return d->points;
}

void VelPlotObject::addPoint(const QPointF &p, const QString &label, double barWidth)
{
    d->points.append(new VelPlotPoint(p, label, barWidth));
    ++d->listChanges;
}

void VelPlotObject::addPoint(double x, double y, const QString &label, double barWidth)
{
    d->points.append(new VelPlotPoint(x, y, label, barWidth));
    ++d->listChanges;
}

void VelPlotObject::addPoint(VelPlotPoint *p)
{
    if (!p)
        return;
    d->points.append(p);
    ++d->listChanges;
}

void VelPlotObject::removePoint(int index)
{
    if (index < 0 || index >= d->points.size())
        return;
    d->points.removeAt(index);
    ++d->listChanges;
}

void VelPlotObject::clearPoints()
{
    qDeleteAll(d->points);
    d->points.clear();
    ++d->listChanges;
    d->positions = std::vector<QPointF>();
}

QPointF *VelPlotObject::keptPositions(bool &current) const
{
    current = d->positionsKept && d->positionsRead == VelPlotPointPositions::changes()
            && d->positionsOfList == d->listChanges;
    if (!current) {
        // Read before the positions are: a move while they are copied makes the copy stale.
        d->positionsKept = false;
        d->positionsRead = VelPlotPointPositions::changes();
        d->positionsOfList = d->listChanges;
        d->positions.resize(size_t(d->points.size()));
    }
    return d->positions.data();
}

void VelPlotObject::positionsFilled() const
{
    d->positionsKept = true;
}

void VelPlotObject::draw(QPainter *painter, VelPlotWidget *widget)
{
    if (!painter || !widget || !painter->isActive())
        return;
    const QList<VelPlotPoint *> &points = d->points;
    const qsizetype count = points.size();
    const QRect area = widget->pixRect();
    const VelPlotPixels::Mapping mapping(widget->dataRect(), area);
    d->labelledFound = false;
    d->labelsDrawn = false;

    if (d->plotTypes & Bars) {
        painter->setPen(strokable(d->barPen));
        painter->setBrush(d->barBrush);
        // A bar without a width of its own reaches to the next point; the last one
        // repeats the width of the bar before it.
        double w = 0.0;
        for (qsizetype i = 0; i < count; ++i) {
            const VelPlotPoint *point = points.at(i);
            if (point->barWidth() != 0.0)
                w = point->barWidth();
            else if (i + 1 < count)
                w = points.at(i + 1)->x() - point->x();
            const QPointF a = mapping.map(point->x() - w / 2, 0.0);
            const QPointF b = mapping.map(point->x() + w / 2, point->y());
            const QRectF bar = QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())).normalized();
            // A bar with a NaN edge has no shape; antialiased, Qt takes seconds over one.
            if (std::isnan(bar.x()) || std::isnan(bar.y()) || std::isnan(bar.width())
                || std::isnan(bar.height()))
                continue;
            painter->drawRect(bar);
            widget->maskRect(bar, 0.25f);
        }
    }

    if (d->plotTypes & Lines) {
        painter->setPen(strokable(d->linePen));
        d->drawLines(painter, widget, mapping);
    }

    if (d->plotTypes & Points)
        d->drawPoints(painter, widget, mapping);

    if (d->labelsDrawn)
        return;
    painter->setPen(strokable(d->labelPen));
    // Most points of a large data set have no label; placeLabel() maps the others and
    // skips those outside the plot area.
    if (!d->labelledFound) {
        d->labelled.clear();
        for (VelPlotPoint *point : points) {
            if (!point->label().isEmpty())
                d->labelled.push_back(point);
        }
    }
    widget->placeLabels(painter, d->labelled.data(), d->labelled.size());
}
