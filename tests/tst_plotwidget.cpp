/*
 * Tests the plot widget through its public interface: defaults, limits and the tick marks that
 * follow them, the list of plot objects, what a reset clears or keeps, which calls cause a
 * repaint, and who deletes the objects and axes. Table rows often carry a WidgetAction, a callable
 * that the test body applies to a fresh widget. Deletion is observed with DeletionWatch, which has
 * to be told of a pointer before the step that may delete it. Objects come from newObject(), and a
 * test frees by hand those the widget has let go of without deleting.
 */
#include "deletionwatch.h"
#include "widgetaction.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtTest/QtTest>

#include <cmath>

class tst_PlotWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void axisLookup();
    void limits_data();
    void limits();
    void secondaryLimits();
    void zeroSecondaryLimitsCountAsSet();
    void plotObjectList();
    // QtTest runs the slot once for each row that the slot of the same name plus _data adds, so
    // the two names have to change together.
    void replacePlotObject_data();
    void replacePlotObject();
    void resetPlotClearsTitlesAndRanges();
    void resetPlotKeepsSettings();
    void colourAndFlagAccessors();
    void sizeHints();
    void repaintRequests_data();
    void repaintRequests();
    void destructorDeletes_data();
    void destructorDeletes();
    void dropsDeleteOnlyWithAutoDeletion_data();
    void dropsDeleteOnlyWithAutoDeletion();
    void autoDeletionIsReadWhenDropping();
};

namespace {

using Ticks = QList<double>;

// The caller owns the result until a widget with auto-deletion on takes it into its list.
VelPlotObject *newObject()
{
    return new VelPlotObject(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
}

// Counts the paint events that reach the widget, so that a test sees the repaints it requested.
class PaintCountingWidget : public VelPlotWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Counted before the base class draws; the real painting still runs, so the test covers an
        // ordinary paint and not an empty one.
        ++paints;
        VelPlotWidget::paintEvent(event);
    }
};

// Compares with a fresh axis given the same start and length, so the tests need not spell out tick
// positions for each range. The second number is a length, not an end: limits -5 to 5 are checked
// as -5 and 10.
bool ticksFollow(const VelPlotAxis *axis, double x0, double length)
{
    VelPlotAxis reference;
    reference.setTickMarks(x0, length);
    return axis->majorTickMarks() == reference.majorTickMarks()
            && axis->minorTickMarks() == reference.minorTickMarks();
}

} // namespace

