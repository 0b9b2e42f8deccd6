#include "plotfixture.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QToolTip>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// A change to a data set's points, returning the points it brings into reach of (20, 20);
// a point it takes out of the data set goes to taken.
using PointsChange = std::function<QList<VelPlotPoint *>(VelPlotObject &,
                                                         std::unique_ptr<VelPlotPoint> &taken)>;
Q_DECLARE_METATYPE(PointsChange)

class tst_PlotToolTip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void hitRadius_data();
    void hitRadius();
    void positionsRoundHalvesAwayFromZero_data();
    void positionsRoundHalvesAwayFromZero();
    void hitsInObjectThenPointOrder();
    void manyPointsHitInOrder();
    void everyPointCounts();
    void hitsFollowChangesToThePoints_data();
    void hitsFollowChangesToThePoints();
    void hitsMatchTheMappingAtAnyScale_data();
    void hitsMatchTheMappingAtAnyScale();
    void nonFinitePositionsNeverHit();
    void toolTipShowsTheFirstHitsLabel();
    void toolTipPositionLeavesFrameAndPaddings();
    void toolTipShowsMarkupAsPlainText_data();
    void toolTipShowsMarkupAsPlainText();
    void emptyLabelHidesAMissKeepsTheTip();
    void toolTipsSwitchedOff();
    void otherEventsGoToTheFrame();
};

namespace {

// Data coordinates of the plot-area pixel position (x, y) in a TestPlot of height h.
QPointF dataAt(double x, double y, int h = 100)
{
    return QPointF(x, h - y);
}

VelPlotObject *objectWith(const QList<QPointF> &positions, const QString &labelPrefix = QString())
{
    auto *o = new VelPlotObject(Qt::red, VelPlotObject::Points, 4, VelPlotObject::Circle);
    for (int i = 0; i < positions.size(); ++i)
        o->addPoint(positions.at(i), labelPrefix.isNull() ? QString() : labelPrefix + QString::number(i));
    return o;
}

// The point halfway through a data set.
VelPlotPoint *middlePoint(const VelPlotObject &object)
{
    return object.points().at(object.points().size() / 2);
}

// Sends a real tool-tip event at widget position pos, as Qt does when the mouse rests.
bool sendToolTip(QWidget &w, const QPoint &pos, bool *accepted = nullptr)
{
    QHelpEvent e(QEvent::ToolTip, pos, w.mapToGlobal(pos));
    e.ignore();
    const bool result = QCoreApplication::sendEvent(&w, &e);
    if (accepted)
        *accepted = e.isAccepted();
    return result;
}

// A shown plot, so that tool tips have a screen to appear on.
class ShownPlot : public TestPlot
{
public:
    ShownPlot()
    {
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }
};

} // namespace

void tst_PlotToolTip::init()
{
    // Any warning fails the test, except the offscreen platform's note that it cannot
    // raise the tool tip's window.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support raise\\(\\)$)")));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void tst_PlotToolTip::hitRadius_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("hit");

    QTest::newRow("on the point") << QPoint(0, 0) << true;
    QTest::newRow("4 right") << QPoint(4, 0) << true;
    QTest::newRow("2 and 2") << QPoint(2, 2) << true;
    QTest::newRow("4 up") << QPoint(0, -4) << true;
    QTest::newRow("1 left and 3 down") << QPoint(-1, 3) << true;
    QTest::newRow("3 and 2") << QPoint(3, 2) << false;
    QTest::newRow("5 right") << QPoint(5, 0) << false;
    QTest::newRow("5 down") << QPoint(0, 5) << false;
}

void tst_PlotToolTip::hitRadius()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, hit);

    TestPlot plot;
    auto *o = objectWith({ dataAt(50, 40) });
    plot.addPlotObject(o);
    QCOMPARE(plot.pointsUnderPoint(QPoint(50, 40) + offset).size(), hit ? 1 : 0);
}

void tst_PlotToolTip::positionsRoundHalvesAwayFromZero_data()
{
    QTest::addColumn<QPointF>("mapped");
    QTest::addColumn<QPoint>("rounded");

    QTest::newRow("10.5, 7.4") << QPointF(10.5, 7.4) << QPoint(11, 7);
    QTest::newRow("-0.5, 3") << QPointF(-0.5, 3) << QPoint(-1, 3);
    QTest::newRow("20, 30.5") << QPointF(20, 30.5) << QPoint(20, 31);
    QTest::newRow("3, -2.5") << QPointF(3, -2.5) << QPoint(3, -3);
}

