#include "memoryperpoint.h"

#include "plotscene.h"
#include "selection.h"
#include "testdata.h"

#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELPLOT_BENCH_GLIBC_HEAP 0
#else
#define VELPLOT_BENCH_GLIBC_HEAP 1
#endif

namespace {

// Enough points for a paint to share its work with the helper threads.
constexpr int WarmUpPoints = 10000;

struct MemoryCase
{
    const char *name;
    VelPlotObject *(*create)(); // empty, styled as the paint case of the same name
};

const MemoryCase Cases[] = {
    { "Lines", [] { return new VelPlotObject(Qt::cyan, VelPlotObject::Lines); } },
    { "Scatter/Circle",
      [] { return new VelPlotObject(Qt::yellow, VelPlotObject::Points, 4.0, VelPlotObject::Circle); } },
};

VelPlotObject *dataSet(const MemoryCase &c, int count)
{
    VelPlotObject *set = c.create();
    for (const QPointF &p : noisySine(count))
        set->addPoint(p);
    return set;
}

std::string nameOf(const MemoryCase &c, int points)
{
    return std::string("MemoryPerPoint/") + c.name + '/' + std::to_string(points);
}

// Bytes allocated and not freed, by every thread: glibc counts the arenas of all
// threads in uordblks and the blocks it maps on their own in hblkhd.
long long heapInUse()
{
#if VELPLOT_BENCH_GLIBC_HEAP
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return 0; // the sanitizers keep a heap of their own
#endif
}

void measure(const MemoryCase &c, int points)
{
    VelPlotWidget widget;
    widget.resize(PlotScene::Width, PlotScene::Height);
    setTestLimits(widget);
    widget.show();
    QCoreApplication::processEvents();
    QImage image(PlotScene::Width, PlotScene::Height, QImage::Format_ARGB32_Premultiplied);

    // What the first paint of any data set brings, the helper threads among it, is in
    // place before the heap is first read.
    widget.addPlotObject(dataSet(c, WarmUpPoints));
    widget.render(&image);
    widget.removeAllPlotObjects();
    widget.render(&image);

    const long long before = heapInUse();
    widget.addPlotObject(dataSet(c, points));
    widget.render(&image);
    const long long painted = heapInUse();
    widget.removeAllPlotObjects();
    const long long removed = heapInUse();
    widget.render(&image);
    const long long repainted = heapInUse();

    std::printf("%-40s %7.1f bytes per point; held after removeAllPlotObjects(): %lld bytes,"
                " after the next paint: %lld bytes\n",
                nameOf(c, points).c_str(), double(painted - before) / points, removed - before,
                repainted - before);
    std::fflush(stdout);
}

} // namespace

std::vector<std::string> selectedMemoryMeasurements(const std::string &filter, int points)
{
    std::vector<std::string> names;
    for (const MemoryCase &c : Cases) {
        const std::string name = nameOf(c, points);
        if (isSelected(filter, name))
            names.push_back(name);
    }
    return names;
}

void measureMemoryPerPoint(const std::string &filter, int points)
{
    const std::vector<std::string> selected = selectedMemoryMeasurements(filter, points);
    if (selected.empty())
        return;
    if (!VELPLOT_BENCH_GLIBC_HEAP) {
        std::printf("MemoryPerPoint: not measured in this build\n");
        return;
    }
    std::printf("\n");
    for (const MemoryCase &c : Cases) {
        if (std::find(selected.begin(), selected.end(), nameOf(c, points)) != selected.end())
            measure(c, points);
    }
}
