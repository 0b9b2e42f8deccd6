/*
 * Drives a VelPlotNavigator with wheel, mouse, key, pinch and touch events and checks the limits
 * the plot ends up with. Most tests build a Navigated, a plot with one data unit per pixel, so the
 * expected limits follow from pixel positions by simple sums. The data-driven tests carry their
 * events as functions in the rows, which the test bodies run on a fresh plot. Beyond the limits
 * they check the history, the two signals and what is left when the widget or the navigator is
 * deleted midway.
 */
#include "plotfixture.h"

#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtCore/QPointer>
#include <QtGui/QPointingDevice>
#include <QtGui/QShortcut>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// A shown plot whose plot area is 380 by 240 pixels, one data unit per pixel at first,
// with a navigator and spies on its signals.
class Navigated
{
public:
    // The layout comes first, so that limits of 380 by 240 give one unit per pixel. The limits are
    // set before the navigator exists, so neither the history nor the spies see that change.
    Navigated()
    {
        layOutForGestures(*widget);
        widget->setLimits(0, 380, 0, 240);
        widget->show();
        navigator = new VelPlotNavigator(widget.get());
        limitsChanged = std::make_unique<QSignalSpy>(navigator, &VelPlotNavigator::limitsChanged);
        gestureFinished = std::make_unique<QSignalSpy>(navigator, &VelPlotNavigator::gestureFinished);
    }

    // The widget position of plot-area position (x, y).
    static QPoint at(double x, double y) { return QPoint(int(40 + x), int(20 + y)); }

    // Takes the angle before the pixels, the reverse of QWheelEvent's order. Positions count from
    // the plot area's top left corner, so a negative x lies over the left axis.
    void wheel(const QPointF &plotAreaPosition, QPoint angle, QPoint pixels = QPoint(),
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF position = QPointF(at(plotAreaPosition.x(), plotAreaPosition.y()));
        // The event goes straight to the widget, with no button held and the scroll direction not
        // inverted.
        QWheelEvent event(position, widget->mapToGlobal(position), pixels, angle, Qt::NoButton, modifiers,
                          phase, false);
        QApplication::sendEvent(widget.get(), &event);
    }
    // For a zoom step the value is the relative change: 0.25 enlarges by 1.25 and -0.2 shrinks to
    // 0.8. Begin and end steps leave it at 0.
    void pinch(Qt::NativeGestureType type, const QPointF &plotAreaPosition, double value = 0.0)
    {
        const QPointF position = QPointF(at(plotAreaPosition.x(), plotAreaPosition.y()));
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, position, position,
                                  widget->mapToGlobal(position), value, QPointF());
        QApplication::sendEvent(widget.get(), &event);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget.get(), key, modifiers);
    }

    // Declared before the spies, so it is destroyed after them.
    std::unique_ptr<VelPlotWidget> widget = std::make_unique<VelPlotWidget>();
    // Navigated never deletes the navigator itself. The tests of deletion set this to null once it
    // is gone.
    VelPlotNavigator *navigator;
    std::unique_ptr<QSignalSpy> limitsChanged;
    std::unique_ptr<QSignalSpy> gestureFinished;
};

using Gesture = std::function<void(Navigated &)>;

// One device serves the whole run: the events of a touch sequence must come from the same device
// to belong together, and the rows ask for it anew at each step.
QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

bool near(const QRectF &a, const QRectF &b)
{
    // The tolerance grows with the expected rectangle b but never falls below 1e-9. For 380 by 240
    // it is 6.2e-7. A NaN in either rectangle fails the comparisons below.
    const double tolerance = 1e-9 * std::max(std::abs(b.width()) + std::abs(b.height()), 1.0);
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance
            && std::abs(a.top() - b.top()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// Text for failure messages. 17 significant digits tell any two doubles apart, so a tiny miss
// stays visible. The top of the rectangle is the lower y limit.
QString described(const QRectF &r)
{
    return QStringLiteral("x %1 to %2, y %3 to %4")
            .arg(r.left(), 0, 'g', 17)
            .arg(r.right(), 0, 'g', 17)
            .arg(r.top(), 0, 'g', 17)
            .arg(r.bottom(), 0, 'g', 17);
}

// The limits a zoom by factor about plot-area position (x, y) gives from the first ones.
QRectF zoomedAbout(double x, double y, double factor, Qt::Orientations o = Qt::Horizontal | Qt::Vertical)
{
    // The position's share of the plot area, from the left and from the bottom: pixels count
    // downwards and data upwards. (95, 60) gives 0.25 and 0.75.
    const double fx = x / 380, fy = 1 - y / 240;
    // A direction left out of o keeps its whole span. A factor of 1.25 in both makes 380 by 240
    // into 304 by 192.
    const double w = o & Qt::Horizontal ? 380 / factor : 380;
    const double h = o & Qt::Vertical ? 240 / factor : 240;
    // Places the new span so that the value under the position keeps its share. For (95, 60) and
    // 1.25, x starts at 95 - 0.25 * 304 = 19 and y at 180 - 0.75 * 192 = 36.
    return QRectF(o & Qt::Horizontal ? x - fx * w : 0, o & Qt::Vertical ? 240 - y - fy * h : 0, w, h);
}

} // namespace

// Lets QtTest keep a Gesture in a table column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace and before the first addColumn() or QFETCH().
Q_DECLARE_METATYPE(Gesture)

class tst_PlotNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gestures_data();
    void gestures();
    void navigationKeysWinOverShortcuts();
    void switchedOffGesturesPassEventsOn_data();
    void switchedOffGesturesPassEventsOn();
    void secondaryLimitsFollow();
    void bounds_data();
    void bounds();
    void zoomStaysResolvable_data();
    void zoomStaysResolvable();
    void historyGoesBackGestureByGesture();
    void rubberBandIsDrawnWhileDragging();
    void attachingChangesOnlyWhatItPutsBack();
    void widgetDeletedDuringADrag();
    void deletedFromItsOwnSignals_data();
    void deletedFromItsOwnSignals();
};

