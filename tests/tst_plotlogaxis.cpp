/*
 * Checks logarithmic directions of a plot widget from end to end: mapping between data and pixels,
 * drawing, tick marks and labels, hit tests, readouts, fitting, zooming and dragging. Qt Test runs
 * the slots of one class; a slot ending in _data fills a table, and its namesake runs once for
 * each row. Many tests take a plot from plainPlot(), whose area fills the widget so that expected
 * pixels can be worked out by hand, set limits, switch directions to logarithmic, and compare
 * mapped points, ticks or rendered pixels with literals. Each test builds its own plots or axes,
 * so no state passes from one to the next.
 */
#include "plotfixture.h"

#include <VelPlotAxis.h>
#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotPicker.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Serves both as a data value and as a tick limit. It compares false with everything, itself
// included, so a check written as value <= 0 does not catch it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A plot whose mask tests may read.
class LogPlot : public VelPlotWidget
{
public:
    using VelPlotWidget::plotMask;
};

// A plot whose plot area is the whole widget, width by height pixels, with hidden axes:
// every lit pixel is data.
std::unique_ptr<LogPlot> plainPlot(int width = 300, int height = 200)
{
    auto w = std::make_unique<LogPlot>();
    w->setFrameStyle(QFrame::NoFrame);
    w->setLeftPadding(0);
    w->setRightPadding(0);
    w->setTopPadding(0);
    w->setBottomPadding(0);
    for (VelPlotWidget::Axis a : { VelPlotWidget::LeftAxis, VelPlotWidget::BottomAxis, VelPlotWidget::RightAxis,
                                   VelPlotWidget::TopAxis })
        w->axis(a)->setVisible(false);
    // The plot is not shown here, and Qt holds back a hidden widget's resize event until it is.
    // setPixRect() is therefore called by hand after the size, paddings and axes are settled; a
    // test that resizes a hidden plot later has to call it again.
    w->resize(width, height);
    w->setPixRect();
    return w;
}

// Paints the widget at its own size, so image and widget coordinates agree. A new QImage holds
// arbitrary memory; the opaque fill gives comparisons a fixed start, and being not black it makes
// any pixel the widget leaves unpainted count as lit in litIn().
QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Counts the pixels that are not exactly opaque black, so it relies on the plot's background being
// black. QRect's right() and bottom() are the last column and row inside it, hence the <= in both
// loops. The rectangle must lie within the image: QImage::pixel() warns about a coordinate
// outside, and init() turns warnings into failures.
int litIn(const QImage &image, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    return n;
}

// The tolerance scales with the larger magnitude, so one bound suits 1e-300 as well as 1e300. Two
// zeros are close, zero and any other number are not for a bound below 1, and a NaN on either side
// gives false.
bool closeTo(double a, double b, double relative)
{
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// Takes the exponent already written in superscript characters, as UTF-8: the superscript three
// alone gives ten cubed. The characters are spelt out in the tests rather than computed, so a
// wrong digit in a label cannot be repeated in the expectation.
QString superscriptPower(const char *digits)
{
    return QStringLiteral("10") + QString::fromUtf8(digits);
}

} // namespace

class tst_PlotLogAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every row of its table, so the warning
    // rule is in force for each of them.
    void init();

    // The order of these declarations is the order in which the tests run. A pair must keep
    // matching names, since Qt Test finds the table of a test by adding _data to its name.
    void mapsByTheLogarithm_data();
    void mapsByTheLogarithm();
    void mapsBackIntoTheSamePixel_data();
    void mapsBackIntoTheSamePixel();
    void secondaryLimitsMapByTheirLogarithms();
    void limitsNotAllPositiveStayLinear();
    void switchingOffGivesTheLinearPictureBack();

    void valuesAtOrBelowZeroAreNotDrawn_data();
    void valuesAtOrBelowZeroAreNotDrawn();
    void barsRiseFromTheBottomEdge();
    void hugeRangesDrawWithoutTrouble();

    void tickMarks_data();
    void tickMarks();
    void tickLabels_data();
    void tickLabels();
    void widgetAxesGetLogTicksOfTheirLength();
    void gridFollowsTheDecades();

    void hitTestFindsPointsWhereTheyAreDrawn();
    void toolTipOnALogPlot();
    void pickerReadsOutTheLogValue();

    void fitUsesPositiveDataOnly_data();
    void fitUsesPositiveDataOnly();

    void wheelZoomKeepsTheDataUnderTheCursor();
    void dragAndBandActOnDecades();
    void zoomingStaysPositiveAndResolvable();

    void reducedSeriesDrawsTheSamePixels_data();
    void reducedSeriesDrawsTheSamePixels();
};

// The pattern matches from the start any message except the one named in the negative lookahead.
// The $ inside the lookahead limits the exception to that exact text: a longer message beginning
// with the same words still fails the test.
void tst_PlotLogAxis::init()
{
    // The offscreen platform cannot raise a tool tip's window, and says so.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support raise\\(\\)$)")));
}

void tst_PlotLogAxis::mapsByTheLogarithm_data()
{
    QTest::addColumn<bool>("logX");
    QTest::addColumn<bool>("logY");
    QTest::addColumn<QPointF>("data");
    QTest::addColumn<QPointF>("pixel");
    // Limits 1 to 1000 on both directions over 300 by 200 pixels: a decade is 100 pixels
    // across and 200/3 down.
    QTest::newRow("log x, a decade a hundred pixels") << true << false << QPointF(10, 1) << QPointF(100, 200);
    // The upper limits land on the far edges of the area, x 300 and y 0. Column 300 is one past
    // the last pixel, 299, as limits name edges and not pixel centres.
    QTest::newRow("log x, the upper limit") << true << false << QPointF(1000, 1000) << QPointF(300, 0);
    // The square root of 10 is half a decade above 1, so it lies at 50. In the linear y, 500.5 is
    // the midpoint of 1 to 1000 and lies at 100, which shows that one direction can be logarithmic
    // without the other.
    QTest::newRow("log x, between decades") << true << false << QPointF(std::sqrt(10.0), 500.5) << QPointF(50, 100);
    // 100 is two of the three decades up from the bottom: 200 - 200 * 2 / 3 = 66.67. Pixel y grows
    // downwards while data y grows upwards.
    QTest::newRow("log y, a decade") << false << true << QPointF(500.5, 100) << QPointF(150, 200.0 / 3);
    // Mapping does not clamp. 1e4 is four decades above 1, so it lies at 400, a decade past the
    // right edge; 0.1 is one decade below 1 and lies 66.67 pixels under the bottom edge.
    QTest::newRow("both, beyond the limits") << true << true << QPointF(1e4, 0.1) << QPointF(400, 200 + 200.0 / 3);
}

