#include "testdata.h"

#include <VelPlotObject.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <cmath>
#include <random>

std::vector<QPointF> noisySine(int count)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    std::vector<QPointF> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Half a step in from both limits: a point on the upper x limit maps onto the
        // plot area's far edge, where it would get no symbol.
        const double x = TestXLow + (i + 0.5) * (TestXHigh - TestXLow) / count;
        points.emplace_back(x, std::sin(x) + noise(random));
    }
    return points;
}

void setTestLimits(VelPlotWidget &widget)
{
    widget.setLimits(TestXLow, TestXHigh, TestYLow, TestYHigh);
}

VelPlotSeries *attachReducedLine(VelPlotWidget &widget, int count)
{
    auto *series = new VelPlotSeries(&widget);
    const std::vector<QPointF> points = noisySine(count);
    series->setData(QList<QPointF>(points.begin(), points.end()));
    series->plotObject()->setLinePen(QPen(Qt::cyan));
    series->attach(&widget);
    return series;
}