void tst_PlotWidget::construction()
{
    const VelPlotWidget w;
    QCOMPARE(w.backgroundColor(), QColor(Qt::black));
    QCOMPARE(w.foregroundColor(), QColor(Qt::white));
    QCOMPARE(w.gridColor(), QColor(Qt::gray));
    QVERIFY(!w.isGridShown());
    QVERIFY(w.isObjectToolTipShown());
    QVERIFY(!w.antialiasing());
    QCOMPARE(w.dataRect(), QRectF(0, 0, 1, 1));
    // A null secondary rectangle stands for "not set"; the top and right axes then follow the
    // primary limits.
    QVERIFY(w.secondaryDataRect().isNull());
    QVERIFY(w.plotObjects().isEmpty());
    QVERIFY(w.testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(w.testAttribute(Qt::WA_NoSystemBackground));

    for (auto type : { VelPlotWidget::LeftAxis, VelPlotWidget::BottomAxis,
                       VelPlotWidget::RightAxis, VelPlotWidget::TopAxis }) {
        const VelPlotAxis *axis = w.axis(type);
        QVERIFY(axis);
        QVERIFY(axis->isVisible());
        QVERIFY(axis->label().isEmpty());
        // Only the left and bottom axes start with tick labels, while all four are visible and
        // carry the ticks of the default range 0 to 1.
        const bool primary = type == VelPlotWidget::LeftAxis || type == VelPlotWidget::BottomAxis;
        QCOMPARE(axis->areTickLabelsShown(), primary);
        QCOMPARE(axis->majorTickMarks(), (Ticks { 0, 0.4, 0.8 }));
        QCOMPARE(axis->minorTickMarks().size(), 8);
    }
}

void tst_PlotWidget::axisLookup()
{
    VelPlotWidget w;
    QSet<VelPlotAxis *> distinct;
    // The values 0 to 3 have to name four different axes, since other tests here loop over them
    // with the same cast.
    for (int i = 0; i < 4; ++i)
        distinct.insert(w.axis(VelPlotWidget::Axis(i)));
    QCOMPARE(distinct.size(), 4);
    QVERIFY(!distinct.contains(nullptr));

    // A value outside 0 to 3 gives a null pointer, through the const overload as well.
    QVERIFY(!w.axis(VelPlotWidget::Axis(4)));
    QVERIFY(!w.axis(VelPlotWidget::Axis(-1)));
    const VelPlotWidget &cw = w;
    QVERIFY(!cw.axis(VelPlotWidget::Axis(99)));
    QCOMPARE(cw.axis(VelPlotWidget::TopAxis), w.axis(VelPlotWidget::TopAxis));

    // A reset changes the axes in place, so a pointer taken earlier stays valid.
    VelPlotAxis *left = w.axis(VelPlotWidget::LeftAxis);
    w.resetPlot();
    QCOMPARE(w.axis(VelPlotWidget::LeftAxis), left);
}

void tst_PlotWidget::limits_data()
{
    // Each row lists the two x limits first, then the two y limits; the expected rectangle holds
    // the lower limits and the spans.
    QTest::addColumn<QList<double>>("limits");
    QTest::addColumn<QRectF>("rect");

    QTest::newRow("in order") << QList<double> { 0, 10, 0, 100 } << QRectF(0, 0, 10, 100);
    QTest::newRow("equal limits widen to a span of 1") << QList<double> { 5, 5, 2, 2 } << QRectF(5, 2, 1, 1);
    // For y, 3 and -3 become a start of -3 and a height of 6.
    QTest::newRow("reversed limits are swapped") << QList<double> { 10, 0, 3, -3 } << QRectF(0, -3, 10, 6);
    QTest::newRow("x and y independent") << QList<double> { -1, -1, 7, 2 } << QRectF(-1, 2, 1, 5);
    // There 1 is below the precision, so the span is the step to the next double.
    QTest::newRow("equal limits beyond 2^53 still get a span")
            << QList<double> { 1e17, 1e17, -1e300, -1e300 }
            << QRectF(1e17, -1e300, 16, std::nextafter(-1e300, 0.0) + 1e300);
}

void tst_PlotWidget::limits()
{
    QFETCH(QList<double>, limits);
    QFETCH(QRectF, rect);

    VelPlotWidget w;
    w.setLimits(limits[0], limits[1], limits[2], limits[3]);
    QCOMPARE(w.dataRect(), rect);
    // No secondary limits are set, so opposite axes must show the same ticks: bottom and top from
    // x, left and right from y.
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::BottomAxis), rect.x(), rect.width()));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::TopAxis), rect.x(), rect.width()));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::LeftAxis), rect.y(), rect.height()));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::RightAxis), rect.y(), rect.height()));
}

void tst_PlotWidget::secondaryLimits()
{
    VelPlotWidget w;
    // The x limits are given in reverse to show that secondary limits are put in order just like
    // primary ones: 100 and 0 become a start of 0 and a width of 100.
    w.setSecondaryLimits(100, 0, 0, 50);
    QCOMPARE(w.secondaryDataRect(), QRectF(0, 0, 100, 50));
    QCOMPARE(w.dataRect(), QRectF(0, 0, 1, 1));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::TopAxis), 0, 100));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::RightAxis), 0, 50));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::BottomAxis), 0, 1));

    // New primary limits leave the secondary axes alone.
    w.setLimits(0, 10, -5, 5);
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::BottomAxis), 0, 10));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::LeftAxis), -5, 10));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::TopAxis), 0, 100));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::RightAxis), 0, 50));

    // After clearing, top and right take up the primary limits now in force, 0 to 10 and -5 to 5,
    // not the 0 to 1 that held when the secondary limits were set.
    w.clearSecondaryLimits();
    QVERIFY(w.secondaryDataRect().isNull());
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::TopAxis), 0, 10));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::RightAxis), -5, 10));
}

