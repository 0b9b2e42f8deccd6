#include "VelPlotDateTicks_p.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VelPlotInternal {

namespace {

enum class Unit { None, Millisecond, Second, Minute, Hour, Day, Week, Month, MonthWeeks, Year };

struct Step
{
    Unit unit;
    int count;
};

struct Level
{
    Step major;
    Step minor;
};

// The major spacings, dense to sparse, each with the minor spacing inside it.
constexpr Level Levels[] = {
    { { Unit::Millisecond, 1 }, { Unit::None, 0 } },
    { { Unit::Millisecond, 2 }, { Unit::Millisecond, 1 } },
    { { Unit::Millisecond, 5 }, { Unit::Millisecond, 1 } },
    { { Unit::Millisecond, 10 }, { Unit::Millisecond, 2 } },
    { { Unit::Millisecond, 20 }, { Unit::Millisecond, 5 } },
    { { Unit::Millisecond, 50 }, { Unit::Millisecond, 10 } },
    { { Unit::Millisecond, 100 }, { Unit::Millisecond, 20 } },
    { { Unit::Millisecond, 200 }, { Unit::Millisecond, 50 } },
    { { Unit::Millisecond, 500 }, { Unit::Millisecond, 100 } },
    { { Unit::Second, 1 }, { Unit::Millisecond, 200 } },
    { { Unit::Second, 2 }, { Unit::Millisecond, 500 } },
    { { Unit::Second, 5 }, { Unit::Second, 1 } },
    { { Unit::Second, 10 }, { Unit::Second, 2 } },
    { { Unit::Second, 15 }, { Unit::Second, 5 } },
    { { Unit::Second, 30 }, { Unit::Second, 5 } },
    { { Unit::Minute, 1 }, { Unit::Second, 10 } },
    { { Unit::Minute, 2 }, { Unit::Second, 30 } },
    { { Unit::Minute, 5 }, { Unit::Minute, 1 } },
    { { Unit::Minute, 10 }, { Unit::Minute, 2 } },
    { { Unit::Minute, 15 }, { Unit::Minute, 5 } },
    { { Unit::Minute, 30 }, { Unit::Minute, 5 } },
    { { Unit::Hour, 1 }, { Unit::Minute, 15 } },
    { { Unit::Hour, 2 }, { Unit::Minute, 30 } },
    { { Unit::Hour, 3 }, { Unit::Hour, 1 } },
    { { Unit::Hour, 6 }, { Unit::Hour, 1 } },
    { { Unit::Hour, 12 }, { Unit::Hour, 3 } },
    { { Unit::Day, 1 }, { Unit::Hour, 6 } },
    { { Unit::Day, 2 }, { Unit::Day, 1 } },
    { { Unit::Week, 1 }, { Unit::Day, 1 } },
    { { Unit::Month, 1 }, { Unit::MonthWeeks, 1 } },
    { { Unit::Month, 2 }, { Unit::Month, 1 } },
    { { Unit::Month, 3 }, { Unit::Month, 1 } },
    { { Unit::Month, 6 }, { Unit::Month, 1 } },
    { { Unit::Year, 1 }, { Unit::Month, 3 } },
    { { Unit::Year, 2 }, { Unit::Month, 6 } },
    { { Unit::Year, 5 }, { Unit::Year, 1 } },
    { { Unit::Year, 10 }, { Unit::Year, 2 } },
    { { Unit::Year, 20 }, { Unit::Year, 5 } },
    { { Unit::Year, 50 }, { Unit::Year, 10 } },
    { { Unit::Year, 100 }, { Unit::Year, 20 } },
    { { Unit::Year, 200 }, { Unit::Year, 50 } },
    { { Unit::Year, 500 }, { Unit::Year, 100 } },
    { { Unit::Year, 1000 }, { Unit::Year, 200 } },
    { { Unit::Year, 2000 }, { Unit::Year, 500 } },
    { { Unit::Year, 5000 }, { Unit::Year, 1000 } },
    { { Unit::Year, 10000 }, { Unit::Year, 2000 } },
};
constexpr int LevelCount = int(std::size(Levels));

// A few major intervals over the range, as the number rule gives, while the axis's length
// in pixels is not known.
constexpr double DefaultIntervals = 6.0;

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerHour = 60 * MsPerMinute;

// The spacing of a step in seconds; months and years at their average Gregorian length.
double nominalSeconds(const Step &step)
{
    switch (step.unit) {
    case Unit::None: return 0.0;
    case Unit::Millisecond: return step.count / 1000.0;
    case Unit::Second: return step.count;
    case Unit::Minute: return step.count * 60.0;
    case Unit::Hour: return step.count * 3600.0;
    case Unit::Day: return step.count * 86400.0;
    case Unit::Week: return step.count * 604800.0;
    case Unit::Month:
    case Unit::MonthWeeks: return step.count * 2629746.0;
    case Unit::Year: break;
    }
    return step.count * 31556952.0;
}

// The spacing of a step that the wall clock measures, in milliseconds; 0 for calendar units.
qint64 wallClockMs(const Step &step)
{
    switch (step.unit) {
    case Unit::Millisecond: return step.count;
    case Unit::Second: return step.count * MsPerSecond;
    case Unit::Minute: return step.count * MsPerMinute;
    case Unit::Hour: return step.count * MsPerHour;
    default: return 0;
    }
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 ceilToMultiple(qint64 a, qint64 step)
{
    return -floorDiv(-a, step) * step;
}

QDateTime at(qint64 ms, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

qint64 offsetMs(qint64 ms, const QTimeZone &zone)
{
    return zone == QTimeZone::utc() ? 0 : qint64(at(ms, zone).offsetFromUtc()) * MsPerSecond;
}

// The instants from startMs to endMs at which the zone's wall clock shows a whole multiple
// of stepMs (counted from midnight, which every such step divides). Across a change of the
// zone's offset the clock jumps: in spring an hour that never shows gets no tick, in autumn
// an hour that shows twice gets two, and the spacing in elapsed time stays even in between.
QList<qint64> wallClockTicks(qint64 startMs, qint64 endMs, qint64 stepMs, const QTimeZone &zone,
                             int most)
{
    QList<qint64> ticks;
    qint64 from = startMs;
    // Each round lays a tick or moves past a change of offset; the bound only guards
    // against a zone whose offset never settles.
    for (int round = 0; round < 2 * most + 64 && ticks.size() < most && from <= endMs; ++round) {
        const qint64 offset = offsetMs(from, zone);
        const qint64 tick = ceilToMultiple(from + offset, stepMs) - offset;
        const qint64 limit = std::min(tick, endMs);
        if (offsetMs(limit, zone) != offset) {
            // The offset changes before the tick: go on from the first instant of the new
            // one, found by halving (offsets change rarely).
            qint64 low = from;
            qint64 high = limit;
            while (high - low > 1) {
                const qint64 middle = low + (high - low) / 2;
                (offsetMs(middle, zone) == offset ? low : high) = middle;
            }
            from = high;
            continue;
        }
        if (tick > endMs)
            break;
        ticks.append(tick);
        from = tick + 1;
    }
    return ticks;
}

QDate firstDate(const QDate &date, const Step &step)
{
    switch (step.unit) {
    case Unit::Day: {
        // Even spacing across month ends: whole multiples of the step in Julian days.
        return QDate::fromJulianDay(floorDiv(date.toJulianDay(), step.count) * step.count);
    }
    case Unit::Week: return date.addDays(1 - date.dayOfWeek());
    case Unit::Month:
    case Unit::MonthWeeks: {
        const int month = date.month() - 1;
        return QDate(date.year(), month - month % step.count + 1, 1);
    }
    default: {
        // There is no year 0: a range that starts before the first multiple of the step
        // starts its ticks there.
        int year = int(floorDiv(date.year(), step.count) * step.count);
        if (year < 1)
            year += step.count;
        return QDate(year, 1, 1);
    }
    }
}

QDate nextDate(const QDate &date, const Step &step)
{
    switch (step.unit) {
    case Unit::Day: return date.addDays(step.count);
    case Unit::Week: return date.addDays(7 * step.count);
    case Unit::MonthWeeks:
        // Days 1, 8, 15 and 22: even weeks that start again with each month.
        return date.day() < 22 ? date.addDays(7) : QDate(date.year(), date.month(), 1).addMonths(1);
    case Unit::Month: return date.addMonths(step.count);
    default: return date.addYears(step.count);
    }
}

// The instants from startMs to endMs at which a day, week, month or year of the step begins
// in the zone: its first moment, midnight unless a change of offset skips midnight.
QList<qint64> calendarTicks(qint64 startMs, qint64 endMs, const Step &step, const QTimeZone &zone,
                            int most)
{
    QList<qint64> ticks;
    QDate date = firstDate(at(startMs, zone).date(), step);
    // One step before the range at most, and at most the ticks wanted within it.
    for (int i = 0; i < most + 2 && date.isValid() && ticks.size() < most; ++i) {
        const QDateTime begin = date.startOfDay(zone);
        if (begin.isValid()) {
            const qint64 ms = begin.toMSecsSinceEpoch();
            if (ms > endMs)
                break;
            if (ms >= startMs)
                ticks.append(ms);
        }
        date = nextDate(date, step);
    }
    return ticks;
}

QList<qint64> stepTicks(qint64 startMs, qint64 endMs, const Step &step, const QTimeZone &zone,
                        int most)
{
    if (step.unit == Unit::None)
        return {};
    const qint64 wallClock = wallClockMs(step);
    return wallClock > 0 ? wallClockTicks(startMs, endMs, wallClock, zone, most)
                         : calendarTicks(startMs, endMs, step, zone, most);
}

QString stepLabel(const QDateTime &time, Unit unit)
{
    const QLocale c = QLocale::c(); // the same texts in every locale
    switch (unit) {
    case Unit::Millisecond: return c.toString(time, u"HH:mm:ss.zzz");
    case Unit::Second: return c.toString(time, u"HH:mm:ss");
    case Unit::Minute:
    case Unit::Hour: return c.toString(time, u"HH:mm");
    case Unit::Day:
    case Unit::Week: return c.toString(time, u"MMM d");
    case Unit::Month:
    case Unit::MonthWeeks: return c.toString(time, u"MMM");
    case Unit::None:
    case Unit::Year: break;
    }
    return QString::number(time.date().year());
}

// The larger unit that a label shows on a second line where it changes: the day beside
// times, the year beside days and months; none beside years.
QString contextLabel(const QDateTime &time, Unit unit)
{
    switch (unit) {
    case Unit::Millisecond:
    case Unit::Second:
    case Unit::Minute:
    case Unit::Hour: return QLocale::c().toString(time, u"MMM d");
    case Unit::Day:
    case Unit::Week:
    case Unit::Month:
    case Unit::MonthWeeks: return QString::number(time.date().year());
    case Unit::None:
    case Unit::Year: break;
    }
    return QString();
}

// The calendar the scale lays ticks on, in seconds, kept two days inside the years 1 and
// 9999 so that no time zone's offset takes a tick or its label off it.
double firstCalendarSecond()
{
    static const double first = double(QDate(1, 1, 3).startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    return first;
}

double lastCalendarSecond()
{
    static const double last = double(QDate(9999, 12, 29).startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    return last;
}

} // namespace

DateTickScale::DateTickScale(const QTimeZone &zone, double start, double length)
    : m_zone(zone.isValid() ? zone : QTimeZone::utc()), m_start(start), m_length(length)
{
}

bool DateTickScale::covers(double start, double length)
{
    return start >= firstCalendarSecond() && length > 0.0 && start + length <= lastCalendarSecond();
}

QString DateTickScale::label(double value, int level, const QTimeZone &zone)
{
    if (!(value >= firstCalendarSecond() && value <= lastCalendarSecond()))
        return QStringLiteral("--");
    const QDateTime time = at(std::llround(value * 1000.0), zone.isValid() ? zone : QTimeZone::utc());
    if (level < 0)
        return QLocale::c().toString(time, u"yyyy-MM-dd HH:mm:ss");
    return stepLabel(time, Levels[std::min(level, LevelCount - 1)].major.unit);
}

int DateTickScale::defaultLevel() const
{
    return levelFor(DefaultIntervals);
}

int DateTickScale::levelFor(double intervals) const
{
    const double spacing = m_length / intervals;
    for (int level = 0; level < LevelCount; ++level) {
        if (nominalSeconds(Levels[level].major) >= spacing)
            return level;
    }
    return LevelCount - 1;
}

int DateTickScale::sparsestLevel() const
{
    return levelFor(1.0);
}

AxisTicks DateTickScale::ticks(int level, bool withMinors) const
{
    AxisTicks result;
    if (!covers(m_start, m_length))
        return result;
    level = std::clamp(level, 0, LevelCount - 1);
    const Level &l = Levels[level];
    result.step = nominalSeconds(l.major);
    result.level = level;

    // Whole milliseconds within the range; the checks in seconds drop any that the
    // conversion pushes across an end.
    const double end = m_start + m_length;
    const qint64 startMs = qint64(std::ceil(m_start * 1000.0));
    const qint64 endMs = qint64(std::floor(end * 1000.0));
    const QList<qint64> majors = stepTicks(startMs, endMs, l.major, m_zone, MaxMajorTicks);
    const QList<qint64> minors
            = withMinors ? stepTicks(startMs, endMs, l.minor, m_zone, MaxMinorTicks) : QList<qint64>();

    QString shownContext;
    bool contextShown = false;
    for (qint64 ms : majors) {
        const double value = ms / 1000.0;
        if (value < m_start || value > end)
            continue;
        const QDateTime time = at(ms, m_zone);
        QString text = stepLabel(time, l.major.unit);
        // The larger unit goes with the first tick drawn (one on either end is not) and
        // with each tick where it differs from the tick before.
        if (value > m_start && value < end) {
            const QString context = contextLabel(time, l.major.unit);
            if (!context.isEmpty() && (!contextShown || context != shownContext)) {
                text += QLatin1Char('\n') + context;
                shownContext = context;
                contextShown = true;
            }
        }
        result.majors.append(value);
        result.labels.append(text);
    }
    // Both lists are ascending, so the majors among the minors are found in one pass.
    auto major = majors.cbegin();
    for (qint64 ms : minors) {
        while (major != majors.cend() && *major < ms)
            ++major;
        const double value = ms / 1000.0;
        if ((major == majors.cend() || *major != ms) && value >= m_start && value <= end)
            result.minors.append(value);
    }
    return result;
}

} // namespace VelPlotInternal
