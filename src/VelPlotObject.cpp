#include "VelPlotObject.h"

#include "VelPlotPoint.h"
#include "VelPlotWidget.h"
#include "pixelrounding_p.h"

#include <QtGui/QPainter>

#include <array>
#include <cmath>

namespace {

using Offset = std::array<double, 2>; // a vertex, in units of the symbol size from the centre

constexpr Offset TriangleVertices[] = { { -1, 1 }, { 0, -1 }, { 1, 1 } };
constexpr Offset PentagonVertices[] = { { 0, -1 }, { 1, -0.309 }, { 0.588, 1 }, { -0.588, 1 },
                                        { -1, -0.309 } };
constexpr Offset HexagonVertices[] = { { 0, 1 }, { 1, 0.5 }, { 1, -0.5 },
                                       { 0, -1 }, { -1, -0.5 }, { -1, 0.5 } };
constexpr Offset AsteriskEnds[] = { { 0, 1 }, { 1, 0.5 }, { 1, -0.5 },
                                    { 0, -1 }, { -1, 0.5 }, { -1, -0.5 } };
constexpr Offset StarVertices[] = { { 0, -1 },         { 0.2245, -0.309 }, { 1, -0.309 },
                                    { 0.363, 0.118 },  { 0.588, 1 },       { 0, 0.382 },
                                    { -0.588, 1 },     { -0.363, 0.118 },  { -1, -0.309 },
                                    { -0.2245, -0.309 } };

QPointF vertex(const QPointF &centre, double s, const Offset &offset)
{
    return QPointF(centre.x() + offset[0] * s, centre.y() + offset[1] * s);
}

template<size_t N>
void drawPolygon(QPainter *painter, const QPointF &centre, double s, const Offset (&offsets)[N])
{
    std::array<QPointF, N> vertices;
    for (size_t i = 0; i < N; ++i)
        vertices[i] = vertex(centre, s, offsets[i]);
    painter->drawPolygon(vertices.data(), int(N), Qt::OddEvenFill);
}

// The label's first whole character: a surrogate pair is one character, not two.
QString firstCharacter(const QString &label)
{
    const bool pair = label.size() >= 2 && label.at(0).isHighSurrogate()
            && label.at(1).isLowSurrogate();
    return label.left(pair ? 2 : 1);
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
    case VelPlotObject::Asterisk:
        for (const Offset &end : AsteriskEnds)
            painter->drawLine(QLineF(centre, vertex(centre, s, end)));
        break;
    case VelPlotObject::Star:
        drawPolygon(painter, centre, s, StarVertices);
        break;
    default: // NoPoints and values outside the enumeration draw nothing
        break;
    }
}

} // namespace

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

void VelPlotObject::draw(QPainter *painter, VelPlotWidget *widget)
{
    if (!painter || !widget || !painter->isActive())
        return;
    const QList<VelPlotPoint *> &points = d->points;
    const qsizetype count = points.size();
    const QRect area = widget->pixRect();

    if (d->plotTypes & Bars) {
        painter->setPen(d->barPen);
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
            const QPointF a = widget->mapToWidget(QPointF(point->x() - w / 2, 0.0));
            const QPointF b = widget->mapToWidget(QPointF(point->x() + w / 2, point->y()));
            const QRectF bar = QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())).normalized();
            painter->drawRect(bar);
            widget->maskRect(bar, 0.25f);
        }
    }

    if (d->plotTypes & Lines) {
        painter->setPen(d->linePen);
        QPointF previous;
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF current = widget->mapToWidget(points.at(i)->position());
            if (i > 0) {
                painter->drawLine(QLineF(previous, current));
                widget->maskAlongLine(previous, current, 1.0f);
            }
            previous = current;
        }
    }

    if (d->plotTypes & Points) {
        const double s = d->size;
        for (const VelPlotPoint *point : points) {
            const QPointF centre = widget->mapToWidget(point->position());
            if (!VelPlotPixels::containsRounded(area, centre))
                continue;
            const QRectF square(centre.x() - s, centre.y() - s, 2 * s, 2 * s);
            widget->maskRect(square, 2.0f);
            // Set per visible point: with none, the painter keeps the bar pass's brush.
            painter->setPen(d->pen);
            painter->setBrush(d->brush);
            drawSymbol(painter, d->pointStyle, centre, s, square, point);
        }
    }

    painter->setPen(d->labelPen);
    for (VelPlotPoint *point : points) {
        // Most points of a large data set have no label; placeLabel() maps the others
        // and skips those outside the plot area.
        if (!point->label().isEmpty())
            widget->placeLabel(painter, point);
    }
}
