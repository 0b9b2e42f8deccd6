#pragma once

#include "velplot_export.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <functional>
#include <memory>

/// One axis of a VelPlotWidget: its visibility, title, tick-label format and tick marks.
///
/// A widget makes its four axes itself and owns them; VelPlotWidget::axis() hands one out to
/// be changed in place. The widget lays an axis' tick marks whenever the limits it shows
/// change (and, with fitted ticks, whenever the plot area does): major ticks 1, 2 or 5 times a
/// power of ten apart, on the calendar for a date and time axis, or at decades for a
/// logarithmic direction, with minor ticks between. The axis writes its tick labels by its
/// format, or by a formatter of yours.
///
/// \code
/// VelPlotAxis *left = plot.axis(VelPlotWidget::LeftAxis);
/// left->setLabel("temperature");
/// left->setTickLabelFormatter([](double value, double step) {
///     return QString("%1 °C").arg(value, 0, 'f', step < 1 ? 1 : 0);
/// });
/// plot.axis(VelPlotWidget::BottomAxis)->setDateTimeAxis(QTimeZone("Europe/Berlin"));
/// plot.axis(VelPlotWidget::TopAxis)->setVisible(false);
/// \endcode
///
/// Changing an axis requests no repaint; it shows at the widget's next paint.
///
/// \sa VelPlotWidget::axis(), VelPlotWidget::setTicksFitted(), \ref limits
class VELPLOT_EXPORT VelPlotAxis
{
public:
    /// Writes the tick label of \a value, where major ticks lie \a step apart in data units
    /// (seconds on a date and time axis, months and years at their average length), so
    /// that the precision can follow the spacing. A label may hold several lines.
    /// \sa setTickLabelFormatter()
    using TickLabelFormatter = std::function<QString(double value, double step)>;

    /// Constructs a visible axis with the title \a label, without tick labels or tick marks.
    explicit VelPlotAxis(const QString &label = QString());
    /// Destroys the axis; the widget does so for its own.
    ~VelPlotAxis();

    /// Sets whether the axis line, its ticks, tick labels and title are drawn.
    /// \sa isVisible(), setTickLabelsShown()
    void setVisible(bool visible);
    /// Returns whether the axis is drawn; true by default.
    /// \sa setVisible()
    bool isVisible() const;
    /// Sets whether the tick labels are drawn while the axis is visible.
    /// \sa areTickLabelsShown(), VelPlotWidget::leftPadding()
    void setTickLabelsShown(bool shown);
    /// Returns whether the tick labels are drawn; false for a new axis, though a widget
    /// shows them on its left and bottom axes.
    /// \sa setTickLabelsShown()
    bool areTickLabelsShown() const;

    /// Sets the title of the axis; an empty text means no title.
    /// \sa label(), VelPlotWidget::leftPadding()
    void setLabel(const QString &label);
    /// Returns the title of the axis.
    /// \sa setLabel()
    QString label() const;

    /// Sets how tick labels are written: \a format 't' shows a value as a time of day
    /// in hours ("07:30"); any other character is a QString::arg() format for a double,
    /// with \a fieldWidth and \a precision. Every value is stored as given; when writing,
    /// a field width is bounded to -1000 to 1000 and a precision to 1000.
    /// \sa tickLabelFormat(), tickLabelWidth(), tickLabelPrecision(), setTickLabelFormatter(), tickLabel()
    void setTickLabelFormat(char format = 'g', int fieldWidth = 0, int precision = -1);
    /// Returns the format character of the tick labels; 'g' by default.
    /// \sa setTickLabelFormat()
    char tickLabelFormat() const;
    /// Returns the field width of the tick labels as it was set.
    /// \sa setTickLabelFormat()
    int tickLabelWidth() const;
    /// Returns the precision of the tick labels as it was set.
    /// \sa setTickLabelFormat()
    int tickLabelPrecision() const;
    /// Sets a function that writes the tick labels in place of the format, on number and
    /// date and time axes alike; an empty function selects the format again. It is called
    /// whenever the ticks are laid, with fitted ticks several times for each, and should
    /// leave the axis as it is.
    /// \sa tickLabelFormatter(), setTickLabelFormat(), majorTickLabels()
    void setTickLabelFormatter(const TickLabelFormatter &formatter);
    /// Returns the tick-label formatter; empty by default.
    /// \sa setTickLabelFormatter()
    TickLabelFormatter tickLabelFormatter() const;

