// The operations on navigators and pickers, made, attached, detached and deleted in any
// order with their plot, their slots called with any values, and the events they handle
// sent to the plot as a window system sends them: wheels, mice, keys, pinches and
// touches, their positions and values NaN, infinite or huge too.
#include "fuzzoperations.h"

#include "fuzzcheck.h"

#include <VelPlotObject.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QTouchEvent>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace VelPlotFuzz {

namespace {

// The most limits a navigator keeps to go back to.
constexpr qsizetype HistoryDepth = 1000;

// Devices of the kinds that pinch and touch; the process keeps them.
const QPointingDevice *touchPad()
{
    static const QPointingDevice *device = new QPointingDevice(
            QStringLiteral("velplot-fuzz touch pad"), 1001, QInputDevice::DeviceType::TouchPad,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
    return device;
}

const QPointingDevice *touchScreen()
{
    static const QPointingDevice *device = new QPointingDevice(
            QStringLiteral("velplot-fuzz touch screen"), 1002, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    return device;
}

// Whether one direction of limits set by a gesture, from low and span wide over pixels,
// keeps to a navigator's bounds in it: finite, of a positive and finite span, inside the
// bounds where they have a positive and finite extent, no wider than the largest span
// set, and no narrower than the smallest one unless the bounds, or the ±2^1020 every
// limit stays within, leave no room for it. Bounds narrower than the mapping resolves give
// way to the span it does; the navigator finds it where the limits lie, near enough to
// where they end up that bounds twice as wide are kept.
bool keepsToBounds(double low, double span, double minimum, double maximum, double boundLow,
                   double boundSpan, int pixels)
{
    if (!std::isfinite(low) || !(span > 0.0) || !std::isfinite(span))
        return false;
    const double across = std::max(pixels, 1);
    const double magnitude = std::max(std::abs(low), std::abs(low + span));
    const double resolvable = std::max(magnitude * 0x1p-40 * across, across * 0x1p-960);
    // The plot keeps its limits as low and high: the span it gives back is their
    // difference, a few steps of the doubles there off the one set.
    const double slack = magnitude * 0x1p-50;
    double widest = 0x1p1021; // limits stay within ±2^1020
    const double boundHigh = boundLow + boundSpan;
    if (std::isfinite(boundLow) && std::isfinite(boundHigh) && boundSpan > 0.0) {
        if (low < boundLow - slack || (low + span > boundHigh + slack && boundSpan >= 2 * resolvable))
            return false;
        widest = boundHigh - boundLow;
    }
    if (std::isfinite(maximum) && maximum > 0.0) {
        if (span > maximum + slack && maximum >= 2 * resolvable)
            return false;
        widest = std::min(widest, maximum);
    }
    return !(std::isfinite(minimum) && minimum > 0.0 && span < std::min(minimum, widest) - slack);
}

// A logarithmic direction keeps its bounds in decades, which this does not follow: its
// limits need only be positive and finite, as every zoom and pan there leaves them.
bool keepsToLogBounds(double low, double span)
{
    return std::isfinite(low) && low > 0.0 && std::isfinite(span) && span > 0.0 && std::isfinite(low + span);
}

bool keepsToBounds(const QRectF &limits, const VelPlotNavigator &n, const QSize &pixels)
{
    const QRectF bounds = n.limitBounds().isNull() ? QRectF() : n.limitBounds().normalized();
    const VelPlotWidget *plot = n.widget();
    const bool logX = plot && plot->isLogarithmic(Qt::Horizontal) && limits.x() > 0.0;
    const bool logY = plot && plot->isLogarithmic(Qt::Vertical) && limits.y() > 0.0;
    return (logX ? keepsToLogBounds(limits.x(), limits.width())
                 : keepsToBounds(limits.x(), limits.width(), n.minimumSpan().width(),
                                 n.maximumSpan().width(), bounds.x(), bounds.width(), pixels.width()))
            && (logY ? keepsToLogBounds(limits.y(), limits.height())
                     : keepsToBounds(limits.y(), limits.height(), n.minimumSpan().height(),
                                     n.maximumSpan().height(), bounds.y(), bounds.height(),
                                     pixels.height()));
}

} // namespace

void Session::navigator()
{
    const uint8_t b = in.byte();
    const int i = b & 1;
    VelPlotNavigator *n = navigators[i];
    switch ((b >> 1) % 8) {
    case 0: // a new one in the place of the one there, perhaps mid-gesture
        deleting = true;
        delete navigators[i];
        deleting = false;
        newNavigator(i);
        break;
    case 1: { // attached to the plot, or detached through null
        VelPlotWidget *target = in.byte() % 4 ? plot : nullptr;
        if (n) {
            // Leaving a widget finishes a gesture, whose slot may delete the navigator.
            n->attach(target);
            FUZZ_CHECK(!navigators[i] || navigators[i]->widget() == target);
        }
        break;
    }
    case 2:
        if (n) {
            n->detach();
            FUZZ_CHECK(!navigators[i] || !navigators[i]->widget());
        }
        break;
    case 3:
        deleting = true;
        delete navigators[i];
        deleting = false;
        break;
    case 4: { // the gestures, all at once or one
        const uint8_t g = in.byte();
        const bool on = in.flag();
        if (!n)
            break;
        // Turning off a gesture under way cancels it, and the slot may delete the navigator.
        if (g & 0x80) {
            const auto gesture = VelPlotNavigator::Gesture(1 << (g % 6));
            n->setGestureEnabled(gesture, on);
            FUZZ_CHECK(!navigators[i] || navigators[i]->isGestureEnabled(gesture) == on);
        } else {
            const auto gestures = VelPlotNavigator::Gestures::fromInt(g);
            n->setGestures(gestures);
            FUZZ_CHECK(!navigators[i] || navigators[i]->gestures() == gestures);
        }
        break;
    }
    case 5: { // what a notch zooms and an arrow key pans; nonsense is ignored
        const double factor = in.real();
        const double step = in.real();
        if (!n)
            break;
        const double oldFactor = n->zoomFactor(), oldStep = n->panStep();
        n->setZoomFactor(factor);
        n->setPanStep(step);
        FUZZ_CHECK(n->zoomFactor() == (factor > 1.0 && std::isfinite(factor) ? factor : oldFactor));
        FUZZ_CHECK(n->panStep() == (step > 0.0 && std::isfinite(step) ? step : oldStep));
        break;
    }
    case 6:
        navigatorReactions[i] = Reaction(in.choice(uint8_t(Reaction::Count)));
        break;
    default:
        panByPixels();
        break;
    }
}

void Session::newNavigator(int i)
{
    const bool child = in.flag();
    const bool attached = in.byte() % 4 != 0;
    auto *n = child ? new VelPlotNavigator(plot) : new VelPlotNavigator;
    if (child && !attached)
        n->detach();
    else if (!child && attached)
        n->attach(plot);
    FUZZ_CHECK(n->widget() == (attached ? plot : nullptr));
    FUZZ_CHECK(n->history().isEmpty() && n->homeLimits().isNull());
    FUZZ_CHECK(n->gestures() == VelPlotNavigator::AllGestures);
    navigators[i] = n;
    navigatorReactions[i] = Reaction::None;
    QObject::connect(n, &VelPlotNavigator::limitsChanged, n,
                     [this, i](const QRectF &limits, const QRectF &secondary) {
                         navigatorMoved(i, limits, secondary);
                     });
    QObject::connect(n, &VelPlotNavigator::gestureFinished, n, [this, i] { navigatorFinished(i); });
}

// A navigator of its own pans the limits by whole pixels: where the mapping resolves them,
// the limits move, once, and the limits before are in the history.
void Session::panByPixels()
{
    const int pixels = in.integer();
    plot->setPixRect();
    const QRectF before = plot->dataRect();
    const QRectF secondaryBefore = plot->secondaryDataRect();
    const int w = plot->pixRect().width();
    VelPlotNavigator n(plot);
    int changes = 0, finished = 0;
    QObject::connect(&n, &VelPlotNavigator::limitsChanged, &n, [&changes] { ++changes; });
    QObject::connect(&n, &VelPlotNavigator::gestureFinished, &n, [&finished] { ++finished; });
    n.pan(QPointF(pixels, 0.0));
    const QRectF after = plot->dataRect();
    const bool changed = !same(after, before) || !same(plot->secondaryDataRect(), secondaryBefore);
    FUZZ_CHECK(changes <= 1 && (changes == 1) == changed);
    FUZZ_CHECK(finished == changes && n.history().size() == changes);
    if (changes == 1)
        FUZZ_CHECK(keepsToBounds(after, n, plot->pixRect().size()));
    // Nothing is under way for detaching to finish.
    n.detach();
    FUZZ_CHECK(finished == changes && n.history().size() == changes);
    // Each pixel holds 2^12 steps of the doubles there or more.
    const double x = before.x(), span = before.width();
    const double magnitude = std::max(std::abs(x), std::abs(x + span));
    const bool resolved = std::isfinite(x) && std::isfinite(span) && magnitude <= 0x1p1000
            && w >= 1 && span >= std::max(magnitude * 0x1p-40 * w, w * 0x1p-960);
    if (resolved && pixels != 0 && std::abs(pixels) <= w)
        FUZZ_CHECK(after.x() != x && changes == 1 && same(n.history().first(), before));
}

void Session::navigatorMoved(int i, const QRectF &limits, const QRectF &secondary)
{
    VelPlotNavigator *n = navigators[i];
    FUZZ_CHECK(n && n->widget() == plot);
    FUZZ_CHECK(same(limits, plot->dataRect()) && same(secondary, plot->secondaryDataRect()));
    // Limits that are not finite go back as the plot takes them again, which need not be
    // the same edges: a rectangle of a NaN height has no bottom.
    const auto finite = [](const QRectF &r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
                && std::isfinite(r.height());
    };
    const bool held = std::any_of(seenLimits.cbegin(), seenLimits.cend(), [&](const QRectF &seen) {
        return same(seen, limits) || (!finite(seen) && !finite(limits));
    });
    // Limits held before come back on undo, home, a cancel or the plot hidden mid-gesture;
    // any others keep to the bounds.
    FUZZ_CHECK(held || (!restoring && keepsToBounds(limits, *n, plot->pixRect().size())));
    noteLimits(limits);
    reactNavigator(i);
}

void Session::navigatorFinished(int i)
{
    VelPlotNavigator *n = navigators[i];
    FUZZ_CHECK(n && n->history().size() <= HistoryDepth);
    reactNavigator(i);
}

void Session::reactNavigator(int i)
{
    VelPlotNavigator *n = navigators[i];
    if (deleting || !n)
        return;
    switch (navigatorReactions[i]) {
    case Reaction::Detach: n->detach(); break;
    case Reaction::Delete: delete n; break;
    case Reaction::DeleteLater: n->deleteLater(); break;
    case Reaction::ClearHistory:
        n->clearHistory();
        FUZZ_CHECK(n->history().isEmpty() && n->homeLimits().isNull());
        break;
    default: break;
    }
}

void Session::navigatorBounds()
{
    const int i = in.byte() & 1;
    const uint8_t what = in.byte() % 3;
    const double a = in.real();
    const double b = in.real();
    const double c = in.real();
    const double d = in.real();
    const bool none = in.flag();
    VelPlotNavigator *n = navigators[i];
    if (!n)
        return;
    switch (what) {
    case 0:
        n->setMinimumSpan(QSizeF(a, b));
        FUZZ_CHECK(same(n->minimumSpan().width(), a) && same(n->minimumSpan().height(), b));
        break;
    case 1:
        n->setMaximumSpan(QSizeF(a, b));
        FUZZ_CHECK(same(n->maximumSpan().width(), a) && same(n->maximumSpan().height(), b));
        break;
    default: {
        const QRectF bounds = none ? QRectF() : QRectF(a, b, c, d);
        n->setLimitBounds(bounds);
        FUZZ_CHECK(same(n->limitBounds(), bounds.isNull() ? QRectF() : bounds.normalized()));
        break;
    }
    }
}

void Session::navigatorSlot()
{
    const int i = in.byte() & 1;
    const uint8_t what = in.byte() % 8;
    QPointer<VelPlotNavigator> n = navigators[i];
    switch (what) {
    case 0: { // about a plot-area position, in some directions
        const double factor = in.real();
        const double x = in.real();
        const double y = in.real();
        const auto orientations = Qt::Orientations::fromInt(in.byte() % 4);
        if (n)
            n->zoom(factor, QPointF(x, y), orientations);
        break;
    }
    case 1: {
        const double x = in.real();
        const double y = in.real();
        if (n)
            n->pan(QPointF(x, y));
        break;
    }
    case 2: {
        const double x = in.real();
        const double y = in.real();
        const double w = in.real();
        const double h = in.real();
        if (n)
            n->zoomToRect(QRectF(x, y, w, h));
        break;
    }
    case 3:
        if (n)
            n->fitToData();
        break;
    case 4:
    case 5:
        if (!n)
            break;
        restoring = true;
        if (what == 4)
            n->home();
        else
            n->undo();
        restoring = false;
        break;
    case 6:
        if (n) {
            n->clearHistory();
            FUZZ_CHECK(n->history().isEmpty() && n->homeLimits().isNull());
        }
        break;
    default: { // more gestures than the history keeps, in and out by turns
        int count = 1 + 5 * in.byte();
        const double factor = in.real();
        // Fitted ticks are laid again at every step, each a few milliseconds on a tall plot
        // under the sanitizers: a thousand of them would only make the input time out.
        if (plot->areTicksFitted() || plot->arePaddingsFitted())
            count = std::min(count, 40);
        for (int k = 0; k < count && n; ++k)
            n->zoom(k % 2 ? factor : 1.0 / factor, QPointF(k % 7 * 10.0, k % 5 * 10.0));
        break;
    }
    }
}

void Session::picker()
{
    const uint8_t b = in.byte();
    const int i = b & 1;
    VelPlotPicker *p = pickers[i];
    switch ((b >> 1) % 7) {
    case 0:
        deleting = true;
        delete pickers[i];
        deleting = false;
        newPicker(i);
        break;
    case 1: {
        VelPlotWidget *target = in.byte() % 4 ? plot : nullptr;
        if (p) {
            p->attach(target);
            FUZZ_CHECK(p->widget() == target);
        }
        break;
    }
    case 2:
        if (p) {
            p->detach();
            FUZZ_CHECK(!p->widget() && !p->isInside());
        }
        break;
    case 3:
        deleting = true;
        delete pickers[i];
        deleting = false;
        break;
    case 4: {
        const bool crosshair = in.flag();
        const bool on = in.flag();
        if (!p)
            break;
        if (crosshair) {
            p->setCrosshairShown(on);
            FUZZ_CHECK(p->isCrosshairShown() == on);
        } else {
            p->setReadoutShown(on);
            FUZZ_CHECK(p->isReadoutShown() == on);
        }
        break;
    }
    case 5:
        pickerReactions[i] = Reaction(in.choice(uint8_t(Reaction::Count)));
        break;
    default:
        if (p && p->isInside())
            FUZZ_CHECK(!p->readout().isEmpty());
        break;
    }
}

void Session::newPicker(int i)
{
    const bool child = in.flag();
    const bool attached = in.byte() % 4 != 0;
    auto *p = child ? new VelPlotPicker(plot) : new VelPlotPicker;
    if (child && !attached)
        p->detach();
    else if (!child && attached)
        p->attach(plot);
    FUZZ_CHECK(p->widget() == (attached ? plot : nullptr) && !p->isInside());
    pickers[i] = p;
    pickerReactions[i] = Reaction::None;
    QObject::connect(p, &VelPlotPicker::moved, p, [this, i](const QPointF &position) { pickerMoved(i, position); });
    QObject::connect(p, &VelPlotPicker::pointHovered, p, [this, i](VelPlotObject *object, qsizetype index) {
        pickerPointed(i, object, index, false);
    });
    QObject::connect(p, &VelPlotPicker::pointClicked, p, [this, i](VelPlotObject *object, qsizetype index) {
        pickerPointed(i, object, index, true);
    });
}

void Session::pickerMoved(int i, const QPointF &position)
{
    VelPlotPicker *p = pickers[i];
    FUZZ_CHECK(p && p->widget() == plot && p->isInside());
    FUZZ_CHECK(same(position, p->position()));
    reactPicker(i);
}

// A point hovered or clicked is one of a data set the plot shows; none only on leaving.
void Session::pickerPointed(int i, VelPlotObject *object, qsizetype index, bool clicked)
{
    VelPlotPicker *p = pickers[i];
    FUZZ_CHECK(p && p->widget() == plot);
    FUZZ_CHECK((object == nullptr) == (index == -1) && (object || !clicked));
    if (object) {
        FUZZ_CHECK(plot->plotObjects().contains(object));
        FUZZ_CHECK(index >= 0 && index < object->points().size());
    }
    reactPicker(i);
}

void Session::reactPicker(int i)
{
    VelPlotPicker *p = pickers[i];
    if (deleting || !p)
        return;
    switch (pickerReactions[i]) {
    case Reaction::Detach: p->detach(); break;
    case Reaction::Delete: delete p; break;
    case Reaction::DeleteLater: p->deleteLater(); break;
    case Reaction::ClearHistory: // what the overlay shows changes as it moves
        p->setCrosshairShown(!p->isCrosshairShown());
        break;
    default: break;
    }
}

void Session::noteLimits(const QRectF &limits)
{
    if (seenLimits.isEmpty() || !same(seenLimits.last(), limits))
        seenLimits.append(limits);
}

void Session::deleteInteraction()
{
    deleting = true;
    const bool pickersFirst = in.flag();
    qDeleteAll(std::begin(legends), std::end(legends));
    if (pickersFirst)
        qDeleteAll(std::begin(pickers), std::end(pickers));
    qDeleteAll(std::begin(navigators), std::end(navigators));
    if (!pickersFirst)
        qDeleteAll(std::begin(pickers), std::end(pickers));
    deleting = false;
}

// Mostly a position over the widget or just beside it, in quarter pixels; else any reals.
QPointF Session::eventPosition()
{
    const uint8_t how = in.byte();
    if (how % 4 == 3) {
        const double x = in.real();
        const double y = in.real();
        return QPointF(x, y);
    }
    const int w = std::max(plot->width(), 0) + 40, h = std::max(plot->height(), 0) + 40;
    const double x = in.u16() % w - 20 + (how >> 2 & 3) / 4.0;
    const double y = in.u16() % h - 20 + (how >> 4 & 3) / 4.0;
    return QPointF(x, y);
}

QPointF Session::globalOf(const QPointF &position) const
{
    return position + QPointF(plot->mapToGlobal(QPoint()));
}

Qt::KeyboardModifiers Session::modifiers()
{
    // Shift, Control, Alt, Meta, Keypad and GroupSwitch, in any mix.
    return Qt::KeyboardModifiers::fromInt(int(in.byte() & 0x3f) << 25);
}

void Session::sendToPlot(QEvent &event)
{
    QCoreApplication::sendEvent(plot, &event);
}

void Session::wheel()
{
    const QPointF at = eventPosition();
    QPoint pixels;
    if (in.flag())
        pixels = QPoint { in.integer(), in.integer() };
    const QPoint angle { in.integer(), in.integer() };
    const auto phase = Qt::ScrollPhase(in.byte() % 5);
    const auto buttons = Qt::MouseButtons::fromInt(in.byte() & 0x1f);
    const Qt::KeyboardModifiers m = modifiers();
    const bool inverted = in.flag();
    QWheelEvent e(at, globalOf(at), pixels, angle, buttons, m, phase, inverted);
    sendToPlot(e);
}

void Session::mouse()
{
    static const QEvent::Type types[] = { QEvent::MouseButtonPress, QEvent::MouseMove,
                                          QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                          QEvent::Leave, QEvent::Enter };
    static const Qt::MouseButton buttons[] = { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                               Qt::NoButton, Qt::BackButton };
    const QEvent::Type type = types[in.byte() % std::size(types)];
    const QPointF at = eventPosition();
    const Qt::MouseButton button = buttons[in.byte() % std::size(buttons)];
    const uint8_t held = in.byte();
    const Qt::KeyboardModifiers m = modifiers();
    if (type == QEvent::Leave) {
        QEvent e(QEvent::Leave);
        sendToPlot(e);
        return;
    }
    if (type == QEvent::Enter) {
        QEnterEvent e(at, at, globalOf(at));
        sendToPlot(e);
        return;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        mouseButtons |= button;
    else if (type == QEvent::MouseButtonRelease)
        mouseButtons &= ~Qt::MouseButtons(button);
    // The buttons held after the event, as a window system tells them, or any.
    const auto state = held & 1 ? Qt::MouseButtons::fromInt(held >> 1) : mouseButtons;
    QMouseEvent e(type, at, at, globalOf(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                  state, m);
    sendToPlot(e);
}

void Session::key()
{
    static const struct {
        int key;
        const char *text;
    } keys[] = {
        { Qt::Key_Escape, "\x1b" }, { Qt::Key_Home, "" },   { Qt::Key_Backspace, "\b" },
        { Qt::Key_Plus, "+" },      { Qt::Key_Equal, "=" }, { Qt::Key_Minus, "-" },
        { Qt::Key_Left, "" },       { Qt::Key_Right, "" },  { Qt::Key_Up, "" },
        { Qt::Key_Down, "" },       { Qt::Key_A, "a" },     { Qt::Key_Space, " " },
        { Qt::Key_End, "" },        { Qt::Key_unknown, "" }, { 0, "" },
    };
    const auto &k = keys[in.byte() % std::size(keys)];
    const Qt::KeyboardModifiers m = modifiers();
    const uint8_t how = in.byte();
    const QString text = QString::fromLatin1(k.text);
    const bool autoRepeat = how & 4;
    // Home and Backspace go back to limits held before; Escape ends a gesture where it began.
    restoring = k.key == Qt::Key_Home || k.key == Qt::Key_Backspace || k.key == Qt::Key_Escape;
    switch (how % 4) {
    case 0: { // a press alone, as a widget that has the focus may be sent it
        QKeyEvent e(QEvent::KeyPress, k.key, m, text, autoRepeat);
        sendToPlot(e);
        break;
    }
    case 1: { // asked first whether a shortcut may have it, as a window system does
        QKeyEvent asked(QEvent::ShortcutOverride, k.key, m, text, autoRepeat);
        asked.ignore();
        sendToPlot(asked);
        QKeyEvent e(QEvent::KeyPress, k.key, m, text, autoRepeat);
        sendToPlot(e);
        break;
    }
    case 2: {
        QKeyEvent e(QEvent::KeyRelease, k.key, m, text, autoRepeat);
        sendToPlot(e);
        break;
    }
    default: {
        QKeyEvent asked(QEvent::ShortcutOverride, k.key, m, text, autoRepeat);
        asked.ignore();
        sendToPlot(asked);
        break;
    }
    }
    restoring = false;
}

void Session::nativeGesture()
{
    static const Qt::NativeGestureType types[] = {
        Qt::BeginNativeGesture,     Qt::EndNativeGesture,    Qt::ZoomNativeGesture,
        Qt::SmartZoomNativeGesture, Qt::RotateNativeGesture, Qt::PanNativeGesture,
        Qt::SwipeNativeGesture,
    };
    const Qt::NativeGestureType type = types[in.byte() % std::size(types)];
    const QPointF at = eventPosition();
    const double value = in.real();
    const int fingers = in.byte() % 4;
    QPointF delta;
    if (in.flag())
        delta = QPointF { in.real(), in.real() };
    QNativeGestureEvent e(type, touchPad(), fingers, at, at, globalOf(at), value, delta);
    sendToPlot(e);
}

void Session::touch()
{
    static const QEvent::Type types[] = { QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd,
                                          QEvent::TouchCancel };
    static const QEventPoint::State states[] = { QEventPoint::Pressed, QEventPoint::Updated,
                                                 QEventPoint::Stationary, QEventPoint::Released };
    const QEvent::Type type = types[in.byte() % std::size(types)];
    const int count = in.byte() % 4;
    QList<QEventPoint> points;
    for (int id = 0; id < count; ++id) {
        const QEventPoint::State state = states[in.byte() % std::size(states)];
        const QPointF at = eventPosition();
        points.append(QEventPoint(id, state, at, globalOf(at)));
    }
    const Qt::KeyboardModifiers m = modifiers();
    QTouchEvent e(type, touchScreen(), m, points);
    // A cancel goes back to the limits before the touch.
    restoring = type == QEvent::TouchCancel;
    sendToPlot(e);
    restoring = false;
}

void Session::checkInteraction() const
{
    bool navigated = false, touched = false, followed = false;
    for (const VelPlotNavigator *n : navigators) {
        if (!n)
            continue;
        FUZZ_CHECK(!n->widget() || n->widget() == plot);
        const QList<QRectF> history = n->history();
        FUZZ_CHECK(history.size() <= HistoryDepth);
        FUZZ_CHECK(history.isEmpty() || !n->homeLimits().isNull());
        if (n->widget()) {
            navigated = true;
            touched = touched || n->isGestureEnabled(VelPlotNavigator::PinchZoom);
        }
    }
    for (const VelPlotPicker *p : pickers) {
        if (!p)
            continue;
        FUZZ_CHECK(!p->widget() || p->widget() == plot);
        if (!p->isInside()) {
            const QPointF at = p->position();
            FUZZ_CHECK(std::isnan(at.x()) && std::isnan(at.y()) && p->readout().isEmpty());
        }
        followed = followed || p->widget();
    }
    // What attaching changes on the plot holds while any is attached, and is put back
    // once none is.
    FUZZ_CHECK((plot->focusPolicy() != Qt::NoFocus) == navigated);
    FUZZ_CHECK(plot->testAttribute(Qt::WA_AcceptTouchEvents) == touched);
    FUZZ_CHECK(plot->hasMouseTracking() == followed);
}

} // namespace VelPlotFuzz