void tst_PlotWidget::zeroSecondaryLimitsCountAsSet()
{
    VelPlotWidget huge;
    // Neighbouring doubles near 1e17 lie 16 apart, so adding 1 would leave the span at zero and
    // the rectangle null, which would read as "not set".
    huge.setSecondaryLimits(1e17, 1e17, 1e17, 1e17);
    QCOMPARE(huge.secondaryDataRect(), QRectF(1e17, 1e17, 16, 16));

    VelPlotWidget w;
    // Four zeros widen to a 1 by 1 rectangle, which is not null. The later setLimits() must
    // therefore leave the top and right axes at 0 to 1 and not carry them along to 0 to 10.
    w.setSecondaryLimits(0, 0, 0, 0);
    QCOMPARE(w.secondaryDataRect(), QRectF(0, 0, 1, 1));
    w.setLimits(0, 10, 0, 10);
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::TopAxis), 0, 1));
    QVERIFY(ticksFollow(w.axis(VelPlotWidget::RightAxis), 0, 1));
}

void tst_PlotWidget::plotObjectList()
{
    VelPlotWidget w;
    VelPlotObject *a = newObject();
    VelPlotObject *b = newObject();
    VelPlotObject *c = newObject();

    w.addPlotObject(nullptr);
    w.addPlotObjects({ nullptr, nullptr });
    QVERIFY(w.plotObjects().isEmpty());

    w.addPlotObject(a);
    // Taken with one entry in the list, to show that a returned list does not change when the
    // widget gains more objects.
    const QList<VelPlotObject *> snapshot = w.plotObjects();
    // Nulls are skipped one by one: the real objects among them are still added, in the order
    // given.
    w.addPlotObjects({ nullptr, b, nullptr, c });
    QCOMPARE(w.plotObjects(), (QList<VelPlotObject *> { a, b, c }));
    QCOMPARE(snapshot, (QList<VelPlotObject *> { a }));
}

void tst_PlotWidget::replacePlotObject_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("nullReplacement");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("negative index") << -1 << false << false;
    // The test adds two objects, so 2 is the first index past the end.
    QTest::newRow("index past the end") << 2 << false << false;
    QTest::newRow("null object") << 0 << true << false;
    QTest::newRow("first entry") << 0 << false << true;
    QTest::newRow("last entry") << 1 << false << true;
}

void tst_PlotWidget::replacePlotObject()
{
    QFETCH(int, index);
    QFETCH(bool, nullReplacement);
    QFETCH(bool, replaced);

    VelPlotWidget w;
    const QList<VelPlotObject *> before { newObject(), newObject() };
    w.addPlotObjects(before);
    VelPlotObject *fresh = nullReplacement ? nullptr : newObject();

    w.replacePlotObject(index, fresh);
    // A successful replacement may delete the old object, so the pointers in both lists are only
    // compared from here on and never followed.
    QList<VelPlotObject *> expected = before;
    if (replaced)
        expected[index] = fresh;
    QCOMPARE(w.plotObjects(), expected);
    // A refused replacement was not taken over and is still the test's to free. In the null row
    // this deletes a null pointer, which does nothing.
    if (!replaced)
        delete fresh;
}

