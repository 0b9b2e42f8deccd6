#pragma once

#include "VelPlotObject.h"
#include "velplot_export.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>

#include <memory>

class VelPlotWidget;

/// Shows the data coordinates under the cursor of a VelPlotWidget, as a crosshair across
/// the plot area and a readout beside the cursor, and tells which point the cursor is on
/// or clicks: the first point within reach of the cursor's pixel, as the widget's tool tip
/// picks it. Attach a VelPlotNavigator too, and a click that does not drag still picks.
///
/// \code
/// auto *picker = new VelPlotPicker(&plot); // deleted with the plot
/// QObject::connect(picker, &VelPlotPicker::pointClicked, &status, // a QLabel
///                  [&status](VelPlotObject *object, qsizetype index) {
///                      status.setText(object->points().at(index)->label());
///                  });
/// \endcode
///
/// \sa VelPlotNavigator, VelPlotWidget::pointsUnderPoint(), VelPlotWidget::plotAreaPosition()
class VELPLOT_EXPORT VelPlotPicker : public QObject
{
    Q_OBJECT

public:
    /// Constructs a picker that shows the crosshair and the readout, attached to \a widget,
    /// if not null, as a child of it.
    explicit VelPlotPicker(VelPlotWidget *widget = nullptr);
    /// Detaches from the widget.
    ~VelPlotPicker() override;

    /// Follows the cursor over \a widget, leaving the widget followed before; null detaches.
    /// While attached, the widget tracks the mouse.
    /// \sa detach(), widget()
    void attach(VelPlotWidget *widget);
    /// Stops following, putting back the widget's mouse tracking.
    /// \sa attach()
    void detach();
    /// Returns the widget followed, or null.
    /// \sa attach()
    VelPlotWidget *widget() const;

    /// Sets whether lines cross the plot area at the cursor; true by default.
    /// \sa isCrosshairShown(), setReadoutShown()
    void setCrosshairShown(bool shown);
    /// Returns whether the crosshair is shown.
    /// \sa setCrosshairShown()
    bool isCrosshairShown() const;
    /// Sets whether the data coordinates under the cursor are written beside it, in the
    /// bottom and left axes' tick-label formats, to as many digits as a pixel resolves (on
    /// a date and time axis as a date and time to the pixel, by a formatter as it writes
    /// them); true by default.
    /// \sa isReadoutShown(), readout(), VelPlotAxis::setTickLabelFormatter()
    void setReadoutShown(bool shown);
    /// Returns whether the readout is shown.
    /// \sa setReadoutShown()
    bool isReadoutShown() const;

    /// Returns whether the cursor is over the plot area.
    /// \sa position(), moved()
    bool isInside() const;
    /// Returns the data point under the cursor by the primary limits, or (NaN, NaN) while
    /// the cursor is not over the plot area.
    /// \sa isInside(), moved(), VelPlotWidget::mapFromWidget()
    QPointF position() const;
    /// Returns the text of the readout for the cursor over the plot area.
    /// \sa setReadoutShown(), position()
    QString readout() const;

Q_SIGNALS:
    /// The cursor moved over the plot area, to the data point \a position.
    /// \sa position()
    void moved(const QPointF &position);
    /// The cursor came onto point \a index of data set \a object, or off every point, for
    /// which \a object is null and \a index is -1.
    /// \sa pointClicked(), VelPlotWidget::pointsUnderPoint()
    void pointHovered(VelPlotObject *object, qsizetype index);
    /// A left click, pressed and let go without a drag, was on point \a index of \a object.
    /// \sa pointHovered()
    void pointClicked(VelPlotObject *object, qsizetype index);

private:
    Q_DISABLE_COPY(VelPlotPicker)
    class Private;
    const std::unique_ptr<Private> d;
};
