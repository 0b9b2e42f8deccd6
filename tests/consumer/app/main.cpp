// Plots one red bar and a long green line through a series, and checks that both reached
// the image: proof that the installed headers, library and its Qt dependency work together.
#include <VelPlotObject.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QApplication>
#include <QImage>
#include <QPen>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    VelPlotWidget plot;
    plot.resize(200, 150);
    plot.setLimits(0, 10, 0, 10);
    auto *bars = new VelPlotObject(Qt::red, VelPlotObject::Bars);
    bars->setBarBrush(Qt::red);
    bars->addPoint(5, 10, QString(), 4);
    plot.addPlotObject(bars);
    VelPlotSeries line;
    QList<QPointF> level;
    for (int i = 0; i < 5000; ++i)
        level.append(QPointF(i / 500.0, 1.0));
    line.setData(level);
    line.plotObject()->setLinePen(QPen(Qt::green));
    line.attach(&plot);

    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);

    const QRect area = plot.pixRect().translated(plot.leftPadding(), plot.topPadding());
    if (image.pixelColor(area.center()) != QColor(Qt::red)) {
        std::fprintf(stderr, "consumer: the bar was not drawn\n");
        return 1;
    }
    // The plot area's pixels are centred on whole coordinates.
    const QPointF p = plot.mapToWidget(QPointF(1.0, 1.0));
    const QPoint onLine(plot.leftPadding() + int(std::floor(p.x() + 0.5)),
                        plot.topPadding() + int(std::floor(p.y() + 0.5)));
    if (!line.isReduced() || image.pixelColor(onLine) != QColor(Qt::green)) {
        std::fprintf(stderr, "consumer: the series was not drawn reduced\n");
        return 1;
    }
    std::printf("consumer: plotted\n");
    return 0;
}