void tst_PlotWidget::resetPlotClearsTitlesAndRanges()
{
    VelPlotWidget w;
    for (int i = 0; i < 4; ++i)
        w.axis(VelPlotWidget::Axis(i))->setLabel(QStringLiteral("title"));
    // Right and top labels are off by default, so they are switched on first; otherwise the checks
    // after the reset would pass even if it left them alone.
    w.axis(VelPlotWidget::RightAxis)->setTickLabelsShown(true);
    w.axis(VelPlotWidget::TopAxis)->setTickLabelsShown(true);
    w.setLimits(-3, 3, 10, 20);
    w.setSecondaryLimits(0, 100, 0, 100);
    w.addPlotObject(newObject());

    w.resetPlot();
    QVERIFY(w.plotObjects().isEmpty());
    QCOMPARE(w.dataRect(), QRectF(0, 0, 1, 1));
    QVERIFY(w.secondaryDataRect().isNull());
    for (int i = 0; i < 4; ++i) {
        const VelPlotAxis *axis = w.axis(VelPlotWidget::Axis(i));
        QVERIFY(axis->label().isEmpty());
        QCOMPARE(axis->majorTickMarks(), (Ticks { 0, 0.4, 0.8 }));
    }
    QVERIFY(!w.axis(VelPlotWidget::RightAxis)->areTickLabelsShown());
    QVERIFY(!w.axis(VelPlotWidget::TopAxis)->areTickLabelsShown());
    QVERIFY(w.axis(VelPlotWidget::LeftAxis)->areTickLabelsShown());
    QVERIFY(w.axis(VelPlotWidget::BottomAxis)->areTickLabelsShown());
}

void tst_PlotWidget::resetPlotKeepsSettings()
{
    VelPlotWidget w;
    // The colours and flags set here all differ from the defaults checked in construction(), so a
    // reset that put any of them back would be noticed.
    w.setBackgroundColor(Qt::white);
    w.setForegroundColor(Qt::blue);
    w.setGridColor(Qt::green);
    w.setShowGrid(true);
    w.setAntialiasing(true);
    w.setObjectToolTipShown(false);
    w.axis(VelPlotWidget::BottomAxis)->setVisible(false);
    // Hidden left labels must stay hidden: a reset switches the right and top labels off but does
    // not switch the left ones on.
    w.axis(VelPlotWidget::LeftAxis)->setTickLabelsShown(false);
    w.axis(VelPlotWidget::LeftAxis)->setTickLabelFormat('t', 0, -1);

    w.resetPlot();
    QCOMPARE(w.backgroundColor(), QColor(Qt::white));
    QCOMPARE(w.foregroundColor(), QColor(Qt::blue));
    QCOMPARE(w.gridColor(), QColor(Qt::green));
    QVERIFY(w.isGridShown());
    QVERIFY(w.antialiasing());
    QVERIFY(!w.isObjectToolTipShown());
    QVERIFY(!w.axis(VelPlotWidget::BottomAxis)->isVisible());
    QVERIFY(!w.axis(VelPlotWidget::LeftAxis)->areTickLabelsShown());
    QCOMPARE(w.axis(VelPlotWidget::LeftAxis)->tickLabelFormat(), 't');
}

void tst_PlotWidget::colourAndFlagAccessors()
{
    VelPlotWidget w;
    // A nearly transparent colour and an invalid one must come back unchanged, so the setters may
    // neither drop the alpha value nor replace an invalid colour with a default.
    const QColor translucent(1, 2, 3, 4);
    w.setBackgroundColor(translucent);
    w.setForegroundColor(QColor());
    w.setGridColor(Qt::darkCyan);
    w.setShowGrid(true);
    w.setAntialiasing(true);
    w.setObjectToolTipShown(false);
    QCOMPARE(w.backgroundColor(), translucent);
    QCOMPARE(w.foregroundColor(), QColor());
    QCOMPARE(w.gridColor(), QColor(Qt::darkCyan));
    QVERIFY(w.isGridShown());
    QVERIFY(w.antialiasing());
    QVERIFY(!w.isObjectToolTipShown());
}

void tst_PlotWidget::sizeHints()
{
    VelPlotWidget w;
    // The size hint follows the current size, while the minimum hint stays at 150 by 150 even when
    // the widget is smaller than that.
    w.resize(321, 123);
    QCOMPARE(w.sizeHint(), QSize(321, 123));
    QCOMPARE(w.minimumSizeHint(), QSize(150, 150));
    w.resize(10, 10);
    QCOMPARE(w.sizeHint(), QSize(10, 10));
    QCOMPARE(w.minimumSizeHint(), QSize(150, 150));
}

