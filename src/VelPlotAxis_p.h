#pragma once

#include "VelPlotAxis.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtGui/QFont>

#include <optional>

namespace VelPlotInternal {

// No scale lays more ticks than this over one range, however long the axis or the range:
// beyond it they would only blacken the axis, and take time to make.
constexpr int MaxMajorTicks = 1000;
constexpr int MaxMinorTicks = 10000;

// The ticks of one axis over one range, as they are drawn: positions in data units,
// ascending, and one label text per major tick ("\n" between lines).
struct AxisTicks
{
    QList<double> majors;
    QList<double> minors;
    QStringList labels; // empty until written, by the scale or by the axis's format
    double step = 0.0;  // the major spacing in data units, as a formatter is handed it
    int level = -1;     // which step of its scale the ticks were laid at, if any
};

// One way of laying ticks over one range, at levels from dense (low) to sparse (high): the
// calendar, the 1-2-5 numbers, and any other kind of axis that is fitted to its length.
class TickScale
{
public:
    virtual ~TickScale() = default;
    // The densest level whose major spacing is at least the range's span / intervals;
    // never above sparsestLevel().
    virtual int levelFor(double intervals) const = 0;
    // The level that puts at most two major ticks into the range.
    virtual int sparsestLevel() const = 0;
    // The ticks at level, the minor ones only when withMinors (a fit tries levels by their
    // majors alone); labels empty unless the scale writes its own.
    virtual AxisTicks ticks(int level, bool withMinors) const = 0;
};

// What an axis fits its ticks to: its length in pixels and the font of its tick labels.
struct TickFit
{
    QFont font;
    int pixels = 0;
    bool horizontal = true;

    bool operator==(const TickFit &other) const
    {
        return pixels == other.pixels && horizontal == other.horizontal && font == other.font;
    }
};

} // namespace VelPlotInternal

class Q_DECL_HIDDEN VelPlotAxis::Private
{
public:
    Private(VelPlotAxis *qq, const QString &title)
        : q(qq), visible(true), tickLabelsShown(false), label(title)
    {
    }

    static Private *get(VelPlotAxis *axis) { return axis->d.get(); }
    static const Private *get(const VelPlotAxis *axis) { return axis->d.get(); }

    // Fits the ticks to fit from now on, or lays them by the range alone for none; the
    // ticks are computed again only when this changes what they depend on.
    void setFit(const std::optional<VelPlotInternal::TickFit> &fit);
    // Lays the ticks of the stored range again, as the axis's settings now say.
    void computeTicks();
    // Writes the labels of ticks that the scale left to the axis's format or formatter.
    void writeLabels(VelPlotInternal::AxisTicks &ticks) const;
    QString numberLabel(double value) const;
    // A major tick's label where no formatter writes it: a power of ten on logarithmic
    // ticks in that style, else by the format.
    QString plainLabel(double value) const;

    VelPlotAxis *q;
    bool visible : 1;
    bool tickLabelsShown : 1;
    char tickLabelFormat = 'g';
    QString label;
    int tickLabelWidth = 0;
    int tickLabelPrecision = -1;
    VelPlotInternal::AxisTicks ticks;

    TickLabelFormatter formatter;
    bool dateTime = false;
    QTimeZone timeZone = QTimeZone::utc();
    // The range of the last setTickMarks(), kept to lay the ticks again when a setting
    // changes; not set before the first.
    bool hasRange = false;
    double rangeStart = 0.0;
    double rangeLength = 0.0;
    std::optional<VelPlotInternal::TickFit> fit;
    int dateLevel = -1; // the calendar level of the ticks, while they lie on the calendar
    // The range of the last setLogTickMarks(), while the ticks are logarithmic.
    bool logTickMarks = false;
    double logLow = 0.0;
    double logHigh = 0.0;
    double logPixels = 0.0;
    LogLabelStyle logLabelStyle = PowerOfTenLabels;
};
