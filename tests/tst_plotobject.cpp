/*
 * Checks the plot data classes, VelPlotPoint and VelPlotObject, through their setters and getters,
 * without painting anything. Qt Test runs the private slots one after another, and the tests build
 * their own plot objects and points instead of sharing them. The earlier tests cover stored
 * values: coordinates, pens, brushes, sizes and flag bits. The later ones cover the list of
 * points: its order, its indexes and who has to delete a point. For deletion, a test copies the
 * pointers out with points(), registers them with DeletionWatch, triggers the deletion and only
 * then asks about the old addresses.
 */
#include "deletionwatch.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtTest/QtTest>

class tst_PlotObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultPoint();
    void pointConstructors();
    void constructionSharesOneColour();
    void constructionKeepsEveryFlagBit();
    void pensAndBrushesAreIndependent();
    void settersStoreValuesUnchecked();
    void flagOperations();
    void addPointForms();
    // Qt Test pairs this slot with removePoint() by the _data suffix and runs that test once for
    // every row added here.
    void removePoint_data();
    void removePoint();
    void removedPointStaysValid();
    void clearPointsDeletesPoints();
    void destructorDeletesPoints();
};

namespace {

// Copies coordinates in list order, so one QCOMPARE against an expected list checks count, order
// and values together.
QList<QPointF> positions(const VelPlotObject &object)
{
    QList<QPointF> result;
    for (const VelPlotPoint *p : object.points())
        result.append(p->position());
    return result;
}

} // namespace

void tst_PlotObject::defaultPoint()
{
    VelPlotPoint p;
    QCOMPARE(p.position(), QPointF(0, 0));
    QVERIFY(p.label().isEmpty());
    QCOMPARE(p.barWidth(), 0.0);
    // Setting one coordinate must leave the other alone: (0, 0) becomes (3, 0), then (3, -2).
    p.setX(3);
    QCOMPARE(p.position(), QPointF(3, 0));
    p.setY(-2);
    QCOMPARE(p.position(), QPointF(3, -2));
}

void tst_PlotObject::pointConstructors()
{
    const VelPlotPoint a(1.5, -2, QStringLiteral("a"), 0.25);
    QCOMPARE(a.x(), 1.5);
    QCOMPARE(a.y(), -2.0);
    QCOMPARE(a.label(), QStringLiteral("a"));
    QCOMPARE(a.barWidth(), 0.25);

    VelPlotPoint b(QPointF(4, 5), QStringLiteral("b"), 2);
    QCOMPARE(b.position(), QPointF(4, 5));
    QCOMPARE(b.label(), QStringLiteral("b"));
    QCOMPARE(b.barWidth(), 2.0);
    b.setPosition(QPointF(-1, 7));
    b.setLabel(QString());
    // A negative width is kept as given, neither clamped to 0 nor made positive.
    b.setBarWidth(-3);
    QCOMPARE(b.position(), QPointF(-1, 7));
    QVERIFY(b.label().isEmpty());
    QCOMPARE(b.barWidth(), -3.0);
}

void tst_PlotObject::constructionSharesOneColour()
{
    const QColor colour(10, 200, 30);
    const VelPlotObject o(colour, VelPlotObject::Lines, 3.5, VelPlotObject::Star);

    QCOMPARE(o.plotTypes(), VelPlotObject::PlotTypes(VelPlotObject::Lines));
    QCOMPARE(o.size(), 3.5);
    QCOMPARE(o.pointStyle(), VelPlotObject::Star);

    // The single colour passed to the constructor reaches both brushes and all four pens.
    QCOMPARE(o.brush(), QBrush(colour, Qt::SolidPattern));
    QCOMPARE(o.barBrush(), QBrush(colour, Qt::SolidPattern));
    QCOMPARE(o.pen().color(), colour);
    QCOMPARE(o.pen().widthF(), 1.0);
    QCOMPARE(o.pen().style(), Qt::SolidLine);
    QCOMPARE(o.pen().capStyle(), Qt::SquareCap);
    QCOMPARE(o.pen().joinStyle(), Qt::BevelJoin);
    QCOMPARE(o.pen().brush(), o.brush());
    QCOMPARE(o.linePen(), o.pen());
    QCOMPARE(o.barPen(), o.pen());
    QCOMPARE(o.labelPen(), o.pen());
    QVERIFY(o.points().isEmpty());
}