void tst_PlotWidget::repaintRequests_data()
{
    // A WidgetAction can be a column type because widgetaction.h declares it as a metatype. The
    // lambdas are wrapped explicitly, since a bare lambda has its own type and would not match the
    // column.
    QTest::addColumn<WidgetAction>("setup");
    QTest::addColumn<WidgetAction>("action");
    QTest::addColumn<bool>("repaints");

    const WidgetAction none = [](VelPlotWidget &) { };
    const WidgetAction addTwo = [](VelPlotWidget &w) { w.addPlotObjects({ newObject(), newObject() }); };

    // These are the default limits, yet a repaint is expected: the setter does not check whether
    // anything changed. The rows for the same background colour and the unchanged grid flag expect
    // the same.
    QTest::newRow("setLimits") << none << WidgetAction([](VelPlotWidget &w) { w.setLimits(0, 1, 0, 1); }) << true;
    QTest::newRow("setSecondaryLimits") << none << WidgetAction([](VelPlotWidget &w) { w.setSecondaryLimits(0, 5, 0, 5); }) << true;
    QTest::newRow("clearSecondaryLimits") << none << WidgetAction([](VelPlotWidget &w) { w.clearSecondaryLimits(); }) << true;
    QTest::newRow("setBackgroundColor, same colour") << none << WidgetAction([](VelPlotWidget &w) { w.setBackgroundColor(Qt::black); }) << true;
    QTest::newRow("setForegroundColor") << none << WidgetAction([](VelPlotWidget &w) { w.setForegroundColor(Qt::red); }) << true;
    QTest::newRow("setGridColor") << none << WidgetAction([](VelPlotWidget &w) { w.setGridColor(Qt::red); }) << true;
    QTest::newRow("setShowGrid, unchanged") << none << WidgetAction([](VelPlotWidget &w) { w.setShowGrid(false); }) << true;
    QTest::newRow("setAntialiasing") << none << WidgetAction([](VelPlotWidget &w) { w.setAntialiasing(true); }) << true;
    QTest::newRow("addPlotObject") << none << WidgetAction([](VelPlotWidget &w) { w.addPlotObject(newObject()); }) << true;
    // The null is skipped and the one real object is enough to ask for a repaint.
    QTest::newRow("addPlotObjects with one object") << none << WidgetAction([](VelPlotWidget &w) { w.addPlotObjects({ nullptr, newObject() }); }) << true;
    QTest::newRow("removeAllPlotObjects") << addTwo << WidgetAction([](VelPlotWidget &w) { w.removeAllPlotObjects(); }) << true;
    QTest::newRow("replacePlotObject") << addTwo << WidgetAction([](VelPlotWidget &w) { w.replacePlotObject(1, newObject()); }) << true;
    QTest::newRow("resetPlot") << none << WidgetAction([](VelPlotWidget &w) { w.resetPlot(); }) << true;
    // The property and slot rows go by name through the meta-object, so a misspelt or missing name
    // would show up as a repaint that never comes.
    QTest::newRow("property grid") << none << WidgetAction([](VelPlotWidget &w) { w.setProperty("grid", true); }) << true;
    QTest::newRow("property gridColor") << none << WidgetAction([](VelPlotWidget &w) { w.setProperty("gridColor", QColor(Qt::red)); }) << true;
    QTest::newRow("slot setShowGrid") << none << WidgetAction([](VelPlotWidget &w) { QMetaObject::invokeMethod(&w, "setShowGrid", Q_ARG(bool, true)); }) << true;

    // From here on no repaint may follow, because the call changes nothing or changes something
    // that is not redrawn at once.
    QTest::newRow("addPlotObject(nullptr)") << none << WidgetAction([](VelPlotWidget &w) { w.addPlotObject(nullptr); }) << false;
    QTest::newRow("addPlotObjects of nulls") << none << WidgetAction([](VelPlotWidget &w) { w.addPlotObjects({ nullptr, nullptr }); }) << false;
    QTest::newRow("addPlotObjects of nothing") << none << WidgetAction([](VelPlotWidget &w) { w.addPlotObjects({}); }) << false;
    QTest::newRow("removeAllPlotObjects when empty") << none << WidgetAction([](VelPlotWidget &w) { w.removeAllPlotObjects(); }) << false;
    QTest::newRow("replacePlotObject on an empty list") << none << WidgetAction([](VelPlotWidget &w) {
        // This object lives on the stack, which works only because an empty list has no index 0:
        // the widget must not keep or delete it.
        VelPlotObject o(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
        w.replacePlotObject(0, &o);
    }) << false;
    // Replacing an object with itself must do nothing. If it counted as a drop, auto-deletion
    // would free an object that is still in the list.
    QTest::newRow("replacePlotObject with the same object") << addTwo << WidgetAction([](VelPlotWidget &w) {
        w.replacePlotObject(0, w.plotObjects().at(0));
    }) << false;
    QTest::newRow("replacePlotObject with null") << addTwo << WidgetAction([](VelPlotWidget &w) { w.replacePlotObject(0, nullptr); }) << false;
    QTest::newRow("setObjectToolTipShown") << none << WidgetAction([](VelPlotWidget &w) { w.setObjectToolTipShown(false); }) << false;
    QTest::newRow("property objectToolTip") << none << WidgetAction([](VelPlotWidget &w) { w.setProperty("objectToolTip", false); }) << false;
    QTest::newRow("read-only property leftPadding") << none << WidgetAction([](VelPlotWidget &w) { w.setProperty("leftPadding", 3); }) << false;
    QTest::newRow("setAutoDeletePlotObjects") << none << WidgetAction([](VelPlotWidget &w) { w.setAutoDeletePlotObjects(false); }) << false;
    QTest::newRow("resetPlotMask") << none << WidgetAction([](VelPlotWidget &w) { w.resetPlotMask(); }) << false;
    // An axis setter does not make the widget repaint, so a new label appears only with the next
    // paint that something else causes.
    QTest::newRow("changing an axis") << none << WidgetAction([](VelPlotWidget &w) { w.axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("y")); }) << false;
}