void tst_PlotLogAxis::mapsByTheLogarithm()
{
    QFETCH(bool, logX);
    QFETCH(bool, logY);
    QFETCH(QPointF, data);
    QFETCH(QPointF, pixel);
    const auto w = plainPlot();
    w->setLimits(1, 1000, 1, 1000);
    w->setLogarithmic(Qt::Horizontal, logX);
    w->setLogarithmic(Qt::Vertical, logY);
    // Both flags are read back, so a call for one direction that also changed the other would show
    // up in the rows where only one is on.
    QCOMPARE(w->isLogarithmic(Qt::Horizontal), logX);
    QCOMPARE(w->isLogarithmic(Qt::Vertical), logY);
    const QPointF mapped = w->mapToWidget(data);
    QVERIFY2(std::abs(mapped.x() - pixel.x()) < 1e-4 && std::abs(mapped.y() - pixel.y()) < 1e-4,
             qPrintable(QStringLiteral("(%1, %2)").arg(mapped.x()).arg(mapped.y())));
}

void tst_PlotLogAxis::mapsBackIntoTheSamePixel_data()
{
    QTest::addColumn<QRectF>("limits");
    // The rectangles hold data limits as x, y, width and height, so 1 and 999 mean 1 to 1000.
    // top() is the lower y limit here, not the upper one.
    QTest::newRow("three decades") << QRectF(1, 1, 999, 999);
    // 2 to 3 across and 3 to 3.5 up: neither range contains a power of ten, so mapping must not
    // depend on one being in view.
    QTest::newRow("less than a decade") << QRectF(2, 3, 1, 0.5);
    QTest::newRow("tiny values") << QRectF(1e-12, 1e-9, 1e-10, 1e-7);
    // Adding 1e-300 to 1e300 rounds to 1e300, so right() and bottom() come out as exactly the
    // upper limit meant. That is 600 decades, or two per pixel across and three per pixel down.
    QTest::newRow("1e-300 to 1e300") << QRectF(1e-300, 1e-300, 1e300, 1e300);
}

// Every pixel's data point maps back into that pixel, on both directions, and the data
// at a pixel rises by the same ratio from pixel to pixel.
void tst_PlotLogAxis::mapsBackIntoTheSamePixel()
{
    QFETCH(QRectF, limits);
    const auto w = plainPlot();
    w->setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    for (double px : { 0.0, 17.0, 150.0, 299.0 }) {
        for (double py : { 0.0, 99.0, 199.0 }) {
            const QPointF data = w->mapFromWidget(QPointF(px, py));
            QVERIFY(data.x() > 0 && data.y() > 0);
            // The way back is checked in pixels and not in data, as one pixel covers very
            // different amounts of data at the two ends: 0.02 near 1 and about 23 near 1000 in the
            // first row.
            const QPointF back = w->mapToWidget(data);
            QVERIFY2(std::abs(back.x() - px) < 1e-3 && std::abs(back.y() - py) < 1e-3,
                     qPrintable(QStringLiteral("(%1, %2) came back as (%3, %4)")
                                        .arg(px).arg(py).arg(back.x()).arg(back.y())));
        }
    }
    // In the first row 300 pixels cover three decades, so the ratio from one pixel to the next is
    // 10 to the power 0.01, about 1.023, at the left edge and at 200 alike. A linear mapping would
    // give a ratio of 4.33 at the left edge and far less at 200.
    const double ratio = w->mapFromWidget(QPointF(1, 0)).x() / w->mapFromWidget(QPointF(0, 0)).x();
    QVERIFY(closeTo(w->mapFromWidget(QPointF(201, 0)).x() / w->mapFromWidget(QPointF(200, 0)).x(), ratio, 1e-9));
}

void tst_PlotLogAxis::secondaryLimitsMapByTheirLogarithms()
{
    const auto w = plainPlot();
    w->setLimits(1, 1000, 1, 100);
    w->setSecondaryLimits(10, 1e4, 1e-2, 1);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    // Pixel 100 is a third of the way across, one of the three decades from 10 to 1e4, hence 100.
    // It is also halfway down, one of the two decades from 0.01 to 1, hence 0.1. The primary
    // limits differ, so using them by mistake would give other values.
    const QPointF s = w->mapFromWidgetToSecondary(QPointF(100, 100));
    QVERIFY(closeTo(s.x(), 100, 1e-12));
    QVERIFY(closeTo(s.y(), 0.1, 1e-12));
    QVERIFY(w->axis(VelPlotWidget::TopAxis)->hasLogTickMarks());
    QCOMPARE(w->axis(VelPlotWidget::TopAxis)->majorTickMarks(), (QList<double> { 10, 100, 1000, 10000 }));
    QCOMPARE(w->axis(VelPlotWidget::RightAxis)->majorTickMarks(), (QList<double> { 0.01, 0.1, 1 }));
}

// Zero or negative limits have no logarithm: the direction stays linear until they are
// positive, and turns logarithmic then.
void tst_PlotLogAxis::limitsNotAllPositiveStayLinear()
{
    const auto w = plainPlot();
    w->setLogarithmic(Qt::Horizontal, true);
    // Logarithmic is asked for while the lower limit is negative. The linear mapping has to stay
    // in force: 0.5 is the midpoint of -1 to 2, so it lies at 150.
    w->setLimits(-1, 2, 0, 1);
    QCOMPARE(w->mapToWidget(QPointF(0.5, 0.5)), QPointF(150, 100));
    QVERIFY(!w->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());
    QCOMPARE(w->axis(VelPlotWidget::BottomAxis)->majorTickMarks(), (QList<double> { -1, 0, 1, 2 }));
    // New limits alone make the direction logarithmic, with no second setLogarithmic() call, since
    // the request was kept. 10 is then the middle of 1 to 100 in decades and lies at 150; y starts
    // at 0 and stays linear.
    w->setLimits(1, 100, 0, 1);
    QVERIFY(w->isLogarithmic(Qt::Horizontal));
    QVERIFY(w->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());
    QCOMPARE(w->mapToWidget(QPointF(10, 0.5)), QPointF(150, 100));
}

