#include "deletionwatch.h"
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
    void reducedSeriesDrawsTheSamePixels_data();
    void reducedSeriesDrawsTheSamePixels();
    void everyColumnKeepsItsFirstLastLowestAndHighest_data();
    void everyColumnKeepsItsFirstLastLowestAndHighest();
    void seriesIsPassedThroughWhole_data();
    void seriesIsPassedThroughWhole();
    void refilledOnlyWhenTheViewChanges();
    void lifetimes_data();
    void lifetimes();
};

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

enum Kind { NoisySine, RandomWalk, Spikes, FlatRuns };

QList<QPointF> series(Kind kind, int count)
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    QList<QPointF> points;
    points.reserve(count);
    double walk = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = double(i) / count * 100.0;
        double y = 0.0;
        switch (kind) {
        case NoisySine: y = 40.0 * std::sin(x / 8.0) + 6.0 * noise(random); break;
        case RandomWalk: y = walk += noise(random); break;
        case Spikes: y = i % 4999 == 0 ? 45.0 : i % 7919 == 0 ? -45.0 : 0.5 * noise(random); break;
        case FlatRuns: y = 10.0 * std::floor(i / double(count / 37 + 1)) - 180.0; break;
        }
        points.append(QPointF(x, y));
    }
    return points;
}

// A plot of 800 by 600 like an application's, without antialiasing.
std::unique_ptr<VelPlotWidget> plot(const QRectF &limits)
{
    auto w = std::make_unique<VelPlotWidget>();
    w->resize(800, 600);
    w->setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    w->setAntialiasing(false);
    return w;
}

QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

const QPen LinePen(QColor(0, 255, 0), 1);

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

void tst_PlotSeries::reducedSeriesDrawsTheSamePixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("differingWhole");
    QTest::addColumn<int>("differingPart");

    // Qt lights the pixels of each aliased 1-pixel segment by its own rules for its ends
    // and for which pixel a shallow step falls in. A run of many sub-pixel segments inside
    // one column lights a few pixels, in that column or beside it, that the straight
    // segments between the column's first, extreme and last points do not, and the other
    // way round: no four points per column match that everywhere. These counts are what
    // that leaves, out of 414,400 pixels; a wrong column or a lost extreme differs in
    // thousands.
    QTest::newRow("noisy sine, 1e5") << int(NoisySine) << 100000 << -60.0 << 60.0 << 6 << 0;
    QTest::newRow("noisy sine, 1e6") << int(NoisySine) << 1000000 << -60.0 << 60.0 << 3 << 5;
    QTest::newRow("random walk, 1e5") << int(RandomWalk) << 100000 << -800.0 << 800.0 << 175 << 181;
    QTest::newRow("random walk, 1e6") << int(RandomWalk) << 1000000 << -800.0 << 800.0 << 185 << 207;
    QTest::newRow("spikes of one sample, 1e5") << int(Spikes) << 100000 << -60.0 << 60.0 << 6 << 16;
    QTest::newRow("spikes of one sample, 1e6") << int(Spikes) << 1000000 << -60.0 << 60.0 << 2 << 11;
    QTest::newRow("flat runs, 1e5") << int(FlatRuns) << 100000 << -200.0 << 200.0 << 0 << 0;
    QTest::newRow("flat runs, 1e6") << int(FlatRuns) << 1000000 << -200.0 << 200.0 << 0 << 0;
}

// The reduced series must rasterise as the whole one does: over the whole series and a
// little beyond it, and over a part, which the line enters and leaves.
void tst_PlotSeries::reducedSeriesDrawsTheSamePixels()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, differingWhole);
    QFETCH(int, differingPart);
    const QList<QPointF> data = series(Kind(kind), count);

    const auto whole = plot(QRectF());
    auto *object = new VelPlotObject(Qt::white, VelPlotObject::Lines);
    object->setLinePen(LinePen);
    for (const QPointF &p : data)
        object->addPoint(p);
    whole->addPlotObject(object);

    const auto reduced = plot(QRectF());
    VelPlotSeries s;
    s.setData(data);
    s.plotObject()->setLinePen(LinePen);
    s.attach(reduced.get());

    const std::pair<double, double> views[] = { { -1.0, 101.0 }, { 20.0, 55.5 } };
    const int differing[] = { differingWhole, differingPart };
    for (int v = 0; v < 2; ++v) {
        const auto [left, right] = views[v];
        whole->setLimits(left, right, low, high);
        reduced->setLimits(left, right, low, high);
        const QImage expected = render(*whole);
        const QImage drawn = render(*reduced);
        QVERIFY(s.isReduced());
        // At most four points for every column the data spans, in view or not.
        const double columns = reduced->pixRect().width() * 100.0 / (right - left);
        QVERIFY(s.plotObject()->points().size() <= 4 * (qsizetype(columns) + 2));
        QCOMPARE(differingPixels(drawn, expected), differing[v]);
    }
}

