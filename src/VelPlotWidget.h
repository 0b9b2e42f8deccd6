#pragma once

#include "velplot_export.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <memory>

class QEvent;
class QImage;
class QPaintEvent;
class QPainter;
class QPoint;
class QResizeEvent;
class VelPlotAxis;
class VelPlotObject;
class VelPlotPoint;

/// A widget that plots data sets with four axes, a grid and point labels.
///
/// The widget shows the data coordinates of its limits (setLimits()) in its plot area, the
/// rectangle inside the frame less the four paddings. It holds the data sets handed to it
/// (addPlotObject()), which it deletes when it drops them unless told otherwise, and four
/// axes of its own (axis()). At every paint it fills itself with backgroundColor(), draws
/// each data set in turn, clipped to the plot area, as bars, lines and symbols, places every
/// point label where it covers the least of what is drawn so far, and then draws the grid
/// and the axes. Changes to the widget's own settings schedule a repaint; changes to an axis,
/// a data set or a point show at the next paint.
///
/// \code
/// VelPlotWidget plot;
/// plot.setLimits(0, 10, 0, 100);
/// plot.axis(VelPlotWidget::BottomAxis)->setLabel("time (s)");
/// plot.setShowGrid(true);
///
/// auto *samples = new VelPlotObject(Qt::yellow, VelPlotObject::Points, 3, VelPlotObject::Circle);
/// samples->addPoint(2, 40, "first");
/// samples->addPoint(7, 85, "peak");
/// plot.addPlotObject(samples); // deleted with the plot
/// plot.show();
/// \endcode
///
/// Resting the mouse on a point shows its label as a tool tip. VelPlotNavigator, VelPlotPicker
/// and VelPlotLegend attach to a widget to zoom and pan, read out and list its data sets.
///
/// \sa VelPlotObject, VelPlotAxis, \ref ownership, \ref limits, \ref plotarea, \ref labels
class VELPLOT_EXPORT VelPlotWidget : public QFrame
{
    Q_OBJECT
    /// The left padding in pixels, explicit or automatic; read-only, set by setLeftPadding().
    Q_PROPERTY(int leftPadding READ leftPadding)
    /// The right padding in pixels, explicit or automatic; read-only, set by setRightPadding().
    Q_PROPERTY(int rightPadding READ rightPadding)
    /// The top padding in pixels, explicit or automatic; read-only, set by setTopPadding().
    Q_PROPERTY(int topPadding READ topPadding)
    /// The bottom padding in pixels, explicit or automatic; read-only, set by setBottomPadding().
    Q_PROPERTY(int bottomPadding READ bottomPadding)
    /// The colour the whole widget is filled with before anything is drawn; black by default.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    /// The colour of the axes, tick marks, tick labels and titles; white by default.
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor)
    /// The colour of the grid lines; gray by default.
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor)
    /// Whether the grid is drawn over the data; false by default.
    Q_PROPERTY(bool grid READ isGridShown WRITE setShowGrid)
    /// Whether resting the mouse on a point shows its label as a tool tip; true by default.
    Q_PROPERTY(bool objectToolTip READ isObjectToolTipShown WRITE setObjectToolTipShown)