void tst_PlotLogAxis::switchingOffGivesTheLinearPictureBack()
{
    const auto plotWith = [] {
        auto w = plainPlot();
        w->setLimits(1, 100, 1, 100);
        w->setShowGrid(true);
        auto *o = new VelPlotObject(Qt::red, VelPlotObject::Lines | VelPlotObject::Points, 3, VelPlotObject::Square);
        // The points run from (1, 100) to (99, 2), so all their values are positive and the whole
        // series can be drawn on both kinds of axis.
        for (int i = 1; i < 100; i += 7)
            o->addPoint(i, 101 - i);
        w->addPlotObject(o);
        return w;
    };
    const auto linear = plotWith();
    const auto toggled = plotWith();
    toggled->setLogarithmic(Qt::Horizontal, true);
    toggled->setLogarithmic(Qt::Vertical, true);
    // Without this check the comparison after switching back would also pass if switching on had
    // never changed the picture.
    QVERIFY(differingPixels(render(*linear), render(*toggled)) > 0);
    toggled->setLogarithmic(Qt::Horizontal, false);
    toggled->setLogarithmic(Qt::Vertical, false);
    // Not one pixel may differ: ticks, grid and data all have to return to what a plot that was
    // never logarithmic shows.
    QCOMPARE(differingPixels(render(*linear), render(*toggled)), 0);
    QCOMPARE(toggled->axis(VelPlotWidget::BottomAxis)->majorTickMarks(),
             linear->axis(VelPlotWidget::BottomAxis)->majorTickMarks());
    QVERIFY(!toggled->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());
}

void tst_PlotLogAxis::valuesAtOrBelowZeroAreNotDrawn_data()
{
    // The direction column names the logarithmic one, which is also the one that receives the
    // unusable value. The other direction stays linear.
    QTest::addColumn<Qt::Orientation>("direction");
    QTest::addColumn<double>("value");
    QTest::newRow("zero y") << Qt::Vertical << 0.0;
    QTest::newRow("negative y") << Qt::Vertical << -5.0;
    QTest::newRow("NaN y") << Qt::Vertical << NaN;
    QTest::newRow("zero x") << Qt::Horizontal << 0.0;
    QTest::newRow("negative x") << Qt::Horizontal << -1e300;
}

// A line through five points, the middle one of a value the logarithmic direction cannot
// show: the segments to it and its symbol are neither drawn nor marked, while the rest are.
void tst_PlotLogAxis::valuesAtOrBelowZeroAreNotDrawn()
{
    QFETCH(Qt::Orientation, direction);
    QFETCH(double, value);
    const bool alongX = direction == Qt::Horizontal;
    const auto w = plainPlot(300, 300);
    // The line runs along x at y 10 (or along y at x 10); the axis it runs along is linear.
    if (alongX)
        w->setLimits(1, 100, 0, 300);
    else
        w->setLimits(0, 300, 1, 100);
    w->setLogarithmic(direction, true);
    auto *o = new VelPlotObject(Qt::white, VelPlotObject::Lines | VelPlotObject::Points, 2, VelPlotObject::Square);
    // The label pen is white like the rest, so the label of the first point counts among the lit
    // pixels too.
    o->setLabelPen(QPen(Qt::white));
    // The linear direction has limits 0 to 300 over 300 pixels, so these are pixel positions as
    // well as data. For a line running down the plot they are given as 300 - along, because y
    // grows upwards: 25 becomes y 275, drawn at row 25.
    const double along[] = { 25, 75, 125, 175, 275 };
    for (int i = 0; i < 5; ++i) {
        const double v = i == 2 ? value : 10.0;
        if (alongX)
            o->addPoint(v, 300 - along[i], i == 0 ? QStringLiteral("x") : QString());
        else
            o->addPoint(along[i], v, i == 0 ? QStringLiteral("x") : QString());
    }
    w->addPlotObject(o);
    const QImage image = render(*w);
    // Along the line: lit between the first two points, dark from the second's symbol to
    // the fourth's, lit again after it.
    const int across = alongX ? int(w->mapToWidget(QPointF(10, 0)).x()) : int(w->mapToWidget(QPointF(0, 10)).y());
    // A strip seven pixels wide, centred on the line, from the position from up to but not
    // including to. The same positions serve both directions because the points were placed at the
    // same pixels in each.
    const auto band = [&](int from, int to) {
        return alongX ? QRect(across - 3, from, 7, to - from) : QRect(from, across - 3, to - from, 7);
    };
    QVERIFY(litIn(image, band(30, 70)) > 0);
    // The gap starts 5 pixels after the second point at 75 and ends 5 before the fourth at 175, so
    // their symbols stay outside it. The unusable point would lie at 125, in its middle.
    QCOMPARE(litIn(image, band(80, 170)), 0);
    QVERIFY(litIn(image, band(180, 270)) > 0);
    // Everything lit in the image has to lie within about 20 pixels of the line, the label
    // included. This catches a point or segment drawn somewhere else, for example pushed to an
    // edge of the plot.
    QCOMPARE(litIn(image, QRect(0, 0, 300, 300)), litIn(image, alongX ? QRect(across - 20, 0, 40, 300)
                                                                         : QRect(0, across - 20, 300, 40)));

    // Nothing marked there either: the mask counts only what was drawn.
    const QImage mask = w->plotMask();
    // Adds up the red channel over the gap and not just the count of pixels, so the faintest mark
    // makes the sum positive.
    int marked = 0;
    const QRect gap = band(80, 170);
    for (int y = gap.top(); y <= gap.bottom(); ++y)
        for (int x = gap.left(); x <= gap.right(); ++x)
            marked += qRed(mask.pixel(x, y));
    QCOMPARE(marked, 0);
}

