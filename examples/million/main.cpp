// A million points in a VelPlotSeries, which draws only what each pixel column shows, with
// a navigator to zoom and pan (wheel, drag, right-drag band, double click, keys) and a
// picker that reads out the data under the cursor.

#include <VelPlotAxis.h>
#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotPicker.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtWidgets/QApplication>

#include <cmath>
#include <random>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // A random walk on a slow wave, one sample per millisecond: 1000 s in all.
    constexpr int Count = 1'000'000;
    std::vector<double> x(Count), y(Count);
    std::mt19937 random(1); // the same data on every run
    std::normal_distribution<double> step(0.0, 0.05);
    double walk = 0;
    for (int i = 0; i < Count; ++i) {
        x[i] = i * 1e-3;
        walk += step(random);
        y[i] = walk + 10 * std::sin(x[i] / 50);
    }

    VelPlotWidget plot;
    plot.setWindowTitle(QStringLiteral("VelPlot: a million points"));
    plot.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("time (s)"));
    plot.setTicksFitted(true); // as many ticks as the labels leave room for
    plot.setShowGrid(true);
    plot.setGridColor(QColor(60, 60, 60));

    auto *series = new VelPlotSeries(&plot); // deleted with the plot
    series->setData(x.data(), y.data(), Count); // copied: x and y may go
    series->plotObject()->setLinePen(QPen(QColor(0xf0, 0x62, 0x92)));
    series->attach(&plot);
    plot.fitToData();

    new VelPlotNavigator(&plot); // deleted with the plot
    new VelPlotPicker(&plot);

    plot.resize(800, 500);

    // --output FILE.png renders the window into FILE.png instead of showing it.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--output")); i > 0 && i + 1 < args.size())
        return plot.grab().save(args.at(i + 1)) ? 0 : 1;
    plot.show();
    return app.exec();
}
