/*
 * Routes a plot widget's events through an event filter to a list of handlers, and lets those
 * handlers paint on a transparent child laid over the plot. Observers fill the front of the list,
 * and a count marks where they end, so adding and removing must keep list and count in step. Each
 * change to the list recomputes what the widget must provide. The overlay reads the same list
 * through a pointer and is created only once a handler has something to draw.
 */
#include "VelPlotInteraction_p.h"

#include "VelPlotWidget.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace VelPlotInternal {

Overlay::Overlay(QWidget *parent, const QList<InteractionHandler *> *handlers)
    : QWidget(parent), handlers(handlers)
{
    // Only drawn onto: the plot shows through, and every event goes to the plot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void Overlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (InteractionHandler *handler : *handlers) {
        if (handler->hasOverlay()) {
            // Saved and restored around each handler, so a pen, clip or transform one sets does
            // not reach the next.
            painter.save();
            handler->paintOverlay(painter);
            painter.restore();
        }
    }
}

Interaction::Interaction(VelPlotWidget *widget) : QObject(widget), widget(widget)
{
    widget->installEventFilter(this);
}

Interaction::~Interaction()
{
    // Deleted with the widget, as its child: the handlers outlive it.
    const QList<InteractionHandler *> gone = std::exchange(handlers, {});
    for (InteractionHandler *handler : gone)
        handler->widgetDestroyed();
}

Interaction *Interaction::of(VelPlotWidget *widget, bool create)
{
    if (!widget)
        return nullptr;
    if (auto *found = widget->findChild<Interaction *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return create ? new Interaction(widget) : nullptr;
}

void Interaction::add(InteractionHandler *handler, bool observer)
{
    if (handlers.contains(handler))
        return;
    // With observers A, B and handler C, a new observer D goes in at index 2: A, B, D, C, and the
    // count becomes 3.
    if (observer)
        handlers.insert(observers++, handler);
    else
        handlers.append(handler);
    updateWidget();
}

void Interaction::remove(InteractionHandler *handler)
{
    const qsizetype i = handlers.indexOf(handler);
    if (i < 0)
        return;
    handlers.removeAt(i);
    if (i < observers)
        --observers;
    updateWidget();
    updateOverlay(QRegion(widget->rect()));
}

void Interaction::updateWidget()
{
    // When one of two handlers wanting focus leaves, focus and focusSet both stay true, so neither
    // branch runs and the policy stays until the last one goes.
    bool focus = false, touch = false, tracking = false;
    for (const InteractionHandler *handler : std::as_const(handlers)) {
        focus = focus || handler->wantsFocus();
        touch = touch || handler->wantsTouch();
        tracking = tracking || handler->wantsTracking();
    }
    // Only what the widget did not have already is ever put back.
    if (focus && !focusSet && widget->focusPolicy() == Qt::NoFocus) {
        focusSet = true;
        focusPolicy = widget->focusPolicy();
        widget->setFocusPolicy(Qt::StrongFocus);
    } else if (!focus && focusSet) {
        focusSet = false;
        widget->setFocusPolicy(focusPolicy);
    }
    if (touch && !touchSet && !widget->testAttribute(Qt::WA_AcceptTouchEvents)) {
        touchSet = true;
        widget->setAttribute(Qt::WA_AcceptTouchEvents);
    } else if (!touch && touchSet) {
        touchSet = false;
        widget->setAttribute(Qt::WA_AcceptTouchEvents, false);
    }
    if (tracking && !trackingSet && !widget->hasMouseTracking()) {
        trackingSet = true;
        widget->setMouseTracking(true);
    } else if (!tracking && trackingSet) {
        trackingSet = false;
        widget->setMouseTracking(false);
    }
}

void Interaction::updateOverlay(const QRegion &region)
{
    bool wanted = false;
    for (const InteractionHandler *handler : handlers)
        wanted = wanted || handler->hasOverlay();
    if (!wanted) {
        if (overlay && !overlay->isHidden())
            overlay->hide();
        return;
    }
    if (!overlay)
        overlay = new Overlay(widget, &handlers);
    if (overlay->isHidden()) {
        overlay->setGeometry(widget->rect());
        overlay->raise();
        overlay->show();
        return; // shown whole
    }
    overlay->update(region);
}

QPoint eventPixel(const QPointF &position)
{
    static constexpr double Far = 268435456.0; // 2^28
    // NaN is tested first, as clamp would pass it on to an undefined int conversion. Halves round
    // up: 2.5 gives 3, -2.5 gives -2.
    const auto pixel = [](double v) { return std::isnan(v) ? -int(Far) : int(std::floor(std::clamp(v, -Far, Far) + 0.5)); };
    return QPoint(pixel(position.x()), pixel(position.y()));
}

QRegion widgetRegion(const QWidget *widget, const QRectF &rect, int margin)
{
    const QRectF grown = rect.adjusted(-margin, -margin, margin, margin) & QRectF(widget->rect());
    return grown.isEmpty() ? QRegion() : QRegion(grown.toAlignedRect());
}

bool Interaction::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget)
        return false;
    if (event->type() == QEvent::Resize && overlay)
        overlay->setGeometry(widget->rect());
    // A handler may take itself out, or delete its navigator, while it handles the event.
    const QList<InteractionHandler *> now = handlers;
    // The copy keeps the loop steady while handlers change; one removed meanwhile is skipped by
    // address alone, never dereferenced, and one added waits for the next event.
    const QPointer<Interaction> self(this);
    for (qsizetype i = 0; i < now.size() && self; ++i) {
        InteractionHandler *handler = now.at(i);
        if (!handlers.contains(handler))
            continue;
        // Read before the call, after which the handler may have left the list or this object may
        // be gone.
        const bool observer = handlers.indexOf(handler) < observers;
        if (handler->handleEvent(event) && !observer)
            return true;
    }
    return false;
}

} // namespace VelPlotInternal
