/*
 * Tests how VelPlotWidget lays out its plot area and maps between data and pixels. The widget
 * turns frame, contents margins and paddings into pixRect(), an area whose own origin is (0, 0);
 * mapToWidget() and mapFromWidget() scale between that area and the data limits, and fitToData()
 * picks limits from the plotted points. Changed paddings or axis labels don't move the area by
 * themselves, so a test calls setPixRect(), or resizes a shown widget, before it reads pixRect()
 * or maps a point. Several tables carry their setup as WidgetAction lambdas, which the test
 * function runs on a fresh widget.
 */
#include "plotfixture.h"
#include "widgetaction.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <cmath>
#include <limits>

#include <QtTest/QtTest>

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names must change together.
class tst_PlotArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paddings_data();
    void paddings();
    void paddingSettersOnlyStore();
    void pixRect_data();
    void pixRect();
    void hugePaddingsGiveAnEmptyArea();
    void resizeRecomputesAreaAndMask();
    void mapToWidget_data();
    void mapToWidget();
    void mapFromWidgetRoundTrips_data();
    void mapFromWidgetRoundTrips();
    void plotAreaPositionIsTheToolTipsPixel();
    void fitToDataKeepsEveryPointVisible_data();
    void fitToDataKeepsEveryPointVisible();
};

namespace {

// Exact comparison: QCOMPARE on doubles is fuzzy and would hide a lost rounding step.
QString exactly(double v)
{
    // 17 significant digits tell any two different finite doubles apart, and a failed comparison
    // prints the digits that differ.
    return QString::number(v, 'g', 17);
}

} // namespace

// The automatic paddings in these rows add up from 20 for a bare side, 20 for tick labels and 20
// for a title, so a titled left axis with tick labels takes 60.
void tst_PlotArea::paddings_data()
{
    QTest::addColumn<WidgetAction>("action");
    QTest::addColumn<QList<int>>("expected"); // left, right, top, bottom

    QTest::newRow("new widget") << WidgetAction([](VelPlotWidget &) { })
                                << QList<int> { 40, 20, 20, 40 };
    QTest::newRow("left title") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::LeftAxis)->setLabel("y");
    }) << QList<int> { 60, 20, 20, 40 };
    // A hidden axis reserves room for neither tick labels nor title, so the left side drops to the
    // bare 20.
    QTest::newRow("hidden left axis ignores its title") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::LeftAxis)->setLabel("y");
        w.axis(VelPlotWidget::LeftAxis)->setVisible(false);
    }) << QList<int> { 20, 20, 20, 40 };
    // A title takes room only along with tick labels: with those off the bottom is 20, not 40,
    // although a label is set.
    QTest::newRow("bottom without tick labels") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::BottomAxis)->setLabel("x");
        w.axis(VelPlotWidget::BottomAxis)->setTickLabelsShown(false);
    }) << QList<int> { 40, 20, 20, 20 };
    QTest::newRow("right tick labels") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::RightAxis)->setTickLabelsShown(true);
    }) << QList<int> { 40, 40, 20, 40 };
    QTest::newRow("top tick labels and title") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::TopAxis)->setTickLabelsShown(true);
        w.axis(VelPlotWidget::TopAxis)->setLabel("t");
    }) << QList<int> { 40, 20, 60, 40 };
    // 0 is a padding in its own right and must not be taken for "automatic"; a negative number, as
    // in the next row, asks for that.
    QTest::newRow("explicit zero") << WidgetAction([](VelPlotWidget &w) {
        w.setLeftPadding(0);
        w.setRightPadding(7);
        w.setTopPadding(0);
        w.setBottomPadding(100);
    }) << QList<int> { 0, 7, 0, 100 };
    QTest::newRow("negative selects automatic again") << WidgetAction([](VelPlotWidget &w) {
        w.setLeftPadding(5);
        w.setLeftPadding(-5);
    }) << QList<int> { 40, 20, 20, 40 };
    // The four stored values are dropped, and the automatic ones follow the axes as they now
    // stand: the bottom label makes 20 + 20 + 20 = 60.
    QTest::newRow("default paddings") << WidgetAction([](VelPlotWidget &w) {
        w.setLeftPadding(1);
        w.setRightPadding(2);
        w.setTopPadding(3);
        w.setBottomPadding(4);
        w.axis(VelPlotWidget::BottomAxis)->setLabel("x");
        w.setDefaultPaddings();
    }) << QList<int> { 40, 20, 20, 60 };
}