// Bars rise from the bottom edge on a logarithmic y; one of a height at or below zero
// shows nowhere.
void tst_PlotLogAxis::barsRiseFromTheBottomEdge()
{
    const auto w = plainPlot();
    // x 0 to 3 over 300 pixels puts the three bars at columns 50, 150 and 250. On the logarithmic
    // y from 1 to 100, a height of 10 is one decade of two, row 100.
    w->setLimits(0, 3, 1, 100);
    w->setLogarithmic(Qt::Vertical, true);
    auto *bars = new VelPlotObject(Qt::white, VelPlotObject::Bars);
    bars->setBarBrush(Qt::white);
    bars->setBarPen(QPen(Qt::white));
    bars->addPoint(0.5, 10, QString(), 0.5);
    bars->addPoint(1.5, 0, QString(), 0.5);
    bars->addPoint(2.5, -10, QString(), 0.5);
    w->addPlotObject(bars);
    const QImage image = render(*w);
    // The first bar fills its column from the bottom row up to y 10, halfway up.
    QCOMPARE(image.pixel(50, 199), qRgb(255, 255, 255));
    // Rows 101 and 98 lie just below and just above the bar's top at row 100, leaving room for the
    // outline drawn there by the pen.
    QCOMPARE(image.pixel(50, 101), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(50, 98), qRgb(0, 0, 0));
    // Columns 110 to 299 hold the places of the other two bars, of heights 0 and -10. Every pixel
    // there has to be black.
    QCOMPARE(litIn(image, QRect(110, 0, 190, 200)), 0);
}

void tst_PlotLogAxis::hugeRangesDrawWithoutTrouble()
{
    const auto w = plainPlot();
    w->setLimits(1e-300, 1e300, 1e-300, 1e300);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    w->setShowGrid(true);
    for (VelPlotWidget::Axis a : { VelPlotWidget::LeftAxis, VelPlotWidget::BottomAxis })
        w->axis(a)->setVisible(true);
    // All three ways of drawing are on, so the extreme values below pass through the code for each
    // of them.
    auto *o = new VelPlotObject(Qt::white, VelPlotObject::Lines | VelPlotObject::Points | VelPlotObject::Bars);
    const double values[] = { std::numeric_limits<double>::denorm_min(), 1e-300, 1, 1e300,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 0, NaN };
    // Each of the nine values is paired with each, 81 points: below and above the limits,
    // infinite, zero and NaN, in either coordinate or in both. An unusable x thus also meets a
    // usable y, and the other way round.
    for (double x : values)
        for (double y : values)
            o->addPoint(x, y, QStringLiteral("p"));
    w->addPlotObject(o);
    const QImage image = render(*w);
    // 1 lies in the middle of both directions.
    QCOMPARE(w->mapToWidget(QPointF(1, 1)), QPointF(150, 100));
    QVERIFY(litIn(image, QRect(145, 95, 11, 11)) > 0);
    QVERIFY(!w->pointsUnderPoint(QPoint(150, 100)).isEmpty());
    // An axis of absurd length still gets a few ticks, from the smallest doubles on.
    VelPlotAxis axis;
    // About 333 decades, from some 5e-324 to 1e10, over a length of 1e300 pixels. A tick count
    // taken from the length alone would be beyond any list, so the number has to be bounded by the
    // range as well.
    axis.setLogTickMarks(std::numeric_limits<double>::denorm_min(), 1e10, 1e300);
    QVERIFY(!axis.majorTickMarks().isEmpty());
    QVERIFY(axis.majorTickMarks().size() < 1000);
}

void tst_PlotLogAxis::tickMarks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<QList<double>>("majors");
    QTest::addColumn<QList<double>>("minors");

    // Gives 24 values, 2 to 9, 20 to 90 and 200 to 900. The first and last rows share them.
    QList<double> twoToNine;
    for (double decade : { 1.0, 10.0, 100.0 })
        for (int m = 2; m <= 9; ++m)
            twoToNine.append(m * decade);
    QTest::newRow("three decades, minors at 2 to 9 times")
            << 1.0 << 1000.0 << 400.0 << QList<double> { 1, 10, 100, 1000 } << twoToNine;
    // 90 pixels leave room for two majors at 45 pixels each. Every decade would need seven and
    // every second one four; every fifth gives 1 and 1e5. The powers left over become minors, the
    // upper limit 1e6 among them.
    QTest::newRow("crowded decades: every fifth, the others minor")
            << 1.0 << 1e6 << 90.0 << QList<double> { 1, 1e5 } << QList<double> { 10, 100, 1000, 1e4, 1e6 };
    // 200 pixels allow four majors. Every fifth decade would give five, so the step goes to ten
    // and gives three; the 18 powers between them become minors.
    QTest::newRow("twenty decades over 200 pixels: every tenth")
            << 1e-10 << 1e10 << 200.0 << QList<double> { 1e-10, 1, 1e10 }
            << QList<double> { 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 10, 100, 1e3, 1e4,
                               1e5, 1e6, 1e7, 1e8, 1e9 };
    // 400 pixels allow eight majors, and a step of 100 decades gives seven. The 594 powers between
    // them are not listed as minors.
    QTest::newRow("1e-300 to 1e300: every hundredth, no minors")
            << 1e-300 << 1e300 << 400.0
            << QList<double> { 1e-300, 1e-200, 1e-100, 1, 1e100, 1e200, 1e300 } << QList<double> {};
    QTest::newRow("one decade: 1, 2 and 5")
            << 1.0 << 10.0 << 400.0 << QList<double> { 1, 2, 5, 10 } << QList<double> { 3, 4, 6, 7, 8, 9 };
    // 80 / 45 is 1, but two majors are the least allowance, so both ends are major and 2 and 5
    // drop to minors, unlike in the row above.
    QTest::newRow("one decade, short: its ends")
            << 1.0 << 10.0 << 80.0 << QList<double> { 1, 10 } << QList<double> { 2, 3, 4, 5, 6, 7, 8, 9 };
    // 1 is the sole power of ten between the limits, so 0.5, 2 and 5 are majors too. Minors may
    // fall on the limits themselves: 0.3 and 8 are both listed.
    QTest::newRow("under a decade, across one: 1, 2 and 5")
            << 0.3 << 8.0 << 400.0 << QList<double> { 0.5, 1, 2, 5 } << QList<double> { 0.3, 0.4, 0.6, 0.7, 0.8, 0.9, 3, 4, 6, 7, 8 };
    QTest::newRow("within a decade: 2 and 5")
            << 2.0 << 9.0 << 400.0 << QList<double> { 2, 5 } << QList<double> { 3, 4, 6, 7, 8, 9 };
    // Steps of 1, 2 and 5 would leave a single major, 2, so each whole multiple becomes one and no
    // minors remain.
    QTest::newRow("narrower: every multiple") << 2.0 << 3.5 << 400.0 << QList<double> { 2, 3 } << QList<double> {};
    // Over so narrow a range the scale is nearly linear, and the ticks are evenly spaced: majors
    // every 0.4, minors every 0.1 between them. The upper limit 101 is not in the list of minors.
    QTest::newRow("a hundredth of a decade: linear steps")
            << 100.0 << 101.0 << 400.0 << QList<double> { 100, 100.4, 100.8 }
            << QList<double> { 100.1, 100.2, 100.3, 100.5, 100.6, 100.7, 100.9 };
    // For limits that are zero, negative, infinite or NaN both lists are empty, yet the axis still
    // reports logarithmic ticks: tickMarks() checks that in every row.
    QTest::newRow("zero low: none") << 0.0 << 10.0 << 400.0 << QList<double> {} << QList<double> {};
    QTest::newRow("negative: none") << -10.0 << -1.0 << 400.0 << QList<double> {} << QList<double> {};
    QTest::newRow("infinite: none") << 1.0 << std::numeric_limits<double>::infinity() << 400.0 << QList<double> {}
                                    << QList<double> {};
    QTest::newRow("NaN: none") << NaN << 10.0 << 400.0 << QList<double> {} << QList<double> {};
    // A length of 0 is taken as 400 pixels, so the ticks equal those of the first row.
    QTest::newRow("no pixels yet: laid out for 400") << 1.0 << 1000.0 << 0.0 << QList<double> { 1, 10, 100, 1000 }
                                                     << twoToNine;
}

