#pragma once

#include "velplot_export.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>

#include <memory>

class VelPlotObject;
class VelPlotWidget;

/// A large line series drawn through a data set that holds only what shows: for every
/// device pixel column of the plot area, the first, last, lowest and highest point that
/// falls in it, which draw the same pixels as the whole series, and beyond the plot area
/// only the points from which a segment can still reach it.
///
/// The series keeps its full data and a VelPlotObject of its own, which attach() hands to
/// a widget; set that object's pens and flags as usual. Whenever that object is about to be
/// drawn, and only when the data, the x range of the limits, the plot area or the device's
/// pixels have changed since the last time, its points are refilled from the data. The
/// columns are those of the device painted: a screen's or an image's pixels, whatever their
/// ratio to the widget's. Drawn with antialiasing, where the many overlapping segments of
/// a dense column blend into a band that its few extremes would not shade alike, the
/// columns are reduced in eighths, in quarters for a pen wider than a device pixel. Each
/// run of points whose x never falls is reduced on its own, and a NaN y, which breaks the
/// line, splits its column. A capacity or a window keeps a live series to its newest points.
///
/// \code
/// VelPlotSeries *series = new VelPlotSeries(&plot); // deleted with the plot
/// series->setData(x.data(), y.data(), x.size());
/// series->plotObject()->setLinePen(QPen(Qt::green));
/// series->attach(&plot);
/// plot.fitToData();
/// \endcode
///
/// \sa \ref series, VelPlotObject, VelPlotWidget::fitToData()
class VELPLOT_EXPORT VelPlotSeries : public QObject
{
    Q_OBJECT

public:
    /// Constructs an empty series whose data set draws lines in white.
    explicit VelPlotSeries(QObject *parent = nullptr);
    /// Takes the data set out of the widget, if it is there, and deletes it.
    ~VelPlotSeries() override;

    /// Replaces the data with \a points.
    /// \sa appendData(), size(), at()
    void setData(const QList<QPointF> &points);
    /// Replaces the data with the \a count pairs \a x[i], \a y[i].
    /// \sa appendData()
    void setData(const double *x, const double *y, qsizetype count);
    /// Appends the \a count pairs \a x[i], \a y[i] to the data.
    /// \sa setData(), setCapacity(), setWindow(), setFollowingNewest()
    void appendData(const double *x, const double *y, qsizetype count);
    /// Returns the number of data points.
    /// \sa at(), setData()
    qsizetype size() const;
    /// Returns data point \a i, or (0, 0) for an index out of range.
    /// \sa size()
    QPointF at(qsizetype i) const;
    /// Returns whether every x is a number and none is smaller than the one before it: the
    /// series is one run.
    /// \sa isReduced()
    bool isMonotonic() const;
    /// Returns whether the data set held fewer points than the series after the last refill.
    /// \sa isMonotonic(), plotObject()
    bool isReduced() const;

    /// Keeps at most the newest \a points points, dropping the oldest as data comes; 0 or
    /// less keeps every point, the default.
    /// \sa capacity(), setWindow()
    void setCapacity(qsizetype points);
    /// Returns the number of points kept at most, or 0 for all.
    /// \sa setCapacity()
    qsizetype capacity() const;
    /// Keeps only the points whose x lies within \a span of the newest point's, dropping the
    /// oldest as data comes; 0, a negative or a span that is not finite keeps every point,
    /// the default.
    /// \sa window(), setCapacity(), setFollowingNewest()
    void setWindow(double span);
    /// Returns the span of x kept, or 0 for all.
    /// \sa setWindow()
    double window() const;
    /// Sets whether the attached widget's x limits follow the newest point as data comes,
    /// keeping the span of the window when one is set, else their own.
    /// \sa isFollowingNewest(), setWindow()
    void setFollowingNewest(bool follow);
    /// Returns whether the x limits follow the newest point; false by default.
    /// \sa setFollowingNewest()
    bool isFollowingNewest() const;
    /// Sets whether, drawn without antialiasing, the reduced data set also keeps the points
    /// whose tiny segments light pixels the kept ones miss, so that it lights the same pixels
    /// as the whole series to within about one in 10,000. It costs up to a few tens of
    /// nanoseconds for each point in view, and is done for views of up to about a million
    /// points; a view of up to 32 points for each device column keeps them all, which costs
    /// less to draw than to search. Drawn with antialiasing, a pen wider than a device pixel
    /// is then reduced in eighths of a device column, as a thinner one always is, instead
    /// of quarters: twice the points to draw, for a band shaded closer to the whole series'.
    /// The pixels are worked out on linear axes only: on a logarithmic one, and for a pen
    /// that is dashed, has round caps, is thinner than a device pixel or is not opaque, the
    /// reduction stays as it is without.
    /// \sa isPixelExact(), isReduced()
    void setPixelExact(bool exact);
    /// Returns whether the reduction keeps every pixel the whole series lights; false by
    /// default. \sa setPixelExact()
    bool isPixelExact() const;

    /// Returns the data set the series fills and hands to its widget; never null. If a
    /// widget deletes it, the series makes a new one with the same pens, brushes, flags,
    /// size and style.
    /// \sa attach(), \ref ownership
    VelPlotObject *plotObject() const;
    /// Appends the data set to \a widget's data sets and keeps it filled for that widget;
    /// the series leaves the widget it was attached to before. Null detaches.
    /// \sa detach(), widget(), plotObject()
    void attach(VelPlotWidget *widget);
    /// Takes the data set out of the widget's data sets, without deleting it, and stops
    /// filling it for that widget.
    /// \sa attach()
    void detach();
    /// Returns the widget the series is attached to, or null.
    /// \sa attach()
    VelPlotWidget *widget() const;

protected:
    /// Notices, when the attached widget paints, that it dropped the data set.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_DISABLE_COPY(VelPlotSeries)
    class Private;
    const std::unique_ptr<Private> d;
};
