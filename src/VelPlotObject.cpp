/*
 * Keeps one data set's points and drawing attributes in its private record and hands that record
 * to the painting code on request. Points enter through a single append step and leave by
 * truncation, removal or clearing, and all of these keep a count of labelled points in step with
 * the list. The paths that take points out call aboutToChange() while the list is still intact,
 * whereas appending only advances the revision. Observers registered on the record are told when
 * the data set is destroyed.
 */
#include "VelPlotObject.h"

#include "VelPlotDataSetPainter_p.h"
#include "VelPlotObject_p.h"
#include "VelPlotPoint_p.h"
#include "VelPlotWidget_p.h"

#include <QtGui/QPainter>

#include <atomic>

namespace {

// Shared by all data sets. Adding 1 to the value fetched makes the first serial 1, the next 2.
// Relaxed order is enough, because only the uniqueness of the number matters and no other data is
// published through it.
std::atomic<quint64> dataSetSerials { 0 };

} // namespace

VelPlotObject::Private::Private(VelPlotObject *qq)
    : q(qq), serial(dataSetSerials.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

void VelPlotObject::Private::addObserver(VelPlotInternal::DataSetObserver *observer) const
{
    observers.append(observer);
}

// Drops every entry equal to the observer, so one call undoes repeated registrations; an unknown
// observer changes nothing.
void VelPlotObject::Private::removeObserver(VelPlotInternal::DataSetObserver *observer) const
{
    observers.removeAll(observer);
}

void VelPlotObject::Private::append(VelPlotPoint *point)
{
    VelPlotPoint::Private *p = VelPlotPoint::Private::get(point);
    // The point gets a link back to this record, which removePoint() clears again when the point
    // leaves.
    p->owner = this;
    if (p->hasLabel())
        ++labelledCount;
    points.append(point);
    ++revision;
}

VelPlotObject::VelPlotObject(const QColor &color, PlotTypes otype, double size, PointStyle ps)
    : d(std::make_unique<Private>(this))
{
    d->brush = QBrush(color, Qt::SolidPattern);
    d->barBrush = QBrush(color, Qt::SolidPattern);
    // The pen takes its colour from the brush. The other pens start as copies, so changing one
    // later leaves the rest alone.
    d->pen = QPen(d->brush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    d->linePen = d->pen;
    d->barPen = d->pen;
    d->labelPen = d->pen;
    d->plotTypes = otype;
    d->size = size;
    d->pointStyle = ps;
}

// Keeps the first count points and deletes the rest: with 8 points and a count of 5, indexes 5 to
// 7 go. A count at or above the size returns before aboutToChange().
void VelPlotObject::Private::truncate(qsizetype count)
{
    if (count >= points.size())
        return;
    aboutToChange();
    for (qsizetype i = count; i < points.size(); ++i) {
        // The label has to be read before the point is deleted.
        if (VelPlotPoint::Private::get(points.at(i))->hasLabel())
            --labelledCount;
        delete points.at(i);
    }
    points.resize(count);
}

VelPlotObject::~VelPlotObject()
{
    // Iterating over a copy, with the member already emptied, lets an observer call
    // removeObserver() from its callback without disturbing the loop. The points are still alive
    // during the callbacks and are deleted afterwards.
    const auto observers = d->observers;
    d->observers.clear();
    for (VelPlotInternal::DataSetObserver *observer : observers)
        observer->dataSetDeleting(*d);
    qDeleteAll(d->points);
}

QString VelPlotObject::name() const
{
    return d->name;
}

void VelPlotObject::setName(const QString &name)
{
    d->name = name;
    d->renamed();
}

bool VelPlotObject::isLegendShown() const
{
    return d->legendShown;
}

void VelPlotObject::setLegendShown(bool shown)
{
    d->legendShown = shown;
    d->renamed();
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
    d->append(new VelPlotPoint(p, label, barWidth));
}

void VelPlotObject::addPoint(double x, double y, const QString &label, double barWidth)
{
    d->append(new VelPlotPoint(x, y, label, barWidth));
}

void VelPlotObject::addPoint(VelPlotPoint *p)
{
    if (p)
        d->append(p);
}

void VelPlotObject::removePoint(int index)
{
    if (index < 0 || index >= d->points.size())
        return;
    d->aboutToChange();
    VelPlotPoint::Private *p = VelPlotPoint::Private::get(d->points.takeAt(index));
    // The caller may keep the point longer than the data set lives, so it must not go on pointing
    // to this record.
    p->owner = nullptr;
    if (p->hasLabel())
        --d->labelledCount;
}

void VelPlotObject::clearPoints()
{
    d->aboutToChange();
    qDeleteAll(d->points);
    d->points.clear();
    d->labelledCount = 0;
}

void VelPlotObject::draw(QPainter *painter, VelPlotWidget *widget)
{
    if (!painter || !widget || !painter->isActive())
        return;
    // The last argument is false when no point carries a label.
    VelPlotInternal::paintDataSet(VelPlotWidget::Private::get(widget)->paintContext(painter), *d,
                                  d->labelledCount > 0);
}

