// A live plot: a timer feeds a VelPlotSeries 50 samples a second, the series keeps the
// last 10 seconds and the x limits follow the newest sample.

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cmath>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    VelPlotWidget plot;
    plot.setWindowTitle(QStringLiteral("VelPlot live"));
    plot.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("time (s)"));
    plot.setTicksFitted(true); // as many ticks as the labels leave room for
    plot.setShowGrid(true);
    plot.setGridColor(QColor(60, 60, 60));
    plot.setLimits(0, 10, -1.5, 1.5);

    auto *series = new VelPlotSeries(&plot); // deleted with the plot
    series->plotObject()->setLinePen(QPen(QColor(0x81, 0xc7, 0x84), 2));
    series->setWindow(10); // seconds; or setCapacity(500) for the newest 500 samples
    series->setFollowingNewest(true); // the x limits scroll with the data
    series->attach(&plot);

    // Each tick of the timer brings one reading, 20 ms after the last; here a made-up signal.
    constexpr double SampleTime = 0.02;
    qint64 sample = 0;
    const auto tick = [&] {
        const double t = sample++ * SampleTime;
        const double y = std::sin(2 * t) + 0.3 * std::sin(11 * t) + 0.1 * std::sin(37 * t);
        series->appendData(&t, &y, 1);
    };
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &plot, tick);

    plot.resize(640, 360);

    // --output FILE.png renders the window after 15 seconds of data instead of showing it.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--output")); i > 0 && i + 1 < args.size()) {
        for (int n = 0; n < 750; ++n)
            tick(); // what 15 s of the timer would have appended, without the wait
        return plot.grab().save(args.at(i + 1)) ? 0 : 1;
    }
    timer.start();
    plot.show();
    return app.exec();
}
