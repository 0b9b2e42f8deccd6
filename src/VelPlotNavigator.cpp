#include "VelPlotNavigator.h"

#include "VelPlotFit_p.h"
#include "VelPlotInteraction_p.h"
#include "VelPlotLogScale_p.h"
#include "VelPlotNavigation_p.h"
#include "VelPlotWidget.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTouchEvent>
#include <QtGui/QWheelEvent>

#include <cmath>
#include <deque>
#include <optional>

using namespace VelPlotInternal;

namespace {

// A wheel notch is 120 in angleDelta(); a pixel delta of as many pixels zooms as much.
constexpr double DeltaPerNotch = 120.0;
// At most this many limits are kept to go back to.
constexpr size_t HistoryDepth = 1000;
// A rubber band narrower or lower than this, in pixels, zooms nowhere.
constexpr double SmallestBand = 3.0;
// The margin about the data of a double click's fit, as a fraction of its span.
constexpr double FitMargin = 0.05;

// Exactly the same, NaN as NaN: QRectF's own comparison is fuzzy, and takes a pan by a
// pixel at the finest zoom, or near 0, for no change.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same(const QRectF &a, const QRectF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width()) && same(a.height(), b.height());
}

struct Limits
{
    QRectF primary;
    QRectF secondary; // null: none set

    bool operator==(const Limits &o) const { return same(primary, o.primary) && same(secondary, o.secondary); }
    bool operator!=(const Limits &o) const { return !(*this == o); }
};

} // namespace

class VelPlotNavigator::Private : public InteractionHandler
{
public:
    enum class Active { None, Wheel, Pan, Band, Pinch, Touch, Step };

    explicit Private(VelPlotNavigator *qq) : q(qq) { }

    bool handleEvent(QEvent *event) override;
    void widgetDestroyed() override;
    void paintOverlay(QPainter &painter) override;
    bool hasOverlay() const override { return active == Active::Band; }
    bool wantsFocus() const override { return true; }
    bool wantsTouch() const override { return gestures & PinchZoom; }

    Limits current() const;
    QRect plotArea() const;
    QPointF plotAreaPosition(const QPointF &widgetPosition) const;
    Qt::Orientations orientationsAt(const QPointF &position, Qt::KeyboardModifiers modifiers) const;
    // The limits pushed through the bounds, direction by direction.
    QRectF bounded(const QRectF &primary) const;
    // Gestures work on the logarithms of limits in a logarithmic direction: the directions
    // in which they do for limits, and the bounds there, over pixels.
    LogDirections logIn(const QRectF &limits) const;
    RangeBounds xBounds(bool logarithmic, double pixels) const;
    RangeBounds yBounds(bool logarithmic, double pixels) const;
    // Scaled limits, in the logarithms of log's directions, bounded, and back in data units.
    QRectF boundedBack(const QRectF &scaled, const LogDirections &log) const;

    // A gesture: begun from the limits it then holds, applied step by step, finished once.
    void begin(Active kind);
    void apply(const QRectF &primary);
    void setLimits(const Limits &limits);
    void finish();
    // Ends a wheel's or a touch pad's gesture, whose end may never come (the cursor left
    // mid-scroll, the window lost the focus): it must not hold up the next gesture.
    void endUnheld();
    void cancel();

    // Signals wait until the outermost call or event being handled is done with the
    // navigator, in the order they arose: a slot may delete it, or start a gesture.
    void signalLimits(const Limits &after);
    void signalFinished();
    void emitDue();
    // Handles an event, its signals held back until it is done.
    bool handle(QEvent *event);

    void zoomAt(const QPointF &position, double factor, Qt::Orientations orientations);
    void panFromStart(const QPointF &pixels);
    QRectF bandRect() const;
    QRectF limitsOfRect(const QRectF &rect) const;
    void updateBand(const QPointF &to);

    bool wheel(QWheelEvent *event);
    bool mousePress(QMouseEvent *event);
    bool mouseMove(QMouseEvent *event);
    bool mouseRelease(QMouseEvent *event);
    bool keyPress(QKeyEvent *event);
    bool isNavigationKey(const QKeyEvent *event) const;
    bool nativeGesture(QNativeGestureEvent *event);
    bool touch(QTouchEvent *event);

