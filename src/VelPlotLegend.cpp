/*
 * Lays out a plot's legend, finds its place, marks it in the plot mask and draws it. A paint runs
 * begin(), place() and draw() in that order, and they hand on the layout and the box: begin()
 * empties the box, place() may set it, and draw() paints only a box that is set. Legend and widget
 * point at each other, so attach() and detach() change both pointers together. The legend also
 * observes the widget's data sets, so that a renamed one causes a repaint.
 */
#include "VelPlotLegend.h"

#include "VelPlotLegend_p.h"

#include "VelPlotMask_p.h"
#include "VelPlotWidget.h"
#include "VelPlotWidget_p.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

using namespace VelPlotInternal;

namespace {

// Positions beyond this, in pixels, are as far out of sight as any, and keep the box's
// arithmetic well inside int.
constexpr double FarPosition = 1 << 28;

int pixel(double v)
{
    // Rounds to the nearest pixel with halves going up, so 2.5 gives 3 and -2.5 gives -2. A NaN
    // would pass through the clamp, so callers check for finite values first.
    return int(std::floor(std::clamp(v, -FarPosition, FarPosition) + 0.5));
}

} // namespace

bool VelPlotLegend::Private::begin(QPainter *painter, const QList<VelPlotObject *> &sets)
{
    // Brings the observed sets up to date at every paint, as the widget's list may have changed
    // since the last one.
    observe(sets);
    box.reset();
    layout = LegendLayout::of(sets, QFontMetricsF(painter->font(), painter->device()));
    if (layout.isEmpty())
        drawn = QRectF();
    return !layout.isEmpty();
}

bool VelPlotLegend::Private::readsMask() const
{
    // RightOfPlotArea counts too, since place() falls back to the search of the mask when the box
    // does not fit in the padding.
    return placement == BestPlace || placement == RightOfPlotArea;
}

void VelPlotLegend::Private::place(PlotMask &mask, const QRect &plotArea, int rightPadding,
                                   int bottomPadding)
{
    const QSize size = layout.size;
    const auto inside = [&](const QPoint &at) {
        // With an empty plot area the box stays unset, as begin() left it, so nothing is marked or
        // drawn.
        if (!plotArea.isEmpty())
            box = QRect(at, size);
        clipped = true;
    };
    switch (placement) {
    case AtPosition:
        if (std::isfinite(position.x()) && std::isfinite(position.y()))
            box = QRect(QPoint(pixel(position.x()), pixel(position.y())), size);
        clipped = false;
        break;
    case RightOfPlotArea: {
        const qint64 left = qint64(plotArea.width()) + LegendOutsideGap;
        // With a plot area 400 wide, a gap of 8 and a padding of 100, a box 92 wide just fits (500
        // <= 500) and one of 93 does not. The sums are 64-bit so that large paddings cannot
        // overflow int.
        if (left + size.width() <= qint64(plotArea.width()) + rightPadding
            && qint64(size.height()) <= qint64(plotArea.height()) + bottomPadding) {
            box = QRect(QPoint(int(left), 0), size);
            clipped = false;
            break;
        }
        inside(leastCoveredPlace(size, plotArea, mask));
        break;
    }
    case BestPlace:
        inside(leastCoveredPlace(size, plotArea, mask));
        break;
    case TopRightCorner:
        inside(legendCorner(LegendCorner::TopRight, size, plotArea));
        break;
    case TopLeftCorner:
        inside(legendCorner(LegendCorner::TopLeft, size, plotArea));
        break;
    case BottomRightCorner:
        inside(legendCorner(LegendCorner::BottomRight, size, plotArea));
        break;
    case BottomLeftCorner:
        inside(legendCorner(LegendCorner::BottomLeft, size, plotArea));
        break;
    }
    // Its last column and row are marked too: markRect() leaves out a rectangle's last ones.
    if (box)
        mask.markRect(QRectF(box->topLeft(), box->size() + QSize(1, 1)), LegendWeight, plotArea);
}