// Each row holds the events to send, the limits they should leave and how often gestureFinished
// should come.
void tst_PlotNavigator::gestures_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<int>("gestures"); // finished, each one history entry

    const QRectF first(0, 0, 380, 240);
    // An angle of 120 is one notch and zooms by 1.25, here to x 19 to 323 and y 36 to 228.
    QTest::newRow("wheel notch zooms in about the cursor")
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }); }) << zoomedAbout(95, 60, 1.25) << 1;
    // The factor back is 1 / 1.25 = 0.8, so a notch each way cancels out. The spans grow to 475 by
    // 300.
    QTest::newRow("wheel notch back zooms out")
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, -120 }); }) << zoomedAbout(95, 60, 0.8) << 1;
    // 30 of 120 is a quarter of a notch. The factor is a power, so four such steps multiply up to
    // the 1.25 of a full one.
    QTest::newRow("a high-resolution wheel zooms by the part of a notch")
            << Gesture([](Navigated &n) { n.wheel({ 190, 120 }, { 0, 30 }); })
            << zoomedAbout(190, 120, std::pow(1.25, 0.25)) << 1;
    // The angle alone would be a whole notch. The expected half notch shows that the 60 pixels
    // counted, at 120 pixels to a notch.
    QTest::newRow("a touch pad's pixels win over its angle")
            << Gesture([](Navigated &n) { n.wheel({ 190, 120 }, { 0, 120 }, { 0, 60 }); })
            << zoomedAbout(190, 120, std::pow(1.25, 0.5)) << 1;
    QTest::newRow("Shift zooms in x only")
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }, {}, Qt::ShiftModifier); })
            << zoomedAbout(95, 60, 1.25, Qt::Horizontal) << 1;
    // Some platforms turn the wheel's movement sideways while Shift is held, so the notch arrives
    // in the angle's x.
    QTest::newRow("a wheel turned sideways by Shift zooms too")
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 120, 0 }, {}, Qt::ShiftModifier); })
            << zoomedAbout(95, 60, 1.25, Qt::Horizontal) << 1;
    QTest::newRow("Ctrl zooms in y only")
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }, {}, Qt::ControlModifier); })
            << zoomedAbout(95, 60, 1.25, Qt::Vertical) << 1;
    // 20 pixels left of the plot area. The x limits stay at 0 to 380 while y zooms about the
    // height of the cursor.
    QTest::newRow("over the left axis, y only")
            << Gesture([](Navigated &n) { n.wheel({ -20, 60 }, { 0, 120 }); })
            << zoomedAbout(0, 60, 1.25, Qt::Vertical) << 1;
    // 10 pixels below the plot area's 240. The y handed to zoomedAbout() has no effect, since that
    // direction is left out.
    QTest::newRow("over the bottom axis, x only")
            << Gesture([](Navigated &n) { n.wheel({ 95, 250 }, { 0, 120 }); })
            << zoomedAbout(95, 0, 1.25, Qt::Horizontal) << 1;
    // Two half notches make one whole notch, and the steps from begin to end, momentum included,
    // count once.
    QTest::newRow("a scroll's phases make one gesture") << Gesture([](Navigated &n) {
        n.wheel({ 95, 60 }, {}, {}, Qt::NoModifier, Qt::ScrollBegin);
        n.wheel({ 95, 60 }, { 0, 60 }, { 0, 60 }, Qt::NoModifier, Qt::ScrollUpdate);
        n.wheel({ 95, 60 }, { 0, 60 }, { 0, 60 }, Qt::NoModifier, Qt::ScrollMomentum);
        n.wheel({ 95, 60 }, {}, {}, Qt::NoModifier, Qt::ScrollEnd);
    }) << zoomedAbout(95, 60, 1.25) << 1;
    // The zoom leaves 304 units on 380 pixels, 0.8 a pixel, so a drag of 25 pixels moves the
    // limits by 20. The press has to close the open scroll first, which makes two gestures.
    QTest::newRow("a scroll whose end never came ends at the next drag") << Gesture([](Navigated &n) {
        n.wheel({ 95, 60 }, {}, {}, Qt::NoModifier, Qt::ScrollBegin);
        n.wheel({ 95, 60 }, { 0, 120 }, { 0, 120 }, Qt::NoModifier, Qt::ScrollUpdate);
        QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(95, 60));
        QTest::mouseMove(n.widget.get(), Navigated::at(95 + 1.25 * 20, 60));
        QTest::mouseRelease(n.widget.get(), Qt::LeftButton, {}, Navigated::at(95 + 1.25 * 20, 60));
    }) << zoomedAbout(95, 60, 1.25).translated(-20, 0) << 2;
    // The open pinch is finished before the key acts. Both zoom by 1.25 about the centre, 1.5625
    // together, but they stay two entries.
    QTest::newRow("a pinch whose end never came ends at the next key") << Gesture([](Navigated &n) {
        n.pinch(Qt::BeginNativeGesture, { 190, 120 });
        n.pinch(Qt::ZoomNativeGesture, { 190, 120 }, 0.25);
        n.key(Qt::Key_Plus, Qt::ShiftModifier);
    }) << zoomedAbout(190, 120, 1.25 * 1.25) << 2;
    // The cursor goes 50 right and 20 up. For the data to follow, the limits go 50 left and 20
    // down. Both moves belong to one gesture.
    QTest::newRow("a drag pans, the data following the cursor") << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
        QTest::mouseMove(n.widget.get(), Navigated::at(130, 90));
        QTest::mouseMove(n.widget.get(), Navigated::at(150, 80));
        QTest::mouseRelease(n.widget.get(), Qt::LeftButton, {}, Navigated::at(150, 80));
    }) << QRectF(-50, -20, 380, 240) << 1;
    // A press alone must leave no history entry and send no signal, or Backspace would seem to do
    // nothing after a click.
    QTest::newRow("a click without a drag is no gesture") << Gesture([](Navigated &n) {
        QTest::mouseClick(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
    }) << first << 0;
    // Pixel rows 50 to 150 from the top are the values 190 down to 90, so the band's box starts at
    // y 90.
    QTest::newRow("the right button's band zooms into it") << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::RightButton, {}, Navigated::at(100, 50));
        QTest::mouseMove(n.widget.get(), Navigated::at(200, 150));
        QTest::mouseRelease(n.widget.get(), Qt::RightButton, {}, Navigated::at(200, 150));
    }) << QRectF(100, 90, 100, 100) << 1;
    // The band is cut at the plot area's edge, 380 by 240, which leaves 80 by 40 pixels at the
    // bottom right.
    QTest::newRow("Shift with the left button draws a band, ending beyond the plot area")
            << Gesture([](Navigated &n) {
                   QTest::mousePress(n.widget.get(), Qt::LeftButton, Qt::ShiftModifier, Navigated::at(300, 200));
                   QTest::mouseMove(n.widget.get(), Navigated::at(400, 250));
                   QTest::mouseRelease(n.widget.get(), Qt::LeftButton, Qt::ShiftModifier, Navigated::at(400, 250));
               })
            << QRectF(300, 0, 80, 40) << 1;
    // The release still arrives after Escape and must not zoom to the band that was given up.
    QTest::newRow("Escape cancels the band") << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::RightButton, {}, Navigated::at(100, 50));
        QTest::mouseMove(n.widget.get(), Navigated::at(200, 150));
        n.key(Qt::Key_Escape);
        QTest::mouseRelease(n.widget.get(), Qt::RightButton, {}, Navigated::at(200, 150));
    }) << first << 0;
    // The band is 100 pixels wide but 2 high. Being too small in one direction is enough to drop
    // it, which spares a slip of the hand from zooming in hard.
    QTest::newRow("a band under 3 pixels high zooms nowhere") << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::RightButton, {}, Navigated::at(100, 50));
        QTest::mouseMove(n.widget.get(), Navigated::at(200, 52));
        QTest::mouseRelease(n.widget.get(), Qt::RightButton, {}, Navigated::at(200, 52));
    }) << first << 0;
    QTest::newRow("+ zooms in about the centre")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Plus, Qt::ShiftModifier); })
            << zoomedAbout(190, 120, 1.25) << 1;
    QTest::newRow("= is + without Shift")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Equal); }) << zoomedAbout(190, 120, 1.25) << 1;
    QTest::newRow("- zooms out about the centre")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Minus); }) << zoomedAbout(190, 120, 0.8) << 1;
    // A tenth of the span, not a fixed step: 38 of 380 here, and 24 of 240 for the arrow up.
    QTest::newRow("the right arrow moves the limits right by a tenth")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Right); }) << QRectF(38, 0, 380, 240) << 1;
    QTest::newRow("the up arrow moves the limits up by a tenth")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Up); }) << QRectF(0, 24, 380, 240) << 1;
    // A plain left arrow would have moved x to -38.
    QTest::newRow("arrows with Ctrl are left to shortcuts")
            << Gesture([](Navigated &n) { n.key(Qt::Key_Left, Qt::ControlModifier); }) << first << 0;
    // Steps multiply: 1.1 and then 1.25 / 1.1 make 1.25, and begin and end hold them together as
    // one gesture.
    QTest::newRow("a touch pad's pinch zooms about the fingers") << Gesture([](Navigated &n) {
        n.pinch(Qt::BeginNativeGesture, { 95, 60 });
        n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, 0.1);
        n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, 1.25 / 1.1 - 1);
        n.pinch(Qt::EndNativeGesture, { 95, 60 });
    }) << zoomedAbout(95, 60, 1.25) << 1;
    // 1.25 * 0.8 = 1, so the limits are back where they began, yet the two steps count as two
    // gestures.
    QTest::newRow("a pinch step without a beginning is a gesture of its own") << Gesture([](Navigated &n) {
        n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, 0.25);
        n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, -0.2);
    }) << QRectF(first) << 2;
    // A value of -1.5 would make the factor -0.5 and swap the limits. The step is dropped without
    // a signal.
    QTest::newRow("a pinch that would turn the picture inside out does nothing")
            << Gesture([](Navigated &n) { n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, -1.5); }) << first << 0;
    // The distance between the fingers doubles from 80 to 160 pixels while their midpoint stays at
    // 190, so the zoom is by 2 about the centre.
    QTest::newRow("two fingers on a touch screen zoom about them") << Gesture([](Navigated &n) {
        // The sequence object is a temporary that sends its points when the statement ends, so
        // each line is one touch event.
        QTest::touchEvent(n.widget.get(), touchScreen()).press(0, Navigated::at(150, 120)).press(1, Navigated::at(230, 120));
        QTest::touchEvent(n.widget.get(), touchScreen()).move(0, Navigated::at(130, 120)).move(1, Navigated::at(250, 120));
        QTest::touchEvent(n.widget.get(), touchScreen()).move(0, Navigated::at(110, 120)).move(1, Navigated::at(270, 120));
        QTest::touchEvent(n.widget.get(), touchScreen()).release(0, Navigated::at(110, 120)).release(1, Navigated::at(270, 120));
    }) << zoomedAbout(190, 120, 2) << 1;
    // The distance stays at 80, so nothing zooms. The midpoint goes 50 left and 20 up, which moves
    // the limits 50 right and 20 down.
    QTest::newRow("moving fingers pan too") << Gesture([](Navigated &n) {
        QTest::touchEvent(n.widget.get(), touchScreen()).press(0, Navigated::at(150, 120)).press(1, Navigated::at(230, 120));
        QTest::touchEvent(n.widget.get(), touchScreen()).move(0, Navigated::at(100, 100)).move(1, Navigated::at(180, 100));
        QTest::touchEvent(n.widget.get(), touchScreen()).release(0, Navigated::at(100, 100)).release(1, Navigated::at(180, 100));
    }) << QRectF(50, -20, 380, 240) << 1;
    // The second finger moves the midpoint away from the first one. The limits must not jump by
    // that, neither when it joins nor when the first finger lifts, and the whole touch stays one
    // gesture.
    QTest::newRow("one finger drags, a second joining goes on from there") << Gesture([](Navigated &n) {
        QTest::touchEvent(n.widget.get(), touchScreen()).press(0, Navigated::at(100, 100));
        QTest::touchEvent(n.widget.get(), touchScreen()).move(0, Navigated::at(150, 80));
        QTest::touchEvent(n.widget.get(), touchScreen()).stationary(0).press(1, Navigated::at(250, 80));
        QTest::touchEvent(n.widget.get(), touchScreen()).release(0, Navigated::at(150, 80)).stationary(1);
        QTest::touchEvent(n.widget.get(), touchScreen()).release(1, Navigated::at(250, 80));
    }) << QRectF(-50, -20, 380, 240) << 1;
    // The data spans 10 to 110 and 10 to 60. The fit adds a twentieth of each span on both sides,
    // 5 and 2.5. The clicks the double click is made of add no gesture of their own.
    QTest::newRow("a double click fits the limits to the data") << Gesture([](Navigated &n) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        set->addPoint(10, 10);
        set->addPoint(110, 60);
        n.widget->addPlotObject(set);
        QTest::mouseDClick(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
    }) << QRectF(QPointF(5, 7.5), QPointF(115, 62.5)) << 1;
    // Going home signals its end like the two keys before it, hence 3.
    QTest::newRow("Home goes back to before the first gesture") << Gesture([](Navigated &n) {
        n.key(Qt::Key_Right);
        n.key(Qt::Key_Plus, Qt::ShiftModifier);
        n.key(Qt::Key_Home);
    }) << first << 3;
    // The step back is announced too, so three gestures finish although one of them removes an
    // entry. The move up is undone and the move right stays.
    QTest::newRow("Backspace undoes the last gesture") << Gesture([](Navigated &n) {
        n.key(Qt::Key_Right);
        n.key(Qt::Key_Up);
        n.key(Qt::Key_Backspace);
    }) << QRectF(38, 0, 380, 240) << 3;
}

