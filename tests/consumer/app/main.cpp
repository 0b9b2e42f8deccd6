// Plots one red bar and a long green line through a series, and checks that both reached
// the image; then zooms and pans a plot with the wheel and the mouse and reads the data
// under the cursor: proof that the installed headers, library and its Qt dependency work
// together.
#include <VelPlotAxis.h>
#include <VelPlotLegend.h>
#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotPicker.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QMouseEvent>
#include <QPen>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace {

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A wheel notch zooms about the cursor, a drag pans with the data under the cursor, and a
// picker reads the data there.
bool navigates()
{
    VelPlotWidget plot;
    plot.resize(300, 200);
    plot.setLimits(0, 100, 0, 100);
    plot.show();
    auto *navigator = new VelPlotNavigator(&plot);
    auto *picker = new VelPlotPicker(&plot);
    int changes = 0, gestures = 0;
    QObject::connect(navigator, &VelPlotNavigator::limitsChanged, [&changes] { ++changes; });
    QObject::connect(navigator, &VelPlotNavigator::gestureFinished, [&gestures] { ++gestures; });

    // Widget positions from data: plotAreaPosition() takes the frame and paddings off.
    const QPointF offset = -plot.plotAreaPosition(QPointF());
    const QPointF centre = plot.mapToWidget(QPointF(50, 50)) + offset;
    QWheelEvent wheel(centre, plot.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &wheel);
    const QRectF zoomed = plot.dataRect();
    if (!near(zoomed.left(), 10, 1e-9) || !near(zoomed.right(), 90, 1e-9)
        || !near(zoomed.top(), 10, 1e-9) || !near(zoomed.bottom(), 90, 1e-9)) {
        std::fprintf(stderr, "consumer: the wheel zoomed to x %g..%g, y %g..%g\n", zoomed.left(),
                     zoomed.right(), zoomed.top(), zoomed.bottom());
        return false;
    }

    const QPointF to = centre + QPointF(40, -20);
    sendMouse(&plot, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&plot, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(&plot, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const QPointF under = plot.mapFromWidget(plot.plotAreaPosition(to));
    const double pixel = 80.0 / plot.pixRect().width();
    if (!near(under.x(), 50, pixel) || !near(under.y(), 50, pixel) || changes != 2 || gestures != 2
        || navigator->history().size() != 2) {
        std::fprintf(stderr, "consumer: the drag left (%g, %g) under the cursor, %d changes, %d gestures\n",
                     under.x(), under.y(), changes, gestures);
        return false;
    }

    sendMouse(&plot, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    const QPointF picked = picker->position();
    const QPointF expected = plot.mapFromWidget(plot.plotAreaPosition(centre));
    if (!picker->isInside() || !near(picked.x(), expected.x(), 1e-9) || !near(picked.y(), expected.y(), 1e-9)) {
        std::fprintf(stderr, "consumer: the picker read (%g, %g)\n", picked.x(), picked.y());
        return false;
    }
    return true;
}

// A legend in the top left corner lists the named data set and frames its box in the
// foreground colour.
bool showsLegend()
{
    VelPlotWidget plot;
    plot.resize(300, 200);
    plot.setLimits(0, 10, 0, 10);
    auto *line = new VelPlotObject(Qt::yellow, VelPlotObject::Lines);
    line->addPoint(0, 8);
    line->addPoint(10, 8);
    line->setName(QStringLiteral("Level"));
    plot.addPlotObject(line);
    auto *legend = new VelPlotLegend(&plot);
    legend->setPlacement(VelPlotLegend::TopLeftCorner);
    plot.setLabelCoverageLimit(0.5); // labels in crowds left out
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);
    const QRectF box = legend->drawnRect();
    const QPoint corner = (box.topLeft() - plot.plotAreaPosition(QPointF())).toPoint();
    if (box.isNull() || legend->boxSize().isEmpty() || image.pixelColor(corner) != plot.foregroundColor()) {
        std::fprintf(stderr, "consumer: no legend drawn\n");
        return false;
    }
    return true;
}

// On a logarithmic x each decade takes the same width, and the axis ticks at decades.
bool mapsLogarithmically()
{
    VelPlotWidget plot;
    plot.resize(340, 200);
    plot.setLimits(1, 1000, 0, 1);
    plot.setLogarithmic(Qt::Horizontal, true);
    plot.setPixRect();
    const double w = plot.pixRect().width();
    const QList<double> ticks = plot.axis(VelPlotWidget::BottomAxis)->majorTickMarks();
    if (std::abs(plot.mapToWidget(QPointF(10, 0)).x() - w / 3) > 1e-3 || !ticks.contains(100.0)) {
        std::fprintf(stderr, "consumer: the x direction is not logarithmic\n");
        return false;
    }
    return true;
}

// A date axis in UTC over a day ticks at the hours, a formatter writes the left axis, and
// fitted paddings and a title leave the texts whole.
bool writesDatesAndTitles()
{
    VelPlotWidget plot;
    plot.resize(400, 240);
    plot.setLimits(1766534400.0, 1766620800.0, 0, 10); // 2025-12-24 UTC, the whole day
    plot.axis(VelPlotWidget::BottomAxis)->setDateTimeAxis(Qt::UTC);
    plot.axis(VelPlotWidget::LeftAxis)->setTickLabelFormatter(
            [](double value, double) { return QStringLiteral("%1 m").arg(value); });
    plot.setPaddingsFitted(true);
    plot.setTicksFitted(true);
    plot.setPlotTitle(QStringLiteral("A day"));
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);
    const QStringList hours = plot.axis(VelPlotWidget::BottomAxis)->majorTickLabels();
    const QStringList metres = plot.axis(VelPlotWidget::LeftAxis)->majorTickLabels();
    if (!hours.contains(QStringLiteral("12:00")) || metres.isEmpty() || !metres.first().endsWith(QStringLiteral(" m"))) {
        std::fprintf(stderr, "consumer: date labels %s, formatted labels %s\n",
                     qPrintable(hours.join(QLatin1Char('|'))), qPrintable(metres.join(QLatin1Char('|'))));
        return false;
    }
    return true;
}

} // namespace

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
    if (!navigates() || !showsLegend() || !mapsLogarithmically() || !writesDatesAndTitles())
        return 1;
    std::printf("consumer: plotted, navigated, picked, with a legend, log and date axes\n");
    return 0;
}