void tst_PlotArea::paddings()
{
    QFETCH(WidgetAction, action);
    QFETCH(QList<int>, expected);

    VelPlotWidget w;
    // Neither a size nor setPixRect() is needed, because the getters answer from the stored
    // paddings and the axes.
    action(w);
    const QList<int> actual = { w.leftPadding(), w.rightPadding(), w.topPadding(),
                                w.bottomPadding() };
    QCOMPARE(actual, expected);
}

void tst_PlotArea::paddingSettersOnlyStore()
{
    VelPlotWidget w;
    w.resize(400, 300);
    w.setPixRect();
    const QRect before = w.pixRect();
    w.setLeftPadding(0);
    w.axis(VelPlotWidget::BottomAxis)->setLabel("x");
    QCOMPARE(w.pixRect(), before);
    // Now both changes count: the left padding is 0 instead of 40 and the titled bottom axis takes
    // 60 instead of 40.
    w.setPixRect();
    QCOMPARE(w.pixRect(), QRect(0, 0, 400 - 0 - 20, 300 - 20 - 60));
}

// In the first three rows the contents come to 400 by 300, which the automatic paddings reduce to
// 400 - 40 - 20 = 340 by 300 - 20 - 40 = 240.
void tst_PlotArea::pixRect_data()
{
    QTest::addColumn<WidgetAction>("action");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("no frame") << WidgetAction([](VelPlotWidget &w) {
        w.resize(400, 300);
    }) << QRect(0, 0, 340, 240);
    QTest::newRow("frame 3 wide") << WidgetAction([](VelPlotWidget &w) {
        w.setFrameStyle(QFrame::Box | QFrame::Plain);
        w.setLineWidth(3);
        w.resize(406, 306);
    }) << QRect(0, 0, 340, 240);
    // The margins are left, top, right, bottom: 410 - 10 - 0 = 400 and 320 - 5 - 15 = 300.
    QTest::newRow("contents margins") << WidgetAction([](VelPlotWidget &w) {
        w.setContentsMargins(10, 5, 0, 15);
        w.resize(410, 320);
    }) << QRect(0, 0, 340, 240);
    // 50 - 40 - 20 = -10: the width stays negative and is not clamped to 0.
    QTest::newRow("narrower than paddings") << WidgetAction([](VelPlotWidget &w) {
        w.resize(50, 300);
    }) << QRect(0, 0, -10, 240);
    QTest::newRow("exactly the paddings") << WidgetAction([](VelPlotWidget &w) {
        w.resize(60, 60);
    }) << QRect(0, 0, 0, 0);
}

void tst_PlotArea::pixRect()
{
    QFETCH(WidgetAction, action);
    QFETCH(QRect, expected);

    VelPlotWidget w;
    // Until setPixRect() has run the area has no width or height, and a mapped point comes out as
    // (0, 0).
    QCOMPARE(w.pixRect(), QRect());
    QCOMPARE(w.mapToWidget(QPointF(5, -7)), QPointF(0, 0));
    action(w);
    w.setPixRect();
    QCOMPARE(w.pixRect(), expected);
    // QRect keeps its right edge as left + width - 1, so a width of 340 ends at 339 and a width of
    // -10 at -11.
    QCOMPARE(w.pixRect().right(), expected.width() - 1);
}

void tst_PlotArea::hugePaddingsGiveAnEmptyArea()
{
    VelPlotWidget w;
    w.resize(400, 300);
    // The two paddings together exceed an int. A sum wrapped to 32 bits would be -2 and leave 400
    // + 2 = 402 pixels, so the width has to be computed without wrapping.
    w.setLeftPadding(std::numeric_limits<int>::max());
    w.setRightPadding(std::numeric_limits<int>::max());
    w.setPixRect();
    QVERIFY(w.pixRect().width() < 0);
    QVERIFY(w.pixRect().isEmpty());
    w.resetPlotMask();
    QVERIFY(w.mapToWidget(QPointF(0.5, 0.5)).x() < 0);
}