// Each gesture, driven by real events, leaves the limits it should, counts once in the
// history and tells of each change and of its end.
void tst_PlotNavigator::gestures()
{
    QFETCH(Gesture, gesture);
    QFETCH(QRectF, expected);
    QFETCH(int, gestures);
    Navigated n;
    // The widget has to be on screen before it can take the focus that the key rows need.
    QVERIFY(QTest::qWaitForWindowExposed(n.widget.get()));
    n.widget->setFocus();
    gesture(n);
    QVERIFY2(near(n.widget->dataRect(), expected), qPrintable(described(n.widget->dataRect())));
    QCOMPARE(n.gestureFinished->count(), gestures);
    // No change may be signalled when no gesture counted. The count is asked as well, because Home
    // and the two cancelling pinches end at the first limits after real changes.
    QCOMPARE(n.limitsChanged->isEmpty(), n.widget->dataRect() == QRectF(0, 0, 380, 240) && gestures == 0);
    if (!n.limitsChanged->isEmpty()) {
        const QList<QVariant> last = n.limitsChanged->last();
        // The last signal must carry the final limits. Its second argument is a null rectangle, as
        // the plot has no secondary limits.
        QCOMPARE(last.at(0).toRectF(), n.widget->dataRect());
        QCOMPARE(last.at(1).toRectF(), QRectF());
    }
    // Undone gestures leave the history: what is left is what a Backspace goes back to.
    const QList<QRectF> history = n.navigator->history();
    // An upper bound and no equality, since an undo finishes as a gesture but takes an entry away.
    QVERIFY(history.size() <= gestures);
    if (gestures > 0)
        QCOMPARE(n.navigator->homeLimits(), QRectF(0, 0, 380, 240));
}

