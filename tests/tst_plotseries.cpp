#include "deletionwatch.h"
#include "plotfixture.h"
#include "seriesfixture.h"
#include "widgetaction.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

class tst_PlotSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyColumnKeepsItsFirstLastLowestAndHighest_data();
    void everyColumnKeepsItsFirstLastLowestAndHighest();
    void widePensKeepEveryPointWhereAColumnHoldsFew_data();
    void widePensKeepEveryPointWhereAColumnHoldsFew();
    void runsAndGapsDrawAsTheWholeSeries_data();
    void runsAndGapsDrawAsTheWholeSeries();
    void antialiasedGapsKeepBoundedPointsMore_data();
    void antialiasedGapsKeepBoundedPointsMore();
    void refilledOnlyWhenTheViewChanges_data();
    void refilledOnlyWhenTheViewChanges();
    void capacityAndWindowKeepTheNewestPoints_data();
    void capacityAndWindowKeepTheNewestPoints();
    void windowKeepsToItsSpanWhateverXDoes_data();
    void windowKeepsToItsSpanWhateverXDoes();
    void streamedSeriesDrawsAsAFreshOne();
    void lifetimes_data();
    void lifetimes();
};

using namespace SeriesFixture;

namespace {

// A widget holding a data set of its own and, after it, the one an attached series handed
// over: what each lifetimes() row ends in its own way.
struct Lifetime
{
    std::unique_ptr<VelPlotWidget> widget;
    VelPlotSeries *series = nullptr;
    VelPlotObject *other = nullptr;
    VelPlotObject *handed = nullptr;
    bool autoDelete = true;

    // Deleted by the widget: a new data set that looks the same.
    void checkSuccessor() const
    {
        QVERIFY(DeletionWatch::isDeleted(handed));
        QVERIFY(series->plotObject() != handed);
        QCOMPARE(series->plotObject()->linePen(), LinePen);
        QCOMPARE(series->plotObject()->size(), 3.5);
        QCOMPARE(series->plotObject()->plotTypes(), VelPlotObject::PlotTypes(VelPlotObject::Lines));
    }
    void checkKept() const
    {
        QVERIFY(!DeletionWatch::isDeleted(handed));
        QCOMPARE(series->plotObject(), handed);
    }
};

using LifetimeEnding = std::function<void(Lifetime &)>;

// The widget drops the series' data set by drop, then the series is attached again.
LifetimeEnding droppedBy(const WidgetAction &drop)
{
    return [drop](Lifetime &t) {
        drop(*t.widget);
        render(*t.widget);
        QVERIFY(!t.series->widget());
        t.autoDelete ? t.checkSuccessor() : t.checkKept();
        // Attached again, it is filled again.
        t.series->attach(t.widget.get());
        QVERIFY(t.widget->plotObjects().contains(t.series->plotObject()));
        render(*t.widget);
        QVERIFY(t.series->isReduced());
        delete t.series; // takes its data set back
        const QList<VelPlotObject *> left = t.widget->plotObjects();
        t.widget.reset();
        // Without auto-deletion what the widget still held is the application's; the
        // test's end sees to other, wherever it is.
        if (!t.autoDelete) {
            for (VelPlotObject *o : left) {
                if (o != t.other)
                    delete o;
            }
        }
    };
}

} // namespace

Q_DECLARE_METATYPE(LifetimeEnding)

void tst_PlotSeries::everyColumnKeepsItsFirstLastLowestAndHighest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("limits");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<int>("count");
    for (bool antialiased : { true, false }) {
        const char *how = antialiased ? "antialiased" : "aliased";
        QTest::addRow("noisy sine, %s", how) << int(NoisySine) << QRectF(0, -60, 100, 120) << antialiased << 100000;
        QTest::addRow("flat runs: ties keep the first, %s", how)
                << int(FlatRuns) << QRectF(0, -200, 100, 400) << antialiased << 100000;
        QTest::addRow("points beyond both ends, %s", how)
                << int(RandomWalk) << QRectF(30, -50, 20.25, 100) << antialiased << 400000;
    }
    QTest::addRow("few points a column, aliased") << int(RandomWalk) << QRectF(30, -50, 20.25, 100) << false << 20000;
}

