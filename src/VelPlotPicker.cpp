#include "VelPlotPicker.h"

#include "VelPlotAxis.h"
#include "VelPlotInteraction_p.h"
#include "VelPlotObject.h"
#include "VelPlotObject_p.h"
#include "VelPlotPoint.h"
#include "VelPlotPoint_p.h"
#include "VelPlotWidget.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cmath>
#include <limits>

using namespace VelPlotInternal;

namespace {

// The readout's distance from the cursor and the room about its text, in pixels.
constexpr double ReadoutOffset = 10.0;
constexpr double ReadoutMargin = 3.0;

// Dates and times well inside the years 1 to 9999, which QDateTime writes in every zone.
constexpr double FirstReadableDate = -6.2e10;
constexpr double LastReadableDate = 2.5e11;

// v, seconds since the epoch, as a date and time in zone to the unit that pixelStep
// seconds resolve.
QString dateReadout(double v, double pixelStep, const QTimeZone &zone)
{
    const char16_t *format = pixelStep >= 86400.0 ? u"yyyy-MM-dd"
            : pixelStep >= 60.0                  ? u"yyyy-MM-dd HH:mm"
            : pixelStep >= 1.0                   ? u"yyyy-MM-dd HH:mm:ss"
                                                 : u"yyyy-MM-dd HH:mm:ss.zzz";
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(std::llround(v * 1000.0), zone), format);
}

// v written in the axis's tick-label format, to as many digits as tell apart values
// pixelStep apart; a time of day, or a precision the caller chose, as the axis writes it;
// on a date axis as a date and time to the pixel, by a formatter as it writes it.
QString readoutOf(const VelPlotAxis *axis, double v, double pixelStep)
{
    if (axis->tickLabelFormatter())
        return axis->tickLabel(v);
    if (axis->isDateTimeAxis()) {
        if (v > FirstReadableDate && v < LastReadableDate && pixelStep > 0.0 && std::isfinite(pixelStep))
            return dateReadout(v, pixelStep, axis->timeZone());
        return axis->tickLabel(v);
    }
    const char format = axis->tickLabelFormat();
    if (format == 't' || axis->tickLabelPrecision() >= 0 || !(pixelStep > 0.0) || !std::isfinite(pixelStep))
        return axis->tickLabel(v);
    // Digits to the pixel: a step of exactly 0.01 is two decimals, whatever log10 rounds to.
    const auto digits = [](double tenths, double low, double high) {
        return int(std::clamp(std::ceil(tenths - 1e-9), low, high));
    };
    const double magnitude = std::max(std::abs(v), pixelStep);
    switch (format) {
    case 'f':
    case 'F':
        return QString::number(v, format, digits(-std::log10(pixelStep), 0, 17));
    case 'e':
    case 'E':
        return QString::number(v, format, digits(std::log10(magnitude / pixelStep), 0, 16));
    default:
        return QString::number(v, format == 'G' ? 'G' : 'g', digits(std::log10(magnitude / pixelStep), 0, 16) + 1);
    }
}

} // namespace

class VelPlotPicker::Private : public InteractionHandler
{
public:
    explicit Private(VelPlotPicker *qq) : q(qq) { }

    bool handleEvent(QEvent *event) override;
    void widgetDestroyed() override;
    void paintOverlay(QPainter &painter) override;
    bool hasOverlay() const override { return inside && (crosshairShown || readoutShown); }
    bool wantsTracking() const override { return true; }

    // The cursor at widget position at: what it is over, the overlay and the signals.
    void moveTo(const QPoint &at);
    void leave();
    // The data set and index of the first point within reach of plot-area pixel p.
    std::pair<VelPlotObject *, qsizetype> pointAt(const QPoint &p) const;
    void hover(const std::pair<VelPlotObject *, qsizetype> &point);
    // What the overlay draws for the cursor where it is now, in widget coordinates.
    QRegion overlayRegion() const;
    QRectF readoutRect(const QString &text) const;
    QPointF origin() const { return -widget->plotAreaPosition(QPointF()); }

    VelPlotPicker *q;
    QPointer<VelPlotWidget> widget;
    bool crosshairShown = true;
    bool readoutShown = true;

    bool inside = false;
    QPoint cursor; // plot-area pixel
    VelPlotObject *hoveredObject = nullptr;
    qsizetype hoveredIndex = -1;
    bool pressed = false;
    QPoint pressedAt; // widget position
};

