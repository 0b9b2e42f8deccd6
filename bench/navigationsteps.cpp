#include "navigationsteps.h"

#include "allocationcount.h"
#include "paintcases.h"
#include "plotscene.h"
#include "testdata.h"

#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Repetitions = 10;
constexpr int VerifiedSteps = 40;
// Zoom levels the walk keeps to, in steps of the navigator's zoom factor from the test
// limits: from the whole data with a margin about it to a tenth of it.
constexpr int LowestLevel = -2;
constexpr int HighestLevel = 10;
// A pan and a zoom per level, in and out again.
constexpr int StepsPerSweep = 4 * (HighestLevel - LowestLevel);

// A widget with a navigator attached, whose view takes a seeded walk over the data: pans
// and zooms by turns, each pan pulled back towards the data once the view has strayed,
// each zoom about a point drawn at random, so that no step finds what an earlier one left.
// The zooms sweep the levels in and out again, so that whole sweeps show the same mix of
// wide and narrow views.
class NavigationScene
{
public:
    explicit NavigationScene(const std::function<void(VelPlotWidget &)> &populate)
        : m_widget(std::make_unique<VelPlotWidget>()),
          m_image(PlotScene::Width, PlotScene::Height, QImage::Format_ARGB32_Premultiplied)
    {
        m_widget->resize(PlotScene::Width, PlotScene::Height);
        populate(*m_widget);
        m_widget->show();
        QCoreApplication::processEvents();
        m_navigator = new VelPlotNavigator(m_widget.get());
        m_home = m_widget->dataRect();
        // Fonts, glyphs and the series' first reduction come before any timing.
        render();
        render();
    }

    // Pans or zooms once; returns whether the limits changed.
    bool step()
    {
        const QRectF before = m_widget->dataRect();
        m_widget->setPixRect();
        const QRect area = m_widget->pixRect();
        if (m_panNext) {
            // The picture moves right by dx and down by dy, the limits left and up.
            const QPointF offset = before.center() - m_home.center();
            const auto pull = [this](double off, double span, double pixels) {
                if (off > span / 4)
                    return pixels;
                if (off < -span / 4)
                    return -pixels;
                return m_coin(m_random) ? pixels : -pixels;
            };
            const double dx = pull(offset.x(), m_home.width(), m_panX(m_random));
            const double dy = -pull(offset.y(), m_home.height(), m_panY(m_random));
            m_navigator->pan(QPointF(dx, dy));
        } else {
            if (m_level >= HighestLevel || m_level <= LowestLevel)
                m_zoomingIn = m_level <= LowestLevel;
            const bool in = m_zoomingIn;
            m_level += in ? 1 : -1;
            const double f = m_navigator->zoomFactor();
            const QPointF at(area.width() * m_anchor(m_random), area.height() * m_anchor(m_random));
            m_navigator->zoom(in ? f : 1.0 / f, at);
        }
        m_panNext = !m_panNext;
        return m_widget->dataRect() != before;
    }

    void render() { m_widget->render(&m_image); }

    const QImage &image() const { return m_image; }
    QRectF limits() const { return m_widget->dataRect(); }

private:
    std::unique_ptr<VelPlotWidget> m_widget;
    VelPlotNavigator *m_navigator = nullptr; // a child of the widget
    QImage m_image;
    QRectF m_home;
    std::mt19937 m_random { 7 };
    std::bernoulli_distribution m_coin;
    std::uniform_real_distribution<double> m_panX { 20.0, 120.0 };
    std::uniform_real_distribution<double> m_panY { 5.0, 30.0 };
    std::uniform_real_distribution<double> m_anchor { 0.1, 0.9 };
    int m_level = 0;
    bool m_zoomingIn = true;
    bool m_panNext = true;
};

struct NavigationCase
{
    std::string name;
    std::function<void(VelPlotWidget &)> populate;
    std::unique_ptr<NavigationScene> scene;
    // Every timed step's wall and process CPU times, in seconds.
    std::vector<double> wall;
    std::vector<double> cpu;
};