void tst_PlotLogAxis::tickMarks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, pixels);
    QFETCH(QList<double>, majors);
    QFETCH(QList<double>, minors);
    VelPlotAxis axis;
    axis.setLogTickMarks(low, high, pixels);
    QVERIFY(axis.hasLogTickMarks());
    const QList<double> gotMajors = axis.majorTickMarks();
    const QList<double> gotMinors = axis.minorTickMarks();
    // The sizes are compared before the values: QCOMPARE leaves the function on a mismatch, so the
    // loop never indexes past the end of a shorter list.
    QCOMPARE(gotMajors.size(), majors.size());
    for (qsizetype i = 0; i < majors.size(); ++i)
        QVERIFY2(closeTo(gotMajors[i], majors[i], 1e-12), qPrintable(QString::number(gotMajors[i])));
    QCOMPARE(gotMinors.size(), minors.size());
    for (qsizetype i = 0; i < minors.size(); ++i)
        QVERIFY2(closeTo(gotMinors[i], minors[i], 1e-12), qPrintable(QString::number(gotMinors[i])));
    // No more majors than one per 45 pixels, but two.
    QVERIFY(gotMajors.size() <= std::max(2, int((pixels > 0 ? pixels : 400) / 45)));
    // Setting linear ticks has to end the logarithmic state, with no separate call to switch it
    // off.
    axis.setTickMarks(0, 10);
    QVERIFY(!axis.hasLogTickMarks());
}

void tst_PlotLogAxis::tickLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("number");
    QTest::newRow("1") << 1.0 << superscriptPower("\u2070") << QStringLiteral("1");
    QTest::newRow("1000") << 1000.0 << superscriptPower("\u00b3") << QStringLiteral("1000");
    QTest::newRow("1e-5") << 1e-5 << superscriptPower("\u207b\u2075") << QStringLiteral("1e-05");
    QTest::newRow("1e300") << 1e300 << superscriptPower("\u00b3\u2070\u2070") << QStringLiteral("1e+300");
    QTest::newRow("1e-300") << 1e-300 << superscriptPower("\u207b\u00b3\u2070\u2070") << QStringLiteral("1e-300");
    // A multiple of a power of ten gets a factor, a multiplication sign and the power. This form
    // is expected for 2e-5 and 5e7, while 20 and 0.5 stay plain numbers in both styles.
    QTest::newRow("between decades, small") << 2e-5 << QString::fromUtf8("2\u00d710\u207b\u2075") << QStringLiteral("2e-05");
    QTest::newRow("between decades, plain") << 20.0 << QStringLiteral("20") << QStringLiteral("20");
    QTest::newRow("below one") << 0.5 << QStringLiteral("0.5") << QStringLiteral("0.5");
    // The smallest double is not a round multiple of a power of ten, so it is written as a number,
    // to six digits, in the power style too.
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min() << QStringLiteral("4.94066e-324")
                                     << QStringLiteral("4.94066e-324");
    QTest::newRow("large") << 5e7 << QString::fromUtf8("5\u00d710\u2077") << QStringLiteral("5e+07");
}

void tst_PlotLogAxis::tickLabels()
{
    QFETCH(double, value);
    QFETCH(QString, power);
    QFETCH(QString, number);
    VelPlotAxis axis;
    QCOMPARE(axis.logLabelStyle(), VelPlotAxis::PowerOfTenLabels);
    // The style applies to logarithmic axes alone, so the axis is made one first. Changing the
    // style afterwards takes effect at once, without laying out the ticks again.
    axis.setLogTickMarks(1e-300, 1e300, 400);
    QCOMPARE(axis.tickLabel(value), power);
    axis.setLogLabelStyle(VelPlotAxis::NumberLabels);
    QCOMPARE(axis.logLabelStyle(), VelPlotAxis::NumberLabels);
    QCOMPARE(axis.tickLabel(value), number);
    // A linear axis writes numbers whatever the style.
    axis.setLogLabelStyle(VelPlotAxis::PowerOfTenLabels);
    axis.setTickMarks(0, 1);
    QCOMPARE(axis.tickLabel(value), number);
}