// Checked against the columns worked out from mapToWidget() point by point: every column
// of the plot area, and the three beyond each side that a 1-pixel pen can still reach,
// keeps its first, lowest, highest and last point, antialiased those of each eighth of a
// column; of the others the series keeps its first and last point, the last point before
// those columns and the first after them. Antialiased, or not pixel-exact, that is all;
// aliased and pixel-exact, the ends of segments that stick out come on top, in pairs of
// neighbours, and where the columns hold few points, every point in view.
void tst_PlotSeries::everyColumnKeepsItsFirstLastLowestAndHighest()
{
    QFETCH(int, kind);
    QFETCH(QRectF, limits);
    QFETCH(bool, antialiased);
    QFETCH(int, count);
    const QList<QPointF> data = series(Kind(kind), count);
    const auto w = plot(limits);
    w->setAntialiasing(antialiased);
    VelPlotSeries s;
    s.setData(data);
    s.setPixelExact(!antialiased);
    s.attach(w.get());
    render(*w);
    QVERIFY(s.isReduced());

    const double parts = antialiased ? 8.0 : 1.0;
    const auto column = [&](qsizetype i) { return std::floor((w->mapToWidget(data.at(i)).x() + 0.5) * parts); };
    const double first = -3.0 * parts;
    const double last = (w->pixRect().width() + 4.0) * parts - 1.0;
    QList<qsizetype> kept = { 0 };
    qsizetype start = 0;
    while (start < data.size() && column(start) < first)
        ++start;
    if (start > 0)
        kept.append(start - 1);
    const qsizetype inView = start;
    while (start < data.size() && column(start) <= last) {
        qsizetype end = start + 1;
        qsizetype lowest = start, highest = start;
        for (; end < data.size() && column(end) == column(start); ++end) {
            if (data.at(end).y() < data.at(lowest).y())
                lowest = end;
            if (data.at(end).y() > data.at(highest).y())
                highest = end;
        }
        kept.append({ start, std::min(lowest, highest), std::max(lowest, highest), end - 1 });
        start = end;
    }
    kept.append({ start, data.size() - 1 });
    // Aliased, up to 32 points a device column in view are all kept.
    const bool every = !antialiased && start - inView <= 32 * w->pixRect().width();
    for (qsizetype i = std::max<qsizetype>(inView - 1, 0); every && i < start; ++i)
        kept.append(i);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    QList<QPointF> expected;
    for (qsizetype i : kept) {
        if (i < data.size())
            expected.append(data.at(i));
    }
    QList<QPointF> got;
    for (const VelPlotPoint *p : s.plotObject()->points())
        got.append(p->position());
    if (antialiased || every) {
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got, expected);
        return;
    }
    // The points are the series' own, in its order, and each one more than expected has a
    // neighbour in the series that was kept too.
    qsizetype at = 0;
    QList<qsizetype> indices;
    for (const QPointF &p : got) {
        while (at < data.size() && data.at(at) != p)
            ++at;
        QVERIFY(at < data.size());
        indices.append(at++);
    }
    for (qsizetype i : kept) {
        if (i < data.size())
            QVERIFY(indices.contains(i));
    }
    for (qsizetype k = 0; k < indices.size(); ++k) {
        if (kept.contains(indices.at(k)))
            continue;
        QVERIFY((k > 0 && indices.at(k - 1) == indices.at(k) - 1)
                || (k + 1 < indices.size() && indices.at(k + 1) == indices.at(k) + 1));
    }
}

void tst_PlotSeries::widePensKeepEveryPointWhereAColumnHoldsFew_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("span"); // of the x limits, of the series' 100
    QTest::addColumn<bool>("every");
    // 2,000 points in view a unit of x, on about 760 widget pixels.
    QTest::newRow("ratio 2, 6.6 a device column") << 2.0 << 5.0 << true;
    QTest::newRow("ratio 3, 8.8 a device column") << 3.0 << 10.0 << false;
    QTest::newRow("ratio 3, 4.4 a device column") << 3.0 << 5.0 << true;
    QTest::newRow("ratio 2, 13 a device column") << 2.0 << 10.0 << false;
    QTest::newRow("ratio 1, a hairline, 13 a column") << 1.0 << 5.0 << false;
}