void tst_PlotToolTip::positionsRoundHalvesAwayFromZero()
{
    QFETCH(QPointF, mapped);
    QFETCH(QPoint, rounded);

    TestPlot plot;
    plot.addPlotObject(objectWith({ dataAt(mapped.x(), mapped.y()) }));
    // The reach of 4 ends exactly at the rounded position's diamond.
    for (const QPoint &edge : { QPoint(4, 0), QPoint(-4, 0), QPoint(0, 4), QPoint(0, -4) }) {
        QCOMPARE(plot.pointsUnderPoint(rounded + edge).size(), 1);
        QCOMPARE(plot.pointsUnderPoint(rounded + edge + edge / 4).size(), 0);
    }
}

void tst_PlotToolTip::hitsInObjectThenPointOrder()
{
    TestPlot plot;
    auto *first = objectWith({ dataAt(60, 60), dataAt(50, 53), dataAt(10, 10) }, QStringLiteral("a"));
    auto *second = objectWith({ dataAt(50, 50), dataAt(52, 51) }, QStringLiteral("b"));
    plot.addPlotObjects({ first, second });

    QList<VelPlotPoint *> expected = { first->points().at(1), second->points().at(0),
                                       second->points().at(1) };
    QCOMPARE(plot.pointsUnderPoint(QPoint(50, 50)), expected);
    QCOMPARE(plot.pointsUnderPoint(QPoint(90, 10)), QList<VelPlotPoint *>());
}

// Enough points to share the hit test among threads: the hits are still every point in
// reach, earlier data sets first and each in point order, across the data sets' borders.
void tst_PlotToolTip::manyPointsHitInOrder()
{
    TestPlot plot;
    QList<VelPlotObject *> objects;
    QList<VelPlotPoint *> expected;
    for (int o = 0; o < 5; ++o) {
        auto *object = new VelPlotObject(Qt::white, VelPlotObject::Points);
        const int count = o == 2 ? 1 : 30011 * (o + 1); // one tiny data set among large ones
        for (int i = 0; i < count; ++i) {
            // Most points in reach, some only just, a few out of it.
            const double x = 40 + (i % 9 == 4 ? 6 : i % 3);
            const double y = 40 + (i % 7 == 0 ? 2 : 0);
            object->addPoint(x, y);
            const QPointF m = plot.mapToWidget(QPointF(x, y));
            if (std::abs(std::round(m.x()) - 40) + std::abs(std::round(m.y()) - 60) <= 4)
                expected.append(object->points().constLast());
        }
        objects.append(object);
    }
    plot.addPlotObjects(objects);

    QVERIFY(expected.size() > 100000);
    QCOMPARE(plot.pointsUnderPoint(QPoint(40, 60)), expected);
}

void tst_PlotToolTip::hitsFollowChangesToThePoints_data()
{
    QTest::addColumn<PointsChange>("change");
    QTest::addColumn<int>("count");

    using Points = QList<VelPlotPoint *>;
    const struct { const char *name; PointsChange change; } changes[] = {
        { "setPosition", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &) {
              VelPlotPoint *moved = middlePoint(object);
              moved->setPosition(dataAt(20, 20));
              return Points { moved };
          } },
        { "setX", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &) {
              VelPlotPoint *moved = middlePoint(object);
              moved->setX(20);
              moved->setY(dataAt(0, 21).y()); // one pixel off in y: still a hit
              return Points { moved };
          } },
        { "setY", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &) {
              object.points().at(0)->setX(20);
              object.points().at(0)->setY(dataAt(0, 20).y());
              return Points { object.points().at(0) };
          } },
        { "addPoint", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &) {
              object.addPoint(dataAt(22, 21));
              return Points { object.points().constLast() };
          } },
        { "removePoint", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &taken) {
              // Taken out, then moved into reach: no longer in the data set, so no hit.
              taken.reset(object.points().at(0));
              object.removePoint(0);
              taken->setPosition(dataAt(20, 20));
              return Points {};
          } },
        { "clearPoints", [](VelPlotObject &object, std::unique_ptr<VelPlotPoint> &) {
              object.clearPoints();
              object.addPoint(dataAt(20, 20));
              return Points { object.points().at(0) };
          } },
    };
    for (const int count : { 10, 70000 }) { // the second is shared among threads
        for (const auto &c : changes)
            QTest::addRow("%s, %d points", c.name, count) << c.change << count;
    }
}

// The hit test keeps the positions it has read; every way of moving, adding or taking
// away points must show in the next one.
void tst_PlotToolTip::hitsFollowChangesToThePoints()
{
    QFETCH(PointsChange, change);
    QFETCH(int, count);
    TestPlot plot;
    auto *object = new VelPlotObject(Qt::white, VelPlotObject::Points);
    for (int i = 0; i < count; ++i)
        object->addPoint(dataAt(80, 80)); // all far from (20, 20)
    plot.addPlotObject(object);
    const QPoint at(20, 20);
    QCOMPARE(plot.pointsUnderPoint(at).size(), 0);
    QCOMPARE(plot.pointsUnderPoint(QPoint(80, 80)).size(), count);

    std::unique_ptr<VelPlotPoint> taken;
    const QList<VelPlotPoint *> expected = change(*object, taken);
    QCOMPARE(plot.pointsUnderPoint(at), expected);
    // The points left in place are hit there still, and only those.
    qsizetype stayed = 0;
    for (const VelPlotPoint *point : object->points())
        stayed += point->position() == dataAt(80, 80) ? 1 : 0;
    QCOMPARE(plot.pointsUnderPoint(QPoint(80, 80)).size(), stayed);
}

