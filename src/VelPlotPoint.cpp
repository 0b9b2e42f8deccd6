#include "VelPlotPoint.h"

#include "pointpositions_p.h"

#include <atomic>

namespace {

std::atomic<quint64> positionChanges { 0 };

void positionChanged()
{
    positionChanges.fetch_add(1, std::memory_order_release);
}

} // namespace

quint64 VelPlotPointPositions::changes()
{
    return positionChanges.load(std::memory_order_acquire);
}

class Q_DECL_HIDDEN VelPlotPoint::Private
{
public:
    Private(VelPlotPoint *qq, const QPointF &p, const QString &l, double width)
        : q(qq), position(p), label(l), barWidth(width)
    {
    }

    VelPlotPoint *q;
    QPointF position;
    QString label;
    double barWidth = 0.0;
};

VelPlotPoint::VelPlotPoint()
    : VelPlotPoint(0.0, 0.0)
{
}

VelPlotPoint::VelPlotPoint(double x, double y, const QString &label, double width)
    : d(std::make_unique<Private>(this, QPointF(x, y), label, width))
{
}

VelPlotPoint::VelPlotPoint(const QPointF &p, const QString &label, double width)
    : d(std::make_unique<Private>(this, p, label, width))
{
}

VelPlotPoint::~VelPlotPoint() = default;

QPointF VelPlotPoint::position() const
{
    return d->position;
}

void VelPlotPoint::setPosition(const QPointF &pos)
{
    d->position = pos;
    positionChanged();
}

double VelPlotPoint::x() const
{
    return d->position.x();
}

void VelPlotPoint::setX(double x)
{
    d->position.setX(x);
    positionChanged();
}

double VelPlotPoint::y() const
{
    return d->position.y();
}

void VelPlotPoint::setY(double y)
{
    d->position.setY(y);
    positionChanged();
}

QString VelPlotPoint::label() const
{
    return d->label;
}

void VelPlotPoint::setLabel(const QString &label)
{
    d->label = label;
}

double VelPlotPoint::barWidth() const
{
    return d->barWidth;
}

void VelPlotPoint::setBarWidth(double width)
{
    d->barWidth = width;
}