// With the focus on the plot, its keys are its own; other keys still reach shortcuts.
void tst_PlotNavigator::navigationKeysWinOverShortcuts()
{
    Navigated n;
    QVERIFY(QTest::qWaitForWindowExposed(n.widget.get()));
    n.widget->setFocus();
    // Qt offers a key to the focus widget as a shortcut override before it looks for shortcuts.
    // Accepting that offer is how the plot can keep the arrow from this one.
    QShortcut right(QKeySequence(Qt::Key_Right), n.widget.get());
    QShortcut other(QKeySequence(Qt::Key_F5), n.widget.get());
    QSignalSpy rightActivated(&right, &QShortcut::activated);
    QSignalSpy otherActivated(&other, &QShortcut::activated);
    n.key(Qt::Key_Right);
    n.key(Qt::Key_F5);
    QCOMPARE(n.widget->dataRect(), QRectF(38, 0, 380, 240));
    QVERIFY(rightActivated.isEmpty());
    QCOMPARE(otherActivated.count(), 1);
}

void tst_PlotNavigator::switchedOffGesturesPassEventsOn_data()
{
    // The gesture to switch off travels as an int, which QtTest can store without a further
    // declaration, and is cast back in the test.
    QTest::addColumn<int>("off");
    QTest::addColumn<Gesture>("gesture");

    QTest::newRow("wheel") << int(VelPlotNavigator::WheelZoom)
                           << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }); });
    QTest::newRow("drag") << int(VelPlotNavigator::DragPan) << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
        QTest::mouseMove(n.widget.get(), Navigated::at(150, 80));
        QTest::mouseRelease(n.widget.get(), Qt::LeftButton, {}, Navigated::at(150, 80));
    });
    QTest::newRow("band") << int(VelPlotNavigator::RubberBandZoom) << Gesture([](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::RightButton, {}, Navigated::at(100, 50));
        QTest::mouseMove(n.widget.get(), Navigated::at(200, 150));
        QTest::mouseRelease(n.widget.get(), Qt::RightButton, {}, Navigated::at(200, 150));
    });
    QTest::newRow("pinch") << int(VelPlotNavigator::PinchZoom)
                           << Gesture([](Navigated &n) { n.pinch(Qt::ZoomNativeGesture, { 95, 60 }, 0.25); });
    QTest::newRow("keys") << int(VelPlotNavigator::KeyboardNavigation)
                          << Gesture([](Navigated &n) { n.key(Qt::Key_Right); });
    QTest::newRow("double click") << int(VelPlotNavigator::DoubleClickFit) << Gesture([](Navigated &n) {
        // The data spans less than the limits, so a fit that still ran would show as a change.
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        set->addPoint(10, 10);
        set->addPoint(110, 60);
        n.widget->addPlotObject(set);
        // The left presses of the double click would otherwise meet a drag that is still switched
        // on.
        n.navigator->setGestureEnabled(VelPlotNavigator::DragPan, false);
        QTest::mouseDClick(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
    });
}