void VelPlotLegend::Private::draw(QPainter *painter, const QColor &foreground,
                                  const QColor &background, const QRectF &plotClip)
{
    if (!box) {
        drawn = QRectF();
        return;
    }
    drawn = QRectF(*box);
    const QPaintDevice *device = painter->device();
    // The clip must be in the painter's coordinates, so the device's area is mapped back through
    // the inverse transform.
    const QRectF deviceArea = painter->transform().inverted().mapRect(
            QRectF(0.0, 0.0, device->width(), device->height()));
    const QRectF clip = clipped ? plotClip : deviceArea;
    // Whole coordinates are pixel centres: a box at 10, 20 wide, covers 9.5 to 29.5. A box wholly
    // out of sight is not painted, but drawn keeps its place.
    if (!clip.intersects(QRectF(*box).translated(-0.5, -0.5)))
        return;
    drawLegend(painter, layout, *box, foreground, background, clip);
}

void VelPlotLegend::Private::widgetDestroyed()
{
    stopObserving();
    // Cleared without an update() or a call into the widget, unlike detach(), so that a later
    // detach() returns at once.
    widget = nullptr;
    drawn = QRectF();
}

void VelPlotLegend::Private::dataSetRenamed(const VelPlotObject::Private &)
{
    repaint();
}

void VelPlotLegend::Private::observe(const QList<VelPlotObject *> &sets)
{
    // Only the differences are applied: going from A, B to B, C removes A, adds C and leaves B
    // alone. A set listed twice is observed once.
    QSet<const VelPlotObject::Private *> now;
    now.reserve(sets.size());
    for (const VelPlotObject *object : sets)
        now.insert(VelPlotObject::Private::get(object));
    for (const VelPlotObject::Private *set : std::as_const(observed)) {
        if (!now.contains(set))
            set->removeObserver(this);
    }
    for (const VelPlotObject::Private *set : std::as_const(now)) {
        if (!observed.contains(set))
            set->addObserver(this);
    }
    observed = std::move(now);
}

void VelPlotLegend::Private::stopObserving()
{
    for (const VelPlotObject::Private *set : std::as_const(observed))
        set->removeObserver(this);
    observed.clear();
}

void VelPlotLegend::Private::repaint()
{
    if (widget)
        widget->update();
}

VelPlotLegend::VelPlotLegend(VelPlotWidget *widget)
    : QObject(widget), d(std::make_unique<Private>(this))
{
    attach(widget);
}

VelPlotLegend::~VelPlotLegend()
{
    detach();
}

void VelPlotLegend::attach(VelPlotWidget *widget)
{
    if (widget == d->widget)
        return;
    detach();
    if (!widget)
        return;
    VelPlotWidget::Private *w = VelPlotWidget::Private::get(widget);
    // Must come before the assignment below, because detach() sets the widget's legend pointer to
    // null.
    if (w->legend)
        w->legend->detach();
    w->legend = this;
    d->widget = widget;
    d->observe(widget->plotObjects());
    widget->update();
}

void VelPlotLegend::detach()
{
    if (!d->widget)
        return;
    VelPlotWidget *widget = std::exchange(d->widget, nullptr);
    d->stopObserving();
    d->drawn = QRectF();
    d->box.reset();
    VelPlotWidget::Private::get(widget)->legend = nullptr;
    widget->update();
}

VelPlotWidget *VelPlotLegend::widget() const
{
    return d->widget;
}

void VelPlotLegend::setPlacement(Placement placement)
{
    d->placement = placement;
    d->repaint();
}

VelPlotLegend::Placement VelPlotLegend::placement() const
{
    return d->placement;
}

void VelPlotLegend::setPosition(const QPointF &topLeft)
{
    d->position = topLeft;
    d->placement = AtPosition;
    d->repaint();
}

QPointF VelPlotLegend::position() const
{
    return d->position;
}

QSize VelPlotLegend::boxSize() const
{
    // Without a widget there is neither a font nor a list of data sets to measure. Otherwise the
    // layout is made afresh, so the size does not wait for a paint.
    if (!d->widget)
        return QSize();
    return LegendLayout::of(d->widget->plotObjects(), QFontMetricsF(d->widget->font(), d->widget)).size;
}

QRectF VelPlotLegend::drawnRect() const
{
    return d->drawn;
}
