// The paint benchmarks. Each case is a widget scene, timed as "Family/detail" through
// QWidget::render(), beside its floors, "FamilyFloorVariant/detail", which paint the same
// image with raw QPainter calls. The first time a scene is built, before any timing, one
// paint of the widget and of every floor is counted for allocations and the images are
// compared pixel for pixel; a floor that differs is reported and fails the run.

#include "paintcases.h"

#include "allocationcount.h"
#include "testdata.h"

#include <VelPlotAxis.h>
#include <VelPlotLegend.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <benchmark/benchmark.h>

#include <QtCore/QDir>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using Style = VelPlotObject::PointStyle;

const std::vector<FloorVariant> OneFloor = { { "", FloorCalls::PerPrimitive } };
const std::vector<FloorVariant> LineFloors = { { "DrawLine", FloorCalls::PerPrimitive },
                                               { "DrawLines", FloorCalls::Batched } };
const std::vector<FloorVariant> SquareFloors = { { "DrawRect", FloorCalls::PerPrimitive },
                                                 { "DrawRects", FloorCalls::Batched } };
// One drawRects() call over all bars is no floor: it fills a pixel of a bar of
// almost no height that drawRect() of the same rectangle leaves alone.
const std::vector<FloorVariant> BarFloors = { { "DrawRect", FloorCalls::PerPrimitive } };

constexpr int Repetitions = 10;

void addPoints(VelPlotObject &set, int count, QString (*label)(int) = nullptr)
{
    const std::vector<QPointF> points = noisySine(count);
    for (int i = 0; i < count; ++i)
        set.addPoint(points[size_t(i)], label ? label(i) : QString());
}

QString shortLabel(int i)
{
    return QStringLiteral("p%1").arg(i);
}

QString letterLabel(int i)
{
    return QString(QChar(u'a' + i % 26));
}

VelPlotObject *line(int count)
{
    auto *set = new VelPlotObject(Qt::cyan, VelPlotObject::Lines);
    addPoints(*set, count);
    return set;
}

std::function<void(VelPlotWidget &)> lines(int count, bool antialiased)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        w.setAntialiasing(antialiased);
        w.addPlotObject(line(count));
    };
}

// A line through a series that hands the widget what each pixel column shows.
std::function<void(VelPlotWidget &)> reducedLine(int count)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        attachReducedLine(w, count);
    };
}

std::function<void(VelPlotWidget &)> scatter(Style style, int count)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        auto *set = new VelPlotObject(Qt::yellow, VelPlotObject::Points, 4.0, style);
        if (style == VelPlotObject::Letter) {
            // A letter is the first character of the point's label, and a labelled
            // point has its label placed too. Without a pen the placed labels cost
            // their search but leave no pixel, so the picture holds the letters alone.
            addPoints(*set, count, letterLabel);
            set->setLabelPen(QPen(Qt::NoPen));
        } else {
            addPoints(*set, count);
        }
        w.addPlotObject(set);
    };
}

std::function<void(VelPlotWidget &)> bars(int count)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        auto *set = new VelPlotObject(QColor(70, 130, 230), VelPlotObject::Bars);
        addPoints(*set, count);
        w.addPlotObject(set);
    };
}

VelPlotObject *labelledPoints(int count)
{
    auto *set = new VelPlotObject(Qt::yellow, VelPlotObject::Points, 4.0, VelPlotObject::Circle);
    addPoints(*set, count, shortLabel);
    return set;
}

std::function<void(VelPlotWidget &)> labels(int count, int lineCount)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        if (lineCount > 0)
            w.addPlotObject(line(lineCount));
        w.addPlotObject(labelledPoints(count));
    };
}

// The same with names and a legend in its best place, which the labels then keep clear of.
std::function<void(VelPlotWidget &)> labelsWithLegend(int count, int lineCount)
{
    return [=](VelPlotWidget &w) {
        labels(count, lineCount)(w);
        const QList<VelPlotObject *> sets = w.plotObjects();
        for (qsizetype i = 0; i < sets.size(); ++i)
            sets.at(i)->setName(QStringLiteral("data set %1").arg(i + 1));
        new VelPlotLegend(&w); // deleted with the widget
    };
}

std::function<void(VelPlotWidget &)> gridAndAxes(int count)
{
    return [=](VelPlotWidget &w) {
        setTestLimits(w);
        w.setShowGrid(true);
        const std::pair<VelPlotWidget::Axis, const char *> titles[] = {
            { VelPlotWidget::BottomAxis, "time (s)" },
            { VelPlotWidget::LeftAxis, "amplitude" },
            { VelPlotWidget::TopAxis, "time, again (s)" },
            { VelPlotWidget::RightAxis, "amplitude, again" },
        };
        for (const auto &[type, title] : titles) {
            w.axis(type)->setTickLabelsShown(true);
            w.axis(type)->setLabel(QString::fromUtf8(title));
        }
        w.addPlotObject(line(count));
    };
}

