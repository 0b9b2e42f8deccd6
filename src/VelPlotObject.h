#pragma once

#include "velplot_export.h"

#include <QtCore/QFlags>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <memory>

class QPainter;
class VelPlotPoint;
class VelPlotWidget;

/// One data set: an ordered list of points it owns, and how they are drawn.
///
/// A data set draws its points as any combination of bars, connecting lines and symbols
/// (PlotType), each with a pen and, for bars and symbols, a brush of its own; labels are
/// written with labelPen(). It knows nothing of any widget: a VelPlotWidget it is handed to
/// draws it at every paint, in the order the data sets were added, and by default deletes
/// it when it drops it. The data set in turn owns its points.
///
/// \code
/// auto *temperature = new VelPlotObject(Qt::red, VelPlotObject::Lines | VelPlotObject::Points,
///                                       3.0, VelPlotObject::Square);
/// temperature->setName("temperature");
/// temperature->setLinePen(QPen(Qt::red, 2));
/// for (const Reading &r : readings)
///     temperature->addPoint(r.time, r.celsius, r.note); // an empty note: no label
/// plot.addPlotObject(temperature);
/// \endcode
///
/// Changing a data set or its points requests no repaint: call the widget's update().
///
/// \sa VelPlotPoint, VelPlotWidget::addPlotObject(), \ref ownership, \ref labels
class VELPLOT_EXPORT VelPlotObject
{
public:
    /// The kinds of marks drawn for the points; any combination may be set. Bars are drawn
    /// first, then lines, then symbols, then the labels.
    enum PlotType : int {
        Points = 1, ///< a symbol of pointStyle() at every point
        Lines = 2,  ///< a line from each point to the next
        Bars = 4    ///< a bar for every point, from y = 0 to the point
    };
    /// A combination of PlotType values.
    Q_DECLARE_FLAGS(PlotTypes, PlotType)

    /// The symbol drawn at every point when Points is set.
    enum PointStyle : int {
        NoPoints = 0, ///< no symbol
        Circle = 1,   ///< a circle of radius size()
        Letter = 2,   ///< the first character of the point's label
        Triangle = 3, ///< a triangle pointing up
        Square = 4,   ///< a square of half-side size()
        Pentagon = 5, ///< a pentagon pointing up
        Hexagon = 6,  ///< a hexagon standing on a corner
        Asterisk = 7, ///< an asterisk of six spokes
        Star = 8      ///< a five-pointed star
    };

    /// Constructs an empty data set drawn as \a otype, with symbols of \a ps
    /// and half-side \a size in pixels; every pen and brush starts in \a color.
    /// \sa setPen(), setShowLines(), setPointStyle(), setSize()
    explicit VelPlotObject(const QColor &color = Qt::white, PlotTypes otype = Points,
                           double size = 2.0, PointStyle ps = Circle);
    /// Destroys the data set and every point it holds.
    ~VelPlotObject();

    /// Returns the name a legend lists the data set by; empty by default.
    /// \sa setName(), VelPlotLegend
    QString name() const;
    /// Sets the name a legend lists the data set by; an empty name keeps it out of legends.
    /// A widget showing a legend repaints.
    /// \sa name(), setLegendShown(), VelPlotLegend
    void setName(const QString &name);
    /// Returns whether a legend lists the data set when it has a name; true by default.
    /// \sa setLegendShown(), name()
    bool isLegendShown() const;
    /// Sets whether a legend lists the data set when it has a name.
    /// \sa isLegendShown(), setName()
    void setLegendShown(bool shown);

    /// Returns the kinds of marks that are drawn.
    /// \sa setShowPoints(), setShowLines(), setShowBars()
    PlotTypes plotTypes() const;
    /// Sets or clears Points, leaving the other flags as they are.
    /// \sa plotTypes(), setPointStyle(), setPen()
    void setShowPoints(bool show);
    /// Sets or clears Lines, leaving the other flags as they are.
    /// \sa plotTypes(), setLinePen()
    void setShowLines(bool show);
    /// Sets or clears Bars, leaving the other flags as they are.
    /// \sa plotTypes(), setBarPen(), setBarBrush(), VelPlotPoint::setBarWidth()
    void setShowBars(bool show);

