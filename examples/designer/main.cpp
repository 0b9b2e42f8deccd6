// A form made in Qt Designer (form.ui: a check box and a VelPlotWidget, promoted as a
// custom widget, whose colours and grid are set in Designer) loaded at run time, then
// filled with data.

#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtCore/QFile>
#include <QtUiTools/QUiLoader>
#include <QtWidgets/QApplication>

#include <cmath>
#include <memory>

// Makes the form's VelPlotWidget itself, so that no Designer plugin needs to be found.
class PlotUiLoader : public QUiLoader
{
public:
    using QUiLoader::QUiLoader;

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className != QLatin1String("VelPlotWidget"))
            return QUiLoader::createWidget(className, parent, name);
        auto *plot = new VelPlotWidget(parent);
        plot->setObjectName(name);
        return plot;
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    PlotUiLoader loader;
    loader.clearPluginPaths(); // no Designer plugins to load: createWidget() makes the plot
    QFile file(QStringLiteral(":/form.ui")); // compiled in as a resource
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const std::unique_ptr<QWidget> form(loader.load(&file));
    auto *plot = form ? form->findChild<VelPlotWidget *>(QStringLiteral("plot")) : nullptr;
    if (!plot) {
        qCritical("form.ui: %s", qPrintable(loader.errorString()));
        return 1;
    }

    const QColor indigo(0x3f, 0x51, 0xb5);
    auto *wave = new VelPlotObject(indigo, VelPlotObject::Lines);
    wave->setLinePen(QPen(indigo, 2));
    for (int i = 0; i <= 200; ++i)
        wave->addPoint(i / 20.0, std::exp(-i / 120.0) * std::sin(i / 5.0));
    plot->addPlotObject(wave); // the widget owns it from here
    plot->fitToData();

    // --output FILE.png renders the window into FILE.png instead of showing it.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--output")); i > 0 && i + 1 < args.size())
        return form->grab().save(args.at(i + 1)) ? 0 : 1;
    form->show();
    return app.exec();
}