// A pen wider than a device pixel turns within a column where the view holds few points in
// each: up to eight a device column, every point in view is kept.
void tst_PlotSeries::widePensKeepEveryPointWhereAColumnHoldsFew()
{
    QFETCH(double, ratio);
    QFETCH(double, span);
    QFETCH(bool, every);
    const QList<QPointF> data = series(RandomWalk, 200000);
    const auto w = plot(QRectF(40.0, -50.0, span, 100.0));
    VelPlotSeries s;
    s.setData(data);
    s.plotObject()->setLinePen(LinePen);
    s.attach(w.get());
    render(*w, ratio);
    const qsizetype inView = std::count_if(data.begin(), data.end(), [&](const QPointF &p) {
        return p.x() >= 40.0 && p.x() <= 40.0 + span;
    });
    const qsizetype kept = s.plotObject()->points().size();
    QVERIFY(s.isReduced());
    if (every)
        QVERIFY2(kept >= inView, qPrintable(QStringLiteral("%1 of %2 kept").arg(kept).arg(inView)));
    else
        QVERIFY2(kept < inView * 3 / 4, qPrintable(QStringLiteral("%1 of %2 kept").arg(kept).arg(inView)));
}

void tst_PlotSeries::runsAndGapsDrawAsTheWholeSeries_data()
{
    QTest::addColumn<QList<QPointF>>("data");
    QTest::addColumn<bool>("monotonic");
    QTest::addColumn<bool>("reduced");

    QList<QPointF> falling = series(NoisySine, 100000);
    falling[50000].setX(falling[49999].x() - 30.0);
    QList<QPointF> sawtooth = series(NoisySine, 100000);
    for (qsizetype i = 0; i < sawtooth.size(); ++i)
        sawtooth[i].setX(std::fmod(sawtooth[i].x() * 5.0, 100.0));
    QList<QPointF> nanX = series(NoisySine, 100000);
    nanX[70000].setX(NaN);
    QTest::newRow("x falls once") << falling << false << true;
    QTest::newRow("x falls back five times") << sawtooth << false << true;
    QTest::newRow("a NaN x") << nanX << false << true;
    QTest::newRow("NaN y, alone and in a stretch") << series(NaNGaps, 100000) << true << true;
    // Values that map beyond single precision end no segment either, whatever the column's
    // other points.
    QList<QPointF> unmapped = series(NoisySine, 100000);
    unmapped[30011].setY(std::numeric_limits<double>::infinity());
    unmapped[50021].setY(-std::numeric_limits<double>::infinity());
    unmapped[70001].setY(1e300);
    unmapped[80021].setY(-1e39);
    QTest::newRow("infinite y, and y far beyond the limits") << unmapped << true << true;
    QTest::newRow("fewer than two points per column") << series(NoisySine, 2 * 740 - 1) << true << false;
    QTest::newRow("empty") << QList<QPointF>() << true << false;
    QTest::newRow("one point of a NaN x") << QList<QPointF> { QPointF(NaN, 1.0) } << false << false;
}

// Each run of x that never falls is reduced on its own, and a NaN, of x or y, breaks the
// line as it does in the whole series: the pictures match, and every NaN point is kept.
void tst_PlotSeries::runsAndGapsDrawAsTheWholeSeries()
{
    QFETCH(QList<QPointF>, data);
    QFETCH(bool, monotonic);
    QFETCH(bool, reduced);
    const QRectF limits(0, -60, 100, 120);
    const auto whole = plot(limits);
    addWhole(*whole, data, LinePen);
    const auto w = plot(limits);
    VelPlotSeries s;
    std::vector<double> xs, ys;
    for (const QPointF &p : data) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    }
    s.setData(xs.data(), ys.data(), qsizetype(xs.size()));
    s.plotObject()->setLinePen(LinePen);
    s.attach(w.get());
    QVERIFY(differingPixels(render(*w), render(*whole)) <= 1e-4 * 740 * 540);
    QCOMPARE(w->pixRect().width(), 740);

    QCOMPARE(s.isMonotonic(), monotonic);
    QCOMPARE(s.isReduced(), reduced);
    QCOMPARE(s.size(), data.size());
    // Of NaN that follow one another, one breaks the line as well as all.
    const auto breaks = [](const auto &points, const auto &positionOf) {
        qsizetype n = 0;
        bool before = false;
        for (const auto &p : points) {
            const QPointF q = positionOf(p);
            const bool gap = std::isnan(q.x()) || std::isnan(q.y());
            n += gap && !before ? 1 : 0;
            before = gap;
        }
        return n;
    };
    const QList<VelPlotPoint *> points = s.plotObject()->points();
    QCOMPARE(breaks(points, [](const VelPlotPoint *p) { return p->position(); }),
             breaks(data, [](const QPointF &p) { return p; }));
    if (!reduced)
        QCOMPARE(points.size(), data.size());
}

