#pragma once

#include "velplot_export.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <cstddef>
#include <memory>
#include <new>

/// One data point: a position in data coordinates, an optional label and a bar width.
///
/// Points live in a VelPlotObject, which owns them: make them with VelPlotObject::addPoint(),
/// or with \c new and hand them over. A point with a label has it placed next to it at every
/// paint and shown as its tool tip.
///
/// \code
/// auto *peak = new VelPlotPoint(7.0, 85.0, "peak");
/// data->addPoint(peak);          // data owns it now
/// peak->setY(90.0);              // shows at the widget's next paint
/// plot.update();
/// \endcode
///
/// \sa VelPlotObject::points(), \ref ownership, \ref labels
class VELPLOT_EXPORT VelPlotPoint
{
public:
    /// Constructs a point at (0, 0) with an empty label and a bar width of 0.
    VelPlotPoint();
    /// Constructs a point at (\a x, \a y) with the given \a label and bar \a width.
    VelPlotPoint(double x, double y, const QString &label = QString(), double width = 0.0);
    /// Constructs a point at \a p with the given \a label and bar \a width.
    explicit VelPlotPoint(const QPointF &p, const QString &label = QString(), double width = 0.0);
    /// Destroys the point; the data set holding it must not list it any more.
    ~VelPlotPoint();

    /// Allocates a point together with its data, in one block: a data set of millions of
    /// points then costs one allocation per point. Placement and nothrow forms work as usual.
    /// \sa operator delete()
    static void *operator new(std::size_t size);
    /// Allocates a point together with its data as operator new() does, returning null
    /// instead of throwing when memory runs out.
    static void *operator new(std::size_t size, const std::nothrow_t &) noexcept;
    /// Constructs a point in the storage at \a where, which the caller provides.
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    /// Frees a point allocated by any of the forms above.
    static void operator delete(void *p) noexcept;
    /// Frees a point allocated by the nothrow operator new().
    static void operator delete(void *p, const std::nothrow_t &) noexcept;
    /// Does nothing: the caller of placement new owns the storage.
    static void operator delete(void *, void *) noexcept { }

    /// Returns the position in data coordinates.
    /// \sa setPosition(), x(), y()
    QPointF position() const;
    /// Moves the point to \a pos.
    /// \sa position(), setX(), setY()
    void setPosition(const QPointF &pos);
    /// Returns the x coordinate in data units.
    /// \sa setX(), position()
    double x() const;
    /// Moves the point to x coordinate \a x, keeping y.
    /// \sa x(), setPosition()
    void setX(double x);
    /// Returns the y coordinate in data units.
    /// \sa setY(), position()
    double y() const;
    /// Moves the point to y coordinate \a y, keeping x.
    /// \sa y(), setPosition()
    void setY(double y);

    /// Returns the text placed next to the point and shown as its tool tip.
    /// \sa setLabel(), VelPlotObject::labelPen(), \ref labels
    QString label() const;
    /// Sets the label; an empty text means the point has none.
    /// \sa label(), VelPlotWidget::setLabelCoverageLimit()
    void setLabel(const QString &label);

    /// Returns the width of the point's bar in data units; 0 lets the distance to the next point decide.
    /// \sa setBarWidth(), VelPlotObject::setShowBars()
    double barWidth() const;
    /// Sets the width of the point's bar in data units.
    /// \sa barWidth()
    void setBarWidth(double width);

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotPoint)
    const std::unique_ptr<Private> d;
};
