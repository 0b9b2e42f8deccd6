/*
 * Describes VelPlotWidget to Qt Designer and makes the instances placed on a form. The class name
 * ties the answers together: name(), the class attribute in domXml() and the type createWidget()
 * returns have to agree.
 */
#include "VelPlotDesignerPlugin.h"

#include <VelPlotWidget.h>

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <iterator>

VelPlotDesignerPlugin::VelPlotDesignerPlugin(QObject *parent)
    : QObject(parent)
{
}

QString VelPlotDesignerPlugin::name() const
{
    return QStringLiteral("VelPlotWidget");
}

QString VelPlotDesignerPlugin::group() const
{
    return QStringLiteral("VelPlot");
}

QString VelPlotDesignerPlugin::toolTip() const
{
    return QStringLiteral("A plot of data sets with axes, a grid and point labels");
}

QString VelPlotDesignerPlugin::whatsThis() const
{
    return QStringLiteral("VelPlotWidget draws data sets as bars, lines and symbols, "
                          "places their labels and draws four axes with automatic ticks.");
}

QString VelPlotDesignerPlugin::includeFile() const
{
    // Goes into the form's file, from which uic writes the include in generated code.
    return QStringLiteral("VelPlotWidget.h");
}

// Drawn rather than shipped as a file: a dark plot with axes and a rising line.
QIcon VelPlotDesignerPlugin::icon() const
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(5, 4, 5, 27);
    painter.drawLine(5, 27, 28, 27);
    painter.setPen(QPen(QColor(0x4f, 0xc3, 0xf7), 2));
    const QPointF line[] = {{7, 23}, {12, 15}, {17, 19}, {22, 9}, {27, 6}};
    painter.drawPolyline(line, int(std::size(line)));
    // Painting has to end before the icon takes the pixmap, which is still the painter's device
    // until then.
    painter.end();
    return QIcon(pixmap);
}

bool VelPlotDesignerPlugin::isContainer() const
{
    // Keeps Designer from accepting other widgets dropped into a plot.
    return false;
}

QWidget *VelPlotDesignerPlugin::createWidget(QWidget *parent)
{
    // The parent owns the new plot, as usual for Qt widgets.
    return new VelPlotWidget(parent);
}

QString VelPlotDesignerPlugin::domXml() const
{
    // A plot dropped on a form starts from this: 400 by 300, with the object name plot.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"VelPlotWidget\" name=\"plot\">\n"
        "  <property name=\"geometry\">\n"
        "   <rect><x>0</x><y>0</y><width>400</width><height>300</height></rect>\n"
        "  </property>\n"
        " </widget>\n"
        "</ui>\n");
}