void tst_PlotArea::resizeRecomputesAreaAndMask()
{
    TestPlot w(100, 100);
    w.setDefaultPaddings();
    w.show();
    // No setPixRect() here: resizing the shown widget has to update both the area and the mask, to
    // 300 - 60 = 240 by 200 - 60 = 140.
    w.resize(300, 200);
    QCOMPARE(w.pixRect(), QRect(0, 0, 240, 140));
    QCOMPARE(w.plotMask().size(), QSize(240, 140));
    QCOMPARE(w.redSum(), 0);
}

void tst_PlotArea::mapToWidget_data()
{
    QTest::addColumn<QRectF>("limits"); // x1, y1 as the corner, x2, y2 as the far corner
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<QPointF>("data");
    QTest::addColumn<QPointF>("expected");

    const QRectF unit(0, 0, 1, 1);
    // Data y grows upwards and pixel y downwards, so the lowest y lands at the full height, 50,
    // and the highest at 0.
    QTest::newRow("lowest data point at bottom left")
            << unit << QSize(100, 50) << QPointF(0, 0) << QPointF(0, 50);
    // The limits span the full width, so x = 1 maps to 100 although the last pixel is 99.
    QTest::newRow("highest data point one pixel past the right")
            << unit << QSize(100, 50) << QPointF(1, 1) << QPointF(100, 0);
    QTest::newRow("centre") << unit << QSize(100, 50) << QPointF(0.5, 0.5) << QPointF(50, 25);
    // The expected numbers are the floats nearest to 100 / 3 and 200 / 3; a result kept in double
    // precision throughout would fail.
    QTest::newRow("thirds rounded to single precision")
            << QRectF(0, 0, 3, 3) << QSize(100, 100) << QPointF(1, 1)
            << QPointF(33.33333206176758, 66.66666412353516);
    // Both axes run from -10 to 10, so x is (20 + 10) / 20 * 200 = 300 and y is (10 + 20) / 20 *
    // 100 = 150.
    QTest::newRow("outside the limits is not clipped")
            << QRectF(-10, -10, 20, 20) << QSize(200, 100) << QPointF(20, -20)
            << QPointF(300, 150);
    QTest::newRow("narrow area mirrors x")
            << unit << QSize(-10, 100) << QPointF(1, 0) << QPointF(-10, 100);
}

void tst_PlotArea::mapToWidget()
{
    QFETCH(QRectF, limits);
    QFETCH(QSize, contents);
    QFETCH(QPointF, data);
    QFETCH(QPointF, expected);

    VelPlotWidget w;
    w.setFrameStyle(QFrame::NoFrame);
    // A widget can't be narrower than 0, so a negative width is made from a widget 0 wide and a
    // left padding: 0 - 10 = -10. With the other paddings at 0 and no frame, the area otherwise
    // matches the widget.
    w.setLeftPadding(contents.width() < 0 ? -contents.width() : 0);
    w.setRightPadding(0);
    w.setTopPadding(0);
    w.setBottomPadding(0);
    w.resize(qMax(contents.width(), 0), contents.height());
    // setLimits() takes both x limits, then both y limits. QRectF calls its smaller y the top, so
    // top() is the lower data limit.
    w.setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    w.setPixRect();
    QCOMPARE(w.pixRect().width(), contents.width());

    const QPointF actual = w.mapToWidget(data);
    QCOMPARE(exactly(actual.x()), exactly(expected.x()));
    QCOMPARE(exactly(actual.y()), exactly(expected.y()));

    // Only the primary limits place data.
    w.setSecondaryLimits(-1e6, 1e6, 5, 6);
    QCOMPARE(exactly(w.mapToWidget(data).x()), exactly(expected.x()));
    QCOMPARE(exactly(w.mapToWidget(data).y()), exactly(expected.y()));
}


void tst_PlotArea::mapFromWidgetRoundTrips_data()
{
    QTest::addColumn<QRectF>("limits");
    QTest::addColumn<QRectF>("secondary");

    QTest::newRow("unit limits") << QRectF(0, 0, 1, 1) << QRectF();
    QTest::newRow("negative and wide") << QRectF(-1e6, -3, 2.5e6, 0.001) << QRectF(0, 0, 100, 50);
    // Doubles near 1e9 lie about 1.2e-7 apart and a pixel is 0.001 / 340, about 2.9e-6, wide,
    // which leaves some 25 distinct values per pixel.
    QTest::newRow("a tiny span far from 0") << QRectF(1e9, 7, 1e-3, 1e-5) << QRectF(-5, -5, 10, 10);
    // The spans still fit a double, but multiplying two such values would give infinity.
    QTest::newRow("huge values") << QRectF(-1e300, -1e300, 1.5e300, 1e300) << QRectF(2, 3, 4, 5);
}