    VelPlotNavigator *q;
    QPointer<VelPlotWidget> widget;
    Gestures gestures = AllGestures;
    double zoomFactor = 1.25;
    double panStep = 0.1;
    NavigationBounds bounds;
    std::deque<Limits> history;
    std::optional<Limits> homeLimits;

    // The gesture under way and what it started from.
    Active active = Active::None;
    Limits start;
    Qt::MouseButton button = Qt::NoButton;
    QPointF pressed; // plot-area position where the drag or band began
    QPointF bandEnd;
    bool singlePinch = false;
    // A touch gesture works from the limits and fingers when the number of fingers last
    // changed.
    Limits touchBase;
    QList<QPointF> touchFingers;

    // The signals due, oldest first: a gesture finished, or the limits it changed to.
    struct Due
    {
        bool finished;
        Limits limits;
    };
    std::deque<Due> due;
    int depth = 0; // calls and events being handled
    bool emitting = false;
    bool quiet = false; // being destroyed

    // Holds a call's or an event's signals back until the outermost one is done; the last
    // thing it does, as the navigator may be deleted by a slot then.
    class Entry
    {
    public:
        explicit Entry(Private *d) : d(d) { ++d->depth; }
        ~Entry()
        {
            --d->depth;
            d->emitDue();
        }
        Q_DISABLE_COPY(Entry)

    private:
        Private *const d;
    };

    // What a drag changed on the widget, to put back.
    bool cursorSet = false;
    bool hadCursor = false;
    QCursor cursor;
};

Limits VelPlotNavigator::Private::current() const
{
    return { widget->dataRect(), widget->secondaryDataRect() };
}

QRect VelPlotNavigator::Private::plotArea() const
{
    widget->setPixRect();
    return widget->pixRect();
}

QPointF VelPlotNavigator::Private::plotAreaPosition(const QPointF &widgetPosition) const
{
    return widget->plotAreaPosition(widgetPosition);
}

Qt::Orientations VelPlotNavigator::Private::orientationsAt(const QPointF &position,
                                                           Qt::KeyboardModifiers modifiers) const
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (shift != control)
        return shift ? Qt::Horizontal : Qt::Vertical;
    // Over an axis, beside the plot area: that axis's direction alone.
    const QRect area = plotArea();
    const bool acrossX = position.x() >= 0 && position.x() < area.width();
    const bool acrossY = position.y() >= 0 && position.y() < area.height();
    if (acrossX && !acrossY)
        return Qt::Horizontal;
    if (acrossY && !acrossX)
        return Qt::Vertical;
    return Qt::Horizontal | Qt::Vertical;
}

QRectF VelPlotNavigator::Private::bounded(const QRectF &primary) const
{
    const LogDirections log = logIn(primary);
    return boundedBack(scaledLimits(primary, log), log);
}

LogDirections VelPlotNavigator::Private::logIn(const QRectF &limits) const
{
    return effectiveLog({ widget->isLogarithmic(Qt::Horizontal), widget->isLogarithmic(Qt::Vertical) }, limits);
}

RangeBounds VelPlotNavigator::Private::xBounds(bool logarithmic, double pixels) const
{
    return logarithmic ? logBounds(bounds.x(), pixels) : bounds.x();
}

RangeBounds VelPlotNavigator::Private::yBounds(bool logarithmic, double pixels) const
{
    return logarithmic ? logBounds(bounds.y(), pixels) : bounds.y();
}

QRectF VelPlotNavigator::Private::boundedBack(const QRectF &scaled, const LogDirections &log) const
{
    const QRect area = plotArea();
    return unscaledLimits(limitsOf(VelPlotInternal::bounded(xRange(scaled), 0.5, xBounds(log.x, area.width()), area.width()),
                                   VelPlotInternal::bounded(yRange(scaled), 0.5, yBounds(log.y, area.height()), area.height())),
                          log);
}

void VelPlotNavigator::Private::begin(Active kind)
{
    if (active != Active::None)
        finish();
    active = kind;
    start = current();
}

void VelPlotNavigator::Private::endUnheld()
{
    if (active == Active::Wheel || active == Active::Pinch)
        finish();
}

void VelPlotNavigator::Private::apply(const QRectF &primary)
{
    Limits next { primary, QRectF() };
    if (!start.secondary.isNull())
        next.secondary = followed(start.primary, primary, start.secondary,
                                  { widget->isLogarithmic(Qt::Horizontal), widget->isLogarithmic(Qt::Vertical) });
    setLimits(next);
}