    /// Makes the axis a date and time axis: values are seconds since 1970-01-01T00:00:00 UTC,
    /// major ticks fall on whole milliseconds, seconds, minutes, hours, days, weeks (Mondays),
    /// months or years of the calendar in \a timeSpec (Qt::LocalTime: the system's time zone;
    /// any other: UTC). A label reads the unit of the spacing ("12:00", "Dec 21", "2026")
    /// and, on a second line, the larger unit (the day beside times, the year beside days
    /// and months) at the first tick drawn and wherever it changes; texts are English.
    /// \sa setNumberAxis(), isDateTimeAxis(), timeZone()
    void setDateTimeAxis(Qt::TimeSpec timeSpec = Qt::UTC);
    /// Makes the axis a date and time axis on the calendar of \a zone; an invalid zone
    /// means UTC.
    /// \sa timeZone()
    void setDateTimeAxis(const QTimeZone &zone);
    /// Makes the axis a number axis again, as it is by default.
    /// \sa setDateTimeAxis()
    void setNumberAxis();
    /// Returns whether the axis is a date and time axis; false by default.
    /// \sa setDateTimeAxis(), setNumberAxis()
    bool isDateTimeAxis() const;
    /// Returns the time zone of a date and time axis' calendar; UTC by default.
    /// \sa setDateTimeAxis()
    QTimeZone timeZone() const;

    /// How the major ticks of a logarithmic axis are labelled.
    enum LogLabelStyle {
        PowerOfTenLabels, ///< "10³", "10⁻²", and "2×10⁻⁵" between decades
        NumberLabels      ///< as on a linear axis, by the tick-label format: "1000", "0.01"
    };

    /// Replaces the tick marks with those of the closed range from \a x0 to \a x0 + \a length.
    /// A length that is not positive, or a range that is not finite, leaves no tick marks.
    /// A date and time axis lays them on its calendar over the years 1 to 9999 and like a
    /// number axis beyond. The axis is linear afterwards.
    /// \sa majorTickMarks(), minorTickMarks(), setLogTickMarks(), VelPlotWidget::setLimits()
    void setTickMarks(double x0, double length);
    /// Replaces the tick marks with logarithmic ones of the closed range from \a low to
    /// \a high, drawn \a pixels long (or as long as the widget fits the axis to, with fitted
    /// ticks): majors at decades, or every few decades so that they keep about 45 pixels
    /// apart, with minors at 2 to 9 times each decade where there is room; a range under a
    /// decade or two gets majors at 1, 2 and 5 or at every multiple of its decade. Unless
    /// 0 < \a low < \a high, both finite, it leaves no tick marks. The widget calls this for
    /// its axes in a logarithmic direction. A formatter is handed the spacing of the first
    /// two majors as the step.
    /// \sa hasLogTickMarks(), setLogLabelStyle(), VelPlotWidget::setLogarithmic()
    void setLogTickMarks(double low, double high, double pixels);
    /// Returns whether the tick marks are logarithmic ones, from setLogTickMarks().
    /// \sa setLogTickMarks()
    bool hasLogTickMarks() const;
    /// Sets how the major ticks are labelled while they are logarithmic; powers of ten
    /// by default.
    /// \sa logLabelStyle(), LogLabelStyle
    void setLogLabelStyle(LogLabelStyle style);
    /// Returns how the major ticks are labelled while they are logarithmic.
    /// \sa setLogLabelStyle()
    LogLabelStyle logLabelStyle() const;
    /// Returns the tick-label text of \a value: the formatter's when one is set. With
    /// logarithmic tick marks in the powers-of-ten style, that of a power of ten, whatever
    /// the format. In the time format, a value that is not finite gives "--:--". A date and time axis writes the
    /// unit of its major spacing, without the larger unit that majorTickLabels() adds where
    /// it changes.
    /// \sa majorTickLabels(), setTickLabelFormat(), setTickLabelFormatter()
    QString tickLabel(double value) const;
    /// Returns the label texts of the major tick marks, one per tick in their order, as
    /// they are drawn; lines are separated by "\n".
    /// \sa majorTickMarks(), tickLabel()
    QStringList majorTickLabels() const;

    /// Returns the positions of the major tick marks in data units, ascending.
    /// \sa minorTickMarks(), majorTickLabels(), setTickMarks()
    QList<double> majorTickMarks() const;
    /// Returns the positions of the minor tick marks in data units, ascending.
    /// \sa majorTickMarks()
    QList<double> minorTickMarks() const;

public:
    class Private; // the library's own record, defined only inside it

private:
    Q_DISABLE_COPY(VelPlotAxis)
    const std::unique_ptr<Private> d;
};
