// The series operation: one series at a time, made, filled, attached to the plot or
// not, detached, deleted and asked what it holds.
#include "fuzzoperations.h"

#include "fuzzcheck.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VelPlotFuzz {

void Session::editSeries()
{
    switch (in.choice(7)) {
    case 0: // a new series, perhaps the plot's child
        if (series && series->widget() == plot)
            inPlot.removeAll(series->plotObject());
        delete series;
        series = new VelPlotSeries(in.flag() ? plot : nullptr);
        setSeriesData();
        break;
    case 1: // new data
        if (series)
            setSeriesData();
        break;
    case 2: // attached, or detached through a null widget
        if (series)
            attachSeries();
        break;
    case 3: // detach: takes back every entry of the data set
        if (series) {
            if (series->widget() == plot)
                inPlot.removeAll(series->plotObject());
            series->detach();
            FUZZ_CHECK(!series->widget());
            checkPlotObjects();
        }
        break;
    case 4: // deleted, attached or not
        if (series) {
            if (series->widget() == plot)
                inPlot.removeAll(series->plotObject());
            delete series;
            checkPlotObjects();
        }
        break;
    case 5: // what it tells
        if (series)
            checkSeries();
        break;
    default: // pixel-exact or not, from the next paint on
        if (series) {
            const bool exact = in.flag();
            series->setPixelExact(exact);
            FUZZ_CHECK(series->isPixelExact() == exact);
        }
        break;
    }
}

// Appends the data set, unless the plot already shows it; null detaches.
void Session::attachSeries()
{
    VelPlotObject *o = series->plotObject();
    VelPlotWidget *target = in.byte() % 8 ? plot : nullptr;
    const bool showing = target && series->widget() == plot && plot->plotObjects().contains(o);
    if (!showing && series->widget() == plot)
        inPlot.removeAll(o);
    series->attach(target);
    FUZZ_CHECK(series->widget() == target);
    if (!showing && target)
        inPlot.append(o);
    checkPlotObjects();
}

// What the series tells of its data and its widget.
void Session::checkSeries()
{
    FUZZ_CHECK(series->plotObject());
    const qsizetype n = series->size();
    const QPointF p = series->at(in.integer());
    FUZZ_CHECK(n > 0 || p == QPointF());
    bool monotonic = true;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = series->at(i).x();
        monotonic = monotonic && !std::isnan(x) && (i == 0 || x >= series->at(i - 1).x());
    }
    FUZZ_CHECK(series->isMonotonic() == monotonic);
    FUZZ_CHECK(!series->widget() || series->widget() == plot);
}

// Points from the input, with every kind of number, or many generated ones: a line
// that rises by a step from the input, with spikes, or an arbitrary scatter.
void Session::setSeriesData()
{
    const uint8_t how = in.byte();
    std::vector<double> x, y;
    if (how % 2 == 0) {
        const int count = in.index(64);
        for (int i = 0; i < count; ++i) {
            x.push_back(in.real());
            y.push_back(in.real());
        }
        if (in.flag())
            std::sort(x.begin(), x.end(), [](double a, double b) {
                return std::isnan(b) ? !std::isnan(a) : a < b; // NaNs last
            });
    } else {
        const int count = 1 + in.index(20000);
        const double start = in.real();
        const double step = in.real();
        const double amplitude = in.real();
        const int spikes = 1 + in.index(97);
        for (int i = 0; i < count; ++i) {
            x.push_back(how % 4 == 1 ? start + i * step : start + (i % spikes) * step);
            y.push_back(amplitude * std::sin(i * 0.01) + (i % spikes == 0 ? amplitude : 0.0));
        }
    }
    switch (in.byte() % 4) {
    case 3: // a live series: a capacity or a window, perhaps followed by the limits
        series->setCapacity(in.integer());
        series->setWindow(in.real());
        series->setFollowingNewest(in.flag());
        FUZZ_CHECK(series->capacity() >= 0 && series->window() >= 0.0);
        FUZZ_CHECK(series->capacity() == 0 || series->size() <= series->capacity());
        series->appendData(x.data(), y.data(), qsizetype(x.size()));
        FUZZ_CHECK(series->capacity() == 0 || series->size() <= series->capacity());
        break;
    case 0: {
        QList<QPointF> points;
        for (size_t i = 0; i < x.size(); ++i)
            points.append(QPointF(x[i], y[i]));
        series->setData(points);
        break;
    }
    case 1: series->setData(x.data(), y.data(), qsizetype(x.size())); break;
    default: series->appendData(x.data(), y.data(), qsizetype(x.size())); break;
    }
}

} // namespace VelPlotFuzz