// The widget lays its axes' logarithmic ticks out for their lengths, and again when those
// change.
void tst_PlotLogAxis::widgetAxesGetLogTicksOfTheirLength()
{
    // 400 pixels allow 400 / 45 = 8 majors and 100 pixels allow 2. For 12 decades a step of two
    // gives seven; along the short side a step of five would give three, so it becomes ten, with
    // majors at 1 and 1e10.
    const auto w = plainPlot(400, 100);
    w->setLimits(1, 1e12, 1, 1e12);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    QCOMPARE(w->axis(VelPlotWidget::BottomAxis)->majorTickMarks().size(), 7); // every 2nd of 12 decades
    QCOMPARE(w->axis(VelPlotWidget::LeftAxis)->majorTickMarks().size(), 2); // every 10th, from 1
    // Swapping the sides has to swap the tick counts, which shows that each axis is laid out for
    // its own length.
    w->resize(100, 400);
    w->setPixRect();
    QCOMPARE(w->axis(VelPlotWidget::BottomAxis)->majorTickMarks().size(), 2);
    QCOMPARE(w->axis(VelPlotWidget::LeftAxis)->majorTickMarks().size(), 7);
    QCOMPARE(w->axis(VelPlotWidget::BottomAxis)->tickLabel(1e6), superscriptPower("\u2076"));

    // A resize lays out the logarithmic ticks again, and leaves linear ones of the
    // caller's own as they are.
    w->setLogarithmic(Qt::Vertical, false);
    w->axis(VelPlotWidget::LeftAxis)->setTickMarks(5, 1);
    // Read before the resize, so the later comparison is with the caller's ticks as they stood and
    // not with ones laid out again.
    const QList<double> own = w->axis(VelPlotWidget::LeftAxis)->majorTickMarks();
    w->resize(400, 100);
    w->setPixRect();
    QCOMPARE(w->axis(VelPlotWidget::BottomAxis)->majorTickMarks().size(), 7);
    QCOMPARE(w->axis(VelPlotWidget::LeftAxis)->majorTickMarks(), own);
}

// Grid lines at the decades, a third and two thirds across, and none where a linear grid
// would have been.
void tst_PlotLogAxis::gridFollowsTheDecades()
{
    const auto w = plainPlot();
    w->setLimits(1, 1000, 1, 1000);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setShowGrid(true);
    w->setGridColor(Qt::green);
    const QImage image = render(*w);
    // Row 50 stands for about 750 in the linear y, clear of horizontal grid lines, so the pixels
    // tested here show vertical lines or background.
    QCOMPARE(image.pixel(100, 50), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(200, 50), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(120, 50), qRgb(0, 0, 0)); // where 400 would be linearly
    QCOMPARE(image.pixel(150, 50), qRgb(0, 0, 0));
}

void tst_PlotLogAxis::hitTestFindsPointsWhereTheyAreDrawn()
{
    const auto w = plainPlot();
    w->setLimits(1, 1000, 1, 1000);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    auto *o = new VelPlotObject(Qt::white, VelPlotObject::Points);
    o->addPoint(10, 100, QStringLiteral("ten"));
    o->addPoint(0, 100, QStringLiteral("zero"));
    o->addPoint(-10, 100, QStringLiteral("negative"));
    o->addPoint(10, 0, QStringLiteral("zero y"));
    o->addPoint(500, 500, QStringLiteral("far"));
    w->addPlotObject(o);
    // (10, 100) lies at x 100 and y 66.67, so row 67 is on it. Three of the other points share one
    // of its coordinates but have a zero or negative value in the other, and none of them may join
    // the result. Nothing is rendered beforehand: hit testing does not depend on a paint.
    const QList<VelPlotPoint *> hits = w->pointsUnderPoint(QPoint(100, 67));
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first()->label(), QStringLiteral("ten"));
    // Four pixels beside the point still hit and five do not.
    QCOMPARE(w->pointsUnderPoint(QPoint(104, 67)).size(), 1);
    QCOMPARE(w->pointsUnderPoint(QPoint(105, 67)).size(), 0);
    // Points the direction cannot show are hit nowhere, not even where 0 would be linearly.
    for (const QPoint &p : { QPoint(0, 67), QPoint(-1, 67), QPoint(100, 200), QPoint(100, 201) })
        QCOMPARE(w->pointsUnderPoint(p).size(), 0);
}

void tst_PlotLogAxis::toolTipOnALogPlot()
{
    VelPlotWidget w;
    w.setFrameStyle(QFrame::NoFrame);
    // The left and top paddings are set to known numbers because the position of the cursor below
    // has to include them.
    w.setLeftPadding(40);
    w.setTopPadding(20);
    w.resize(360, 260); // plot area 300 by 200
    w.setLimits(1, 1000, 1, 1000);
    w.setLogarithmic(Qt::Horizontal, true);
    w.setLogarithmic(Qt::Vertical, true);
    auto *o = new VelPlotObject(Qt::white, VelPlotObject::Points);
    o->addPoint(100, 10, QStringLiteral("hundred"));
    w.addPlotObject(o);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // x 100 is two of three decades, 200 pixels into the area; y 10 is one decade up, 133 pixels
    // down from its top. The paddings of 40 and 20 lead from the area to the widget.
    const QPoint at(40 + 200, 20 + 133);
    QHelpEvent e(QEvent::ToolTip, at, w.mapToGlobal(at));
    QVERIFY(QCoreApplication::sendEvent(&w, &e));
    // The tip may appear only after events are processed, so the check is retried. Hiding it at
    // the end keeps it from lingering into the tests that follow.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("hundred"));
    QToolTip::hideText();
}

// The readout is of the value at the cursor, to the digits a pixel there resolves: more
// near the low end than a linear axis over the same limits would give.
void tst_PlotLogAxis::pickerReadsOutTheLogValue()
{
    const auto w = plainPlot();
    w->setLimits(1, 1000, 1, 1000);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *picker = new VelPlotPicker(w.get());
    QTest::mouseMove(w.get(), QPoint(50, 100));
    // The mouse move reaches the picker through the event loop, so its position is read once it
    // reports the cursor inside.
    QTRY_VERIFY(picker->isInside());
    // 50 of 300 pixels is half a decade, the square root of 10. Halfway up is a decade and a half,
    // 31.62, the square root of 1000.
    const QPointF p = picker->position();
    QVERIFY(closeTo(p.x(), std::sqrt(10.0), 1e-12));
    QVERIFY(closeTo(p.y(), std::sqrt(1000.0), 1e-12));
    // A pixel at x 3.16 spans 0.07, where a linear one would span 3.33 and read "3"; at
    // y 31.6 a pixel spans 1.1.
    QCOMPARE(picker->readout(), QStringLiteral("3.16, 31.6"));
}