void VelPlotNavigator::Private::setLimits(const Limits &limits)
{
    const Limits before = current();
    const QRectF &p = limits.primary;
    if (!same(p, before.primary))
        widget->setLimits(p.left(), p.right(), p.top(), p.bottom());
    const QRectF &s = limits.secondary;
    if (s.isNull() && !before.secondary.isNull())
        widget->clearSecondaryLimits();
    else if (!s.isNull() && !same(s, before.secondary))
        widget->setSecondaryLimits(s.left(), s.right(), s.top(), s.bottom());
    const Limits after = current();
    if (after != before)
        signalLimits(after);
}

void VelPlotNavigator::Private::signalLimits(const Limits &after)
{
    if (!quiet)
        due.push_back({ false, after });
}

void VelPlotNavigator::Private::signalFinished()
{
    if (!quiet)
        due.push_back({ true, {} });
}

void VelPlotNavigator::Private::emitDue()
{
    if (depth > 0 || emitting)
        return; // the outer call emits these
    emitting = true;
    VelPlotNavigator *const navigator = q;
    const QPointer<VelPlotNavigator> alive(navigator);
    while (!due.empty()) {
        const Due next = due.front();
        due.pop_front();
        if (next.finished)
            Q_EMIT navigator->gestureFinished();
        else
            Q_EMIT navigator->limitsChanged(next.limits.primary, next.limits.secondary);
        if (!alive)
            return; // deleted by a slot, and this record with it
    }
    emitting = false;
}

void VelPlotNavigator::Private::finish()
{
    const Active was = std::exchange(active, Active::None);
    // Detaching finishes whatever is under way, which may be nothing: start is then stale.
    if (was == Active::None)
        return;
    if (was == Active::Band && widget) {
        if (auto *interaction = Interaction::of(widget, false))
            interaction->updateOverlay(QRegion(widget->rect()));
    }
    if (cursorSet && widget) {
        cursorSet = false;
        if (hadCursor)
            widget->setCursor(cursor);
        else
            widget->unsetCursor();
    }
    if (!widget || current() == start)
        return;
    if (!homeLimits)
        homeLimits = start;
    history.push_back(start);
    if (history.size() > HistoryDepth)
        history.pop_front();
    signalFinished();
}

// Ends the gesture where it started: a cancelled band or a touch the system took back.
void VelPlotNavigator::Private::cancel()
{
    if (active == Active::None)
        return;
    setLimits(start);
    finish();
}

void VelPlotNavigator::Private::zoomAt(const QPointF &position, double factor, Qt::Orientations orientations)
{
    const QRect area = plotArea();
    const LogDirections log = logIn(widget->dataRect());
    const QRectF limits = scaledLimits(widget->dataRect(), log);
    Range x = xRange(limits), y = yRange(limits);
    const double w = area.width(), h = area.height();
    if (orientations & Qt::Horizontal)
        x = zoomed(x, w > 0 ? position.x() / w : 0.5, factor, xBounds(log.x, w), w);
    if (orientations & Qt::Vertical)
        y = zoomed(y, h > 0 ? 1.0 - position.y() / h : 0.5, factor, yBounds(log.y, h), h);
    apply(boundedBack(limitsOf(x, y), log));
}

// The picture moved by pixels from where the gesture began: the data under the press
// stays under the cursor.
void VelPlotNavigator::Private::panFromStart(const QPointF &pixels)
{
    const QRect area = plotArea();
    const double w = std::max(area.width(), 1), h = std::max(area.height(), 1);
    const LogDirections log = logIn(start.primary);
    const QRectF from = scaledLimits(start.primary, log);
    const Range x = panned(xRange(from), -pixels.x() / w, xBounds(log.x, w), w);
    const Range y = panned(yRange(from), pixels.y() / h, yBounds(log.y, h), h);
    apply(unscaledLimits(limitsOf(x, y), log));
}

QRectF VelPlotNavigator::Private::bandRect() const
{
    const QRect area = plotArea();
    const auto inside = [&area](const QPointF &p) {
        return QPointF(std::clamp(p.x(), 0.0, double(std::max(area.width(), 0))),
                       std::clamp(p.y(), 0.0, double(std::max(area.height(), 0))));
    };
    return QRectF(inside(pressed), inside(bandEnd)).normalized();
}

