#include "heapinuse.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELPLOT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELPLOT_SANITIZED 1
#endif
#endif

// Fills a widget with data sets.
using Filling = std::function<void(VelPlotWidget &)>;
Q_DECLARE_METATYPE(Filling)

// What a widget keeps between paints follows what its data needs now.
class tst_PlotMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void labelMeasuresStayBoundedWhileLabelsChange();
    void droppingTheDataReleasesWhatPaintsKept_data();
    void droppingTheDataReleasesWhatPaintsKept();
    void seriesKeepsNoRoomForDataItDropped();
    void seriesWithACapacityStaysInItsMemory();
};

namespace {

constexpr qint64 MiB = 1 << 20;

void paint(VelPlotWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

VelPlotObject *labelledPoints(int count)
{
    auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points, 1);
    for (int i = 0; i < count; ++i)
        set->addPoint(double(i % 1000) / 1000, double(i / 1000 % 1000) / 1000, QStringLiteral("p%1").arg(i));
    return set;
}

} // namespace

// QSKIP() with a message alone is a GNU extension of the preprocessor.
void tst_PlotMemory::initTestCase()
{
#if !defined(__GLIBC__)
    QTest::qSkip("reads the heap's use through glibc", __FILE__, __LINE__);
#elif defined(VELPLOT_SANITIZED)
    QTest::qSkip("the sanitizers hold on to freed memory for a while", __FILE__, __LINE__);
#endif
}

// Measures of labels that change at every paint are dropped once they hold a few MB.
void tst_PlotMemory::labelMeasuresStayBoundedWhileLabelsChange()
{
    VelPlotWidget widget;
    widget.resize(400, 300);
    auto *set = new VelPlotObject(Qt::white, VelPlotObject::Points);
    set->addPoint(0.5, 0.5);
    widget.addPlotObject(set);
    VelPlotPoint *point = set->points().first();
    const QString text(4000, u'x');
    const auto paintWithNewLabel = [&](int i) {
        point->setLabel(QString::number(i) + text);
        paint(widget);
    };
    for (int i = 0; i < 100; ++i)
        paintWithNewLabel(i);
    const qint64 before = heapInUse();
    for (int i = 100; i < 3000; ++i)
        paintWithNewLabel(i);
    QCOMPARE_LT(heapInUse() - before, 8 * MiB); // 23 MB of texts were measured
}

void tst_PlotMemory::droppingTheDataReleasesWhatPaintsKept_data()
{
    QTest::addColumn<Filling>("fill");
    QTest::addColumn<Filling>("use");

    QTest::newRow("labels of many points")
            << Filling([](VelPlotWidget &w) { w.addPlotObject(labelledPoints(200000)); })
            << Filling([](VelPlotWidget &) { });
    QTest::newRow("positions kept by hit tests")
            << Filling([](VelPlotWidget &w) {
                   auto *set = new VelPlotObject(Qt::white, VelPlotObject::Lines);
                   for (int i = 0; i < 1000000; ++i)
                       set->addPoint(i / 1e6, 0.5);
                   w.addPlotObject(set);
               })
            << Filling([](VelPlotWidget &w) { w.pointsUnderPoint(QPoint(10, 10)); });
}

// Dropping every data set returns the memory to what a widget that never held them keeps.
void tst_PlotMemory::droppingTheDataReleasesWhatPaintsKept()
{
    QFETCH(Filling, fill);
    QFETCH(Filling, use);
    VelPlotWidget widget;
    widget.resize(800, 600);
    // Qt's own caches of glyphs and fonts fill on first use and stay.
    widget.addPlotObject(labelledPoints(10));
    paint(widget);
    widget.removeAllPlotObjects();
    paint(widget);
    const qint64 before = heapInUse();

    fill(widget);
    paint(widget);
    use(widget);
    widget.removeAllPlotObjects();
    paint(widget);
    QCOMPARE_LT(heapInUse() - before, 2 * MiB);
}

void tst_PlotMemory::seriesKeepsNoRoomForDataItDropped()
{
    VelPlotSeries series;
    const qint64 before = heapInUse();
    const std::vector<double> values(1000000, 1.0);
    series.setData(values.data(), values.data(), qsizetype(values.size()));
    series.setData(values.data(), values.data(), 10);
    QCOMPARE_LT(heapInUse() - before - qint64(values.size() * sizeof(double)), 1 * MiB);
}

// A capacity of 1.5 million points holds about 370 chunks of points, in slabs of huge pages
// mapped apart: streaming six million points through it hands the room of the dropped ones
// out again or gives it back, and keeps the newest points as they came.
void tst_PlotMemory::seriesWithACapacityStaysInItsMemory()
{
    if (residentInUse() < 0) {
        QTest::qSkip("the memory in use is known on Linux only", __FILE__, __LINE__);
        return;
    }
    constexpr qsizetype Capacity = 1500000;
    constexpr int Block = 10000;
    constexpr int Blocks = 600;
    VelPlotSeries series;
    series.setCapacity(Capacity);
    const auto y = [](double x) { return std::fmod(x * 0.618, 1.0); };
    std::vector<double> xs(Block), ys(Block);
    qint64 filled = 0;
    for (int block = 0; block < Blocks; ++block) {
        for (int k = 0; k < Block; ++k) {
            xs[size_t(k)] = double(block) * Block + k;
            ys[size_t(k)] = y(xs[size_t(k)]);
        }
        series.appendData(xs.data(), ys.data(), Block);
        if (block == 2 * Capacity / Block)
            filled = residentInUse();
    }
    QCOMPARE(series.size(), Capacity);
    for (const qsizetype i : { qsizetype(0), qsizetype(1), qsizetype(4095), qsizetype(4096), Capacity / 2, Capacity - 1 }) {
        const double x = double(Blocks) * Block - double(Capacity) + double(i);
        QCOMPARE(series.at(i), QPointF(x, y(x)));
    }
    // Keeping all it dropped since would take about 50 MB more.
    QCOMPARE_LT(residentInUse() - filled, 4 * MiB);
}

QTEST_MAIN(tst_PlotMemory)
#include "tst_plotmemory.moc"