std::pair<VelPlotObject *, qsizetype> VelPlotPicker::Private::pointAt(const QPoint &p) const
{
    const QList<VelPlotPoint *> hits = widget->pointsUnderPoint(p);
    if (hits.isEmpty())
        return { nullptr, -1 };
    VelPlotPoint *first = hits.first();
    const VelPlotObject::Private *owner = VelPlotPoint::Private::get(first)->owner;
    for (VelPlotObject *object : widget->plotObjects()) {
        if (object && VelPlotObject::Private::get(object) == owner)
            return { object, object->points().indexOf(first) };
    }
    return { nullptr, -1 };
}

void VelPlotPicker::Private::hover(const std::pair<VelPlotObject *, qsizetype> &point)
{
    if (point.first == hoveredObject && point.second == hoveredIndex)
        return;
    hoveredObject = point.first;
    hoveredIndex = point.second;
    Q_EMIT q->pointHovered(hoveredObject, hoveredIndex);
}

QRectF VelPlotPicker::Private::readoutRect(const QString &text) const
{
    const QFontMetricsF metrics(widget->font(), widget);
    const QSizeF size = metrics.size(Qt::TextSingleLine, text) + QSizeF(2 * ReadoutMargin, 2 * ReadoutMargin);
    const QPointF at = QPointF(cursor) + origin();
    QRectF r(at + QPointF(ReadoutOffset, ReadoutOffset), size);
    // Kept inside the widget: to the cursor's left or above it where there is no room.
    if (r.right() > widget->width())
        r.moveRight(at.x() - ReadoutOffset);
    if (r.bottom() > widget->height())
        r.moveBottom(at.y() - ReadoutOffset);
    return r;
}

QRegion VelPlotPicker::Private::overlayRegion() const
{
    if (!hasOverlay())
        return QRegion();
    QRegion region;
    const QRect area = widget->pixRect();
    const QPointF o = origin();
    if (crosshairShown) {
        region += widgetRegion(widget, QRectF(o.x() + cursor.x(), o.y(), 1, area.height()), 1);
        region += widgetRegion(widget, QRectF(o.x(), o.y() + cursor.y(), area.width(), 1), 1);
    }
    if (readoutShown)
        region += widgetRegion(widget, readoutRect(q->readout()), 1);
    return region;
}

void VelPlotPicker::Private::moveTo(const QPoint &at)
{
    widget->setPixRect();
    const QPointF p = widget->plotAreaPosition(QPointF(at));
    const double x = std::floor(p.x()), y = std::floor(p.y());
    const QRect area = widget->pixRect();
    // In double: beside a huge padding, the position is beyond the int range.
    const bool over = x >= 0 && y >= 0 && x < area.width() && y < area.height();
    if (!over) {
        leave();
        return;
    }
    const QRegion before = overlayRegion();
    const QPoint pixel { int(x), int(y) };
    const bool moved = !inside || pixel != cursor;
    inside = true;
    cursor = pixel;
    if (auto *interaction = Interaction::of(widget, false))
        interaction->updateOverlay(before + overlayRegion());
    if (!moved)
        return;
    // A slot of the signal may delete the picker or the widget.
    const QPointer<VelPlotWidget> guard(widget);
    const QPointer<VelPlotPicker> self(q);
    Q_EMIT q->moved(q->position());
    if (guard && self && widget)
        hover(pointAt(pixel));
}

void VelPlotPicker::Private::leave()
{
    if (inside) {
        const QRegion before = overlayRegion();
        inside = false;
        if (auto *interaction = Interaction::of(widget, false))
            interaction->updateOverlay(before);
    }
    hover({ nullptr, -1 });
}