// The limits that show rect, in plot-area pixels, across the plot area.
QRectF VelPlotNavigator::Private::limitsOfRect(const QRectF &rect) const
{
    const QRect area = plotArea();
    const double w = area.width(), h = area.height();
    if (!(w > 0 && h > 0))
        return widget->dataRect();
    const LogDirections log = logIn(widget->dataRect());
    const QRectF limits = scaledLimits(widget->dataRect(), log);
    const Range x { limits.x() + rect.left() / w * limits.width(), rect.width() / w * limits.width() };
    const Range y { limits.y() + (h - rect.bottom()) / h * limits.height(), rect.height() / h * limits.height() };
    return unscaledLimits(limitsOf(VelPlotInternal::bounded(x, 0.5, xBounds(log.x, w), w),
                                   VelPlotInternal::bounded(y, 0.5, yBounds(log.y, h), h)),
                          log);
}

void VelPlotNavigator::Private::updateBand(const QPointF &to)
{
    const QRectF before = bandRect();
    bandEnd = to;
    const QRectF after = bandRect();
    if (auto *interaction = Interaction::of(widget, false)) {
        const QPointF offset = -widget->plotAreaPosition(QPointF());
        const auto region = [this, &offset](const QRectF &r) {
            return widgetRegion(widget, r.translated(offset), 2);
        };
        interaction->updateOverlay(region(before) + region(after));
    }
}

void VelPlotNavigator::Private::paintOverlay(QPainter &painter)
{
    const QRectF band = bandRect();
    // Plot-area pixels are centred on whole coordinates, as the plot draws them.
    const QPointF origin = -widget->plotAreaPosition(QPointF()) + QPointF(0.5, 0.5);
    QColor fill = widget->foregroundColor();
    fill.setAlpha(48);
    painter.setPen(QPen(widget->foregroundColor(), 0));
    painter.setBrush(fill);
    painter.drawRect(band.translated(origin).adjusted(0, 0, -1, -1));
}

bool VelPlotNavigator::Private::wheel(QWheelEvent *event)
{
    if (!(gestures & WheelZoom))
        return false;
    if (active == Active::Pinch)
        finish();
    if (active != Active::None && active != Active::Wheel)
        return true; // one gesture at a time
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A touch pad's pixels where there are any, for smooth zooming; a wheel's eighths of a degree else.
    const QPoint delta = pixels.isNull() ? angle : pixels;
    const double steps = (delta.y() != 0 ? delta.y() : delta.x()) / DeltaPerNotch;
    const Qt::ScrollPhase phase = event->phase();
    if (active == Active::None)
        begin(Active::Wheel);
    const QPointF position = plotAreaPosition(event->position());
    if (steps != 0.0)
        zoomAt(position, std::pow(zoomFactor, steps), orientationsAt(position, event->modifiers()));
    if (phase == Qt::NoScrollPhase || phase == Qt::ScrollEnd)
        finish();
    event->accept();
    return true;
}