void tst_PlotSeries::antialiasedGapsKeepBoundedPointsMore_data()
{
    QTest::addColumn<bool>("missing"); // the gaps' points left out, else NaN
    QTest::newRow("NaN") << false;
    QTest::newRow("points left out") << true;
}

// Antialiased, the parts of columns beside a gap keep more of their points; however many
// gaps there are, at most one more for each eighth of a column on average, and each gap
// of NaN still breaks the line.
void tst_PlotSeries::antialiasedGapsKeepBoundedPointsMore()
{
    QFETCH(bool, missing);
    // Runs of 1,000 numbers and 1,000 gaps: every column lies beside a gap.
    const qsizetype count = 1000000;
    std::vector<double> xs, ys;
    qsizetype gaps = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const bool gap = i / 1000 % 2 == 1;
        if (gap && missing)
            continue;
        xs.push_back(double(i) / count * 100.0);
        ys.push_back(gap ? NaN : std::sin(double(i)) * 50.0);
        gaps += i % 2000 == 1000 && !missing ? 1 : 0;
    }
    const auto w = plot(QRectF(0, -60, 100, 120));
    w->setAntialiasing(true);
    VelPlotSeries s;
    s.setData(xs.data(), ys.data(), qsizetype(xs.size()));
    s.plotObject()->setLinePen(LinePen);
    s.attach(w.get());
    render(*w);
    const QList<VelPlotPoint *> points = s.plotObject()->points();
    const qsizetype columns = w->pixRect().width() + 10;
    QVERIFY2(points.size() <= columns * (8 * 4 + 8) + 4, qPrintable(QString::number(points.size())));
    qsizetype breaks = 0;
    bool before = false;
    for (const VelPlotPoint *p : points) {
        const bool gap = std::isnan(p->y());
        breaks += gap && !before ? 1 : 0;
        before = gap;
    }
    QCOMPARE(breaks, gaps);
}

// A point moved by hand stays where it is until the view changes; then the series puts it
// back.
void tst_PlotSeries::refilledOnlyWhenTheViewChanges_data()
{
    QTest::addColumn<bool>("antialiased");
    QTest::newRow("antialiased") << true;
    QTest::newRow("aliased and pixel-exact: the y range decides which segments stick out") << false;
}

void tst_PlotSeries::refilledOnlyWhenTheViewChanges()
{
    QFETCH(bool, antialiased);
    const auto w = plot(QRectF(0, -60, 100, 120));
    w->setAntialiasing(antialiased);
    VelPlotSeries s;
    s.setPixelExact(true);
    s.setData(series(NoisySine, 50000));
    s.attach(w.get());
    render(*w);
    QVERIFY(s.isReduced());
    const QPointF first = s.plotObject()->points().at(0)->position();
    const auto moveFirst = [&] { s.plotObject()->points().at(0)->setPosition(QPointF(-5, -5)); };
    const auto refilled = [&] {
        render(*w);
        return s.plotObject()->points().at(0)->position() == first;
    };

    moveFirst();
    QVERIFY(!refilled()); // unchanged view
    w->setLimits(0, 100, -80, 80);
    QCOMPARE(refilled(), !antialiased); // only the y range changed
    moveFirst();
    w->setLimits(0, 100.5, -80, 80);
    QVERIFY(refilled());
    moveFirst();
    w->setLimits(0, 100, -80, 80);
    QVERIFY(refilled()); // back to the first x range
    moveFirst();
    w->resize(700, 600);
    QVERIFY(refilled());
    moveFirst();
    w->resize(700, 500);
    QCOMPARE(refilled(), !antialiased); // only the height changed
    moveFirst();
    w->setRightPadding(90);
    QVERIFY(refilled());
    moveFirst();
    s.appendData(nullptr, nullptr, 0);
    QVERIFY(refilled()); // new data
}

void tst_PlotSeries::capacityAndWindowKeepTheNewestPoints_data()
{
    QTest::addColumn<qsizetype>("capacity");
    QTest::addColumn<double>("window");
    QTest::addColumn<qsizetype>("kept");

    // 10,000 points, x from 0 by 0.01.
    QTest::newRow("neither keeps every point") << qsizetype(0) << 0.0 << qsizetype(10000);
    QTest::newRow("a capacity of 1000") << qsizetype(1000) << 0.0 << qsizetype(1000);
    QTest::newRow("a window of 2.5 in x") << qsizetype(0) << 2.5 << qsizetype(251);
    QTest::newRow("both: the tighter keeps") << qsizetype(100) << 2.5 << qsizetype(100);
    QTest::newRow("a window that is no number") << qsizetype(0) << NaN << qsizetype(10000);
}

