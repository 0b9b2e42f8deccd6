#pragma once

#include <VelPlotObject.h>

#include <QtCore/QLine>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPen>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class VelPlotWidget;

// How a floor hands its primitives to QPainter: one call per primitive, as the widget
// does, or one call per data set wherever QPainter takes a list (drawLines, drawRects).
enum class FloorCalls { PerPrimitive, Batched };

// A plot's picture as raw QPainter primitives already in plot-area pixels: what the
// paint cycle draws, without its mapping, plot mask, label search or tick work.
class FloorPicture
{
public:
    // Reads the picture off a laid-out widget through its public API, placing the
    // data and ticks as the paint cycle does and every point label centred on its point.
    explicit FloorPicture(const VelPlotWidget &widget);

    // Paints the picture into image, which has the widget's size.
    void paint(QImage &image, FloorCalls calls) const;

private:
    struct Text
    {
        QRectF rect;
        int flags = 0;
        QString text;
    };

    struct DataSet
    {
        QPen barPen;
        QBrush barBrush;
        std::vector<QRectF> bars;
        bool hasBars = false;

        QPen linePen;
        std::vector<QLineF> segments;
        bool hasLines = false;

        QPen pen;
        QBrush brush;
        VelPlotObject::PointStyle style = VelPlotObject::NoPoints;
        std::vector<QRectF> squares;
        std::vector<QPointF> vertices; // polygon styles: verticesPerSymbol per point
        int verticesPerSymbol = 0;
        std::vector<QLineF> spokes; // Asterisk: six per point
        std::vector<QString> letters;

        QPen labelPen;
        std::vector<Text> labels;
    };

    struct AxisText
    {
        QRect rect;
        int flags = 0;
        QString text;
        bool turned = false; // a title reading upwards, drawn rotated about turnOrigin
        QPoint turnOrigin;
    };

    void readDataSet(const VelPlotObject &object, const VelPlotWidget &widget);
    void readAxes(const VelPlotWidget &widget);
    void paintDataSet(QPainter &painter, const DataSet &set, FloorCalls calls) const;
    void paintSymbols(QPainter &painter, const DataSet &set, FloorCalls calls) const;
    void paintAxes(QPainter &painter) const;

    QColor m_background;
    bool m_antialiasing = false;
    QPointF m_origin;
    QRectF m_clip;
    QFont m_font;
    std::vector<DataSet> m_dataSets;

    bool m_grid = false;
    QColor m_gridColor;
    std::vector<QLineF> m_gridLines;
    QColor m_foreground;
    QFont m_axisFont;
    std::vector<QLine> m_axisLines;
    std::vector<QLineF> m_ticks;
    std::vector<AxisText> m_axisTexts;
};

// A widget of Width by Height pixels, shown on the offscreen platform and filled by
// one case's data, the image it renders into, and the floor picture of the same plot.
class PlotScene
{
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;

    explicit PlotScene(const std::function<void(VelPlotWidget &)> &populate);
    ~PlotScene();
    PlotScene(const PlotScene &) = delete;
    PlotScene &operator=(const PlotScene &) = delete;

    // Renders the widget into image() through QWidget::render().
    void renderWidget();
    // Paints the floor picture into image().
    void paintFloor(FloorCalls calls);
    // Fills image() with a colour neither the widget nor a floor uses, so that a pixel
    // one of them leaves alone shows.
    void clearImage();

    const QImage &image() const { return m_image; }

private:
    std::unique_ptr<VelPlotWidget> m_widget;
    std::unique_ptr<FloorPicture> m_floor;
    QImage m_image;
};

// Where two images of one size and format differ.
struct ImageDifference
{
    qsizetype pixels = 0;
    QRect bounds;
    QPoint first;
    QRgb expected = 0;
    QRgb actual = 0;
};

ImageDifference compareImages(const QImage &expected, const QImage &actual);
