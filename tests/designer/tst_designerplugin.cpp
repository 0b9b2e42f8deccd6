/*
 * Tests the plugin from both ends. One test loads the library directly, asks its interface for the
 * description and XML a form editor would use, and creates a widget through it. The other lets
 * QUiLoader find the plugin by directory and build a form, then reads the designed properties off
 * the plot inside. The two tests share no state.
 */
#include <VelPlotWidget.h>

#include <QtTest/QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QtUiTools/QUiLoader>
#include <QtCore/QXmlStreamReader>

#include <memory>

class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describesTheWidgetForTheWidgetBox();
    void formSetsTheDesignedProperties();
};

void tst_DesignerPlugin::describesTheWidgetForTheWidgetBox()
{
    QPluginLoader loader(QStringLiteral(VELPLOT_PLUGIN_FILE));
    // Loads the library on this first call and gives null if that fails, with the reason in
    // errorString().
    QObject *instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(instance);
    QVERIFY(plugin);

    QCOMPARE(plugin->name(), QStringLiteral("VelPlotWidget"));
    QCOMPARE(plugin->includeFile(), QStringLiteral("VelPlotWidget.h"));
    QVERIFY(!plugin->group().isEmpty());
    QVERIFY(!plugin->isContainer());
    QVERIFY(!plugin->icon().isNull());
    QVERIFY(!plugin->icon().pixmap(32, 32).isNull());

    // The widget box places a new plot at the default size the XML gives.
    QXmlStreamReader xml(plugin->domXml());
    QString widgetClass;
    QSize size;
    // atEnd() is also true after a parse error, so malformed XML ends the loop and fails at
    // hasError() below. A missing width or height leaves -1 in the size, which the comparison then
    // catches.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("widget"))
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
        else if (xml.name() == QLatin1String("width"))
            size.setWidth(xml.readElementText().toInt());
        else if (xml.name() == QLatin1String("height"))
            size.setHeight(xml.readElementText().toInt());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(widgetClass, QStringLiteral("VelPlotWidget"));
    QCOMPARE(size, QSize(400, 300));

    // Created without a parent, so the pointer here has to delete it.
    std::unique_ptr<QWidget> created(plugin->createWidget(nullptr));
    QVERIFY(qobject_cast<VelPlotWidget *>(created.get()));
}

void tst_DesignerPlugin::formSetsTheDesignedProperties()
{
    QUiLoader loader;
    // With the default paths gone, an installed copy of the plugin can't stand in for the one in
    // this directory.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(VELPLOT_PLUGIN_DIR));
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("VelPlotWidget")));

    QFile file(QStringLiteral(VELPLOT_UI_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    QVERIFY2(form, qPrintable(loader.errorString()));

    auto *plot = form->findChild<VelPlotWidget *>(QStringLiteral("plot"));
    QVERIFY(plot);
    QCOMPARE(plot->backgroundColor(), QColor(250, 248, 240));
    QCOMPARE(plot->gridColor(), QColor(10, 20, 30, 128));
    QVERIFY(plot->isGridShown());
    // Untouched properties keep their defaults.
    QCOMPARE(plot->foregroundColor(), VelPlotWidget().foregroundColor());
    QVERIFY(plot->isObjectToolTipShown());
}

QTEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
