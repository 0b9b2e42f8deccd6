/*
 * Declares a stateless plugin object: its metadata lets Qt's plugin loader find it, and
 * Q_INTERFACES lets qobject_cast reach the Designer interface. The overrides then answer from
 * constants or make a new icon or widget per call.
 */
#pragma once

#include <QtCore/QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

/// Offers VelPlotWidget to Qt Designer and QUiLoader.
class VelPlotDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit VelPlotDesignerPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    QString domXml() const override;
};