void tst_PlotObject::constructionKeepsEveryFlagBit()
{
    // Bits 0x1 and 0x2 are Points and Lines; 0x40000040 belongs to no flag used in these tests.
    // Hiding the lines must clear 0x2 alone, so 0x43 at the low end becomes 0x41 and the high bit
    // survives.
    const auto oddValue = VelPlotObject::PlotType(0x40000043);
    VelPlotObject o(Qt::red, oddValue, 1, VelPlotObject::Circle);
    QCOMPARE(o.plotTypes().toInt(), 0x40000043);
    o.setShowLines(false);
    QCOMPARE(o.plotTypes().toInt(), 0x40000041);

    // Points is 1 and Bars is 4, which combine to 5.
    const VelPlotObject combined(Qt::red, VelPlotObject::Points | VelPlotObject::Bars, 1,
                                 VelPlotObject::Circle);
    QCOMPARE(combined.plotTypes().toInt(), 5);
}

void tst_PlotObject::pensAndBrushesAreIndependent()
{
    VelPlotObject o(Qt::blue, VelPlotObject::Points, 2, VelPlotObject::Circle);
    // A copy by value, so it keeps the constructor's pen while the setters below change the
    // object.
    const QPen original = o.pen();

    o.setLinePen(QPen(Qt::green, 3));
    QCOMPARE(o.pen(), original);
    QCOMPARE(o.barPen(), original);
    QCOMPARE(o.labelPen(), original);
    QCOMPARE(o.linePen(), QPen(Qt::green, 3));

    // Every pen gets a different colour before any is read back, so a setter that also wrote to
    // another pen would show. setPen() comes last to prove that it does not overwrite the
    // specialised pens.
    o.setBarPen(QPen(Qt::red));
    o.setLabelPen(QPen(Qt::yellow));
    o.setPen(QPen(Qt::cyan));
    QCOMPARE(o.barPen(), QPen(Qt::red));
    QCOMPARE(o.labelPen(), QPen(Qt::yellow));
    QCOMPARE(o.pen(), QPen(Qt::cyan));
    QCOMPARE(o.linePen(), QPen(Qt::green, 3));

    // brush() hands out a value: recolouring the copy must not reach the object.
    QBrush copy = o.brush();
    copy.setColor(Qt::magenta);
    QCOMPARE(o.brush().color(), QColor(Qt::blue));

    o.setBarBrush(QBrush(Qt::black, Qt::Dense4Pattern));
    QCOMPARE(o.barBrush(), QBrush(Qt::black, Qt::Dense4Pattern));
    QCOMPARE(o.brush(), QBrush(Qt::blue, Qt::SolidPattern));
    o.setBrush(QBrush(Qt::white));
    QCOMPARE(o.brush(), QBrush(Qt::white));
}

void tst_PlotObject::settersStoreValuesUnchecked()
{
    VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    o.setSize(-4);
    QCOMPARE(o.size(), -4.0);
    // 42 is cast into the enum and compared as an int, to show that the number comes back
    // unchanged.
    o.setPointStyle(VelPlotObject::PointStyle(42));
    QCOMPARE(int(o.pointStyle()), 42);
    const QPen odd(QBrush(Qt::red), -7, Qt::DashDotLine);
    o.setPen(odd);
    QCOMPARE(o.pen(), odd);
}

void tst_PlotObject::flagOperations()
{
    VelPlotObject o(Qt::red, VelPlotObject::Bars, 2, VelPlotObject::Circle);
    QCOMPARE(o.plotTypes().toInt(), 4);
    o.setShowPoints(true);
    QCOMPARE(o.plotTypes().toInt(), 5);
    o.setShowBars(false);
    QCOMPARE(o.plotTypes().toInt(), 1);
    // Hiding what is already hidden must change nothing; a toggle would turn 1 into 3 here.
    o.setShowLines(false);
    QCOMPARE(o.plotTypes().toInt(), 1);
    // From 1, showing lines gives 3, and hiding points then leaves 2, which is Lines alone.
    o.setShowLines(true);
    o.setShowPoints(false);
    QCOMPARE(o.plotTypes(), VelPlotObject::PlotTypes(VelPlotObject::Lines));
}