void tst_PlotWidget::repaintRequests()
{
    QFETCH(WidgetAction, setup);
    QFETCH(WidgetAction, action);
    QFETCH(bool, repaints);

    PaintCountingWidget w;
    w.resize(200, 200);
    w.show();
    // Paint events arrive only once the window is on screen; without this wait the count could
    // stay at 0 for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    setup(w);
    // Painting now leaves nothing pending from show() or the setup to be counted below.
    w.repaint();
    // Lets events that are still queued be delivered before the counter goes back to zero, so that
    // only the action's own repaint is counted.
    QTest::qWait(20);
    w.paints = 0;

    action(w);
    if (repaints) {
        // Update requests are delivered later by the event loop, so this polls until the count
        // reaches 1 instead of checking straight away.
        QTRY_COMPARE(w.paints, 1);
    } else {
        // The absence of a paint cannot be polled for: the count is 0 from the start. The fixed
        // wait gives an unwanted repaint time to arrive.
        QTest::qWait(50);
        QCOMPARE(w.paints, 0);
    }
}

void tst_PlotWidget::destructorDeletes_data()
{
    QTest::addColumn<bool>("autoDelete");
    QTest::newRow("auto-deletion on") << true;
    QTest::newRow("auto-deletion off") << false;
}

void tst_PlotWidget::destructorDeletes()
{
    QFETCH(bool, autoDelete);

    auto *w = new VelPlotWidget;
    w->setAutoDeletePlotObjects(autoDelete);
    const QList<VelPlotObject *> objects { newObject(), newObject() };
    w->addPlotObjects(objects);
    QList<VelPlotAxis *> axes;
    // Collected now because the widget cannot be asked for its axes once it is gone.
    for (int i = 0; i < 4; ++i)
        axes.append(w->axis(VelPlotWidget::Axis(i)));
    for (const VelPlotObject *o : objects)
        DeletionWatch::watch(o);
    for (const VelPlotAxis *a : axes)
        DeletionWatch::watch(a);

    delete w;
    // The axes belong to the widget and go with it in both rows; only the fate of the plot objects
    // depends on the auto-deletion flag.
    for (const VelPlotAxis *a : axes)
        QVERIFY(DeletionWatch::isDeleted(a));
    for (const VelPlotObject *o : objects)
        QCOMPARE(DeletionWatch::isDeleted(o), autoDelete);
    if (!autoDelete)
        qDeleteAll(objects);
}