// The same kinds of events as in gestures(), with the matching gesture switched off: limits and
// both signals must stay untouched.
void tst_PlotNavigator::switchedOffGesturesPassEventsOn()
{
    QFETCH(int, off);
    QFETCH(Gesture, gesture);
    Navigated n;
    QVERIFY(QTest::qWaitForWindowExposed(n.widget.get()));
    n.widget->setFocus();
    n.navigator->setGestureEnabled(VelPlotNavigator::Gesture(off), false);
    QVERIFY(!n.navigator->isGestureEnabled(VelPlotNavigator::Gesture(off)));
    gesture(n);
    QCOMPARE(n.widget->dataRect(), QRectF(0, 0, 380, 240));
    QVERIFY(n.limitsChanged->isEmpty());
    QVERIFY(n.gestureFinished->isEmpty());
}

// The secondary limits take the same relative change at every step, and undo takes them
// back too; limits set to none stay none.
void tst_PlotNavigator::secondaryLimitsFollow()
{
    Navigated n;
    // Ten secondary units to each primary one, starting at -100 and 1000, so the expected values
    // follow from the primary limits at any time.
    n.widget->setSecondaryLimits(-100, 3700, 1000, 3400);
    n.wheel({ 95, 60 }, { 0, 120 });
    QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
    QTest::mouseMove(n.widget.get(), Navigated::at(150, 80));
    const QRectF p = n.widget->dataRect();
    // After the notch and the drag, p is (-21, 20) with 304 by 192, which makes the secondary
    // limits (-310, 1200) with 3040 by 1920. They are checked with the button still down, as they
    // have to follow each step.
    const QRectF expected(-100 + p.x() * 10, 1000 + p.y() * 10, p.width() * 10, p.height() * 10);
    QVERIFY2(near(n.widget->secondaryDataRect(), expected), qPrintable(described(n.widget->secondaryDataRect())));
    QCOMPARE(n.limitsChanged->last().at(1).toRectF(), n.widget->secondaryDataRect());
    QTest::mouseRelease(n.widget.get(), Qt::LeftButton, {}, Navigated::at(150, 80));
    // Two gestures, two steps back: first the drag, then the wheel.
    n.navigator->undo();
    n.navigator->undo();
    QCOMPARE(n.widget->dataRect(), QRectF(0, 0, 380, 240));
    QCOMPARE(n.widget->secondaryDataRect(), QRectF(-100, 1000, 3800, 2400));

    // A null rectangle stands for no secondary limits. A zoom that scaled it like real ones must
    // not bring any into being.
    n.widget->clearSecondaryLimits();
    n.navigator->zoom(2, { 10, 10 });
    QVERIFY(n.widget->secondaryDataRect().isNull());
}