bool VelPlotNavigator::Private::mousePress(QMouseEvent *event)
{
    endUnheld();
    if (active != Active::None)
        return active == Active::Pan || active == Active::Band;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Qt::MouseButton b = event->button();
    const QPointF position = plotAreaPosition(event->position());
    if ((gestures & RubberBandZoom) && (b == Qt::RightButton || (b == Qt::LeftButton && shift))) {
        begin(Active::Band);
        button = b;
        pressed = bandEnd = position;
        updateBand(position);
        return true;
    }
    if ((gestures & DragPan) && b == Qt::LeftButton) {
        begin(Active::Pan);
        button = b;
        pressed = position;
        hadCursor = widget->testAttribute(Qt::WA_SetCursor);
        cursor = widget->cursor();
        cursorSet = true;
        widget->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    return false;
}

bool VelPlotNavigator::Private::mouseMove(QMouseEvent *event)
{
    const QPointF position = plotAreaPosition(event->position());
    if (active == Active::Pan) {
        panFromStart(position - pressed);
        return true;
    }
    if (active == Active::Band) {
        updateBand(position);
        return true;
    }
    return false;
}

bool VelPlotNavigator::Private::mouseRelease(QMouseEvent *event)
{
    if ((active != Active::Pan && active != Active::Band) || event->button() != button)
        return active == Active::Pan || active == Active::Band;
    if (active == Active::Pan) {
        panFromStart(plotAreaPosition(event->position()) - pressed);
        finish();
        return true;
    }
    bandEnd = plotAreaPosition(event->position());
    const QRectF band = bandRect();
    const QRectF limits = limitsOfRect(band);
    if (band.width() >= SmallestBand && band.height() >= SmallestBand)
        apply(limits);
    finish();
    return true;
}

bool VelPlotNavigator::Private::isNavigationKey(const QKeyEvent *event) const
{
    if (event->key() == Qt::Key_Escape)
        return active == Active::Band;
    if (!(gestures & KeyboardNavigation))
        return false;
    // Shift is how + is typed on many layouts; other modifiers belong to shortcuts.
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

bool VelPlotNavigator::Private::keyPress(QKeyEvent *event)
{
    if (!isNavigationKey(event))
        return false;
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    endUnheld();
    if (active != Active::None && active != Active::Step)
        return true; // not in the middle of a drag
    const QRect area = plotArea();
    const QPointF centre(area.width() / 2.0, area.height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Home:
        q->home();
        return true;
    case Qt::Key_Backspace:
        q->undo();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
        q->zoom(event->key() == Qt::Key_Minus ? 1.0 / zoomFactor : zoomFactor, centre);
        return true;
    default:
        break;
    }
    const double w = std::max(area.width(), 1), h = std::max(area.height(), 1);
    const double dx = event->key() == Qt::Key_Left ? 1.0 : event->key() == Qt::Key_Right ? -1.0 : 0.0;
    const double dy = event->key() == Qt::Key_Up ? 1.0 : event->key() == Qt::Key_Down ? -1.0 : 0.0;
    // The limits move by the step; the picture the other way.
    q->pan(QPointF(dx * panStep * w, dy * panStep * h));
    return true;
}

bool VelPlotNavigator::Private::nativeGesture(QNativeGestureEvent *event)
{
    if (!(gestures & PinchZoom))
        return false;
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        endUnheld();
        if (active == Active::None) {
            begin(Active::Pinch);
            singlePinch = false;
        }
        return true;
    case Qt::ZoomNativeGesture: {
        if (active == Active::Wheel)
            finish();
        if (active != Active::None && active != Active::Pinch)
            return true;
        if (active == Active::None) {
            // Without a beginning, each step is a gesture of its own.
            begin(Active::Pinch);
            singlePinch = true;
        }
        const double factor = 1.0 + event->value();
        if (factor > 0.0 && std::isfinite(factor))
            zoomAt(plotAreaPosition(event->position()), factor, Qt::Horizontal | Qt::Vertical);
        if (singlePinch)
            finish();
        return true;
    }
    case Qt::EndNativeGesture:
        if (active == Active::Pinch)
            finish();
        return true;
    default:
        return false;
    }
}

bool VelPlotNavigator::Private::touch(QTouchEvent *event)
{
    if (!(gestures & PinchZoom))
        return false;
    if (event->type() == QEvent::TouchCancel) {
        if (active == Active::Touch)
            cancel();
        return true;
    }
    if (event->type() == QEvent::TouchBegin && active != Active::None)
        finish();
    if (active != Active::Touch) {
        if (active != Active::None)
            return true;
        begin(Active::Touch);
        touchFingers.clear();
    }
    QList<QPointF> fingers;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            fingers.append(plotAreaPosition(point.position()));
    }
    if (fingers.size() > 2)
        fingers.resize(2);
    if (fingers.size() != touchFingers.size()) {
        // Fingers came or went: go on from here.
        touchBase = current();
        touchFingers = fingers;
    }
    if (fingers.size() == 2) {
        const QPointF from = (touchFingers[0] + touchFingers[1]) / 2, to = (fingers[0] + fingers[1]) / 2;
        const double before = std::hypot(touchFingers[0].x() - touchFingers[1].x(), touchFingers[0].y() - touchFingers[1].y());
        const double after = std::hypot(fingers[0].x() - fingers[1].x(), fingers[0].y() - fingers[1].y());
        const double factor = before > 0.0 && after > 0.0 ? after / before : 1.0;
        // The data between the fingers at the start stays between them, scaled by their spread.
        const QRect area = plotArea();
        const double w = std::max(area.width(), 1), h = std::max(area.height(), 1);
        const LogDirections log = logIn(touchBase.primary);
        const QRectF base = scaledLimits(touchBase.primary, log);
        const double xAt = base.x() + from.x() / w * base.width();
        const double yAt = base.y() + (1.0 - from.y() / h) * base.height();
        const Range x { xAt - to.x() / w * base.width() / factor, base.width() / factor };
        const Range y { yAt - (1.0 - to.y() / h) * base.height() / factor, base.height() / factor };
        apply(unscaledLimits(limitsOf(VelPlotInternal::bounded(x, to.x() / w, xBounds(log.x, w), w),
                                      VelPlotInternal::bounded(y, 1.0 - to.y() / h, yBounds(log.y, h), h)),
                             log));
    } else if (fingers.size() == 1 && (gestures & DragPan)) {
        const QPointF moved = fingers[0] - touchFingers[0];
        const QRect area = plotArea();
        const double w = std::max(area.width(), 1), h = std::max(area.height(), 1);
        const LogDirections log = logIn(touchBase.primary);
        const QRectF base = scaledLimits(touchBase.primary, log);
        apply(unscaledLimits(limitsOf(panned(xRange(base), -moved.x() / w, xBounds(log.x, w), w),
                                      panned(yRange(base), moved.y() / h, yBounds(log.y, h), h)),
                             log));
    }
    if (event->type() == QEvent::TouchEnd)
        finish();
    event->accept();
    return true;
}

