#include "VelPlotObject.h"

#include "VelPlotPoint.h"

class VelPlotObject::Private
{
public:
    explicit Private(VelPlotObject *qq) : q(qq) { }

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
};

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
    qDeleteAll(d->points);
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
}

void VelPlotObject::addPoint(double x, double y, const QString &label, double barWidth)
{
    d->points.append(new VelPlotPoint(x, y, label, barWidth));
}

void VelPlotObject::addPoint(VelPlotPoint *p)
{
    if (p)
        d->points.append(p);
}

void VelPlotObject::removePoint(int index)
{
    if (index < 0 || index >= d->points.size())
        return;
    d->points.removeAt(index);
}

void VelPlotObject::clearPoints()
{
    qDeleteAll(d->points);
    d->points.clear();
}