void tst_PlotLogAxis::fitUsesPositiveDataOnly_data()
{
    QTest::addColumn<bool>("bars");
    QTest::addColumn<QList<QPointF>>("data");
    QTest::addColumn<QRectF>("logLimits"); // the logarithms of the limits fitted, 0: kept
    // The positive x values run from 1 to 100, logarithms 0 to 2, and the positive y values from
    // 1e-3 to 1e3, -3 to 3. A margin of 5 percent of the span on each side gives -0.1 to 2.1 and
    // -3.3 to 3.3.
    QTest::newRow("zero and negative values left out")
            << false << QList<QPointF> { { -1, 5 }, { 0, 0 }, { 1, 1e-3 }, { 10, -7 }, { 100, 1e3 } }
            << QRectF(QPointF(-0.1, -3.3), QPointF(2.1, 3.3));
    // A single value has no span to take a margin of, so the limits go half a decade to either
    // side: logarithm 2 becomes 1.5 to 2.5.
    QTest::newRow("one value: a decade about it")
            << false << QList<QPointF> { { 100, 10 }, { -100, -10 } } << QRectF(QPointF(1.5, 0.5), QPointF(2.5, 1.5));
    // The lower y limit comes from the smallest height, 10, and not from a base at 0, which has no
    // logarithm. Logarithms 1 to 2 with a 5 percent margin give 0.95 to 2.05.
    QTest::newRow("bars not down to 0")
            << true << QList<QPointF> { { 10, 10 }, { 100, 100 } } << QRectF(QPointF(0.95, 0.95), QPointF(2.05, 2.05));
    QTest::newRow("nothing positive: the limits stay")
            << false << QList<QPointF> { { 0, 0 }, { -1, -1 } } << QRectF();
}

