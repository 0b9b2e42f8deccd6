// A month of daily readings on a date axis, with a legend of the named data sets.

#include <VelPlotAxis.h>
#include <VelPlotLegend.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtWidgets/QApplication>

#include <cmath>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    VelPlotWidget plot;
    plot.setWindowTitle(QStringLiteral("VelPlot dates"));
    plot.setPlotTitle(QStringLiteral("Temperatures, March 2026"));
    plot.axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("°C"));
    // x values are seconds since 1970-01-01 UTC; the axis lays its ticks on the calendar.
    plot.axis(VelPlotWidget::BottomAxis)->setDateTimeAxis(Qt::UTC);
    plot.setTicksFitted(true);
    plot.setShowGrid(true);
    plot.setGridColor(QColor(60, 60, 60));

    const VelPlotObject::PlotTypes drawn = VelPlotObject::Lines | VelPlotObject::Points;
    auto *highs = new VelPlotObject(QColor(0xff, 0x8a, 0x65), drawn, 3, VelPlotObject::Circle);
    auto *lows = new VelPlotObject(QColor(0x64, 0xb5, 0xf6), drawn, 3, VelPlotObject::Square);
    highs->setName(QStringLiteral("Daily high"));
    lows->setName(QStringLiteral("Daily low"));
    const QDateTime first(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    for (int day = 0; day < 31; ++day) {
        const double t = double(first.addDays(day).toSecsSinceEpoch());
        const double mean = 6 + 0.25 * day + 3 * std::sin(day / 2.5);
        highs->addPoint(t, mean + 4 + std::sin(day * 1.7));
        lows->addPoint(t, mean - 4 + std::cos(day * 1.3));
    }
    plot.addPlotObjects({ highs, lows }); // the widget owns them from here
    plot.fitToData();

    new VelPlotLegend(&plot); // deleted with the plot; goes where it hides the least

    plot.resize(720, 420);

    // --output FILE.png renders the window into FILE.png instead of showing it.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--output")); i > 0 && i + 1 < args.size())
        return plot.grab().save(args.at(i + 1)) ? 0 : 1;
    plot.show();
    return app.exec();
}
