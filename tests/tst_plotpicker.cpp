/*
 * Drives a picker with mouse events on a shown plot and holds its state, its signals and its
 * painting to values worked out by hand. Nearly every test makes a fresh Picked, has ready()
 * expose the window and park the cursor over the padding, and only then moves or clicks at
 * plot-area pixels that at() turns into widget pixels. What the picker signals is read from spies
 * connected before the first move, so counts start from nothing. Hover, click and readout cases
 * come as data rows, and the click rows carry a function that sets up a navigator beside the
 * picker.
 */
#include "plotfixture.h"

#include <VelPlotAxis.h>
#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotPicker.h>
#include <VelPlotWidget.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <QtCore/QPointer>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A shown plot whose plot area is 380 by 240 pixels at (40, 20), one data unit per pixel,
// with a picker, and a data set of two points mapped to plot-area pixels (100, 100) and
// (200, 50).
class Picked
{
public:
    Picked()
    {
        layOutForGestures(*widget);
        // Data y grows upwards and pixels downwards, so a point at y 140 lies on pixel row 240 -
        // 140 = 100, and one at 190 on row 50.
        widget->setLimits(0, 380, 0, 240);
        set = new VelPlotObject(Qt::white, VelPlotObject::Points, 1);
        set->addPoint(100, 140);
        set->addPoint(200, 190);
        widget->addPlotObject(set);
        widget->show();
        picker = new VelPlotPicker(widget.get());
        moved = std::make_unique<QSignalSpy>(picker, &VelPlotPicker::moved);
        hovered = std::make_unique<QSignalSpy>(picker, &VelPlotPicker::pointHovered);
        clicked = std::make_unique<QSignalSpy>(picker, &VelPlotPicker::pointClicked);
    }

    // Waits for the window and puts the cursor over the padding: the platform drops a move
    // to where the cursor already is, as it may be from the test before.
    bool ready() const
    {
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return false;
        // Two different places, so that at least one of them is a real move wherever the cursor
        // was. Both lie outside the plot area, which starts at (40, 20), so tests can still count
        // the first move inside as number one.
        QTest::mouseMove(widget.get(), QPoint(1, 1));
        QTest::mouseMove(widget.get(), QPoint(2, 2));
        return true;
    }

    // Turns a plot-area pixel into a widget pixel: at(95, 60) is (135, 80). Negative values are
    // allowed and land on the axes or padding.
    static QPoint at(int x, int y) { return QPoint(40 + x, 20 + y); }
    void leave() const
    {
        // Sent straight to the widget, so it is handled before leave() returns, while the real
        // cursor stays where it is.
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget.get(), &event);
    }

    // Declared before the spies, so it is made before the constructor's body uses it and destroyed
    // after them.
    std::unique_ptr<VelPlotWidget> widget = std::make_unique<VelPlotWidget>();
    VelPlotObject *set;
    // Not cleared when a test deletes the picker; such a test has to watch it through a QPointer
    // instead.
    VelPlotPicker *picker;
    std::unique_ptr<QSignalSpy> moved;
    std::unique_ptr<QSignalSpy> hovered;
    std::unique_ptr<QSignalSpy> clicked;
};

using Attach = std::function<void(Picked &)>;

} // namespace

// Lets a function be a column of test data. The macro specializes a template of Qt's, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Attach)

class tst_PlotPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheCursorOverThePlotArea();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row made there.
    void hoverTakesTheToolTipsReach_data();
    void hoverTakesTheToolTipsReach();
    void clicks_data();
    void clicks();
    void readout_data();
    void readout();
    void crosshairAndReadoutAreDrawnOverThePlot();
    void detachingPutsBackMouseTracking();
    void deletedFromItsOwnSignals();
    void eventsFarAwayAreNowhere();
};