public:
    /// The four axes around the plot area.
    enum Axis : int {
        LeftAxis = 0,   ///< shows the y range of dataRect()
        BottomAxis = 1, ///< shows the x range of dataRect()
        RightAxis = 2,  ///< shows the y range of secondaryDataRect() when set, else of dataRect()
        TopAxis = 3     ///< shows the x range of secondaryDataRect() when set, else of dataRect()
    };

    /// Constructs a plot with limits 0 to 1 on both axes and automatic paddings.
    explicit VelPlotWidget(QWidget *parent = nullptr);
    /// Destroys the widget, its axes and, unless auto-deletion is off, its data sets.
    ~VelPlotWidget() override;

    /// Returns 150 by 150 pixels.
    QSize minimumSizeHint() const override;
    /// Returns the widget's current size.
    QSize sizeHint() const override;

    /// Sets the data limits of the plot area, in either order; equal limits are widened to a span of 1.
    /// \sa dataRect(), setSecondaryLimits(), fitToData(), \ref limits
    void setLimits(double x1, double x2, double y1, double y2);
    /// Sets the ranges shown by the right and top axes, normalised as in setLimits().
    /// Data is still placed by the primary limits.
    /// \sa secondaryDataRect(), clearSecondaryLimits(), mapFromWidgetToSecondary(), \ref limits
    void setSecondaryLimits(double x1, double x2, double y1, double y2);
    /// Lets the right and top axes show the primary limits again.
    /// \sa setSecondaryLimits()
    void clearSecondaryLimits();
    /// Returns the primary limits: the lower x and y and the spans.
    /// \sa setLimits()
    QRectF dataRect() const;
    /// Returns the secondary limits, or a null rectangle when none are set.
    /// \sa setSecondaryLimits()
    QRectF secondaryDataRect() const;

    /// Sets whether the \a orientation direction (Qt::Horizontal for x) maps values by
    /// their base-ten logarithms, for data, ticks, grid, hit tests and the inverse mappings
    /// alike, with the secondary limits of that direction; off by default. Values at or
    /// below zero (and NaN) are not drawn in a logarithmic direction: no symbol, no bar and
    /// no line segment to them, so a line breaks there. Bars, whose base 0 lies nowhere on
    /// a logarithmic y, rise from the bottom edge of the plot area. While the limits of the
    /// direction are not both positive, it stays linear, ticks included, until they are.
    /// \sa isLogarithmic(), VelPlotAxis::setLogTickMarks(), VelPlotAxis::setLogLabelStyle()
    void setLogarithmic(Qt::Orientation orientation, bool logarithmic);
    /// Returns whether the \a orientation direction was set to be logarithmic.
    /// \sa setLogarithmic()
    bool isLogarithmic(Qt::Orientation orientation) const;

    /// Returns the axis \a type, owned by the widget, or null for a value that names no axis.
    /// \sa Axis, VelPlotAxis
    VelPlotAxis *axis(Axis type);
    /// Returns the axis \a type for reading, or null for a value that names no axis.
    /// \sa Axis
    const VelPlotAxis *axis(Axis type) const;

    /// Appends \a object to the data sets; a null pointer is ignored.
    /// \sa addPlotObjects(), plotObjects(), setAutoDeletePlotObjects(), \ref ownership
    void addPlotObject(VelPlotObject *object);
    /// Appends the non-null entries of \a objects, in order.
    /// \sa addPlotObject()
    void addPlotObjects(const QList<VelPlotObject *> &objects);
    /// Returns the data sets in drawing order.
    /// \sa addPlotObject(), replacePlotObject(), removeAllPlotObjects()
    QList<VelPlotObject *> plotObjects() const;
    /// Sets whether the widget deletes the data sets it drops; on by default.
    /// \sa removeAllPlotObjects(), replacePlotObject(), resetPlot(), \ref ownership
    void setAutoDeletePlotObjects(bool autoDelete);
    /// Drops every data set.
    /// \sa setAutoDeletePlotObjects(), resetPlot()
    void removeAllPlotObjects();
    /// Drops the data set at \a i and puts \a object in its place; an index out of
    /// range, a null object or the object already there is ignored.
    /// \sa plotObjects(), setAutoDeletePlotObjects()
    void replacePlotObject(int i, VelPlotObject *object);
    /// Drops every data set, clears the secondary limits, sets the limits 0 to 1 and
    /// clears the axis titles and the tick labels of the right and top axes. Logarithmic
    /// directions stay as they are set.
    /// \sa removeAllPlotObjects(), setLimits(), clearSecondaryLimits()
    void resetPlot();

    /// Returns the colour the whole widget is filled with before anything is drawn.
    /// \sa setBackgroundColor(), foregroundColor()
    QColor backgroundColor() const;
    /// Sets the background colour and schedules a repaint.
    /// \sa backgroundColor()
    void setBackgroundColor(const QColor &bg);
    /// Returns the colour of the axes, tick marks and their texts.
    /// \sa setForegroundColor(), backgroundColor(), gridColor()
    QColor foregroundColor() const;
    /// Sets the colour of the axes and their texts and schedules a repaint.
    /// \sa foregroundColor()
    void setForegroundColor(const QColor &fg);
    /// Returns the colour of the grid lines.
    /// \sa setGridColor(), isGridShown()
    QColor gridColor() const;
    /// Sets the colour of the grid lines and schedules a repaint.
    /// \sa gridColor(), setShowGrid()
    void setGridColor(const QColor &gc);
    /// Returns whether the grid is drawn over the data, from the major ticks of the
    /// bottom and left axes.
    /// \sa setShowGrid(), gridColor()
    bool isGridShown() const;
    /// Returns whether the widget paints with antialiasing; false by default.
    /// \sa setAntialiasing()
    bool antialiasing() const;
    /// Sets whether the widget paints with antialiasing and schedules a repaint.
    /// \sa antialiasing(), \ref series
    void setAntialiasing(bool b);
    /// Returns whether resting the mouse on a point shows its label as a tool tip.
    /// \sa setObjectToolTipShown(), pointsUnderPoint()
    bool isObjectToolTipShown() const;

    /// Returns the left padding in pixels: the explicit one, or else 20 when the left
    /// axis is hidden or shows no tick labels, 40 when it has no title and 60 with one.
    /// \sa setLeftPadding(), setPaddingsFitted(), pixRect()
    int leftPadding() const;
    /// Returns the right padding in pixels, worked out as leftPadding() is.
    /// \sa setRightPadding(), leftPadding()
    int rightPadding() const;
    /// Returns the top padding in pixels, worked out as leftPadding() is.
    /// \sa setTopPadding(), leftPadding(), setPlotTitle()
    int topPadding() const;
    /// Returns the bottom padding in pixels, worked out as leftPadding() is.
    /// \sa setBottomPadding(), leftPadding()
    int bottomPadding() const;
    /// Sets the left padding in pixels; a negative value selects the automatic one.
    /// Takes effect at the next resize, paint or setPixRect().
    /// \sa leftPadding(), setDefaultPaddings(), setPixRect()
    void setLeftPadding(int padding);
    /// Sets the right padding in pixels; a negative value selects the automatic one.
    /// \sa rightPadding(), setLeftPadding()
    void setRightPadding(int padding);
    /// Sets the top padding in pixels; a negative value selects the automatic one.
    /// \sa topPadding(), setLeftPadding()
    void setTopPadding(int padding);
    /// Sets the bottom padding in pixels; a negative value selects the automatic one.
    /// \sa bottomPadding(), setLeftPadding()
    void setBottomPadding(int padding);
    /// Makes all four paddings automatic.
    /// \sa setLeftPadding(), setPaddingsFitted()
    void setDefaultPaddings();
    /// Sets whether the automatic paddings (those left negative) are what the tick labels
    /// and titles drawn in them need, measured in the axes' font, in place of 20, 40 or 60
    /// pixels; off by default. Titles then sit beyond the tick labels, uncut along the
    /// whole widget and elided only where that is too short. Takes effect at once.
    /// \sa arePaddingsFitted(), setTicksFitted(), leftPadding()
    void setPaddingsFitted(bool fitted);
    /// Returns whether the automatic paddings follow the measured texts.
    /// \sa setPaddingsFitted()
    bool arePaddingsFitted() const;

    /// Sets whether each axis takes as many major ticks as its length in pixels holds with
    /// no two tick labels meeting, as measured in the axes' font: at 1, 2 or 5 times a
    /// power of ten, or on the calendar; off by default. Tick labels are then drawn in
    /// rectangles as large as their text. The ticks follow every change of the plot area.
    /// \sa areTicksFitted(), setPaddingsFitted(), VelPlotAxis::majorTickMarks()
    void setTicksFitted(bool fitted);
    /// Returns whether the ticks follow the axes' lengths.
    /// \sa setTicksFitted()
    bool areTicksFitted() const;

    /// Sets a title drawn centred above the plot area, in the widget's font in bold; it
    /// takes its room from the top padding, which grows by it while automatic. An empty
    /// text, the default, draws none.
    /// \sa plotTitle(), topPadding()
    void setPlotTitle(const QString &title);
    /// Returns the title above the plot area.
    /// \sa setPlotTitle()
    QString plotTitle() const;

    /// Recomputes the plot area from the contents rectangle and the paddings.
    /// \sa pixRect(), setLeftPadding()
    void setPixRect();
    /// Returns the plot area in pixels; its top-left corner is always (0, 0).
    /// \sa setPixRect(), mapToWidget(), \ref plotarea
    QRect pixRect() const;
    /// Returns the position of data point \a p in plot-area pixels, each coordinate
    /// rounded to single precision; NaN for a coordinate at or below zero in a
    /// logarithmic direction.
    /// \sa mapFromWidget(), pixRect(), \ref plotarea
    QPointF mapToWidget(const QPointF &p) const;
    /// Returns the data point at \a p in plot-area pixels, by the primary limits: the
    /// inverse of mapToWidget(), which maps it back into the same pixel.
    /// \sa mapToWidget(), mapFromWidgetToSecondary(), plotAreaPosition()
    QPointF mapFromWidget(const QPointF &p) const;
    /// Returns the point at \a p in plot-area pixels by the secondary limits, which the
    /// right and top axes show, or by the primary ones while none are set.
    /// \sa mapFromWidget(), setSecondaryLimits()
    QPointF mapFromWidgetToSecondary(const QPointF &p) const;
    /// Returns the plot-area position of \a widgetPosition, a position in the widget's own
    /// coordinates such as a mouse event's: the frame and the paddings taken off, as for
    /// tool tips, so that a widget pixel maps to the plot-area pixel it shows.
    /// \sa mapFromWidget(), pointsUnderPoint()
    QPointF plotAreaPosition(const QPointF &widgetPosition) const;

    /// Sets the limits to the finite data of every data set (a series' whole data, bars
    /// to their edges and to 0), widened on each side by \a margin times the span, and moves
    /// the secondary limits, when set, by the same relative change. A point exactly on the
    /// upper x limit or on the lower y limit is not drawn (the plot area is half-open at
    /// those edges), so the default margin keeps every point inside; data of one x or one y
    /// get a span of 1 about it. Without finite data the limits stay. In a logarithmic
    /// direction only positive data counts, bars not down to 0, and the span and margin are
    /// those of the logarithms: one value gets a decade about it.
    /// \sa setLimits(), VelPlotNavigator::fitToData(), \ref plotarea
    void fitToData(double margin = 0.05);
    /// Sets the limits to the finite data of \a objects, as fitToData() does.
    /// \sa setLimits()
    void fitToData(const QList<VelPlotObject *> &objects, double margin = 0.05);

    /// Leaves out every point label whose least covered place still covers more than
    /// \a share of its area, so that a crowd shows the labels that fit; tool tips still
    /// show every label. The share is the sum of the plot mask's counts under the label's
    /// rectangle, in whole pixels, divided by its number of pixels: a line or a label
    /// marks a pixel 1, a symbol 2, a bar 0.25 on average and a legend 255, so at 0.25 a
    /// label is left out when what it covers adds up to a line under a quarter of it. A
    /// label not wholly inside the plot area is left out too. Infinity, the default,
    /// leaves out none; so does a negative or NaN share. Schedules a repaint.
    /// \sa labelCoverageLimit(), placeLabel(), \ref labels
    void setLabelCoverageLimit(double share);
    /// Returns the share of its area above which a label is left out; infinity for none.
    /// \sa setLabelCoverageLimit()
    double labelCoverageLimit() const;

    /// Recreates the plot mask at the size of the plot area, cleared.
    /// \sa plotMask(), \ref labels
    void resetPlotMask();

    /// Returns the points of all data sets within 4 pixels (the sum of the horizontal
    /// and vertical distances) of \a p, in plot-area pixels: earlier data sets first,
    /// each in point order; a point that a logarithmic direction does not draw is never
    /// among them. The data sets keep owning the points.
    /// \sa plotAreaPosition(), setObjectToolTipShown(), VelPlotPicker
    QList<VelPlotPoint *> pointsUnderPoint(const QPoint &p) const;

