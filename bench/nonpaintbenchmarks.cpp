#include "nonpaintbenchmarks.h"

#include "testdata.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <utility>
#include <vector>

namespace {

// Time per item, from the iterations' total time.
benchmark::Counter perItem(std::size_t items)
{
    return benchmark::Counter(double(items),
                              benchmark::Counter::kIsIterationInvariantRate
                                      | benchmark::Counter::kInvert);
}

// The hit test keeps the positions it read while no point moves; afterMove moves one
// point before every query, so that each reads all points again.
void pointsUnderPoint(benchmark::State &state, bool afterMove)
{
    const int count = int(state.range(0));
    VelPlotWidget widget;
    widget.resize(800, 600);
    setTestLimits(widget);
    widget.setPixRect();
    auto *set = new VelPlotObject(Qt::cyan, VelPlotObject::Points);
    for (const QPointF &p : noisySine(count))
        set->addPoint(p);
    widget.addPlotObject(set);
    // On the middle point, so that the query finds the handful of points around it.
    const QPoint at = widget.mapToWidget(set->points().at(count / 2)->position()).toPoint();

    VelPlotPoint *const first = set->points().constFirst();
    qsizetype hits = 0;
    for (auto _ : state) {
        if (afterMove)
            first->setY(first->y());
        hits = widget.pointsUnderPoint(at).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
    state.counters["per_point"] = perItem(size_t(count));
}

// A reduced line repainted after every change of its x range, which makes the series
// reduce all its points again; the ranges take turns. The second argument makes the
// reduction pixel-exact.
void reducedLineAfterAChange(benchmark::State &state)
{
    const int count = int(state.range(0));
    VelPlotWidget widget;
    widget.resize(800, 600);
    widget.setAntialiasing(state.range(2) != 0);
    setTestLimits(widget);
    VelPlotSeries *series = attachReducedLine(widget, count);
    series->setPixelExact(state.range(1) != 0);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const QRectF limits = widget.dataRect();
    bool shifted = false;
    for (auto _ : state) {
        shifted = !shifted;
        const double dx = shifted ? limits.width() / 1000.0 : 0.0;
        widget.setLimits(limits.left() + dx, limits.right() + dx, limits.top(), limits.bottom());
        widget.render(&image);
    }
    state.counters["points"] = double(series->plotObject()->points().size());
    state.counters["reduced"] = series->isReduced() ? 1.0 : 0.0;
}

// Ranges whose starts and lengths each span many orders of magnitude, both signs of start.
std::vector<std::pair<double, double>> tickRanges()
{
    std::vector<std::pair<double, double>> ranges;
    for (double x0 : { -3.2e7, -4512.25, -61.5, -0.73, 0.0, 0.0042, 1.5, 250.0, 9.9e5, 6.1e9 })
        for (double length : { 2.5e-6, 3.1e-3, 0.15, 1.0, 7.3, 42.0, 960.0, 1.8e4, 5.5e7 })
            ranges.emplace_back(x0, length);
    return ranges;
}

void setTickMarks(benchmark::State &state)
{
    const std::vector<std::pair<double, double>> ranges = tickRanges();
    VelPlotAxis axis;
    for (auto _ : state) {
        for (const auto &[x0, length] : ranges)
            axis.setTickMarks(x0, length);
    }
    state.counters["per_range"] = perItem(ranges.size());
}

// The values an axis labels: the major ticks of all the ranges above.
std::vector<double> tickValues()
{
    std::vector<double> values;
    VelPlotAxis axis;
    for (const auto &[x0, length] : tickRanges()) {
        axis.setTickMarks(x0, length);
        const QList<double> majors = axis.majorTickMarks();
        values.insert(values.end(), majors.begin(), majors.end());
    }
    return values;
}

void tickLabel(benchmark::State &state, char format)
{
    const std::vector<double> values = tickValues();
    VelPlotAxis axis;
    axis.setTickLabelFormat(format);
    for (auto _ : state) {
        for (double value : values) {
            const QString label = axis.tickLabel(value);
            benchmark::DoNotOptimize(label.constData());
        }
    }
    state.counters["per_label"] = perItem(values.size());
}

} // namespace

// Every CPU time is the process's, as for the paints: the hit test and the repaints share
// their work with helper threads.
void registerNonPaintBenchmarks()
{
    for (const bool afterMove : { false, true }) {
        benchmark::RegisterBenchmark(afterMove ? "PointsUnderPointAfterAMove" : "PointsUnderPoint",
                                     [afterMove](benchmark::State &state) {
                                         pointsUnderPoint(state, afterMove);
                                     })
                ->Arg(1000000)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->MinTime(0.5);
    }
    benchmark::RegisterBenchmark("ReducedLinesAfterALimitChange", reducedLineAfterAChange)
            ->ArgNames({ "", "exact", "antialiased" })
            ->Args({ 1000000, 0, 0 })
            ->Args({ 1000000, 1, 0 })
            ->Args({ 100000, 0, 0 })
            ->Args({ 100000, 1, 0 })
            ->Args({ 1000000, 0, 1 })
            ->Args({ 1000000, 1, 1 })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->MinTime(0.3);
    benchmark::RegisterBenchmark("SetTickMarks", setTickMarks)
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime()
            ->MinTime(0.3);
    for (const char format : { 'g', 't' }) {
        benchmark::RegisterBenchmark((std::string("TickLabel/") + format).c_str(),
                                     [format](benchmark::State &state) { tickLabel(state, format); })
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime()
                ->MinTime(0.3);
    }
}