void tst_PlotPicker::followsTheCursorOverThePlotArea()
{
    Picked p;
    QVERIFY(p.ready());
    QTest::mouseMove(p.widget.get(), Picked::at(95, 60));
    QVERIFY(p.picker->isInside());
    QCOMPARE(p.picker->position(), p.widget->mapFromWidget(QPointF(95, 60)));
    // A unit per pixel makes x the column itself, 95, and y is 240 - 60 = 180.
    QCOMPARE(p.picker->position(), QPointF(95, 180));
    QCOMPARE(p.moved->count(), 1);
    QCOMPARE(p.moved->last().at(0).toPointF(), QPointF(95, 180));

    QTest::mouseMove(p.widget.get(), Picked::at(-5, 60)); // over the left axis
    QVERIFY(!p.picker->isInside());
    // NaN is not equal even to itself, so the position outside is tested with isnan.
    QVERIFY(std::isnan(p.picker->position().x()) && std::isnan(p.picker->position().y()));
    QVERIFY(p.picker->readout().isEmpty());
    // Going out of the plot area is no move over it: the count stays at the one from before.
    QCOMPARE(p.moved->count(), 1);
}

void tst_PlotPicker::hoverTakesTheToolTipsReach_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("index"); // -1: none

    QTest::newRow("on the point") << QPoint(100, 100) << 0;
    // The distance is the sum of both offsets: 2 + 2 = 4 is within reach, while 3 + 2 = 5 in the
    // next row is not, though it is only about 3.6 in a straight line.
    QTest::newRow("4 pixels away across and down") << QPoint(102, 102) << 0;
    QTest::newRow("5 pixels away") << QPoint(103, 102) << -1;
    QTest::newRow("the second point") << QPoint(200, 46) << 1;
}

// A point is hovered where its tool tip would show, and leaving it, or the widget, says so once.
void tst_PlotPicker::hoverTakesTheToolTipsReach()
{
    QFETCH(QPoint, cursor);
    QFETCH(int, index);
    Picked p;
    QVERIFY(p.ready());
    QTest::mouseMove(p.widget.get(), Picked::at(cursor.x(), cursor.y()));
    // The picker has to agree with the widget's own lookup, which takes plot-area pixels, hence
    // the cursor without at().
    QCOMPARE(!p.widget->pointsUnderPoint(cursor).isEmpty(), index >= 0);
    if (index < 0) {
        QVERIFY(p.hovered->isEmpty());
        return;
    }
    QCOMPARE(p.hovered->count(), 1);
    QCOMPARE(p.hovered->last().at(0).value<VelPlotObject *>(), p.set);
    QCOMPARE(p.hovered->last().at(1).value<qsizetype>(), qsizetype(index));
    // One pixel down leaves (100, 100) and (200, 46) within reach, but takes (102, 102) to a
    // distance of 5. The signal for no point thus comes on this move or the next, so the count is
    // read only after both.
    QTest::mouseMove(p.widget.get(), Picked::at(cursor.x(), cursor.y() + 1)); // still within reach or not
    QTest::mouseMove(p.widget.get(), Picked::at(300, 200));
    QCOMPARE(p.hovered->last().at(0).value<VelPlotObject *>(), nullptr);
    QCOMPARE(p.hovered->last().at(1).value<qsizetype>(), qsizetype(-1));
    const int count = p.hovered->count();
    // Nothing is hovered any more, so leaving the widget must not signal it a second time.
    p.leave();
    QCOMPARE(p.hovered->count(), count);
}

void tst_PlotPicker::clicks_data()
{
    QTest::addColumn<Attach>("attach");
    QTest::addColumn<QPoint>("release"); // plot-area pixel
    QTest::addColumn<bool>("picked");

    const Attach alone = [](Picked &) { };
    const Attach navigatorAfter = [](Picked &p) { new VelPlotNavigator(p.widget.get()); };
    // Attaching the picker again puts it after the navigator, the reverse of the order in
    // navigatorAfter.
    const Attach navigatorBefore = [](Picked &p) {
        p.picker->detach();
        new VelPlotNavigator(p.widget.get());
        p.picker->attach(p.widget.get());
    };
    QTest::newRow("a click") << alone << QPoint(100, 100) << true;
    QTest::newRow("a drag is no click") << alone << QPoint(120, 100) << false;
    // Released a pixel from the press, which still counts as a click; the 20 and 30 pixels of the
    // drag rows do not.
    QTest::newRow("a click with a navigator attached after") << navigatorAfter << QPoint(101, 100) << true;
    QTest::newRow("a click with a navigator attached before") << navigatorBefore << QPoint(100, 100) << true;
    QTest::newRow("a navigator's drag is no click") << navigatorAfter << QPoint(130, 100) << false;
}