std::vector<PaintCase> makeCases()
{
    std::vector<PaintCase> cases;
    const auto add = [&](std::string family, std::string detail,
                         std::function<void(VelPlotWidget &)> populate,
                         const std::vector<FloorVariant> &floors, bool pixelExact = true,
                         double minTime = 0.1) {
        cases.push_back({ std::move(family), std::move(detail), std::move(populate), floors,
                          pixelExact, minTime });
    };

    // No data: what every paint costs, the background and the default axes.
    add("Empty", "0", [](VelPlotWidget &w) { setTestLimits(w); }, OneFloor);

    // A paint of the largest cases outlasts the minimum time on its own.
    for (int count : { 1000, 10000, 100000, 1000000 })
        add("Lines", std::to_string(count), lines(count, false), LineFloors, true,
            count < 1000000 ? 0.1 : 0.05);
    add("LinesAntialiased", "100000", lines(100000, true), LineFloors);
    // Repainted with the view unchanged; the floors draw the reduced line.
    add("ReducedLines", "1000000", reducedLine(1000000), LineFloors);

    for (int count : { 1000, 10000, 100000 })
        add("Scatter", "Circle/" + std::to_string(count), scatter(VelPlotObject::Circle, count),
            OneFloor, true, count < 100000 ? 0.1 : 0.05);
    const std::pair<Style, const char *> others[] = {
        { VelPlotObject::Letter, "Letter" },     { VelPlotObject::Triangle, "Triangle" },
        { VelPlotObject::Square, "Square" },     { VelPlotObject::Pentagon, "Pentagon" },
        { VelPlotObject::Hexagon, "Hexagon" },   { VelPlotObject::Asterisk, "Asterisk" },
        { VelPlotObject::Star, "Star" },
    };
    for (const auto &[style, name] : others) {
        const auto &floors = style == VelPlotObject::Square ? SquareFloors
                : style == VelPlotObject::Asterisk          ? LineFloors
                                                            : OneFloor;
        add("Scatter", std::string(name) + "/10000", scatter(style, 10000), floors);
    }

    for (int count : { 1000, 10000 })
        add("Bars", std::to_string(count), bars(count), BarFloors);

    // The widget moves labels off what lies under them; these floors draw each label
    // centred on its point, so their pixels differ by design.
    add("Labels", "200", labels(200, 0), OneFloor, false);
    add("Labels", "1000", labels(1000, 0), OneFloor, false);
    add("LabelsOnLine", "1000", labels(1000, 10000), LineFloors, false); // on 1e4 points
    add("LabelsWithLegend", "1000", labelsWithLegend(1000, 10000), LineFloors, false);

    add("GridAndAxes", "1000", gridAndAxes(1000), LineFloors);
    return cases;
}

std::unique_ptr<PlotScene> scene; // one at a time: the large ones take hundreds of MB
std::size_t sceneIndex = 0;
std::vector<std::optional<PaintCheck>> checks;
bool mismatch = false;
std::string dumpDirectory;

// A file name made of a benchmark name.
QString fileStem(const std::string &name)
{
    return QString::fromStdString(name).replace(QLatin1Char('/'), QLatin1Char('-'));
}

void reportMismatch(const PaintCase &c, std::size_t floor, const ImageDifference &d)
{
    std::fprintf(stderr,
                 "velplot-bench: MISMATCH: %s paints %" PRId64 " pixels unlike the widget's %s,"
                 " within %dx%d at (%d, %d); first at (%d, %d): widget #%08x, floor #%08x\n",
                 c.floorName(floor).c_str(), std::int64_t(d.pixels), c.name().c_str(),
                 d.bounds.width(), d.bounds.height(), d.bounds.x(), d.bounds.y(), d.first.x(),
                 d.first.y(), d.expected, d.actual);
}

void dump(const QImage &image, const std::string &name)
{
    if (!dumpDirectory.empty())
        image.save(QDir(QString::fromStdString(dumpDirectory)).filePath(fileStem(name) + ".png"));
}

