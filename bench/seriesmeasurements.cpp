/*
 * Times repaints of a shown plot fed by a VelPlotSeries, once by zooming into a fixed recording
 * and once by appending blocks to a moving window. measurements() pairs each name with a closure,
 * and both public functions filter that list through isSelected(), so the names reported are the
 * ones run. Each run builds its own plot and series, gathers a Times per repaint and reduces them
 * to medians and worst cases on one printed line. Plot creates a widget, so a QApplication has to
 * exist before measureSeries() runs anything.
 */
#include "seriesmeasurements.h"

#include "selection.h"

#include <VelPlotObject.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

long long heapInUse()
{
#if defined(__GLIBC__)
    // Large blocks are mapped outside the arenas and counted in hblkhd alone, so uordblks by
    // itself would miss big arrays.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    // Both readings are then 0, and the heap figure prints as 0.0.
    return 0;
#endif
}

// The bytes of the process in memory, where the system tells (else 0): the heap's and what
// is mapped apart, as a large series' chunks are.
long long residentInUse()
{
    long long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // The first two fields are total and resident size in pages; the total is read only to
        // reach the second.
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

// Wall and process CPU time of a call, in milliseconds.
struct Times
{
    double wall;
    double cpu;
};

double processCpuMs()
{
    timespec t {};
    // This clock adds up all threads of the process, so CPU time can exceed wall time when work
    // runs in parallel.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template<typename Call>
Times timed(const Call &call)
{
    // The CPU readings enclose the wall readings, so the cost of reading the clocks falls on the
    // CPU figure.
    const double cpu = processCpuMs();
    const auto start = std::chrono::steady_clock::now();
    call();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return { wall, processCpuMs() - cpu };
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    // An even count takes the upper of the two middle values: of 20 times, the eleventh smallest.
    return v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    // For 62500 times and q = 0.99 this is index 61875; the min keeps q = 1 inside the vector.
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The widget, rendered into an image of ratio device pixels per widget pixel.
struct Plot
{
    explicit Plot(double ratio = 1.0) : image(QSize(Width, Height) * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        // At ratio 2 the image has 1600 by 1200 pixels while the widget stays 800 by 600; the
        // ratio set here makes the rendering fill it.
        image.setDevicePixelRatio(ratio);
        widget.resize(Width, Height);
        widget.show();
        // Handles the events that showing and resizing have queued, so that they do not fall into
        // the first timed render.
        QCoreApplication::processEvents();
    }
    void render() { widget.render(&image); }

    VelPlotWidget widget;
    QImage image;
};

// The device pixel ratios the zoom is measured at: a screen's of 1 and of 2.
constexpr double ZoomRatios[] = { 1.0, 2.0 };

std::string zoomName(bool pixelExact = false, double ratio = 1.0)
{
    // Only a ratio of 2 shows in the name; any other would share the name of ratio 1, and the
    // filter selects by name alone.
    return std::string(pixelExact ? "SeriesZoomPixelExact" : "SeriesZoom") + (ratio == 2.0 ? "AtRatio2/" : "/")
            + std::to_string(DefaultZoomPoints);
}

std::string streamName(bool pixelExact = false)
{
    return std::string(pixelExact ? "SeriesStreamPixelExact/" : "SeriesStream/") + std::to_string(DefaultStreamSamples);
}

// A recording of n samples at 1 ms spacing: a random walk with noise on it.
void recording(int n, std::vector<double> &xs, std::vector<double> &ys)
{
    // The fixed seed gives every zoom variant the same recording, so their times can be compared.
    std::mt19937 random(11);
    std::normal_distribution<double> step(0.0, 1.0);
    xs.resize(size_t(n));
    ys.resize(size_t(n));
    double walk = 0.0;
    for (int i = 0; i < n; ++i) {
        xs[size_t(i)] = i / 1000.0;
        walk += 0.05 * step(random);
        ys[size_t(i)] = walk + step(random);
    }
}

void measureZoom(bool pixelExact, double ratio)
{
    const int n = DefaultZoomPoints;
    Plot plot(ratio);
    // Read once the widget and its image exist, so that the figures per point leave those out.
    const long long before = heapInUse();
    const long long residentBefore = residentInUse();
    VelPlotSeries series;
    {
        // This scope frees the two input arrays, 80 MB for 5000000 points, before memory is read
        // again below.
        std::vector<double> xs, ys;
        recording(n, xs, ys);
        series.setData(xs.data(), ys.data(), n);
    }
    series.plotObject()->setLinePen(QPen(Qt::cyan));
    series.setPixelExact(pixelExact);
    series.attach(&plot.widget);
    // The y limits span the whole recording and stay fixed, so the zoom steps change x only.
    double low = series.at(0).y(), high = low;
    for (qsizetype i = 0; i < series.size(); ++i) {
        low = std::min(low, series.at(i).y());
        high = std::max(high, series.at(i).y());
    }
    double left = 0.0, right = n / 1000.0;
    plot.widget.setLimits(left, right, low, high);
    const Times full = timed([&] { plot.render(); });
    long long peak = heapInUse();
    long long residentPeak = residentInUse();

    std::vector<double> unchanged;
    for (int k = 0; k < 20; ++k)
        unchanged.push_back(timed([&] { plot.render(); }).wall);
    std::vector<double> zoomWall, zoomCpu;
    const double centre = (left + right) / 2;
    for (int step = 0; step < 20; ++step) {
        // Each span is 0.6 of the one before, about a fixed centre: 5000 s shrinks to 5000 *
        // 0.6^20, about 0.18 s or 183 samples, after 20 steps.
        const double span = (right - left) * 0.6;
        left = centre - span / 2;
        right = centre + span / 2;
        const Times t = timed([&] {
            // Timed together with the render, so that work counts whichever of the two calls does
            // it.
            plot.widget.setLimits(left, right, low, high);
            plot.render();
        });
        zoomWall.push_back(t.wall);
        zoomCpu.push_back(t.cpu);
        // Sampled between steps and outside the timing; memory taken and released within one
        // render does not show.
        peak = std::max(peak, heapInUse());
        residentPeak = std::max(residentPeak, residentInUse());
    }
    std::printf("%-40s full view %.2f ms; unchanged view %.3f ms median; 20 zoom steps to a span "
                "of %.3f s: %.3f ms median, %.3f ms worst (CPU %.3f ms median, %.3f ms worst); "
                "%lld points drawn at the deepest; %.1f bytes per point resident at its peak (heap %.1f)\n",
                zoomName(pixelExact, ratio).c_str(), full.wall, median(unchanged), right - left, median(zoomWall),
                worst(zoomWall), median(zoomCpu), worst(zoomCpu),
                static_cast<long long>(series.plotObject()->points().size()),
                double(residentPeak - residentBefore) / n, double(peak - before) / n);
    std::fflush(stdout);
}

void measureStream(bool pixelExact)
{
    const int samples = DefaultStreamSamples;
    constexpr int Block = 16;
    Plot plot;
    VelPlotSeries series;
    series.plotObject()->setLinePen(QPen(Qt::cyan));
    series.setWindow(10.0);
    series.setPixelExact(pixelExact);
    series.setFollowingNewest(true);
    series.attach(&plot.widget);
    plot.widget.setLimits(0, 10, -60, 60);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 4.0);
    std::vector<double> wall, cpu;
    double xs[Block], ys[Block];
    long long n = 0;
    // Blocks are always filled whole: 1000000 samples make 62500 updates, and a count that 16 does
    // not divide would run over by part of a block.
    while (n < samples) {
        for (int k = 0; k < Block; ++k, ++n) {
            xs[k] = double(n) / 1000.0;
            ys[k] = 40.0 * std::sin(xs[k]) + noise(random);
        }
        // Making the samples stays outside the timing; an update is the append plus the repaint
        // that shows it.
        const Times t = timed([&] {
            series.appendData(xs, ys, Block);
            plot.render();
        });
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    // Comparing both ends shows whether updates slow down as samples pass through. The 10 s window
    // fills within the first 625 of the 6250 updates in the first tenth. Below ten updates both
    // parts are empty and their medians print as 0.
    const size_t tenth = wall.size() / 10;
    const std::vector<double> first(wall.begin(), wall.begin() + long(tenth));
    const std::vector<double> last(wall.end() - long(tenth), wall.end());
    std::printf("%-40s %zu updates of a 10 s window at 1 kHz: %.3f ms median, %.3f ms at the 99th "
                "percentile, %.3f ms worst (CPU %.3f ms median); median of the first tenth %.3f ms, "
                "of the last %.3f ms; %lld points kept\n",
                streamName(pixelExact).c_str(), wall.size(), median(wall), quantile(wall, 0.99), worst(wall),
                median(cpu), median(first), median(last), static_cast<long long>(series.size()));
    std::fflush(stdout);
}

// Every measurement, by name, in the order they run.
struct Measurement
{
    std::string name;
    std::function<void()> run;
};

std::vector<Measurement> measurements()
{
    std::vector<Measurement> all;
    for (double ratio : ZoomRatios) {
        // The closures run after these loops have ended, so they capture the loop variables by
        // value.
        for (bool pixelExact : { false, true })
            all.push_back({ zoomName(pixelExact, ratio), [=] { measureZoom(pixelExact, ratio); } });
    }
    for (bool pixelExact : { false, true })
        all.push_back({ streamName(pixelExact), [=] { measureStream(pixelExact); } });
    return all;
}

} // namespace

std::vector<std::string> selectedSeriesMeasurements(const std::string &filter)
{
    std::vector<std::string> names;
    for (const Measurement &m : measurements()) {
        if (isSelected(filter, m.name))
            names.push_back(m.name);
    }
    return names;
}

void measureSeries(const std::string &filter)
{
    // Returns before the separating blank line, so a filter that selects nothing here prints
    // nothing.
    if (selectedSeriesMeasurements(filter).empty())
        return;
    std::printf("\n");
    for (const Measurement &m : measurements()) {
        if (isSelected(filter, m.name))
            m.run();
    }
}