void tst_PlotWidget::dropsDeleteOnlyWithAutoDeletion_data()
{
    QTest::addColumn<WidgetAction>("drop");
    QTest::addColumn<bool>("autoDelete");
    // Indices, among the three objects the test adds, of those that leave the list.
    QTest::addColumn<QList<int>>("dropped");

    const WidgetAction removeAll = [](VelPlotWidget &w) { w.removeAllPlotObjects(); };
    const WidgetAction replaceSecond = [](VelPlotWidget &w) { w.replacePlotObject(1, newObject()); };
    const WidgetAction reset = [](VelPlotWidget &w) { w.resetPlot(); };

    // Every way of dropping runs with the flag on and off, which makes six rows; the suffix keeps
    // their names apart.
    for (bool autoDelete : { true, false }) {
        const char *suffix = autoDelete ? ", auto-deletion on" : ", auto-deletion off";
        QTest::addRow("removeAllPlotObjects%s", suffix) << removeAll << autoDelete << QList<int> { 0, 1, 2 };
        QTest::addRow("replacePlotObject%s", suffix) << replaceSecond << autoDelete << QList<int> { 1 };
        QTest::addRow("resetPlot%s", suffix) << reset << autoDelete << QList<int> { 0, 1, 2 };
    }
}

void tst_PlotWidget::dropsDeleteOnlyWithAutoDeletion()
{
    QFETCH(WidgetAction, drop);
    QFETCH(bool, autoDelete);
    QFETCH(QList<int>, dropped);

    VelPlotWidget w;
    w.setAutoDeletePlotObjects(autoDelete);
    const QList<VelPlotObject *> objects { newObject(), newObject(), newObject() };
    w.addPlotObjects(objects);
    for (const VelPlotObject *o : objects)
        DeletionWatch::watch(o);

    drop(w);
    // With replacePlotObject and auto-deletion on, index 1 must be gone from the list and deleted,
    // while 0 and 2 are still listed and alive. The list check compares pointers only, so it also
    // works for an object that has been deleted.
    for (int i = 0; i < objects.size(); ++i) {
        const bool wasDropped = dropped.contains(i);
        QCOMPARE(w.plotObjects().contains(objects[i]), !wasDropped);
        QCOMPARE(DeletionWatch::isDeleted(objects[i]), wasDropped && autoDelete);
        // This has to come after the check above, which would otherwise see the test's own delete.
        if (wasDropped && !autoDelete)
            delete objects[i]; // dropped without auto-deletion: still ours
    }
    // Lets the widget's destructor free what is still in its list. In the replace rows that
    // includes the new object made inside the action, to which the test holds no pointer.
    w.setAutoDeletePlotObjects(true);
}

void tst_PlotWidget::autoDeletionIsReadWhenDropping()
{
    VelPlotWidget w;
    VelPlotObject *kept = newObject();
    VelPlotObject *deleted = newObject();
    w.addPlotObject(kept);
    DeletionWatch::watch(kept);
    DeletionWatch::watch(deleted);

    // Added while auto-deletion was on, dropped while it is off: not deleted.
    w.setAutoDeletePlotObjects(false);
    w.removeAllPlotObjects();
    QVERIFY(!DeletionWatch::isDeleted(kept));

    // Added while off, dropped while on: deleted.
    w.addPlotObject(deleted);
    w.setAutoDeletePlotObjects(true);
    w.removeAllPlotObjects();
    QVERIFY(DeletionWatch::isDeleted(deleted));
    // The widget dropped this one while the flag was off, so nothing else will free it.
    delete kept;
}

// Supplies a main() that creates the application object widgets need. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PlotWidget)
#include "tst_plotwidget.moc"