// Every pixel of the plot area maps to a data point that maps back into that pixel, by
// the primary limits and, through the same relative position, the secondary ones.
void tst_PlotArea::mapFromWidgetRoundTrips()
{
    QFETCH(QRectF, limits);
    QFETCH(QRectF, secondary);
    VelPlotWidget w;
    w.resize(400, 300);
    w.setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    if (!secondary.isNull())
        w.setSecondaryLimits(secondary.left(), secondary.right(), secondary.top(), secondary.bottom());
    w.setPixRect();
    // Without secondary limits the secondary mapping has to follow the primary ones, so the check
    // below compares with dataRect().
    const QRectF s = secondary.isNull() ? w.dataRect() : w.secondaryDataRect();
    // The steps of 7 and 5 sample 35 rows and 68 columns of the 240 by 340 area.
    for (int y = 0; y < w.pixRect().height(); y += 7) {
        for (int x = 0; x < w.pixRect().width(); x += 5) {
            const QPointF data = w.mapFromWidget(QPointF(x, y));
            // toPoint() rounds to the nearest pixel, so an error of less than half a pixel passes.
            QCOMPARE(w.mapToWidget(data).toPoint(), QPoint(x, y));
            const QPointF other = w.mapFromWidgetToSecondary(QPointF(x, y));
            // The same place relative to the secondary limits as the pixel to the plot area.
            QVERIFY(std::abs((other.x() - s.left()) / s.width() - double(x) / w.pixRect().width()) < 1e-9);
            // bottom() is the largest y and belongs to pixel row 0, so the share is measured down
            // from it.
            QVERIFY(std::abs((s.bottom() - other.y()) / s.height() - double(y) / w.pixRect().height()) < 1e-9);
        }
    }
}

// A widget position maps to the plot-area pixel that the tool tip takes it for: the pixel
// where a point mapped there is drawn.
void tst_PlotArea::plotAreaPositionIsTheToolTipsPixel()
{
    VelPlotWidget w;
    w.setFrameStyle(QFrame::Box | QFrame::Plain);
    w.setLineWidth(3);
    // Frame 3, left 17 and top 9 put the area's origin at (20, 12) in the widget. The paddings
    // differ so that swapping x and y would show.
    w.setLeftPadding(17);
    w.setTopPadding(9);
    w.resize(200, 150);
    w.setLimits(0, 10, 0, 10);
    w.setPixRect();
    auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points, 0.5, VelPlotObject::Square);
    // mapFromWidget() needs the area, so setPixRect() has to come before this.
    set->addPoint(w.mapFromWidget(QPointF(30, 40)));
    w.addPlotObject(set);
    QImage image(w.size(), QImage::Format_ARGB32);
    w.render(&image);
    QCOMPARE(w.plotAreaPosition(QPointF(3 + 17 + 30, 3 + 9 + 40)), QPointF(30, 40));
    QCOMPARE(image.pixel(3 + 17 + 30, 3 + 9 + 40), qRgb(255, 255, 255));
}