    /// Returns half the side, in pixels, of the square a symbol fills.
    /// \sa setSize(), pointStyle()
    double size() const;
    /// Sets half the side of the symbols' square to \a s pixels.
    /// \sa size(), setPointStyle()
    void setSize(double s);
    /// Returns the symbol drawn at every point when Points is set.
    /// \sa setPointStyle(), size()
    PointStyle pointStyle() const;
    /// Sets the symbol drawn at every point; a value outside PointStyle draws none.
    /// \sa pointStyle(), setShowPoints(), setSize()
    void setPointStyle(PointStyle p);

    /// Returns the pen of the symbols.
    /// \sa setPen(), brush()
    const QPen &pen() const;
    /// Sets the pen of the symbols.
    /// \sa pen(), setBrush(), setLinePen()
    void setPen(const QPen &p);
    /// Returns the pen of the connecting lines.
    /// \sa setLinePen()
    const QPen &linePen() const;
    /// Sets the pen of the connecting lines.
    /// \sa linePen(), setPen()
    void setLinePen(const QPen &p);
    /// Returns the pen of the bar outlines.
    /// \sa setBarPen(), barBrush()
    const QPen &barPen() const;
    /// Sets the pen of the bar outlines.
    /// \sa barPen(), setBarBrush()
    void setBarPen(const QPen &p);
    /// Returns the pen of the point labels.
    /// \sa setLabelPen(), VelPlotPoint::label()
    const QPen &labelPen() const;
    /// Sets the pen of the point labels.
    /// \sa labelPen(), VelPlotWidget::placeLabel()
    void setLabelPen(const QPen &p);
    /// Returns a copy of the fill of the symbols.
    /// \sa setBrush(), pen()
    QBrush brush() const;
    /// Sets the fill of the symbols.
    /// \sa brush(), setPen()
    void setBrush(const QBrush &b);
    /// Returns a copy of the fill of the bars.
    /// \sa setBarBrush(), barPen()
    QBrush barBrush() const;
    /// Sets the fill of the bars.
    /// \sa barBrush(), setBarPen()
    void setBarBrush(const QBrush &b);

    /// Returns the points in the order they were added; the points stay owned by the data set.
    /// \sa addPoint(), removePoint(), clearPoints()
    QList<VelPlotPoint *> points() const;
    /// Appends a new point at \a p with the given \a label and \a barWidth.
    /// \sa points(), clearPoints()
    void addPoint(const QPointF &p, const QString &label = QString(), double barWidth = 0.0);
    /// Appends a new point at (\a x, \a y) with the given \a label and \a barWidth.
    /// \sa points()
    void addPoint(double x, double y, const QString &label = QString(), double barWidth = 0.0);
    /// Appends \a p and takes ownership of it; a null pointer is ignored.
    /// \sa removePoint(), \ref ownership
    void addPoint(VelPlotPoint *p);
    /// Takes the point at \a index out of the list without deleting it; the caller
    /// becomes its owner. An index out of range is ignored.
    /// \sa clearPoints(), addPoint(), \ref ownership
    void removePoint(int index);
    /// Deletes every point.
    /// \sa removePoint(), points()
    void clearPoints();

    /// Draws the bars, lines, symbols and labels of the data set on the plot area of
    /// \a widget, marking them in its plot mask. \a painter must be active on the widget,
    /// with its origin at the plot area's top-left pixel; its pen is labelPen() on return.
    /// \sa VelPlotWidget::paintEvent(), VelPlotWidget::placeLabel(), \ref labels
    void draw(QPainter *painter, VelPlotWidget *widget);

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotObject)
    const std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelPlotObject::PlotTypes)
// For signals that carry a data set, such as a picker's.
Q_DECLARE_METATYPE(VelPlotObject *)
