#pragma once

// Ticks on the calendar: values are seconds since 1970-01-01T00:00:00 UTC, and the ticks fall
// on whole units of the wall clock and the calendar of a time zone.

#include "VelPlotAxis_p.h"

#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace VelPlotInternal {

class DateTickScale : public TickScale
{
public:
    DateTickScale(const QTimeZone &zone, double start, double length);

    // Whether the range from start over length lies on the calendar that the scale lays
    // ticks on: the years 1 to 9999.
    static bool covers(double start, double length);
    // The label of value in the unit of the major spacing at level, one line, or in full
    // for a negative level; "--" for a value off the calendar.
    static QString label(double value, int level, const QTimeZone &zone);
    // The level for an axis whose length is not known: a few ticks over the range.
    int defaultLevel() const;

    int levelFor(double intervals) const override;
    int sparsestLevel() const override;
    AxisTicks ticks(int level, bool withMinors) const override;

private:
    QTimeZone m_zone;
    double m_start;
    double m_length;
};

} // namespace VelPlotInternal