void tst_PlotLogAxis::fitUsesPositiveDataOnly()
{
    QFETCH(bool, bars);
    QFETCH(QList<QPointF>, data);
    QFETCH(QRectF, logLimits);
    auto *o = new VelPlotObject(Qt::white, bars ? VelPlotObject::Bars : VelPlotObject::Points);
    for (const QPointF &p : data)
        o->addPoint(p.x(), p.y(), QString(), 1e-12); // bars as thin as their points
    const auto w = plainPlot();
    // The lower limits of 0 keep both directions linear until the fit. It must therefore work on
    // logarithms because they were asked for, not because the present limits allow them.
    w->setLimits(0, 1, 0, 1);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    w->addPlotObject(o);
    w->fitToData();
    const QRectF r = w->dataRect();
    // A null rectangle marks the row without positive data, where the limits have to stay exactly
    // as set above.
    if (logLimits.isNull()) {
        QCOMPARE(r, QRectF(0, 0, 1, 1));
        return;
    }
    const QRectF expected(QPointF(std::pow(10.0, logLimits.left()), std::pow(10.0, logLimits.top())),
                          QPointF(std::pow(10.0, logLimits.right()), std::pow(10.0, logLimits.bottom())));
    QVERIFY2(closeTo(r.left(), expected.left(), 1e-9) && closeTo(r.right(), expected.right(), 1e-9)
                     && closeTo(r.top(), expected.top(), 1e-9) && closeTo(r.bottom(), expected.bottom(), 1e-9),
             qPrintable(QStringLiteral("%1 to %2, %3 to %4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom())));
    QVERIFY(w->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());

    // The navigator's fit (a double click) gives the same.
    w->setLimits(0, 1, 0, 1);
    auto *navigator = new VelPlotNavigator(w.get());
    navigator->fitToData();
    QVERIFY(closeTo(w->dataRect().left(), r.left(), 1e-9) && closeTo(w->dataRect().bottom(), r.bottom(), 1e-9));
}

void tst_PlotLogAxis::wheelZoomKeepsTheDataUnderTheCursor()
{
    const auto w = plainPlot(300, 200);
    w->setLimits(1, 1e4, 1, 1e4);
    w->setLogarithmic(Qt::Horizontal, true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *navigator = new VelPlotNavigator(w.get());
    Q_UNUSED(navigator);
    // Away from the centre, so that a zoom about the middle of the plot would move the data under
    // the cursor and fail.
    const QPointF cursor(60, 150);
    const QPointF before = w->mapFromWidget(cursor);
    // An angle delta of 120 is one notch of an ordinary wheel. The navigator is not called
    // directly; it acts on the event sent to the plot.
    QWheelEvent event(cursor, w->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &event);
    const QPointF after = w->mapFromWidget(cursor);
    QVERIFY(closeTo(after.x(), before.x(), 1e-9));
    QVERIFY(std::abs(after.y() - before.y()) <= 1e-9 * before.y());
    // In decades: four of them zoomed in by 1.25.
    const QRectF r = w->dataRect();
    QVERIFY(closeTo(std::log10(r.right()) - std::log10(r.left()), 4 / 1.25, 1e-9));
    // The linear y shrinks in plain units by the same factor, 9999 / 1.25 = 7999.2, while x
    // shrinks in decades, from 4 to 3.2.
    QVERIFY(closeTo(r.height(), (1e4 - 1) / 1.25, 1e-9));
}

void tst_PlotLogAxis::dragAndBandActOnDecades()
{
    const auto w = plainPlot(300, 200);
    w->setLimits(1, 1000, 1, 1000);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *navigator = new VelPlotNavigator(w.get());
    // The picture dragged a decade left.
    QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(200, 100));
    // The drag goes in two steps of 50 pixels. Together they are 100 pixels, one decade, so x goes
    // from 1 to 1000 to 10 to 1e4, and y stays as it was.
    QTest::mouseMove(w.get(), QPoint(150, 100));
    QTest::mouseMove(w.get(), QPoint(100, 100));
    QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(closeTo(w->dataRect().left(), 10, 1e-9));
    QVERIFY(closeTo(w->dataRect().right(), 1e4, 1e-9));
    QVERIFY(closeTo(w->dataRect().top(), 1, 1e-12));
    // One undo takes back the whole drag, both moves, to the limits before the press.
    navigator->undo();
    QCOMPARE(w->dataRect(), QRectF(1, 1, 999, 999));
    // A band over the second decade across and the lower half down shows just that.
    navigator->zoomToRect(QRectF(100, 100, 100, 100));
    QVERIFY(closeTo(w->dataRect().left(), 10, 1e-9) && closeTo(w->dataRect().right(), 100, 1e-9));
    QVERIFY(closeTo(w->dataRect().top(), 1, 1e-9) && closeTo(w->dataRect().bottom(), std::sqrt(1000.0), 1e-9));
    // Spans bound zooming in decades here.
    navigator->setMinimumSpan(QSizeF(0.5, 0.5));
    // Twenty doublings would shrink the one decade across about a million times. The span has to
    // stop at exactly the 0.5 decades set as the minimum.
    for (int i = 0; i < 20; ++i)
        navigator->zoom(2, QPointF(150, 100));
    QVERIFY(closeTo(std::log10(w->dataRect().right() / w->dataRect().left()), 0.5, 1e-9));
}

// Zoomed out without end the limits stay positive and finite; zoomed in without end the
// pixels still show distinct values.
void tst_PlotLogAxis::zoomingStaysPositiveAndResolvable()
{
    const auto w = plainPlot(300, 200);
    w->setLimits(1, 10, 1, 10);
    w->setLogarithmic(Qt::Horizontal, true);
    w->setLogarithmic(Qt::Vertical, true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *navigator = new VelPlotNavigator(w.get());
    // Each step doubles the span in decades, so the range of a double is reached within a dozen or
    // so and the other steps push against the end. A double spans some 616 decades, hence the
    // bound of 600 below.
    for (int i = 0; i < 5000; ++i)
        navigator->zoom(0.5, QPointF(30, 170));
    QRectF r = w->dataRect();
    QVERIFY(r.left() > 0 && std::isfinite(r.right()) && r.top() > 0 && std::isfinite(r.bottom()));
    QVERIFY(std::log10(r.right()) - std::log10(r.left()) > 600);
    QVERIFY(w->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());
    QVERIFY(!w->axis(VelPlotWidget::BottomAxis)->majorTickMarks().isEmpty());
    navigator->home();
    for (int i = 0; i < 5000; ++i)
        navigator->zoom(2, QPointF(150, 100));
    r = w->dataRect();
    QVERIFY(r.width() > 0 && r.height() > 0);
    QVERIFY(w->axis(VelPlotWidget::BottomAxis)->hasLogTickMarks());
    // Neighbouring pixels must give strictly rising values at the left edge, the middle and the
    // right edge. A span narrowed too far would round them to the same double.
    for (double px : { 0.0, 150.0, 298.0 })
        QVERIFY(w->mapFromWidget(QPointF(px, 0)).x() < w->mapFromWidget(QPointF(px + 1, 0)).x());
    // Bounds hold on logarithms too.
    navigator->setLimitBounds(QRectF(QPointF(-5, -5), QPointF(1000, 1000)));
    // The lower bound of -5 cannot be shown on a logarithm, so the lower limits just have to stay
    // positive. The upper bound holds up to a relative 1e-9, which allows for rounding on the way
    // through logarithms.
    for (int i = 0; i < 100; ++i)
        navigator->zoom(0.5, QPointF(150, 100));
    r = w->dataRect();
    QVERIFY(r.left() > 0 && r.right() <= 1000 * (1 + 1e-9) && r.top() > 0 && r.bottom() <= 1000 * (1 + 1e-9));
}

void tst_PlotLogAxis::reducedSeriesDrawsTheSamePixels_data()
{
    QTest::addColumn<bool>("logY");
    QTest::addColumn<bool>("withZeros");
    QTest::newRow("log x") << false << false;
    QTest::newRow("log x and y") << true << false;
    QTest::newRow("log x and y, values at and below zero") << true << true;
}

// As on linear axes, the series hands over only what each column shows, and draws the
// pixels the whole series draws: here mostly squeezed into the high decades of x.
void tst_PlotLogAxis::reducedSeriesDrawsTheSamePixels()
{
    QFETCH(bool, logY);
    QFETCH(bool, withZeros);
    const int count = 200000;
    QList<QPointF> data;
    data.reserve(count);
    for (int i = 0; i < count; ++i) {
        // x runs from -50 to about 1950, so the first 5001 samples, up to exactly 0 at i 5000,
        // have no place on the logarithmic axis.
        const double x = -50.0 + i * 0.01;
        // A slow wave between 2 and 18 with a ripple of 0 to 1.2 on top, the same in every run.
        // Without the zeros below, y stays between 2 and 19.2, within the limits of 0.5 to 30.
        double y = 10.0 + 8.0 * std::sin(i * 0.0007) + std::fmod(i * 7919.0, 13.0) * 0.1;
        // In every 1777 samples the first 40 become 0 or -1, so the line is broken at many places
        // and the reduction must keep those gaps.
        if (withZeros && i % 1777 < 40)
            y = i % 3 == 0 ? 0.0 : -1.0;
        data.append(QPointF(x, y));
    }
    const QPen pen(QColor(0, 255, 0), 1);
    const auto plot = [logY] {
        auto w = std::make_unique<VelPlotWidget>();
        w->resize(800, 600);
        w->setLimits(0.5, 3000, 0.5, 30);
        w->setLogarithmic(Qt::Horizontal, true);
        w->setLogarithmic(Qt::Vertical, logY);
        return w;
    };
    // The reference holds every point in a plain object. The series gets the same data, pen, size
    // and limits, so a difference in pixels can come only from the reduction.
    const auto whole = plot();
    auto *object = new VelPlotObject(Qt::white, VelPlotObject::Lines);
    object->setLinePen(pen);
    for (const QPointF &p : data)
        object->addPoint(p);
    whole->addPlotObject(object);
    const auto reduced = plot();
    // Declared after the plot it is attached to, so it is destroyed first, while that plot still
    // exists.
    VelPlotSeries s;
    s.setData(data);
    s.plotObject()->setLinePen(pen);
    s.attach(reduced.get());

    const QImage expected = render(*whole);
    const QImage drawn = render(*reduced);
    const double area = reduced->pixRect().width() * reduced->pixRect().height();
    // Up to one pixel in ten thousand of the plot area may differ, at most 48 for a widget of 800
    // by 600.
    QVERIFY2(differingPixels(drawn, expected) <= 1e-4 * area,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differingPixels(drawn, expected))));
    // Fewer than 50000 of the 200000 points may be left, which shows that the series was in fact
    // reduced and the pictures do not agree merely because both hold everything.
    QVERIFY(s.plotObject()->points().size() < count / 4);
}

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included after it.
QTEST_MAIN(tst_PlotLogAxis)
#include "tst_plotlogaxis.moc"