void tst_PlotSeries::everyColumnKeepsItsFirstLastLowestAndHighest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("limits");
    QTest::newRow("noisy sine") << int(NoisySine) << QRectF(0, -60, 100, 120);
    QTest::newRow("flat runs: ties keep the first") << int(FlatRuns) << QRectF(0, -200, 100, 400);
    QTest::newRow("points beyond both ends") << int(RandomWalk) << QRectF(30, -50, 20.25, 100);
}

// Checked against the columns worked out from mapToWidget() point by point.
void tst_PlotSeries::everyColumnKeepsItsFirstLastLowestAndHighest()
{
    QFETCH(int, kind);
    QFETCH(QRectF, limits);
    const QList<QPointF> data = series(Kind(kind), 20000);
    const auto w = plot(limits);
    VelPlotSeries s;
    s.setData(data);
    s.attach(w.get());
    render(*w);
    QVERIFY(s.isReduced());

    QList<QPointF> expected;
    for (qsizetype start = 0; start < data.size();) {
        const auto column = [&](qsizetype i) {
            return std::floor(w->mapToWidget(data.at(i)).x() + 0.5);
        };
        qsizetype end = start + 1;
        qsizetype lowest = start, highest = start;
        for (; end < data.size() && column(end) == column(start); ++end) {
            if (data.at(end).y() < data.at(lowest).y())
                lowest = end;
            if (data.at(end).y() > data.at(highest).y())
                highest = end;
        }
        QList<qsizetype> kept = { start, lowest, highest, end - 1 };
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        for (qsizetype i : kept)
            expected.append(data.at(i));
        start = end;
    }
    QList<QPointF> got;
    for (const VelPlotPoint *p : s.plotObject()->points())
        got.append(p->position());
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got, expected);
}

void tst_PlotSeries::seriesIsPassedThroughWhole_data()
{
    QTest::addColumn<QList<QPointF>>("data");
    QTest::addColumn<bool>("monotonic");

    QList<QPointF> falling = series(NoisySine, 10000);
    falling[5000].setX(falling[4999].x() - 0.5);
    QList<QPointF> nanX = series(NoisySine, 10000);
    nanX[7000].setX(NaN);
    QList<QPointF> nanY = series(NoisySine, 10000);
    nanY[3000].setY(NaN);
    QTest::newRow("x falls once") << falling << false;
    QTest::newRow("a NaN x") << nanX << false;
    QTest::newRow("a NaN y") << nanY << true;
    QTest::newRow("fewer than four points per column") << series(NoisySine, 4 * 740 - 1) << true;
    QTest::newRow("empty") << QList<QPointF>() << true;
}

void tst_PlotSeries::seriesIsPassedThroughWhole()
{
    QFETCH(QList<QPointF>, data);
    QFETCH(bool, monotonic);
    const auto w = plot(QRectF(0, -60, 100, 120));
    VelPlotSeries s;
    std::vector<double> xs, ys;
    for (const QPointF &p : data) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    }
    s.setData(xs.data(), ys.data(), qsizetype(xs.size()));
    s.attach(w.get());
    render(*w);
    QCOMPARE(w->pixRect().width(), 740);

    QCOMPARE(s.isMonotonic(), monotonic);
    QVERIFY(!s.isReduced());
    QCOMPARE(s.size(), data.size());
    const QList<VelPlotPoint *> points = s.plotObject()->points();
    QCOMPARE(points.size(), data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QPointF p = points.at(i)->position();
        const QPointF q = data.at(i);
        QVERIFY((p.x() == q.x() || (std::isnan(p.x()) && std::isnan(q.x())))
                && (p.y() == q.y() || (std::isnan(p.y()) && std::isnan(q.y()))));
    }
}

// A point moved by hand stays where it is until the view changes; then the series puts it
// back.
void tst_PlotSeries::refilledOnlyWhenTheViewChanges()
{
    const auto w = plot(QRectF(0, -60, 100, 120));
    VelPlotSeries s;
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
    QVERIFY(!refilled()); // only the y range changed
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
    QVERIFY(!refilled()); // only the height changed
    w->setRightPadding(90);
    QVERIFY(refilled());
    moveFirst();
    s.appendData(nullptr, nullptr, 0);
    QVERIFY(refilled()); // new data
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
