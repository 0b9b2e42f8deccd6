// Plots one red bar and checks that it reached the image: proof that the installed
// headers, library and its Qt dependency work together.
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QApplication>
#include <QImage>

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

    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);

    const QRect area = plot.pixRect().translated(plot.leftPadding(), plot.topPadding());
    if (image.pixelColor(area.center()) != QColor(Qt::red)) {
        std::fprintf(stderr, "consumer: the bar was not drawn\n");
        return 1;
    }
    std::printf("consumer: plotted\n");
    return 0;
}