void tst_PlotToolTip::hitsMatchTheMappingAtAnyScale_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("span");
    QTest::newRow("plain") << 0.0 << 100.0;
    QTest::newRow("far from zero") << 1e15 << 1.0;
    QTest::newRow("a few steps of double at 2^53") << 9007199254740992.0 << 64.0;
    QTest::newRow("steps of double wider than the reach") << 36028797018963968.0 << 64.0; // 2^55
    QTest::newRow("negative, far") << -3e17 << 2e3;
    QTest::newRow("tiny span") << 1.0 << 1e-12;
    QTest::newRow("denormal span") << 0.0 << 1e-310;
    QTest::newRow("huge span") << -1e307 << 1e308;
}

// Points that are cheaply ruled out by their data x must be exactly those the mapping
// puts out of reach, whatever the limits.
void tst_PlotToolTip::hitsMatchTheMappingAtAnyScale()
{
    QFETCH(double, low);
    QFETCH(double, span);
    TestPlot plot;
    plot.setLimits(low, low + span, 0, 100);
    auto *object = new VelPlotObject(Qt::white, VelPlotObject::Points);
    for (int i = 0; i <= 4000; ++i)
        object->addPoint(low + span * (i / 4000.0), 50);
    // And a few just beside the values, a step of double away.
    for (int i = 0; i <= 100; ++i) {
        const double x = low + span * (i / 100.0);
        object->addPoint(std::nextafter(x, -INFINITY), 50);
        object->addPoint(std::nextafter(x, INFINITY), 50);
    }
    plot.addPlotObject(object);
    for (const int column : { 0, 1, 13, 50, 51, 87, 99, 100 }) {
        QList<VelPlotPoint *> expected;
        for (VelPlotPoint *point : object->points()) {
            const QPointF m = plot.mapToWidget(point->position());
            if (std::abs(std::round(m.x()) - column) + std::abs(std::round(m.y()) - 50) <= 4)
                expected.append(point);
        }
        QCOMPARE(plot.pointsUnderPoint(QPoint(column, 50)), expected);
    }
}

void tst_PlotToolTip::everyPointCounts()
{
    // Objects that draw no symbols, points without labels and points outside the plot
    // area are hit all the same.
    TestPlot plot;
    auto *lines = new VelPlotObject(Qt::red, VelPlotObject::Lines, 0, VelPlotObject::NoPoints);
    lines->addPoint(dataAt(20, 20));
    auto *bars = new VelPlotObject(Qt::red, VelPlotObject::Bars, 0, VelPlotObject::NoPoints);
    bars->addPoint(dataAt(-3, 20));
    plot.addPlotObjects({ lines, bars });

    QCOMPARE(plot.pointsUnderPoint(QPoint(20, 20)), QList<VelPlotPoint *>({ lines->points().at(0) }));
    QCOMPARE(plot.pointsUnderPoint(QPoint(0, 20)), QList<VelPlotPoint *>({ bars->points().at(0) }));
    QCOMPARE(plot.pointsUnderPoint(QPoint(-5, 21)), QList<VelPlotPoint *>({ bars->points().at(0) }));
}

void tst_PlotToolTip::nonFinitePositionsNeverHit()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TestPlot plot;
    plot.addPlotObject(objectWith({ QPointF(nan, 50), QPointF(50, nan), QPointF(inf, 50),
                                    QPointF(-inf, -inf), QPointF(1e308, -1e308),
                                    QPointF(3e9, 50) }));
    const int extreme = std::numeric_limits<int>::max();
    for (const QPoint &p : { QPoint(0, 0), QPoint(50, 50), QPoint(extreme, 50),
                             QPoint(-extreme - 1, extreme), QPoint(2147483647, -2147483647 - 1) })
        QCOMPARE(plot.pointsUnderPoint(p).size(), 0);
}

void tst_PlotToolTip::toolTipShowsTheFirstHitsLabel()
{
    ShownPlot plot;
    auto *far = objectWith({ dataAt(53, 50) }, QStringLiteral("far"));
    auto *near = objectWith({ dataAt(50, 50) }, QStringLiteral("near"));
    plot.addPlotObjects({ far, near });

    bool accepted = false;
    QVERIFY(sendToolTip(plot, QPoint(50, 50), &accepted));
    QVERIFY(accepted);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("far0"));
}