bool VelPlotNavigator::Private::handleEvent(QEvent *event)
{
    bool used;
    {
        const Entry entry(this);
        used = handle(event);
    }
    return used; // this record may be gone: a slot of a signal may have deleted it
}

bool VelPlotNavigator::Private::handle(QEvent *event)
{
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event));
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        endUnheld();
        if (!(gestures & DoubleClickFit) || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return mousePress(static_cast<QMouseEvent *>(event));
        // The second press of the click may have begun a drag that has not moved.
        if (active == Active::Pan && current() == start)
            finish();
        if (active != Active::None)
            return true;
        q->fitToData();
        return true;
    case QEvent::ShortcutOverride:
        // Ours while the widget has the focus, before any shortcut of the window.
        if (isNavigationKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::NativeGesture:
        return nativeGesture(static_cast<QNativeGestureEvent *>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(static_cast<QTouchEvent *>(event));
    case QEvent::Hide:
    case QEvent::FocusOut:
        if (active == Active::Band)
            cancel();
        return false;
    default:
        return false;
    }
}

void VelPlotNavigator::Private::widgetDestroyed()
{
    // Nothing of the widget is put back: it is going.
    widget = nullptr;
    active = Active::None;
    cursorSet = false;
}

VelPlotNavigator::VelPlotNavigator(VelPlotWidget *widget)
    : QObject(widget), d(std::make_unique<Private>(this))
{
    attach(widget);
}

VelPlotNavigator::~VelPlotNavigator()
{
    // Nothing is signalled from a navigator being destroyed.
    d->quiet = true;
    d->due.clear();
    detach();
}

void VelPlotNavigator::attach(VelPlotWidget *widget)
{
    if (widget == d->widget)
        return;
    const QPointer<VelPlotNavigator> alive(this);
    detach(); // finishing a gesture signals, and a slot may delete the navigator
    if (!alive || !widget)
        return;
    d->widget = widget;
    Interaction::of(widget, true)->add(d.get(), false);
}

void VelPlotNavigator::detach()
{
    if (!d->widget)
        return;
    const Private::Entry entry(d.get());
    d->finish();
    if (auto *interaction = Interaction::of(d->widget, false))
        interaction->remove(d.get());
    d->widget = nullptr;
}

VelPlotWidget *VelPlotNavigator::widget() const
{
    return d->widget;
}

void VelPlotNavigator::setGestures(Gestures gestures)
{
    const Private::Entry entry(d.get());
    d->gestures = gestures;
    if (d->widget) {
        if (!(gestures & RubberBandZoom) && d->active == Private::Active::Band)
            d->cancel();
        if (auto *interaction = Interaction::of(d->widget, false))
            interaction->updateWidget();
    }
}

VelPlotNavigator::Gestures VelPlotNavigator::gestures() const
{
    return d->gestures;
}

void VelPlotNavigator::setGestureEnabled(Gesture gesture, bool enabled)
{
    setGestures(enabled ? d->gestures | gesture : d->gestures & ~Gestures(gesture));
}

bool VelPlotNavigator::isGestureEnabled(Gesture gesture) const
{
    return d->gestures.testFlag(gesture);
}

void VelPlotNavigator::setZoomFactor(double factor)
{
    if (factor > 1.0 && std::isfinite(factor))
        d->zoomFactor = factor;
}

double VelPlotNavigator::zoomFactor() const
{
    return d->zoomFactor;
}

void VelPlotNavigator::setPanStep(double fraction)
{
    if (fraction > 0.0 && std::isfinite(fraction))
        d->panStep = fraction;
}

double VelPlotNavigator::panStep() const
{
    return d->panStep;
}

void VelPlotNavigator::setMinimumSpan(const QSizeF &span)
{
    d->bounds.minimumSpan = span;
}

QSizeF VelPlotNavigator::minimumSpan() const
{
    return d->bounds.minimumSpan;
}

void VelPlotNavigator::setMaximumSpan(const QSizeF &span)
{
    d->bounds.maximumSpan = span;
}

QSizeF VelPlotNavigator::maximumSpan() const
{
    return d->bounds.maximumSpan;
}

void VelPlotNavigator::setLimitBounds(const QRectF &bounds)
{
    d->bounds.area = bounds.isNull() ? QRectF() : bounds.normalized();
}

QRectF VelPlotNavigator::limitBounds() const
{
    return d->bounds.area;
}

QList<QRectF> VelPlotNavigator::history() const
{
    QList<QRectF> limits;
    limits.reserve(qsizetype(d->history.size()));
    for (const Limits &l : d->history)
        limits.append(l.primary);
    return limits;
}

QRectF VelPlotNavigator::homeLimits() const
{
    return d->homeLimits ? d->homeLimits->primary : QRectF();
}

void VelPlotNavigator::zoom(double factor, const QPointF &plotAreaPosition, Qt::Orientations orientations)
{
    if (!d->widget || d->active != Private::Active::None)
        return;
    const Private::Entry entry(d.get());
    d->begin(Private::Active::Step);
    d->zoomAt(plotAreaPosition, factor, orientations);
    d->finish();
}

void VelPlotNavigator::pan(const QPointF &pixels)
{
    if (!d->widget || d->active != Private::Active::None)
        return;
    const Private::Entry entry(d.get());
    d->begin(Private::Active::Step);
    d->panFromStart(pixels);
    d->finish();
}

void VelPlotNavigator::zoomToRect(const QRectF &plotAreaRect)
{
    if (!d->widget || d->active != Private::Active::None)
        return;
    const QRectF r = plotAreaRect.normalized();
    if (!(r.width() > 0 && r.height() > 0) || !std::isfinite(r.width()) || !std::isfinite(r.height())
        || !std::isfinite(r.x()) || !std::isfinite(r.y()))
        return;
    const Private::Entry entry(d.get());
    d->begin(Private::Active::Step);
    d->apply(d->limitsOfRect(r));
    d->finish();
}

void VelPlotNavigator::fitToData()
{
    if (!d->widget || d->active != Private::Active::None)
        return;
    DataBounds data({ d->widget->isLogarithmic(Qt::Horizontal), d->widget->isLogarithmic(Qt::Vertical) });
    for (const VelPlotObject *object : d->widget->plotObjects()) {
        if (object)
            addDataBounds(*object, data);
    }
    if (!data.hasX() && !data.hasY())
        return;
    const Private::Entry entry(d.get());
    d->begin(Private::Active::Step);
    d->apply(d->bounded(fittedLimits(data, FitMargin, d->widget->dataRect())));
    d->finish();
}

void VelPlotNavigator::home()
{
    if (!d->widget || d->active != Private::Active::None || !d->homeLimits)
        return;
    const Private::Entry entry(d.get());
    d->begin(Private::Active::Step);
    d->setLimits(*d->homeLimits);
    d->finish();
}

void VelPlotNavigator::undo()
{
    if (!d->widget || d->history.empty())
        return;
    const Private::Entry entry(d.get());
    if (d->active != Private::Active::None)
        d->finish();
    if (d->history.empty())
        return;
    const Limits back = d->history.back();
    d->history.pop_back();
    d->setLimits(back);
    if (d->widget)
        d->signalFinished();
}

void VelPlotNavigator::clearHistory()
{
    d->history.clear();
    d->homeLimits.reset();
}