public Q_SLOTS:
    /// Sets whether the grid is drawn.
    /// \sa isGridShown(), setGridColor()
    void setShowGrid(bool show);
    /// Sets whether resting the mouse on a point shows its label as a tool tip.
    /// \sa isObjectToolTipShown()
    void setObjectToolTipShown(bool show);

protected:
    /// Shows the label of the first point under the mouse as a tool tip; hands every
    /// other event to QFrame.
    /// \sa pointsUnderPoint()
    bool event(QEvent *e) override;
    /// Paints the background, the data sets clipped to the plot area, an attached legend
    /// that lists any of them, then the axes.
    /// \sa drawAxes(), VelPlotObject::draw(), \ref labels
    void paintEvent(QPaintEvent *e) override;
    /// Recomputes the plot area and the plot mask for the new size.
    /// \sa setPixRect(), resetPlotMask()
    void resizeEvent(QResizeEvent *e) override;
    /// Draws the grid and the four axes with their ticks, tick labels and titles.
    /// \a painter has its origin at the plot area's top-left corner and no clipping;
    /// reimplement it to draw axes of your own.
    /// \sa axis(), setShowGrid(), paintEvent()
    virtual void drawAxes(QPainter *painter);

    /// Adds \a weight to the plot mask over \a rect, in plot-area pixels, without
    /// its last column and row.
    /// \sa maskAlongLine(), plotMask(), \ref labels
    void maskRect(const QRectF &rect, float weight);
    /// Adds \a weight to the plot mask along the segment from \a from to \a to,
    /// one pixel per column or row.
    /// \sa maskRect(), plotMask()
    void maskAlongLine(const QPointF &from, const QPointF &to, float weight);
    /// Draws the label of \a point where it covers the least of the plot mask, with
    /// the painter's font and pen, and marks it in the mask.
    /// \sa setLabelCoverageLimit(), maskRect(), \ref labels
    void placeLabel(QPainter *painter, VelPlotPoint *point);
    /// Returns a copy of the plot mask; only its red channel has a meaning, the count
    /// of what was drawn on each pixel.
    /// \sa maskRect(), maskAlongLine(), resetPlotMask(), \ref labels
    QImage plotMask() const;

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotWidget)
    const std::unique_ptr<Private> d;
};