void tst_PlotNavigator::bounds_data()
{
    QTest::addColumn<Gesture>("bind");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QRectF>("expected");

    // 50 notches make a factor of about 70000 in either direction, far past the bounds set in the
    // rows.
    const Gesture zoomIn = [](Navigated &n) {
        for (int i = 0; i < 50; ++i)
            n.wheel({ 95, 60 }, { 0, 120 });
    };
    const Gesture zoomOut = [](Navigated &n) {
        for (int i = 0; i < 50; ++i)
            n.wheel({ 95, 60 }, { 0, -120 });
    };
    // The spans stop at a tenth, 38 by 24. The value under the cursor keeps its place even at the
    // stop, so x starts at 95 - 0.25 * 38 = 85.5.
    QTest::newRow("smallest span, kept about the cursor")
            << Gesture([](Navigated &n) { n.navigator->setMinimumSpan({ 38, 24 }); }) << zoomIn
            << zoomedAbout(95, 60, 10);
    // A 0 leaves that direction without a bound. The null rectangle sends bounds() to its own
    // checks.
    QTest::newRow("largest span in one direction")
            << Gesture([](Navigated &n) { n.navigator->setMaximumSpan({ 760, 0 }); }) << zoomOut
            << QRectF(); // checked below: x at 760, y free
    // The drag asks for -200 and -90 and gets the bounds' corner. The spans stay 380 by 240: a pan
    // at the edge must not turn into a zoom.
    QTest::newRow("bounds stop a pan at their edge")
            << Gesture([](Navigated &n) { n.navigator->setLimitBounds({ -100, -50, 1000, 1000 }); })
            << Gesture([](Navigated &n) {
                   QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
                   QTest::mouseMove(n.widget.get(), Navigated::at(300, 10));
                   QTest::mouseRelease(n.widget.get(), Qt::LeftButton, {}, Navigated::at(300, 10));
               })
            << QRectF(-100, -50, 380, 240);
    QTest::newRow("bounds cap a zoom out at their size")
            << Gesture([](Navigated &n) { n.navigator->setLimitBounds({ -100, -50, 1000, 500 }); }) << zoomOut
            << QRectF(-100, -50, 1000, 500);
    // Each pixel keeps 2^12 steps of the doubles about the cursor's value.
    const double sx = 95 * 380 * 0x1p-40, sy = 180 * 240 * 0x1p-40;
    // A double has 52 bits after the leading one, so 2^12 steps a pixel need 2^-40 of the value
    // for each, times 380 or 240 pixels. That is about 3.3e-8 in x, where near() still allows
    // 1e-9, a thirtieth of it.
    QTest::newRow("a largest span too small to resolve gives way to the smallest that resolves")
            << Gesture([](Navigated &n) { n.navigator->setMaximumSpan({ 1e-300, 1e-300 }); })
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }); })
            << QRectF(95 - 0.25 * sx, 180 - 0.75 * sy, sx, sy);
    // Here the span starts at the bounds' corner instead of lying about the cursor, and grows past
    // the bounds to the smallest width that resolves.
    QTest::newRow("bounds too narrow to resolve give way too")
            << Gesture([](Navigated &n) { n.navigator->setLimitBounds({ 95, 180, 1e-300, 1e-300 }); })
            << Gesture([](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }); })
            << QRectF(95, 180, 95 * 380 * 0x1p-40, 180 * 240 * 0x1p-40);
    // In x the bounds' 20 units replace a span of 1e300. In y an ordinary notch about the centre
    // leaves 192 of 240, starting at 24.
    QTest::newRow("limits far outside the bounds come back within them")
            << Gesture([](Navigated &n) {
                   n.widget->setLimits(0, 1e300, 0, 240);
                   n.navigator->setLimitBounds({ -5, 0, 20, 240 });
               })
            << Gesture([](Navigated &n) { n.wheel({ 190, 120 }, { 0, 120 }); })
            << QRectF(-5, 24, 20, 192);
    // The box lies at values 370 to 375 and 230 to 235. Widened to 50 about its middle it would
    // reach 397.5 and 257.5, so it is pushed back to end at 380 and 240.
    QTest::newRow("a band reaching past the bounds ends at them") << Gesture([](Navigated &n) {
        n.navigator->setLimitBounds({ 0, 0, 380, 240 });
        n.navigator->setMinimumSpan({ 50, 50 });
    }) << Gesture([](Navigated &n) { n.navigator->zoomToRect({ 370, 5, 5, 5 }); })
            << QRectF(330, 190, 50, 50);
}

void tst_PlotNavigator::bounds()
{
    QFETCH(Gesture, bind);
    QFETCH(Gesture, gesture);
    QFETCH(QRectF, expected);
    Navigated n;
    // The bounds are set on a plot that is already attached, and take effect at the gesture that
    // follows.
    bind(n);
    gesture(n);
    const QRectF got = n.widget->dataRect();
    if (!expected.isNull()) {
        QVERIFY2(near(got, expected), qPrintable(described(got)));
    } else {
        QCOMPARE(got.width(), 760.0);
        // The width stands at its bound while the height has gone on growing, so a bound in x
        // doesn't hold y back.
        QVERIFY(got.height() > 1e4);
    }
}

void tst_PlotNavigator::zoomStaysResolvable_data()
{
    QTest::addColumn<QRectF>("limits");

    QTest::newRow("about 0") << QRectF(-1, -1, 2, 2);
    // Near 1e12 neighbouring doubles lie about 0.0001 apart, so zooming in reaches the end of
    // their precision much sooner than near 0.
    QTest::newRow("far from 0") << QRectF(1e9, -1e12, 380, 240);
    QTest::newRow("at the edge of the doubles") << QRectF(-1e307, -1e307, 1e307, 1e307);
}

// However far a zoom goes, neighbouring pixels keep distinct data, a pan by a pixel moves
// the limits, and nothing overflows.
void tst_PlotNavigator::zoomStaysResolvable()
{
    QFETCH(QRectF, limits);
    Navigated n;
    n.widget->setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    // Each step asks for 1e10, so the end of what doubles can tell apart comes within the first
    // few. The others must leave the limits usable.
    for (int i = 0; i < 5000; ++i)
        n.navigator->zoom(1e10, { 95, 60 });
    QRectF got = n.widget->dataRect();
    QVERIFY(got.width() > 0 && got.height() > 0);
    // Strictly smaller: two neighbouring pixels that map to the same value would mean the span has
    // become too narrow. In y the values fall as the pixels go down.
    for (const int x : { 0, 1, 95, 96, 379 })
        QVERIFY(n.widget->mapFromWidget(QPointF(x, 0)).x() < n.widget->mapFromWidget(QPointF(x + 1, 0)).x());
    for (const int y : { 0, 59, 60, 239 })
        QVERIFY(n.widget->mapFromWidget(QPointF(0, y)).y() > n.widget->mapFromWidget(QPointF(0, y + 1)).y());
    n.navigator->pan({ 1, 1 });
    // If a pixel were worth less than a step of the doubles, the sum would round back to the old
    // limit and the plot would stick.
    QVERIFY(n.widget->dataRect().x() < got.x() && n.widget->dataRect().y() > got.y());

    // Asks for far more than the largest double, about 1.8e308. The width is checked as well as
    // the ends, because the difference of two finite limits can overflow.
    for (int i = 0; i < 5000; ++i)
        n.navigator->zoom(1e-10, { 95, 60 });
    got = n.widget->dataRect();
    QVERIFY(std::isfinite(got.left()) && std::isfinite(got.right()) && std::isfinite(got.width()));
    QVERIFY(std::isfinite(got.top()) && std::isfinite(got.bottom()) && std::isfinite(got.height()));
    QVERIFY(got.width() > 1e300 && got.height() > 1e300);
    n.navigator->pan({ -1e300, 1e300 });
    // A factor that is no number, and then a position at infinity, must not get into the limits.
    n.navigator->zoom(std::numeric_limits<double>::quiet_NaN(), { 95, 60 });
    n.navigator->zoom(2, { std::numeric_limits<double>::infinity(), -1e300 });
    got = n.widget->dataRect();
    QVERIFY(std::isfinite(got.left()) && std::isfinite(got.right()) && got.width() > 0);
    QVERIFY(std::isfinite(got.top()) && std::isfinite(got.bottom()) && got.height() > 0);
    QImage image(n.widget->size(), QImage::Format_ARGB32);
    // Nothing is compared here; painting with limits this extreme just has to come to an end.
    n.widget->render(&image);
}