void VelPlotPicker::Private::paintOverlay(QPainter &painter)
{
    const QRect area = widget->pixRect();
    // Plot-area pixels are centred on whole coordinates, as the plot draws them.
    const QPointF o = origin() + QPointF(0.5, 0.5);
    QColor line = widget->foregroundColor();
    line.setAlpha(160);
    if (crosshairShown) {
        painter.setPen(QPen(line, 0));
        painter.drawLine(QPointF(o.x() + cursor.x(), o.y()), QPointF(o.x() + cursor.x(), o.y() + area.height() - 1));
        painter.drawLine(QPointF(o.x(), o.y() + cursor.y()), QPointF(o.x() + area.width() - 1, o.y() + cursor.y()));
    }
    if (readoutShown) {
        const QString text = q->readout();
        const QRectF r = readoutRect(text);
        painter.setPen(QPen(line, 0));
        painter.setBrush(widget->backgroundColor());
        painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(widget->foregroundColor());
        painter.setFont(widget->font());
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

bool VelPlotPicker::Private::handleEvent(QEvent *event)
{
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        moveTo(eventPixel(static_cast<QMouseEvent *>(event)->position()));
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        pressed = mouse->button() == Qt::LeftButton;
        pressedAt = eventPixel(mouse->position());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = eventPixel(mouse->position());
        if (!pressed || mouse->button() != Qt::LeftButton)
            break;
        pressed = false;
        if ((at - pressedAt).manhattanLength() > QApplication::startDragDistance())
            break; // a drag, not a click
        widget->setPixRect();
        const QPointF p = widget->plotAreaPosition(QPointF(pressedAt));
        const auto point = pointAt(eventPixel(p - QPointF(0.5, 0.5))); // the pixel p lies in
        if (point.first)
            Q_EMIT q->pointClicked(point.first, point.second);
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        leave();
        break;
    default:
        break;
    }
    return false;
}

void VelPlotPicker::Private::widgetDestroyed()
{
    widget = nullptr;
    inside = false;
    hoveredObject = nullptr;
    hoveredIndex = -1;
}

VelPlotPicker::VelPlotPicker(VelPlotWidget *widget) : QObject(widget), d(std::make_unique<Private>(this))
{
    attach(widget);
}

VelPlotPicker::~VelPlotPicker()
{
    detach();
}

void VelPlotPicker::attach(VelPlotWidget *widget)
{
    if (widget == d->widget)
        return;
    detach();
    if (!widget)
        return;
    d->widget = widget;
    Interaction::of(widget, true)->add(d.get(), true);
}

void VelPlotPicker::detach()
{
    if (!d->widget)
        return;
    d->inside = false;
    d->hoveredObject = nullptr;
    d->hoveredIndex = -1;
    d->pressed = false;
    if (auto *interaction = Interaction::of(d->widget, false))
        interaction->remove(d.get());
    d->widget = nullptr;
}

VelPlotWidget *VelPlotPicker::widget() const
{
    return d->widget;
}

void VelPlotPicker::setCrosshairShown(bool shown)
{
    if (shown == d->crosshairShown)
        return;
    const QRegion before = d->widget ? d->overlayRegion() : QRegion();
    d->crosshairShown = shown;
    if (auto *interaction = Interaction::of(d->widget, false))
        interaction->updateOverlay(before + d->overlayRegion());
}

bool VelPlotPicker::isCrosshairShown() const
{
    return d->crosshairShown;
}

void VelPlotPicker::setReadoutShown(bool shown)
{
    if (shown == d->readoutShown)
        return;
    const QRegion before = d->widget ? d->overlayRegion() : QRegion();
    d->readoutShown = shown;
    if (auto *interaction = Interaction::of(d->widget, false))
        interaction->updateOverlay(before + d->overlayRegion());
}

bool VelPlotPicker::isReadoutShown() const
{
    return d->readoutShown;
}

bool VelPlotPicker::isInside() const
{
    return d->widget && d->inside;
}

QPointF VelPlotPicker::position() const
{
    if (!isInside())
        return QPointF(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    return d->widget->mapFromWidget(QPointF(d->cursor));
}

QString VelPlotPicker::readout() const
{
    if (!isInside())
        return QString();
    const QPointF p = position();
    const QRectF limits = d->widget->dataRect();
    const QRect area = d->widget->pixRect();
    double xStep = limits.width() / std::max(area.width(), 1);
    double yStep = limits.height() / std::max(area.height(), 1);
    // On a logarithmic direction a pixel spans more data the higher it lies: the step
    // there is the one beside the cursor.
    const QPointF beside = d->widget->mapFromWidget(QPointF(d->cursor) + QPointF(1.0, -1.0));
    if (d->widget->isLogarithmic(Qt::Horizontal))
        xStep = std::abs(beside.x() - p.x());
    if (d->widget->isLogarithmic(Qt::Vertical))
        yStep = std::abs(beside.y() - p.y());
    return readoutOf(d->widget->axis(VelPlotWidget::BottomAxis), p.x(), xStep)
            + QStringLiteral(", ")
            + readoutOf(d->widget->axis(VelPlotWidget::LeftAxis), p.y(), yStep);
}