std::vector<NavigationCase> &cases()
{
    static std::vector<NavigationCase> all = [] {
        std::vector<NavigationCase> c(4);
        c[0].name = "NavigationStep/ReducedLines/1000000";
        c[0].populate = [](VelPlotWidget &w) {
            setTestLimits(w);
            attachReducedLine(w, 1000000);
        };
        // The symbols of the Scatter cases, so that their floors tell what Qt's share is.
        c[1].name = "NavigationStep/LinesAndCircles/10000";
        c[1].populate = [](VelPlotWidget &w) {
            setTestLimits(w);
            auto *set = new VelPlotObject(Qt::yellow, VelPlotObject::Lines | VelPlotObject::Points,
                                          4.0, VelPlotObject::Circle);
            for (const QPointF &p : noisySine(10000))
                set->addPoint(p);
            w.addPlotObject(set);
        };
        c[2].name = "NavigationStep/Lines/10000";
        c[2].populate = [](VelPlotWidget &w) {
            setTestLimits(w);
            auto *set = new VelPlotObject(Qt::yellow, VelPlotObject::Lines);
            for (const QPointF &p : noisySine(10000))
                set->addPoint(p);
            w.addPlotObject(set);
        };
        // A data set as constructed: small circles.
        c[3].name = "NavigationStep/DefaultPoints/10000";
        c[3].populate = [](VelPlotWidget &w) {
            setTestLimits(w);
            auto *set = new VelPlotObject();
            for (const QPointF &p : noisySine(10000))
                set->addPoint(p);
            w.addPlotObject(set);
        };
        return c;
    }();
    return all;
}

NavigationScene &sceneOf(NavigationCase &c)
{
    if (!c.scene)
        c.scene = std::make_unique<NavigationScene>(c.populate);
    return *c.scene;
}

bool stale = false;

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void benchmarkSteps(benchmark::State &state, NavigationCase &c)
{
    NavigationScene &s = sceneOf(c);
    for (auto _ : state) {
        const double cpu = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const bool changed = s.step();
        s.render();
        c.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        c.cpu.push_back(processCpuSeconds() - cpu);
        if (!changed) {
            stale = true;
            state.SkipWithError("a step left the limits as they were");
            break;
        }
    }
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace

void registerNavigationBenchmarks(const PaintTiming &timing)
{
    for (NavigationCase &c : cases()) {
        // The CPU time is the whole process's, as for the paints.
        auto *b = benchmark::RegisterBenchmark(c.name.c_str(), [&c](benchmark::State &state) {
            benchmarkSteps(state, c);
        });
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
        b->ReportAggregatesOnly(true);
        b->ComputeStatistics("min", [](const std::vector<double> &v) {
            return *std::min_element(v.begin(), v.end());
        });
        // Whole sweeps, or a repetition's mix of views would depend on its speed.
        if (!timing.minTimeGiven)
            b->Iterations(2 * StepsPerSweep);
        if (!timing.repetitionsGiven)
            b->Repetitions(Repetitions);
    }
}

void printNavigationSteps()
{
    bool first = true;
    for (const NavigationCase &c : cases()) {
        if (c.wall.empty())
            continue;
        if (std::exchange(first, false))
            std::printf("\nEvery timed step, in ms; CPU: user and system time of all threads\n");
        const auto over = std::count_if(c.wall.begin(), c.wall.end(),
                                        [](double t) { return t > StepFrameBudget; });
        std::printf("%-40s %zu steps: %.3f median, %.3f at the 99th percentile, %.3f worst "
                    "(CPU %.3f median, %.3f at the 99th percentile); %zu over %.0f ms\n",
                    c.name.c_str(), c.wall.size(), quantile(c.wall, 0.5) * 1e3,
                    quantile(c.wall, 0.99) * 1e3, quantile(c.wall, 1.0) * 1e3,
                    quantile(c.cpu, 0.5) * 1e3, quantile(c.cpu, 0.99) * 1e3, size_t(over),
                    StepFrameBudget * 1e3);
    }
    std::fflush(stdout);
}

bool verifyNavigationSteps()
{
    bool ok = true;
    for (NavigationCase &c : cases()) {
        NavigationScene &s = sceneOf(c);
        std::vector<QRectF> seen { s.limits() };
        QImage previous = s.image().copy();
        int repeated = 0, samePicture = 0;
        std::size_t allocations = 0;
        for (int i = 0; i < VerifiedSteps; ++i) {
            const AllocationCount count;
            s.step();
            s.render();
            allocations = std::max(allocations, count.count());
            if (std::find(seen.begin(), seen.end(), s.limits()) != seen.end())
                ++repeated;
            seen.push_back(s.limits());
            if (compareImages(previous, s.image()).pixels == 0)
                ++samePicture;
            previous = s.image().copy();
        }
        std::string verdict = std::to_string(VerifiedSteps) + " steps, all to new limits and pictures";
        if (repeated > 0 || samePicture > 0) {
            ok = false;
            verdict = "STALE: " + std::to_string(repeated) + " limits seen before, "
                    + std::to_string(samePicture) + " pictures unchanged";
        }
        const std::string most = AllocationCount::isAvailable()
                ? std::to_string(allocations) + " at most" : "not counted in this build";
        std::printf("%-36s %-48s allocations per step: %s\n", c.name.c_str(), verdict.c_str(),
                    most.c_str());
        std::fflush(stdout);
        c.scene.reset();
    }
    return ok;
}

bool anyStaleNavigationStep()
{
    return stale;
}

void releaseNavigationScenes()
{
    for (NavigationCase &c : cases())
        c.scene.reset();
}