void tst_PlotNavigator::historyGoesBackGestureByGesture()
{
    Navigated n;
    // Before the first gesture home is a null rectangle, and neither call below may signal.
    QCOMPARE(n.navigator->homeLimits(), QRectF());
    n.navigator->home(); // nowhere to go yet
    n.navigator->undo();
    QVERIFY(n.gestureFinished->isEmpty());

    n.navigator->pan({ 10, 0 });
    const QRectF afterPan = n.widget->dataRect();
    n.navigator->zoom(2, { 0, 0 });
    const QRectF afterZoom = n.widget->dataRect();
    // The next gesture has to store the limits it finds, not the ones the last gesture left.
    n.widget->setLimits(5, 6, 7, 8); // by the application, between gestures
    n.navigator->zoomToRect({ 10, 10, 100, 100 });
    QVERIFY(n.widget->dataRect() != afterZoom);
    // Each entry is what a gesture started from. The limits after the zoom are missing, since the
    // application replaced them before another gesture began.
    QCOMPARE(n.navigator->history(), (QList<QRectF> { QRectF(0, 0, 380, 240), afterPan, QRectF(5, 7, 1, 1) }));

    n.navigator->undo();
    QCOMPARE(n.widget->dataRect(), QRectF(5, 7, 1, 1));
    n.navigator->undo();
    QCOMPARE(n.widget->dataRect(), afterPan);
    n.navigator->home();
    QCOMPARE(n.widget->dataRect(), QRectF(0, 0, 380, 240));
    // home() stored the limits after the pan before it left them, so one step back returns there.
    n.navigator->undo(); // Home is a gesture too
    QCOMPARE(n.widget->dataRect(), afterPan);
    QCOMPARE(n.navigator->history(), QList<QRectF> { QRectF(0, 0, 380, 240) });
    // A pan, a zoom, a zoom to a box, three steps back and one way home. The two calls at the
    // start don't count.
    QCOMPARE(n.gestureFinished->count(), 7);

    // The oldest go first beyond 1000; home stays where it was.
    for (int i = 0; i < 1005; ++i)
        n.navigator->pan({ 1, 0 });
    // 1 entry was left and 1005 are added, so the first limits themselves drop out. Home still
    // knows them, so it can't be read from the oldest entry.
    QCOMPARE(n.navigator->history().size(), 1000);
    QCOMPARE(n.navigator->homeLimits(), QRectF(0, 0, 380, 240));
    n.navigator->clearHistory();
    QVERIFY(n.navigator->history().isEmpty());
    // Clearing forgets home too; the next gesture sets it anew.
    QCOMPARE(n.navigator->homeLimits(), QRectF());
}

// While the right button drags, a band in the foreground colour outlines the box over the
// plot, filled faintly; it goes when the drag ends.
void tst_PlotNavigator::rubberBandIsDrawnWhileDragging()
{
    Navigated n;
    QVERIFY(QTest::qWaitForWindowExposed(n.widget.get()));
    n.widget->setBackgroundColor(Qt::black);
    n.widget->setForegroundColor(Qt::white);
    const QImage before = n.widget->grab().toImage();
    QTest::mousePress(n.widget.get(), Qt::RightButton, {}, Navigated::at(100, 50));
    QTest::mouseMove(n.widget.get(), Navigated::at(200, 150));
    const QImage during = n.widget->grab().toImage();
    // The band from 100 to 200 covers pixels 100 to 199, so its last column and row are one short
    // of where the mouse is.
    const QPoint topLeft = Navigated::at(100, 50), bottomRight = Navigated::at(199, 149);
    // Three corners and a point on the top edge. The 150 there is a widget position, 110 in the
    // plot area, and lies within the band.
    for (const QPoint &edge : { topLeft, bottomRight, QPoint(topLeft.x(), bottomRight.y()), QPoint(150, topLeft.y()) })
        QCOMPARE(during.pixelColor(edge), QColor(Qt::white));
    const QColor inside = during.pixelColor(Navigated::at(150, 100));
    // White laid thinly over black gives a dark grey. A range is asked for, so a small change of
    // opacity doesn't fail the test.
    QVERIFY2(inside.red() > 30 && inside.red() < 70, qPrintable(inside.name()));
    // The first two points touch the band's corners from outside, which catches an outline that is
    // a pixel too wide.
    for (const QPoint &outside : { Navigated::at(99, 49), Navigated::at(200, 150), Navigated::at(300, 200) })
        QCOMPARE(during.pixel(outside), before.pixel(outside));
    QTest::mouseRelease(n.widget.get(), Qt::RightButton, {}, Navigated::at(200, 150));
    n.navigator->undo();
    // The release zoomed, so the limits go back first. After that a picture that differs would
    // show a trace of the band.
    QCOMPARE(n.widget->grab().toImage(), before);
}

