#include "VelPlotSeries.h"

#include "VelPlotMapping_p.h"
#include "VelPlotObject.h"
#include "VelPlotObject_p.h"
#include "VelPlotPoint.h"
#include "VelPlotWidget.h"
#include "VelPlotWidget_p.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using VelPlotInternal::Mapping;

class Q_DECL_HIDDEN VelPlotSeries::Private final : public VelPlotInternal::DataSetObserver
{
public:
    explicit Private(VelPlotSeries *qq) : q(qq)
    {
        adopt(new VelPlotObject(Qt::white, VelPlotObject::Lines));
    }

    void adopt(VelPlotObject *o)
    {
        object = o;
        VelPlotObject::Private::get(object)->addObserver(this);
    }
    void dataSetChanging(const VelPlotObject::Private &) override { }
    void dataSetDeleting(const VelPlotObject::Private &set) override;
    VelPlotWidget *attachedWidget() const;
    void replaceData(qsizetype count);
    void dataChanged(qsizetype from);
    void refill(const VelPlotWidget &w);
    void reduce(const Mapping &mapping);
    void fill(const qsizetype *indices, qsizetype count);

    VelPlotSeries *q;
    std::vector<double> xs;
    std::vector<double> ys;
    bool monotonic = true; // x never NaN and never falling
    bool noNaNY = true;
    VelPlotObject *object = nullptr;
    // As a QObject: while the widget's base destructors run, it is no VelPlotWidget.
    QPointer<QObject> widget;
    bool reduced = false;
    // The view the data set was last filled for: the plot area's width and the x range.
    bool filled = false;
    int filledWidth = 0;
    double filledX = 0.0;
    double filledSpan = 0.0;
    std::vector<qsizetype> kept; // reused between refills
};

// The widget deletes the data set when it drops it with auto-deletion on, and so may the
// application: a successor that looks the same takes its place.
void VelPlotSeries::Private::dataSetDeleting(const VelPlotObject::Private &set)
{
    Private *d = this;
    const VelPlotObject *old = set.q;
    auto *next = new VelPlotObject(Qt::white, old->plotTypes(), old->size(), old->pointStyle());
    next->setPen(old->pen());
    next->setLinePen(old->linePen());
    next->setBarPen(old->barPen());
    next->setLabelPen(old->labelPen());
    next->setBrush(old->brush());
    next->setBarBrush(old->barBrush());
    d->adopt(next);
    d->filled = false;
    d->reduced = false;
    // The widget no longer holds it, so there is nothing more to fill for that widget; an
    // application that deleted it leaves it to the series to take it out of the widget.
    if (VelPlotWidget *w = d->attachedWidget())
        VelPlotWidget::Private::get(w)->takePlotObject(old);
    if (d->widget)
        d->widget->removeEventFilter(d->q);
    d->widget = nullptr;
}

VelPlotWidget *VelPlotSeries::Private::attachedWidget() const
{
    return qobject_cast<VelPlotWidget *>(widget.data());
}

// Empties the data for count points to come, keeping no room for many more.
void VelPlotSeries::Private::replaceData(qsizetype count)
{
    if (xs.capacity() / 2 > size_t(std::max<qsizetype>(count, 0))) {
        xs = std::vector<double>();
        ys = std::vector<double>();
    }
    xs.clear();
    ys.clear();
}

void VelPlotSeries::Private::dataChanged(qsizetype from)
{
    for (size_t i = size_t(from); i < xs.size(); ++i) {
        if (std::isnan(xs[i]) || (i > 0 && !(xs[i] >= xs[i - 1])))
            monotonic = false;
        if (std::isnan(ys[i]))
            noNaNY = false;
    }
    // Like a change to any data set, it shows at the widget's next paint.
    filled = false;
}

void VelPlotSeries::Private::refill(const VelPlotWidget &w)
{
    const QRect area = VelPlotInternal::plotArea(w.contentsRect(), w.leftPadding(), w.rightPadding(),
                                               w.topPadding(), w.bottomPadding());
    const QRectF data = w.dataRect();
    if (filled && area.width() == filledWidth && data.x() == filledX && data.width() == filledSpan)
        return;
    filled = true;
    filledWidth = area.width();
    filledX = data.x();
    filledSpan = data.width();

    const qsizetype n = qsizetype(xs.size());
    // A NaN drawn whole breaks the line; left out of a column, it would join it up.
    reduced = monotonic && noNaNY && n >= 4 * qint64(std::max(area.width(), 0));
    if (reduced) {
        reduce(Mapping(data, area));
        fill(kept.data(), qsizetype(kept.size()));
    } else {
        fill(nullptr, n);
    }
}