void tst_PlotPicker::clicks()
{
    QFETCH(Attach, attach);
    QFETCH(QPoint, release);
    QFETCH(bool, picked);
    Picked p;
    QVERIFY(p.ready());
    attach(p);
    // The press is on the first point in every row, so a picked point has index 0 and only the
    // release decides whether it is a click.
    QTest::mousePress(p.widget.get(), Qt::LeftButton, {}, Picked::at(100, 100));
    QTest::mouseMove(p.widget.get(), Picked::at(release.x(), release.y()));
    QTest::mouseRelease(p.widget.get(), Qt::LeftButton, {}, Picked::at(release.x(), release.y()));
    QCOMPARE(p.clicked->count(), picked ? 1 : 0);
    if (picked) {
        QCOMPARE(p.clicked->last().at(0).value<VelPlotObject *>(), p.set);
        QCOMPARE(p.clicked->last().at(1).value<qsizetype>(), qsizetype(0));
    }
}

void tst_PlotPicker::readout_data()
{
    // Left and right are the x limits, top and bottom the y limits, with top the lower value.
    QTest::addColumn<QRectF>("limits");
    QTest::addColumn<char>("format");
    QTest::addColumn<QString>("expected"); // at plot-area pixel (95, 60)

    QTest::newRow("a pixel a unit: whole numbers") << QRectF(0, 0, 380, 240) << 'g' << QStringLiteral("95, 180");
    // A pixel is 0.01 wide and 0.0001 high here. Column 95 is 1e9 + 0.95, which takes twelve
    // digits to tell from its neighbours, and row 60 is 0.024 * 180 / 240 = 0.018.
    QTest::newRow("a tiny span far from 0: every digit a pixel needs")
            << QRectF(1e9, 0, 3.8, 0.024) << 'g' << QStringLiteral("1000000000.95, 0.018");
    // Two decimals suit a pixel of 0.01, and fixed format keeps the last zero of 2.4 * 0.75 =
    // 1.80.
    QTest::newRow("fixed decimals") << QRectF(0, 0, 3.8, 2.4) << 'f' << QStringLiteral("0.95, 1.80");
    QTest::newRow("times of day as the axis writes them")
            << QRectF(6, 0, 3.8, 240) << 't' << QStringLiteral("%1, 180");
}

void tst_PlotPicker::readout()
{
    QFETCH(QRectF, limits);
    QFETCH(char, format);
    QFETCH(QString, expected);
    Picked p;
    QVERIFY(p.ready());
    p.widget->setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    p.widget->axis(VelPlotWidget::BottomAxis)->setTickLabelFormat(format);
    // In the time row the left axis keeps its own format, so y still reads as the plain number
    // 180.
    if (format != 't')
        p.widget->axis(VelPlotWidget::LeftAxis)->setTickLabelFormat(format);
    QTest::mouseMove(p.widget.get(), Picked::at(95, 60));
    if (format == 't')
        expected = expected.arg(p.widget->axis(VelPlotWidget::BottomAxis)->tickLabel(6.95));
    QCOMPARE(p.picker->readout(), expected);
}