// Counts the allocations of one paint and compares every floor's image with the widget's.
// Each is painted once before, so that font and glyph caches are filled, and over an
// image of a colour neither paints, so that a pixel one of them leaves alone shows.
PaintCheck check(const PaintCase &c, PlotScene &s)
{
    PaintCheck result;
    s.renderWidget();
    s.clearImage();
    {
        const AllocationCount count;
        s.renderWidget();
        result.widgetAllocations = count.count();
    }
    const QImage widgetImage = s.image().copy();
    dump(widgetImage, c.name());

    result.compared = c.pixelExact;
    for (std::size_t f = 0; f < c.floors.size(); ++f) {
        s.paintFloor(c.floors[f].calls);
        s.clearImage();
        {
            const AllocationCount count;
            s.paintFloor(c.floors[f].calls);
            result.floorAllocations.push_back(count.count());
        }
        qsizetype differing = 0;
        if (c.pixelExact) {
            const ImageDifference d = compareImages(widgetImage, s.image());
            differing = d.pixels;
            if (differing > 0) {
                mismatch = true;
                reportMismatch(c, f, d);
            }
        }
        dump(s.image(), c.floorName(f));
        result.floorMismatches.push_back(differing);
    }
    return result;
}

PlotScene &sceneFor(std::size_t index)
{
    if (scene && sceneIndex == index)
        return *scene;
    scene.reset();
    const PaintCase &c = paintCases().at(index);
    scene = std::make_unique<PlotScene>(c.populate);
    sceneIndex = index;
    if (checks.size() < paintCases().size())
        checks.resize(paintCases().size());
    if (!checks[index])
        checks[index] = check(c, *scene);
    return *scene;
}

void benchmarkWidget(benchmark::State &state, std::size_t index)
{
    PlotScene &s = sceneFor(index);
    for (auto _ : state)
        s.renderWidget();
    state.counters["allocs"] = double(checks[index]->widgetAllocations);
}

void benchmarkFloor(benchmark::State &state, std::size_t index, std::size_t floor)
{
    PlotScene &s = sceneFor(index);
    const FloorCalls calls = paintCases()[index].floors[floor].calls;
    for (auto _ : state)
        s.paintFloor(calls);
    state.counters["allocs"] = double(checks[index]->floorAllocations[floor]);
}

// A benchmark's own minimum time and repetitions would override the command line's.
// The CPU time is the whole process's: a paint that matches a floor's wall time by
// keeping a second core busy has not matched it.
void configure(benchmark::internal::Benchmark *b, const PaintCase &c, const PaintTiming &timing)
{
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
    b->ReportAggregatesOnly(true);
    // On a shared machine the fastest repetition is the one least disturbed.
    b->ComputeStatistics("min", [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    });
    if (!timing.minTimeGiven)
        b->MinTime(c.minTime);
    if (!timing.repetitionsGiven)
        b->Repetitions(Repetitions);
}

} // namespace

const std::vector<PaintCase> &paintCases()
{
    static const std::vector<PaintCase> cases = makeCases();
    return cases;
}

const PaintCheck *paintCheck(std::size_t index)
{
    return index < checks.size() && checks[index] ? &*checks[index] : nullptr;
}

bool anyFloorMismatch()
{
    return mismatch;
}

void setImageDirectory(const std::string &directory)
{
    dumpDirectory = directory;
}

void registerPaintBenchmarks(const PaintTiming &timing)
{
    const std::vector<PaintCase> &cases = paintCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A case and its floors run one after the other, sharing one scene.
        configure(benchmark::RegisterBenchmark(cases[i].name().c_str(),
                                               [i](benchmark::State &state) {
                                                   benchmarkWidget(state, i);
                                               }),
                  cases[i], timing);
        for (std::size_t f = 0; f < cases[i].floors.size(); ++f) {
            configure(benchmark::RegisterBenchmark(cases[i].floorName(f).c_str(),
                                                   [i, f](benchmark::State &state) {
                                                       benchmarkFloor(state, i, f);
                                                   }),
                      cases[i], timing);
        }
    }
}

bool verifyPaintCases()
{
    const std::vector<PaintCase> &cases = paintCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        sceneFor(i);
        const PaintCheck &c = *checks[i];
        std::string floors;
        for (std::size_t f = 0; f < c.floorAllocations.size(); ++f)
            floors += (f ? ", " : "") + std::to_string(c.floorAllocations[f]);
        std::string verdict = "not compared (labels are placed by the widget)";
        if (c.compared) {
            verdict = "floors identical";
            for (qsizetype m : c.floorMismatches)
                if (m > 0)
                    verdict = "MISMATCH";
        }
        const std::string allocations = AllocationCount::isAvailable()
                ? std::to_string(c.widgetAllocations) + " (floors: " + floors + ")"
                : "not counted in this build";
        std::printf("%-26s %-48s allocations per paint: %s\n", cases[i].name().c_str(),
                    verdict.c_str(), allocations.c_str());
        std::fflush(stdout);
    }
    releasePaintScenes();
    return !mismatch;
}

void releasePaintScenes()
{
    scene.reset();
}