namespace {

// The first of the lowest and the first of the highest of values from up to before to,
// none of them NaN. The extremes are found lane by lane, and then where they first occur;
// two zeros of either sign are ties, as they are to a comparison.
void extremes(const double *values, qsizetype from, qsizetype to, qsizetype &lowest,
              qsizetype &highest)
{
    double low = values[from];
    double high = low;
    qsizetype i = from + 1;
#if defined(VELPLOT_HAVE_SSE2)
    if (to - i >= 8) {
        __m128d lows[2] = { _mm_set1_pd(low), _mm_set1_pd(low) };
        __m128d highs[2] = { lows[0], lows[0] };
        for (; i + 4 <= to; i += 4) {
            for (int k = 0; k < 2; ++k) {
                const __m128d v = _mm_loadu_pd(values + i + 2 * k);
                lows[k] = _mm_min_pd(lows[k], v);
                highs[k] = _mm_max_pd(highs[k], v);
            }
        }
        const __m128d l = _mm_min_pd(lows[0], lows[1]);
        const __m128d h = _mm_max_pd(highs[0], highs[1]);
        low = std::min(_mm_cvtsd_f64(l), _mm_cvtsd_f64(_mm_unpackhi_pd(l, l)));
        high = std::max(_mm_cvtsd_f64(h), _mm_cvtsd_f64(_mm_unpackhi_pd(h, h)));
    }
#endif
    for (; i < to; ++i) {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
    lowest = from;
    while (!(values[lowest] == low))
        ++lowest;
    highest = from;
    while (!(values[highest] == high))
        ++highest;
}

} // namespace

// For each pixel column, the first, lowest, highest and last point, in their order. A
// point's column is the one its mapped x falls in on the painter, which is moved half a
// pixel on; a column's points follow one another, since x does not fall.
void VelPlotSeries::Private::reduce(const Mapping &mapping)
{
    const qsizetype n = qsizetype(xs.size());
    const auto column = [&](qsizetype i) { return std::floor(mapping.mapX(xs[size_t(i)]) + 0.5); };
    kept.clear();
    qsizetype start = 0;
    while (start < n) {
        const double c = column(start);
        // The column's end, by doubling steps and then halving them: the columns never
        // fall, and a column holds many points.
        qsizetype inside = start; // the last point known to be in the column
        qsizetype step = 1;
        while (inside + step < n && column(inside + step) == c) {
            inside += step;
            step *= 2;
        }
        for (step /= 2; step > 0; step /= 2) {
            if (inside + step < n && column(inside + step) == c)
                inside += step;
        }
        const qsizetype end = inside + 1;

        qsizetype lowest = start;
        qsizetype highest = start;
        extremes(ys.data(), start, end, lowest, highest);
        const qsizetype first = lowest < highest ? lowest : highest;
        const qsizetype second = lowest < highest ? highest : lowest;
        for (qsizetype i : { start, first, second, end - 1 }) {
            if (kept.empty() || kept.back() != i)
                kept.push_back(i);
        }
        start = end;
    }
}

// Makes the data set's points those at indices, or the first count when indices is null,
// moving the points it has rather than making new ones.
void VelPlotSeries::Private::fill(const qsizetype *indices, qsizetype count)
{
    const auto point = [&](qsizetype i) {
        const size_t k = size_t(indices ? indices[i] : i);
        return QPointF(xs[k], ys[k]);
    };
    qsizetype have = object->points().size();
    if (have > INT_MAX || have > 2 * count) {
        object->clearPoints();
        have = 0;
    }
    {
        const QList<VelPlotPoint *> points = object->points();
        for (qsizetype i = 0; i < std::min(have, count); ++i)
            points.at(i)->setPosition(point(i));
    }
    for (qsizetype i = have; i < count; ++i)
        object->addPoint(point(i));
    for (qsizetype i = have - 1; i >= count; --i) {
        VelPlotPoint *extra = object->points().at(i);
        object->removePoint(int(i));
        delete extra;
    }
}

VelPlotSeries::VelPlotSeries(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) { }

VelPlotSeries::~VelPlotSeries()
{
    detach();
    VelPlotObject::Private::get(d->object)->removeObserver(d.get());
    delete d->object;
}

void VelPlotSeries::setData(const QList<QPointF> &points)
{
    d->replaceData(points.size());
    d->xs.resize(size_t(points.size()));
    d->ys.resize(size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        d->xs[size_t(i)] = points.at(i).x();
        d->ys[size_t(i)] = points.at(i).y();
    }
    d->monotonic = true;
    d->noNaNY = true;
    d->dataChanged(0);
}

void VelPlotSeries::setData(const double *x, const double *y, qsizetype count)
{
    d->replaceData(count);
    d->monotonic = true;
    d->noNaNY = true;
    appendData(x, y, count);
}

void VelPlotSeries::appendData(const double *x, const double *y, qsizetype count)
{
    const qsizetype from = qsizetype(d->xs.size());
    if (x && y && count > 0) {
        d->xs.insert(d->xs.end(), x, x + count);
        d->ys.insert(d->ys.end(), y, y + count);
    }
    d->dataChanged(from);
}

qsizetype VelPlotSeries::size() const
{
    return qsizetype(d->xs.size());
}

QPointF VelPlotSeries::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return QPointF();
    return QPointF(d->xs[size_t(i)], d->ys[size_t(i)]);
}

bool VelPlotSeries::isMonotonic() const
{
    return d->monotonic;
}

bool VelPlotSeries::isReduced() const
{
    return d->reduced;
}

VelPlotObject *VelPlotSeries::plotObject() const
{
    return d->object;
}

void VelPlotSeries::attach(VelPlotWidget *widget)
{
    if (widget && widget == d->attachedWidget() && widget->plotObjects().contains(d->object))
        return;
    detach();
    if (!widget)
        return;
    d->widget = widget;
    d->filled = false;
    widget->installEventFilter(this);
    widget->addPlotObject(d->object);
}

void VelPlotSeries::detach()
{
    // A widget whose own destructor has run already dropped its data sets.
    if (VelPlotWidget *w = d->attachedWidget()) {
        w->removeEventFilter(this);
        VelPlotWidget::Private::get(w)->takePlotObject(d->object);
    }
    d->widget = nullptr;
}

VelPlotWidget *VelPlotSeries::widget() const
{
    return d->attachedWidget();
}

bool VelPlotSeries::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == d->widget) {
        if (VelPlotWidget *w = d->attachedWidget()) {
            if (w->plotObjects().contains(d->object)) {
                d->refill(*w);
            } else {
                // Dropped without being deleted: the widget no longer shows it.
                w->removeEventFilter(this);
                d->widget = nullptr;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
