#pragma once

#include "velplot_export.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <memory>

class VelPlotWidget;

/// Zooms and pans a VelPlotWidget's limits with the mouse, the keyboard, touch pads and
/// touch screens, each gesture switchable, and keeps a history of the limits to go back.
///
/// The wheel zooms about the cursor, in x and y together, only in x with Shift or over the
/// bottom or top axis, only in y with Ctrl or over the left or right axis. The left button
/// drags the picture; the right button, or Shift with the left, draws a rubber band to zoom
/// into, and Escape cancels it. A pinch on a touch pad or a touch screen zooms about the
/// fingers, and one finger drags. With the keyboard focus on the widget, + and - zoom about
/// the centre, the arrow keys pan, Home goes back to the limits before the first gesture
/// and Backspace undoes the last one. A double click fits the limits to the data.
///
/// Secondary limits, when set, follow every change by the same relative amount. No gesture
/// takes the limits beyond what the mapping resolves, or beyond the bounds set here; where
/// bounds are narrower than the mapping resolves (a pixel spans at least 2^12 doubles), the
/// mapping wins.
///
/// \code
/// auto *navigator = new VelPlotNavigator(&plot); // deleted with the plot
/// navigator->setGestureEnabled(VelPlotNavigator::DoubleClickFit, false);
/// navigator->setLimitBounds(QRectF(0, -10, 3600, 20)); // never beyond the recorded hour
/// QObject::connect(navigator, &VelPlotNavigator::gestureFinished, &loader,
///                  [&] { loader.fetch(plot.dataRect()); }); // finer data for the new view
/// QObject::connect(&undoButton, &QPushButton::clicked, navigator, &VelPlotNavigator::undo);
/// \endcode
///
/// \sa VelPlotPicker, VelPlotWidget::setLimits(), \ref limits
class VELPLOT_EXPORT VelPlotNavigator : public QObject
{
    Q_OBJECT

public:
    /// The gestures, each of which can be switched off; see setGestures().
    enum Gesture {
        WheelZoom = 0x01,          ///< the wheel, or two fingers scrolling on a touch pad, zooms
        DragPan = 0x02,            ///< a left drag, or one finger on a touch screen, pans
        RubberBandZoom = 0x04,     ///< a right drag, or Shift and a left drag, zooms into its band
        PinchZoom = 0x08,          ///< a pinch on a touch pad or a touch screen zooms
        KeyboardNavigation = 0x10, ///< +, -, the arrow keys, Home and Backspace
        DoubleClickFit = 0x20,     ///< a double click fits the limits to the data
        AllGestures = 0x3f         ///< every gesture above
    };
    /// A combination of Gesture values.
    Q_DECLARE_FLAGS(Gestures, Gesture)
    Q_FLAG(Gestures)

    /// Constructs a navigator with every gesture on, attached to \a widget, if not null, as
    /// a child of it.
    explicit VelPlotNavigator(VelPlotWidget *widget = nullptr);
    /// Detaches from the widget.
    ~VelPlotNavigator() override;

    /// Navigates \a widget's limits, leaving the widget navigated before; null detaches.
    /// While attached, the widget takes the keyboard focus by click and tab if it took none,
    /// and touch events if pinch zoom is on.
    /// \sa detach(), widget()
    void attach(VelPlotWidget *widget);
    /// Stops navigating, restoring the widget's focus policy and touch events.
    /// \sa attach()
    void detach();
    /// Returns the widget navigated, or null.
    /// \sa attach()
    VelPlotWidget *widget() const;

    /// Sets the gestures that are on; all by default.
    /// \sa gestures(), setGestureEnabled()
    void setGestures(Gestures gestures);
    /// Returns the gestures that are on.
    /// \sa setGestures(), isGestureEnabled()
    Gestures gestures() const;
    /// Turns \a gesture on or off.
    /// \sa isGestureEnabled(), setGestures()
    void setGestureEnabled(Gesture gesture, bool enabled);
    /// Returns whether \a gesture is on.
    /// \sa setGestureEnabled()
    bool isGestureEnabled(Gesture gesture) const;