// Lines in the foreground colour cross the plot area at the cursor's pixel, and the
// readout sits below and right of it; they go when the cursor leaves.
void tst_PlotPicker::crosshairAndReadoutAreDrawnOverThePlot()
{
    Picked p;
    QVERIFY(p.ready());
    // With no points drawn, the picker's painting is what tells the two pictures apart.
    p.widget->removeAllPlotObjects();
    const QImage before = p.widget->grab().toImage();
    // Away from the ticks, which reach into the plot area along its edges.
    QTest::mouseMove(p.widget.get(), Picked::at(95, 63));
    const QImage during = p.widget->grab().toImage();
    // Row 30 is well away from the horizontal line at row 63, so this is the colour of the
    // vertical line alone. Widget pixels serve as image pixels, which needs a device pixel ratio
    // of 1.
    const QRgb line = during.pixel(Picked::at(95, 30));
    QVERIFY2(qRed(line) > 120 && qRed(line) < 200, qPrintable(QString::number(line, 16)));
    // One pixel in from each edge of the area, whose columns run from 0 to 379 and rows from 0 to
    // 239: the lines span it.
    for (const QPoint &on : { Picked::at(95, 1), Picked::at(95, 238), Picked::at(1, 63), Picked::at(378, 63) })
        QCOMPARE(during.pixel(on), line);
    // The pixels on either side are unchanged, so each line is one pixel wide and does not blur
    // into its neighbours.
    for (const QPoint &off : { Picked::at(94, 30), Picked::at(96, 30), Picked::at(30, 62), Picked::at(30, 64) })
        QCOMPARE(during.pixel(off), before.pixel(off));
    // The readout's box starts 10 pixels below and right of the cursor.
    QCOMPARE(during.pixel(Picked::at(95 + 10, 63 + 12)), line);
    p.leave();
    QCOMPARE(p.widget->grab().toImage(), before);

    p.picker->setCrosshairShown(false);
    p.picker->setReadoutShown(false);
    QTest::mouseMove(p.widget.get(), Picked::at(95, 63));
    QCOMPARE(p.widget->grab().toImage(), before);
}

void tst_PlotPicker::detachingPutsBackMouseTracking()
{
    VelPlotWidget widget;
    auto *picker = new VelPlotPicker(&widget);
    // Without mouse tracking Qt sends moves only while a button is down, so attaching has to turn
    // it on.
    QVERIFY(widget.hasMouseTracking());
    picker->detach();
    QVERIFY(!widget.hasMouseTracking());
    // Tracking was already on before this attachment, so deleting the picker must leave it on
    // rather than just switch it off.
    widget.setMouseTracking(true);
    picker->attach(&widget);
    delete picker;
    QVERIFY(widget.hasMouseTracking());
}

// A slot may delete the picker while it signals a move or a hover.
void tst_PlotPicker::deletedFromItsOwnSignals()
{
    for (bool onHover : { false, true }) {
        Picked p;
        QVERIFY(p.ready());
        // Runs inside the emission, since the connection is direct; after the signal the picker's
        // code may no longer touch its members.
        const auto gone = [&p] { delete p.picker; };
        if (onHover)
            QObject::connect(p.picker, &VelPlotPicker::pointHovered, p.picker, gone);
        else
            QObject::connect(p.picker, &VelPlotPicker::moved, p.picker, gone);
        // Taken before the move, while the pointer is valid; it turns null when the picker is
        // destroyed.
        const QPointer<VelPlotPicker> picker = p.picker;
        QTest::mouseMove(p.widget.get(), Picked::at(100, 100)); // over the first point
        QVERIFY(!picker);
        QVERIFY(!p.widget->hasMouseTracking());
        // The widget has to go on taking moves with the picker gone.
        QTest::mouseMove(p.widget.get(), Picked::at(101, 100));
    }
}

// NaN and positions beyond the int range, as a caller may send them, are no pixel of the plot.
void tst_PlotPicker::eventsFarAwayAreNowhere()
{
    Picked p;
    QVERIFY(p.ready());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 3e9 is beyond the largest int, 2147483647, and converting such a value or NaN to int is
    // undefined in C++. The events are built by hand because QTest's mouse functions take
    // whole-number positions.
    for (const QPointF &at : { QPointF(nan, 60), QPointF(1e300, 60), QPointF(60, -1e300), QPointF(3e9, 3e9) }) {
        QMouseEvent move(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p.widget.get(), &move);
        QVERIFY(!p.picker->isInside());
        QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.widget.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p.widget.get(), &release);
    }
    QCOMPARE(p.moved->count(), 0);
    // Press and release share a position each time, so it is the place, not a drag, that keeps
    // these from being clicks.
    QCOMPARE(p.clicked->count(), 0);
}

// Makes the QApplication that widgets need. The moc output is included below because the class
// with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_PlotPicker)
#include "tst_plotpicker.moc"
