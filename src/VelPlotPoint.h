#pragma once

#include "velplot_export.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <cstddef>
#include <memory>
#include <new>

/// One data point: a position in data coordinates, an optional label and a bar width.
class VELPLOT_EXPORT VelPlotPoint
{
public:
    /// Constructs a point at (0, 0) with an empty label and a bar width of 0.
    VelPlotPoint();
    /// Constructs a point at (\a x, \a y) with the given \a label and bar \a width.
    VelPlotPoint(double x, double y, const QString &label = QString(), double width = 0.0);
    /// Constructs a point at \a p with the given \a label and bar \a width.
    explicit VelPlotPoint(const QPointF &p, const QString &label = QString(), double width = 0.0);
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
    QPointF position() const;
    /// Moves the point to \a pos.
    void setPosition(const QPointF &pos);
    /// Returns the x coordinate in data units.
    double x() const;
    /// Moves the point to x coordinate \a x, keeping y.
    void setX(double x);
    /// Returns the y coordinate in data units.
    double y() const;
    /// Moves the point to y coordinate \a y, keeping x.
    void setY(double y);

    /// Returns the text placed next to the point and shown as its tool tip.
    QString label() const;
    /// Sets the label; an empty text means the point has none.
    void setLabel(const QString &label);

    /// Returns the width of the point's bar in data units; 0 lets the distance to the next point decide.
    double barWidth() const;
    /// Sets the width of the point's bar in data units.
    void setBarWidth(double width);

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotPoint)
    const std::unique_ptr<Private> d;
};