void tst_PlotToolTip::toolTipPositionLeavesFrameAndPaddings()
{
    // A frame of 5 pixels and paddings of 30 and 20 move the plot area to (35, 25).
    ShownPlot plot;
    plot.setFrameStyle(QFrame::Box | QFrame::Plain);
    plot.setLineWidth(5);
    plot.setLeftPadding(30);
    plot.setTopPadding(20);
    plot.resize(200, 150);
    plot.setPixRect();
    QCOMPARE(plot.contentsRect().topLeft(), QPoint(5, 5));
    plot.setLimits(0, plot.pixRect().width(), 0, plot.pixRect().height());
    auto *o = objectWith({ QPointF(10, plot.pixRect().height() - 10) }, QStringLiteral("p"));
    plot.addPlotObject(o);
    QCOMPARE(plot.mapToWidget(o->points().at(0)->position()), QPointF(10, 10));

    QVERIFY(sendToolTip(plot, QPoint(35 + 10 + 4, 25 + 10)));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("p0"));

    // Without the frame's 5 pixels the position would be 9 pixels off.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(sendToolTip(plot, QPoint(30 + 10 - 1, 20 + 10)));
    QTest::qWait(20);
    QVERIFY(!QToolTip::isVisible());
}

void tst_PlotToolTip::toolTipShowsMarkupAsPlainText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");

    const QString bold = QStringLiteral("<b>x</b>");
    const QString image = QStringLiteral("<img src=\"/etc/passwd\">");
    QTest::newRow("plain") << QStringLiteral("peak 3") << QStringLiteral("peak 3");
    QTest::newRow("a comparison") << QStringLiteral("a < b") << QStringLiteral("a < b");
    QTest::newRow("bold markup") << bold << Qt::convertFromPlainText(bold, Qt::WhiteSpaceNoWrap);
    QTest::newRow("an image") << image << Qt::convertFromPlainText(image, Qt::WhiteSpaceNoWrap);
}

void tst_PlotToolTip::toolTipShowsMarkupAsPlainText()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);

    ShownPlot plot;
    auto *o = objectWith({ dataAt(50, 50) });
    o->points().at(0)->setLabel(label);
    plot.addPlotObject(o);
    QVERIFY(sendToolTip(plot, QPoint(50, 50)));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), shown);
}

void tst_PlotToolTip::emptyLabelHidesAMissKeepsTheTip()
{
    ShownPlot plot;
    auto *o = objectWith({ dataAt(20, 20), dataAt(60, 60) });
    o->points().at(0)->setLabel(QStringLiteral("shown"));
    plot.addPlotObject(o);
    QVERIFY(sendToolTip(plot, QPoint(20, 20)));
    QTRY_VERIFY(QToolTip::isVisible());

    // A miss shows nothing and hides nothing.
    bool accepted = false;
    QVERIFY(sendToolTip(plot, QPoint(90, 90), &accepted));
    QVERIFY(accepted);
    QTest::qWait(20);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("shown"));

    // A hit on a point without a label shows its empty text, which hides the tip.
    QVERIFY(sendToolTip(plot, QPoint(60, 60)));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void tst_PlotToolTip::toolTipsSwitchedOff()
{
    ShownPlot plot;
    plot.setToolTip(QStringLiteral("the widget's own"));
    plot.addPlotObject(objectWith({ dataAt(50, 50) }, QStringLiteral("p")));
    plot.setObjectToolTipShown(false);

    bool accepted = false;
    QVERIFY(sendToolTip(plot, QPoint(50, 50), &accepted));
    QVERIFY(accepted);
    // Nor does the widget's own tool tip ever show: the event never reaches QFrame.
    plot.setObjectToolTipShown(true);
    QVERIFY(sendToolTip(plot, QPoint(5, 95), &accepted));
    QVERIFY(accepted);
    QTest::qWait(20);
    QVERIFY(!QToolTip::isVisible());
}

void tst_PlotToolTip::otherEventsGoToTheFrame()
{
    TestPlot plot;
    plot.addPlotObject(objectWith({ dataAt(50, 50) }, QStringLiteral("p")));
    QFrame frame;
    for (QEvent::Type type : { QEvent::None, QEvent::User, QEvent::StyleChange }) {
        QEvent forPlot(type), forFrame(type);
        QCOMPARE(QCoreApplication::sendEvent(&plot, &forPlot),
                 QCoreApplication::sendEvent(&frame, &forFrame));
    }
    // A bare event of the tool-tip type carries no position: accepted, and no tip.
    QEvent bare(QEvent::ToolTip);
    QVERIFY(QCoreApplication::sendEvent(&plot, &bare));
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(tst_PlotToolTip)
#include "tst_plottooltip.moc"