void tst_PlotObject::addPointForms()
{
    VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    o.addPoint(QPointF(1, 2), QStringLiteral("A"), 0.5);
    o.addPoint(3, 4, QStringLiteral("B"), 0);
    // The object takes over this very pointer, as the comparison with points[2] shows, so the test
    // must not delete it.
    auto *own = new VelPlotPoint(5, 6, QString(), 1);
    o.addPoint(own);
    // A null pointer adds no entry: five calls leave four points, and (7, 8) lands at index 3.
    o.addPoint(nullptr);
    o.addPoint(7, 8);

    const QList<VelPlotPoint *> points = o.points();
    QCOMPARE(points.size(), 4);
    QCOMPARE(points[0]->position(), QPointF(1, 2));
    QCOMPARE(points[0]->label(), QStringLiteral("A"));
    QCOMPARE(points[0]->barWidth(), 0.5);
    QCOMPARE(points[1]->position(), QPointF(3, 4));
    QCOMPARE(points[1]->label(), QStringLiteral("B"));
    QCOMPARE(points[2], own);
    QCOMPARE(points[3]->position(), QPointF(7, 8));
    QVERIFY(points[3]->label().isEmpty());
    QCOMPARE(points[3]->barWidth(), 0.0);

    // points() is a snapshot of the pointers, not a view of the list.
    o.addPoint(9, 9);
    QCOMPARE(points.size(), 4);
    QCOMPARE(o.points().size(), 5);
}

void tst_PlotObject::removePoint_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<QPointF>>("remaining");

    // Three distinct points make the valid indexes 0 to 2, so -1 and 3 are the nearest invalid
    // ones on either side.
    const QPointF a(1, 1), b(2, 2), c(3, 3);
    QTest::newRow("negative index changes nothing") << -1 << QList<QPointF> { a, b, c };
    QTest::newRow("index past the end changes nothing") << 3 << QList<QPointF> { a, b, c };
    QTest::newRow("first point, later ones move up") << 0 << QList<QPointF> { b, c };
    QTest::newRow("middle point") << 1 << QList<QPointF> { a, c };
    QTest::newRow("last point") << 2 << QList<QPointF> { a, b };
}

void tst_PlotObject::removePoint()
{
    QFETCH(int, index);
    QFETCH(QList<QPointF>, remaining);

    VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    o.addPoint(1, 1);
    o.addPoint(2, 2);
    o.addPoint(3, 3);
    // Taken before the removal, because afterwards the object no longer lists the removed point
    // and the test could not delete it.
    const QList<VelPlotPoint *> before = o.points();

    o.removePoint(index);
    QCOMPARE(positions(o), remaining);

    // A removed point belongs to the caller from now on.
    if (index >= 0 && index < before.size())
        delete before[index];
}

void tst_PlotObject::removedPointStaysValid()
{
    VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    o.addPoint(1, 1, QStringLiteral("a"));
    o.addPoint(2, 2, QStringLiteral("b"));
    VelPlotPoint *a = o.points().first();
    DeletionWatch::watch(a);

    o.removePoint(0);
    QVERIFY(!DeletionWatch::isDeleted(a));
    QCOMPARE(a->label(), QStringLiteral("a"));
    // Deletes b, still in the list, but must not touch a, which left it earlier.
    o.clearPoints();
    QVERIFY(!DeletionWatch::isDeleted(a));
    // Neither removePoint() nor clearPoints() deleted the point, so the test has to.
    delete a;
}

void tst_PlotObject::clearPointsDeletesPoints()
{
    VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    // Clearing an empty list is allowed and leaves it empty.
    o.clearPoints();
    QVERIFY(o.points().isEmpty());

    o.addPoint(1, 1);
    // One point is created by the object and one by the caller; both must be deleted alike.
    o.addPoint(new VelPlotPoint(2, 2));
    // clearPoints() empties the list, so the addresses have to be saved first.
    const QList<VelPlotPoint *> points = o.points();
    for (const VelPlotPoint *p : points)
        DeletionWatch::watch(p);

    o.clearPoints();
    QVERIFY(o.points().isEmpty());
    for (const VelPlotPoint *p : points)
        QVERIFY(DeletionWatch::isDeleted(p));
}

void tst_PlotObject::destructorDeletesPoints()
{
    // Allocated on the heap so that the destructor runs at the delete below, while the test can
    // still check the result.
    auto *o = new VelPlotObject(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    o->addPoint(1, 1);
    o->addPoint(new VelPlotPoint(2, 2));
    const QList<VelPlotPoint *> points = o->points();
    for (const VelPlotPoint *p : points)
        DeletionWatch::watch(p);

    delete o;
    for (const VelPlotPoint *p : points)
        QVERIFY(DeletionWatch::isDeleted(p));
}

// Supplies main(). The moc include has to follow because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(tst_PlotObject)
#include "tst_plotobject.moc"
