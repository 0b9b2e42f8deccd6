#pragma once

#include "velplot_export.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSize>

#include <memory>

class VelPlotWidget;

/// Lists the named data sets of a VelPlotWidget in a box over the plot, each with a sample
/// of how it is drawn: its bar, its line and its symbol, in their pens, brushes, size and
/// style. The names are written in the widget's font and foreground colour on its
/// background colour, and the box is framed in the foreground colour.
///
/// A data set is listed when its name is not empty and its legend is shown, in the order
/// of the widget's data sets. With nothing to list the legend draws nothing, and the
/// widget paints as it does without one. While it lists something, the widget draws every
/// data set first, then places the legend and marks it in the plot mask, then places every
/// point label, which so keeps clear of the legend and of all the data, and draws the
/// legend last, under the axes. A widget shows one legend at a time.
///
/// \code
/// auto *measured = new VelPlotObject(Qt::yellow, VelPlotObject::Points);
/// measured->setName("measured");
/// auto *model = new VelPlotObject(Qt::cyan, VelPlotObject::Lines);
/// model->setName("model");
/// plot.addPlotObjects({ measured, model });
///
/// auto *legend = new VelPlotLegend(&plot); // deleted with the plot
/// legend->setPlacement(VelPlotLegend::TopLeftCorner);
/// \endcode
///
/// \sa VelPlotObject::setName(), VelPlotObject::setLegendShown(), \ref labels
class VELPLOT_EXPORT VelPlotLegend : public QObject
{
    Q_OBJECT

public:
    /// Where the legend goes.
    enum Placement : int {
        /// Inside the plot area where it covers the least of what the data sets draw, by
        /// the plot mask the labels use: the sum of its counts under the box and two
        /// pixels around it. Of equal places, the top right, top left, bottom right and
        /// bottom left corners come first, then the others from the top left.
        BestPlace,
        TopRightCorner, ///< inside the plot area, in its top right corner
        TopLeftCorner, ///< inside the plot area, in its top left corner
        BottomRightCorner, ///< inside the plot area, in its bottom right corner
        BottomLeftCorner, ///< inside the plot area, in its bottom left corner
        /// With its top left corner at position(), in plot-area pixels; it may lie in the
        /// paddings too, and is cut off only by the widget's edges.
        AtPosition,
        /// Outside the plot area, right of it in the right padding, its top level with
        /// the plot area's. The padding is not widened for it: where the box is wider than
        /// the padding less a gap of 8 pixels, or taller than the plot area and the bottom
        /// padding together, the legend takes the best place inside instead.
        RightOfPlotArea
    };
    Q_ENUM(Placement)

    /// Constructs a legend in the best place, attached to \a widget, if not null, as a
    /// child of it.
    explicit VelPlotLegend(VelPlotWidget *widget = nullptr);
    /// Detaches from the widget.
    ~VelPlotLegend() override;

    /// Shows the legend on \a widget, leaving the widget shown on before; null detaches.
    /// A legend the widget showed before is detached from it.
    /// \sa detach(), widget()
    void attach(VelPlotWidget *widget);
    /// Stops showing the legend; the widget repaints without it.
    /// \sa attach()
    void detach();
    /// Returns the widget the legend is shown on, or null.
    /// \sa attach()
    VelPlotWidget *widget() const;

    /// Sets where the legend goes; BestPlace by default.
    /// \sa placement(), setPosition(), boxSize()
    void setPlacement(Placement placement);
    /// Returns where the legend goes.
    /// \sa setPlacement()
    Placement placement() const;
    /// Puts the legend's top left corner at \a topLeft, in plot-area pixels, and sets the
    /// placement to AtPosition. A position with a coordinate that is not finite draws no
    /// legend.
    /// \sa position(), setPlacement()
    void setPosition(const QPointF &topLeft);
    /// Returns the position AtPosition puts the legend's top left corner at.
    /// \sa setPosition()
    QPointF position() const;

    /// Returns the size of the box for the widget's data sets and font now, in pixels, as
    /// for making room for it in a padding; an empty size when nothing would be listed.
    /// \sa drawnRect(), VelPlotWidget::setRightPadding()
    QSize boxSize() const;
    /// Returns the box's place at the widget's last paint, in plot-area pixels, however much
    /// of it the plot area's or the widget's edges cut off; a null rectangle when it had none.
    /// \sa boxSize(), placement()
    QRectF drawnRect() const;

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotLegend)
    const std::unique_ptr<Private> d;
};