void tst_PlotSeries::capacityAndWindowKeepTheNewestPoints()
{
    QFETCH(qsizetype, capacity);
    QFETCH(double, window);
    QFETCH(qsizetype, kept);
    VelPlotSeries s;
    s.setCapacity(capacity);
    s.setWindow(window);
    for (int block = 0; block < 100; ++block) {
        double xs[100], ys[100];
        for (int k = 0; k < 100; ++k) {
            xs[k] = (block * 100 + k) / 100.0;
            ys[k] = std::sin(xs[k]);
        }
        s.appendData(xs, ys, 100);
    }
    QCOMPARE(s.size(), kept);
    QCOMPARE(s.at(kept - 1), QPointF(99.99, std::sin(99.99)));
    QCOMPARE(s.at(0).x(), (10000 - kept) / 100.0);

    // Set afterwards, a capacity drops what is beyond it at once.
    s.setCapacity(10);
    QCOMPARE(s.size(), std::min<qsizetype>(kept, 10));
    QCOMPARE(s.at(s.size() - 1).x(), 99.99);
}

void tst_PlotSeries::windowKeepsToItsSpanWhateverXDoes_data()
{
    QTest::addColumn<int>("nanAt"); // the sample without an x, or -1
    QTest::addColumn<double>("setBack"); // by how much x falls back once, half way
    QTest::newRow("a NaN x first") << 0 << 0.0;
    QTest::newRow("a NaN x half way") << 50000 << 0.0;
    QTest::newRow("x set back by more than the span") << -1 << 1000.0;
    QTest::newRow("x set back by less than the span") << -1 << 4.0;
}

// Fed one sample at a time for long, a window of 10 in x keeps the points within 10 of the
// newest: a clock without a reading, or set back, leaves none behind for good.
void tst_PlotSeries::windowKeepsToItsSpanWhateverXDoes()
{
    QFETCH(int, nanAt);
    QFETCH(double, setBack);
    VelPlotSeries s;
    s.setWindow(10.0);
    double t = 0.0;
    for (int i = 0; i < 100000; ++i) {
        if (i == 50000)
            t -= setBack;
        const double x = i == nanAt ? NaN : t, y = std::sin(t);
        s.appendData(&x, &y, 1);
        t += 0.01;
    }
    const double newest = s.at(s.size() - 1).x();
    QVERIFY(s.size() <= 1002);
    for (qsizetype i = 0; i < s.size(); ++i)
        QVERIFY2(std::abs(s.at(i).x() - newest) <= 10.0, qPrintable(QString::number(s.at(i).x())));
}

// A live plot of a window of 10 s at 1 kHz, fed in blocks, following the newest point:
// at every step it draws as a series made afresh from the points it holds.
void tst_PlotSeries::streamedSeriesDrawsAsAFreshOne()
{
    const auto live = plot(QRectF(0, -60, 10, 120));
    VelPlotSeries s;
    s.plotObject()->setLinePen(LinePen);
    s.setWindow(10.0);
    s.setFollowingNewest(true);
    s.attach(live.get());
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 5.0);
    qint64 n = 0;
    for (int block = 1; block <= 1500; ++block) {
        double xs[16], ys[16];
        for (int k = 0; k < 16; ++k, ++n) {
            xs[k] = n / 1000.0;
            ys[k] = 40.0 * std::sin(xs[k]) + noise(random);
        }
        s.appendData(xs, ys, 16);
        if (block % 250 != 0)
            continue;
        QCOMPARE(live->dataRect().right(), xs[15]);
        QCOMPARE(live->dataRect().width(), 10.0);
        QVERIFY(s.size() <= 10001);
        const QImage drawn = render(*live);

        const auto fresh = plot(live->dataRect());
        VelPlotSeries f;
        QList<QPointF> held;
        for (qsizetype i = 0; i < s.size(); ++i)
            held.append(s.at(i));
        f.setData(held);
        f.plotObject()->setLinePen(LinePen);
        f.attach(fresh.get());
        QCOMPARE(differingPixels(drawn, render(*fresh)), 0);
    }
}