    /// Sets how much a wheel notch, a pixel delta of 120 or a + key zooms in: the spans are
    /// divided by \a factor; 1.25 by default. A factor of 1 or less, or not finite, is ignored.
    /// \sa zoomFactor(), zoom()
    void setZoomFactor(double factor);
    /// Returns the zoom factor of a wheel notch or a key press.
    /// \sa setZoomFactor()
    double zoomFactor() const;
    /// Sets how far an arrow key pans, as a fraction of the span; 0.1 by default. A
    /// fraction that is not above 0 or not finite is ignored.
    /// \sa panStep(), pan()
    void setPanStep(double fraction);
    /// Returns the fraction of the span an arrow key pans.
    /// \sa setPanStep()
    double panStep() const;

    /// Sets the smallest spans of the limits that zooming in reaches, in x by the width and
    /// in y by the height of \a span; 0 in a direction leaves the smallest span the mapping
    /// resolves, the default. In a logarithmic direction of the widget, where gestures zoom
    /// and pan the logarithms of the limits, this and the largest span count in decades.
    /// \sa minimumSpan(), setMaximumSpan(), setLimitBounds()
    void setMinimumSpan(const QSizeF &span);
    /// Returns the smallest spans set; 0 in a direction for none.
    /// \sa setMinimumSpan()
    QSizeF minimumSpan() const;
    /// Sets the largest spans of the limits that zooming out reaches; 0 in a direction for
    /// no bound of its own, the default.
    /// \sa maximumSpan(), setMinimumSpan()
    void setMaximumSpan(const QSizeF &span);
    /// Returns the largest spans set; 0 in a direction for none.
    /// \sa setMaximumSpan()
    QSizeF maximumSpan() const;
    /// Sets data limits that no gesture leaves, in a direction of positive, finite extent;
    /// a null rectangle, the default, sets none. In a logarithmic direction only their
    /// positive part counts, and none that has none.
    /// \sa limitBounds(), setMaximumSpan()
    void setLimitBounds(const QRectF &bounds);
    /// Returns the bounds of the limits; null for none.
    /// \sa setLimitBounds()
    QRectF limitBounds() const;

    /// Returns the primary limits before each gesture that changed them, oldest first;
    /// undo() goes back to the last. At most 1000 are kept.
    /// \sa undo(), homeLimits(), clearHistory()
    QList<QRectF> history() const;
    /// Returns the primary limits before the first gesture, to which home() goes; null
    /// before any gesture.
    /// \sa home(), history()
    QRectF homeLimits() const;

public Q_SLOTS:
    /// Zooms in by \a factor (below 1 zooms out) about \a plotAreaPosition, in plot-area
    /// pixels, in the \a orientations given, as one gesture.
    /// \sa zoomToRect(), setZoomFactor(), limitsChanged()
    void zoom(double factor, const QPointF &plotAreaPosition,
              Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical);
    /// Moves the picture by \a pixels, as a drag does, as one gesture.
    /// \sa setPanStep(), limitsChanged()
    void pan(const QPointF &pixels);
    /// Zooms into \a plotAreaRect, in plot-area pixels, as the rubber band does.
    /// \sa zoom()
    void zoomToRect(const QRectF &plotAreaRect);
    /// Fits the limits to the data of the widget's data sets, as a double click does.
    /// \sa VelPlotWidget::fitToData()
    void fitToData();
    /// Goes back to the limits before the first gesture, as one gesture.
    /// \sa homeLimits(), undo()
    void home();
    /// Goes back to the limits before the last gesture and drops it from the history.
    /// \sa history(), home()
    void undo();
    /// Forgets the history and the limits home() goes back to.
    /// \sa history(), homeLimits()
    void clearHistory();

Q_SIGNALS:
    /// The navigator changed the limits: \a limits are the primary ones, \a secondaryLimits
    /// the secondary ones, null when none are set.
    /// \sa gestureFinished(), VelPlotWidget::dataRect()
    void limitsChanged(const QRectF &limits, const QRectF &secondaryLimits);
    /// A gesture that changed the limits ended: a drag, a rubber band or a pinch let go, a
    /// wheel notch or scroll, a key, a double click, or one of the slots.
    /// \sa limitsChanged()
    void gestureFinished();

private:
    Q_DISABLE_COPY(VelPlotNavigator)
    class Private;
    const std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelPlotNavigator::Gestures)