// Attaching gives the widget the keyboard focus and touch events it needs, and detaching
// takes back exactly that, leaving what the application set.
void tst_PlotNavigator::attachingChangesOnlyWhatItPutsBack()
{
    VelPlotWidget widget;
    QCOMPARE(widget.focusPolicy(), Qt::NoFocus);
    {
        // Lives in a block of its own, so its destructor does the detaching before the checks
        // below.
        VelPlotNavigator navigator(&widget);
        QCOMPARE(widget.focusPolicy(), Qt::StrongFocus);
        QVERIFY(widget.testAttribute(Qt::WA_AcceptTouchEvents));
        // The touch attribute follows the pinch gesture, and switching it on again sets the
        // attribute that the destructor has to take back.
        navigator.setGestureEnabled(VelPlotNavigator::PinchZoom, false);
        QVERIFY(!widget.testAttribute(Qt::WA_AcceptTouchEvents));
        navigator.setGestureEnabled(VelPlotNavigator::PinchZoom, true);
    }
    QCOMPARE(widget.focusPolicy(), Qt::NoFocus);
    QVERIFY(!widget.testAttribute(Qt::WA_AcceptTouchEvents));

    // Now both are set before attaching, so detaching must restore the remembered values rather
    // than clear them.
    widget.setFocusPolicy(Qt::ClickFocus);
    widget.setAttribute(Qt::WA_AcceptTouchEvents);
    VelPlotNavigator navigator(&widget);
    navigator.detach();
    QCOMPARE(widget.focusPolicy(), Qt::ClickFocus);
    QVERIFY(widget.testAttribute(Qt::WA_AcceptTouchEvents));
    QCOMPARE(navigator.widget(), nullptr);
}

// The widget goes first, in the middle of a drag and of a band: the navigator, a child
// of another object, lives on detached.
void tst_PlotNavigator::widgetDeletedDuringADrag()
{
    QObject owner;
    // The left button is in the middle of a pan and the right one in the middle of a band when the
    // widget goes.
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
        auto widget = std::make_unique<VelPlotWidget>();
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        auto *navigator = new VelPlotNavigator(widget.get());
        // A QObject deletes its children, so a navigator below the widget would go with it. Under
        // the owner it outlives the widget and has to let go of it.
        navigator->setParent(&owner);
        QTest::mousePress(widget.get(), button, {}, QPoint(100, 100));
        QTest::mouseMove(widget.get(), QPoint(150, 120));
        widget.reset();
        QCOMPARE(navigator->widget(), nullptr);
        // With no widget left, calls must simply return.
        navigator->undo();
        navigator->zoom(2, { 1, 1 });
        // Deleting a child takes it off its parent's list, so the owner won't delete it again.
        delete navigator;
    }
}

void tst_PlotNavigator::deletedFromItsOwnSignals_data()
{
    QTest::addColumn<bool>("onFinished"); // else on limitsChanged
    QTest::addColumn<Gesture>("gesture");

    const Gesture wheel = [](Navigated &n) { n.wheel({ 95, 60 }, { 0, 120 }); };
    const Gesture slot = [](Navigated &n) { n.navigator->zoom(2, { 95, 60 }); };
    // The data gives the fit limits that differ from the current ones, so limitsChanged comes as
    // well.
    const Gesture doubleClick = [](Navigated &n) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        set->addPoint(10, 10);
        set->addPoint(110, 60);
        n.widget->addPlotObject(set);
        QTest::mouseDClick(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
    };
    // Detaching finishes the drag under way, which signals.
    const Gesture detachMidDrag = [](Navigated &n) {
        QTest::mousePress(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
        QTest::mouseMove(n.widget.get(), Navigated::at(150, 80));
        // In the rows on limitsChanged the move above has already deleted the navigator. In those
        // on gestureFinished it goes inside detach().
        if (n.navigator)
            n.navigator->detach();
    };
    const Gesture undo = [](Navigated &n) {
        n.navigator->zoom(2, { 95, 60 });
        // The zoom signals too, so the navigator may be gone before there is anything to undo.
        if (n.navigator)
            n.navigator->undo();
    };
    // Crosses both signals with the five ways of causing them, ten rows in all.
    for (const bool onFinished : { false, true }) {
        const char *signal = onFinished ? "gestureFinished" : "limitsChanged";
        QTest::addRow("%s, a wheel", signal) << onFinished << wheel;
        QTest::addRow("%s, a slot", signal) << onFinished << slot;
        QTest::addRow("%s, a double click", signal) << onFinished << doubleClick;
        QTest::addRow("%s, detached mid-drag", signal) << onFinished << detachMidDrag;
        QTest::addRow("%s, undo", signal) << onFinished << undo;
    }
}

// A slot may delete the navigator while it signals, from any gesture or call.
void tst_PlotNavigator::deletedFromItsOwnSignals()
{
    QFETCH(bool, onFinished);
    QFETCH(Gesture, gesture);
    Navigated n;
    QVERIFY(QTest::qWaitForWindowExposed(n.widget.get()));
    // The spies go first, which leaves the slot connected below as the test's listener to the
    // signal.
    n.limitsChanged.reset();
    n.gestureFinished.reset();
    QPointer<VelPlotNavigator> navigator = n.navigator;
    // Runs inside the navigator's own emit, so after signalling the navigator must not touch its
    // members. The lambda holds n by reference, and n outlives the connection.
    const auto gone = [&n] { delete n.navigator; };
    if (onFinished)
        QObject::connect(n.navigator, &VelPlotNavigator::gestureFinished, n.navigator, gone);
    else
        QObject::connect(n.navigator, &VelPlotNavigator::limitsChanged, n.navigator, gone);
    // The gestures see a deleted navigator as null.
    QObject::connect(n.navigator, &QObject::destroyed, n.widget.get(), [&n] { n.navigator = nullptr; });
    gesture(n);
    // Turns null on deletion, so this proves that the signal came and the slot ran.
    QVERIFY(!navigator);
    // The widget goes on without it.
    n.wheel({ 95, 60 }, { 0, 120 });
    QTest::mouseClick(n.widget.get(), Qt::LeftButton, {}, Navigated::at(100, 100));
}

QTEST_MAIN(tst_PlotNavigator)
#include "tst_plotnavigator.moc"