void tst_PlotSeries::lifetimes_data()
{
    QTest::addColumn<bool>("autoDelete");
    QTest::addColumn<bool>("childOfWidget");
    QTest::addColumn<LifetimeEnding>("ending");

    const struct { const char *name; bool childOfWidget; LifetimeEnding ending; } endings[] = {
        { "series first", false, [](Lifetime &t) {
              delete t.series;
              QVERIFY(DeletionWatch::isDeleted(t.handed));
              QCOMPARE(t.widget->plotObjects(), QList<VelPlotObject *> { t.other });
              render(*t.widget);
              t.widget.reset();
          } },
        { "widget first", false, [](Lifetime &t) {
              t.widget.reset();
              QVERIFY(!t.series->widget());
              t.autoDelete ? t.checkSuccessor() : t.checkKept();
              delete t.series;
          } },
        { "detach, then both", false, [](Lifetime &t) {
              t.series->detach();
              QVERIFY(!t.series->widget());
              QCOMPARE(t.widget->plotObjects(), QList<VelPlotObject *> { t.other });
              t.checkKept();
              render(*t.widget);
              t.widget.reset();
              delete t.series;
          } },
        { "widget drops everything", false,
          droppedBy([](VelPlotWidget &w) { w.removeAllPlotObjects(); }) },
        { "widget resets", false, droppedBy([](VelPlotWidget &w) { w.resetPlot(); }) },
        { "widget replaces it", false,
          droppedBy([](VelPlotWidget &w) { w.replacePlotObject(1, new VelPlotObject); }) },
        { "application deletes the data set", false, [](Lifetime &t) {
              delete t.handed;
              QCOMPARE(t.widget->plotObjects(), QList<VelPlotObject *> { t.other });
              QVERIFY(!t.series->widget());
              t.checkSuccessor();
              render(*t.widget);
              delete t.series;
              t.widget.reset();
          } },
        { "series is the widget's child", true, [](Lifetime &t) {
              t.widget.reset(); // deletes the series too
          } },
        { "attached elsewhere", false, [](Lifetime &t) {
              const auto second = plot(QRectF(0, -60, 100, 120));
              t.series->attach(second.get());
              QCOMPARE(t.widget->plotObjects(), QList<VelPlotObject *> { t.other });
              QCOMPARE(second->plotObjects(), QList<VelPlotObject *> { t.handed });
              render(*second);
              QVERIFY(t.series->isReduced());
              delete t.series;
              QVERIFY(second->plotObjects().isEmpty());
              t.widget.reset();
          } },
    };
    for (bool autoDelete : { true, false }) {
        for (const auto &e : endings) {
            QTest::addRow("%s, auto-deletion %s", e.name, autoDelete ? "on" : "off")
                    << autoDelete << e.childOfWidget << e.ending;
        }
    }
}

// Whatever goes first, nothing dangles and nothing leaks (the sanitised build checks
// the leaks); the series always has a data set to hand over.
void tst_PlotSeries::lifetimes()
{
    QFETCH(bool, autoDelete);
    QFETCH(bool, childOfWidget);
    QFETCH(LifetimeEnding, ending);

    Lifetime t;
    t.autoDelete = autoDelete;
    t.widget = plot(QRectF(0, -60, 100, 120));
    t.widget->setAutoDeletePlotObjects(autoDelete);
    t.other = new VelPlotObject(Qt::red, VelPlotObject::Lines);
    t.other->addPoint(1, 1);
    t.widget->addPlotObject(t.other);
    DeletionWatch::watch(t.other);

    t.series = new VelPlotSeries(childOfWidget ? t.widget.get() : nullptr);
    t.series->setData(series(NoisySine, 20000));
    t.series->plotObject()->setLinePen(LinePen);
    t.series->plotObject()->setSize(3.5);
    t.series->attach(t.widget.get());
    render(*t.widget);
    t.handed = t.series->plotObject();
    DeletionWatch::watch(t.handed);
    QCOMPARE(t.widget->plotObjects(), (QList<VelPlotObject *> { t.other, t.handed }));
    QCOMPARE(t.series->widget(), t.widget.get());

    ending(t);
    if (QTest::currentTestFailed())
        return; // an ending cut short may leave other owned twice: better leaked
    if (autoDelete)
        QVERIFY(DeletionWatch::isDeleted(t.other));
    else
        delete t.other;
}

QTEST_MAIN(tst_PlotSeries)
#include "tst_plotseries.moc"