void tst_PlotArea::fitToDataKeepsEveryPointVisible_data()
{
    QTest::addColumn<WidgetAction>("fill");
    QTest::addColumn<QRectF>("expected"); // null: only that every point shows

    // The margin is 5% of the span at either end: x spans 10 and gains 0.5, y spans 20 and gains
    // 1.
    QTest::newRow("a line, with the margin") << WidgetAction([](VelPlotWidget &w) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Lines | VelPlotObject::Points);
        set->addPoint(-2, 10);
        set->addPoint(8, 30);
        w.addPlotObject(set);
    }) << QRectF(QPointF(-2.5, 9), QPointF(8.5, 31));
    // The first bar is 2 wide and covers 0 to 2, the second reaches 4, and both stand on y = 0.
    // The margins are 5% of 4, 0.2, and 5% of 7, 0.35.
    QTest::newRow("bars reach their edges and 0") << WidgetAction([](VelPlotWidget &w) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Bars);
        set->addPoint(1, 5, QString(), 2);
        set->addPoint(3, 7);
        w.addPlotObject(set);
    }) << QRectF(QPointF(-0.2, -0.35), QPointF(4.2, 7.35));
    // Only (0, 0) and (10, 20) count, which gives margins of 0.5 and 1.
    QTest::newRow("NaN and infinities are left out") << WidgetAction([](VelPlotWidget &w) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        set->addPoint(nan, 5);
        set->addPoint(1, inf);
        set->addPoint(0, 0);
        set->addPoint(10, 20);
        set->addPoint(-inf, nan);
        w.addPlotObject(set);
    }) << QRectF(QPointF(-0.5, -1), QPointF(10.5, 21));
    // The span is 0, so a margin of 5% would add nothing; the limits go half a unit to either side
    // instead.
    QTest::newRow("one point gets a span of 1 about it") << WidgetAction([](VelPlotWidget &w) {
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        set->addPoint(4, -3);
        w.addPlotObject(set);
    }) << QRectF(QPointF(3.5, -3.5), QPointF(4.5, -2.5));
    QTest::newRow("a series, by its whole data") << WidgetAction([](VelPlotWidget &w) {
        auto *series = new VelPlotSeries(&w);
        const double x[] = { 0, 1, 2, 3, 100 }, y[] = { 5, -7, 2, 9, 1 };
        series->setData(x, y, 5);
        series->attach(&w);
        // The limits have to come from the series itself: x from 0 to 100 gains 5, y from -7 to 9
        // gains 0.8.
        w.setLimits(1, 2, 0, 1); // only a part in view: the data set holds less
        QImage image(w.size(), QImage::Format_ARGB32);
        w.render(&image);
    }) << QRectF(QPointF(-5, -7.8), QPointF(105, 9.8));
    QTest::newRow("secondary limits follow") << WidgetAction([](VelPlotWidget &w) {
        w.setLimits(0, 10, 0, 10);
        w.setSecondaryLimits(0, 100, 0, 1000);
        auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
        set->addPoint(0.5, 1);
        set->addPoint(5.5, 6);
        w.addPlotObject(set);
    }) << QRectF(QPointF(0.25, 0.75), QPointF(5.75, 6.25));
}

void tst_PlotArea::fitToDataKeepsEveryPointVisible()
{
    QFETCH(WidgetAction, fill);
    QFETCH(QRectF, expected);
    VelPlotWidget w;
    w.resize(400, 300);
    fill(w);
    // Read after fill(), which may set limits, and before fitToData() changes them.
    const QRectF secondaryBefore = w.secondaryDataRect();
    const QRectF before = w.dataRect();
    w.fitToData();
    w.setPixRect();
    const QRectF got = w.dataRect();
    QVERIFY2(std::abs(got.left() - expected.left()) < 1e-9 && std::abs(got.right() - expected.right()) < 1e-9
                     && std::abs(got.top() - expected.top()) < 1e-9 && std::abs(got.bottom() - expected.bottom()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.left()).arg(got.right()).arg(got.top()).arg(got.bottom())));
    // The margin matters here: a largest x lying right on the limit would map to 340, one past the
    // last pixel. Points that aren't finite have no pixel and are passed over.
    for (const VelPlotObject *object : w.plotObjects()) {
        for (const VelPlotPoint *p : object->points()) {
            if (std::isfinite(p->x()) && std::isfinite(p->y()))
                QVERIFY(w.pixRect().contains(w.mapToWidget(p->position()).toPoint()));
        }
    }
    // The secondary limits must shift and stretch in proportion. When x goes from 0..10 to
    // 0.25..5.75, a secondary 0..100 becomes 2.5..57.5, with ratios 0.55 for the width and 0.025
    // for the left edge.
    if (!secondaryBefore.isNull()) {
        const QRectF s = w.secondaryDataRect();
        QCOMPARE(s.width() / secondaryBefore.width(), got.width() / before.width());
        QCOMPARE((s.left() - secondaryBefore.left()) / secondaryBefore.width(),
                 (got.left() - before.left()) / before.width());
    }
}

// The class with Q_OBJECT is defined in a source file, so its moc output is included below, after
// the definition.
QTEST_MAIN(tst_PlotArea)
#include "tst_plotarea.moc"
