#include "plotfixture.h"
#include "widgetaction.h"

#include <VelPlotAxis.h>
#include <VelPlotWidget.h>

#include <QtTest/QtTest>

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
};

namespace {

// Exact comparison: QCOMPARE on doubles is fuzzy and would hide a lost rounding step.
QString exactly(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

void tst_PlotArea::paddings_data()
{
    QTest::addColumn<WidgetAction>("action");
    QTest::addColumn<QList<int>>("expected"); // left, right, top, bottom

    QTest::newRow("new widget") << WidgetAction([](VelPlotWidget &) { })
                                << QList<int> { 40, 20, 20, 40 };
    QTest::newRow("left title") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::LeftAxis)->setLabel("y");
    }) << QList<int> { 60, 20, 20, 40 };
    QTest::newRow("hidden left axis ignores its title") << WidgetAction([](VelPlotWidget &w) {
        w.axis(VelPlotWidget::LeftAxis)->setLabel("y");
        w.axis(VelPlotWidget::LeftAxis)->setVisible(false);
    }) << QList<int> { 20, 20, 20, 40 };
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
    w.setPixRect();
    QCOMPARE(w.pixRect(), QRect(0, 0, 400 - 0 - 20, 300 - 20 - 60));
}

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
    QTest::newRow("contents margins") << WidgetAction([](VelPlotWidget &w) {
        w.setContentsMargins(10, 5, 0, 15);
        w.resize(410, 320);
    }) << QRect(0, 0, 340, 240);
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
    QCOMPARE(w.pixRect(), QRect());
    QCOMPARE(w.mapToWidget(QPointF(5, -7)), QPointF(0, 0));
    action(w);
    w.setPixRect();
    QCOMPARE(w.pixRect(), expected);
    QCOMPARE(w.pixRect().right(), expected.width() - 1);
}

void tst_PlotArea::hugePaddingsGiveAnEmptyArea()
{
    VelPlotWidget w;
    w.resize(400, 300);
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
    QTest::newRow("lowest data point at bottom left")
            << unit << QSize(100, 50) << QPointF(0, 0) << QPointF(0, 50);
    QTest::newRow("highest data point one pixel past the right")
            << unit << QSize(100, 50) << QPointF(1, 1) << QPointF(100, 0);
    QTest::newRow("centre") << unit << QSize(100, 50) << QPointF(0.5, 0.5) << QPointF(50, 25);
    QTest::newRow("thirds rounded to single precision")
            << QRectF(0, 0, 3, 3) << QSize(100, 100) << QPointF(1, 1)
            << QPointF(33.33333206176758, 66.66666412353516);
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
    w.setLeftPadding(contents.width() < 0 ? -contents.width() : 0);
    w.setRightPadding(0);
    w.setTopPadding(0);
    w.setBottomPadding(0);
    w.resize(qMax(contents.width(), 0), contents.height());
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

QTEST_MAIN(tst_PlotArea)
#include "tst_plotarea.moc"
