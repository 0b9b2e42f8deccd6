#pragma once

#include "velplot_export.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>

#include <memory>

class VelPlotObject;
class VelPlotWidget;

/// A large line series drawn through a data set that holds only what shows: for every
/// pixel column of the plot area, the first, last, lowest and highest point that falls
/// in it, which draw the same pixels as the whole series.
///
/// The series keeps its full data and a VelPlotObject of its own, which attach() hands to
/// a widget; set that object's pens and flags as usual. Before each paint of the widget,
/// and only when the plot area's width or the x range of its limits has changed since
/// the last time, the object's points are refilled from the data. A series whose x values
/// do not rise monotonically, that has a NaN y or that has fewer than four points per
/// column is drawn whole.
class VELPLOT_EXPORT VelPlotSeries : public QObject
{
    Q_OBJECT

public:
    /// Constructs an empty series whose data set draws lines in white.
    explicit VelPlotSeries(QObject *parent = nullptr);
    /// Takes the data set out of the widget, if it is there, and deletes it.
    ~VelPlotSeries() override;

    /// Replaces the data with \a points.
    void setData(const QList<QPointF> &points);
    /// Replaces the data with the \a count pairs \a x[i], \a y[i].
    void setData(const double *x, const double *y, qsizetype count);
    /// Appends the \a count pairs \a x[i], \a y[i] to the data.
    void appendData(const double *x, const double *y, qsizetype count);
    /// Returns the number of data points.
    qsizetype size() const;
    /// Returns data point \a i, or (0, 0) for an index out of range.
    QPointF at(qsizetype i) const;
    /// Returns whether every x is a number and none is smaller than the one before it,
    /// which the reduction needs.
    bool isMonotonic() const;
    /// Returns whether the data set held a reduced series after the last refill.
    bool isReduced() const;

    /// Returns the data set the series fills and hands to its widget; never null. If a
    /// widget deletes it, the series makes a new one with the same pens, brushes, flags,
    /// size and style.
    VelPlotObject *plotObject() const;
    /// Appends the data set to \a widget's data sets and keeps it filled for that widget;
    /// the series leaves the widget it was attached to before. Null detaches.
    void attach(VelPlotWidget *widget);
    /// Takes the data set out of the widget's data sets, without deleting it, and stops
    /// filling it for that widget.
    void detach();
    /// Returns the widget the series is attached to, or null.
    VelPlotWidget *widget() const;

protected:
    /// Refills the data set before the attached widget paints, when the view has changed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_DISABLE_COPY(VelPlotSeries)
    class Private;
    const std::unique_ptr<Private> d;
};
