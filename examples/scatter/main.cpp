// A scatter plot of two clusters with a few labelled points; the widget puts each label
// where it covers the least of what is drawn, so labels keep clear of the data.

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtWidgets/QApplication>

#include <cmath>
#include <random>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    VelPlotWidget plot;
    plot.setWindowTitle(QStringLiteral("VelPlot scatter"));
    plot.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("height (cm)"));
    plot.axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("weight (kg)"));
    plot.setShowGrid(true);
    plot.setGridColor(QColor(60, 60, 60));

    // A fixed seed draws the same picture on every run.
    std::mt19937 random(7);
    std::normal_distribution<double> spread(0.0, 1.0);
    const struct { QColor color; double height, weight; } groups[] = {
        { QColor(0x4f, 0xc3, 0xf7), 165, 58 },
        { QColor(0xff, 0xb7, 0x4d), 182, 80 },
    };
    for (const auto &group : groups) {
        auto *cloud = new VelPlotObject(group.color, VelPlotObject::Points, 3); // circles
        for (int i = 0; i < 80; ++i) {
            const double height = group.height + 6 * spread(random);
            const double residual = 5 * spread(random);
            const double weight = group.weight + 0.9 * (height - group.height) + residual;
            // Label the outliers only: a label for every point would hide the data.
            const bool outlier = std::abs(residual) > 10;
            cloud->addPoint(height, weight, outlier ? QStringLiteral("%1 kg").arg(weight, 0, 'f', 1)
                                                    : QString());
        }
        plot.addPlotObject(cloud); // the widget owns it from here
    }
    plot.fitToData();
    // Leaves out a label that would hide more than a twentieth of its area in the data; its
    // point's tool tip still shows it.
    plot.setLabelCoverageLimit(0.05);

    plot.resize(640, 480);

    // --output FILE.png renders the window into FILE.png instead of showing it.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--output")); i > 0 && i + 1 < args.size())
        return plot.grab().save(args.at(i + 1)) ? 0 : 1;
    plot.show();
    return app.exec();
}
