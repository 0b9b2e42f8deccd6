/*
 * Lays the tick marks of an axis and writes their labels, keeping the result until something
 * changes it. Setters that affect ticks store their value in the private record and then run
 * computeTicks(), which chooses logarithmic, calendar or plain number ticks, fitted to a pixel
 * length when one is set. Label texts come from writeLabels(), called directly or handed to the
 * fitting code. Whichever of setTickMarks() and setLogTickMarks() ran last decides between linear
 * and logarithmic. tickLabel() writes a single value with the step and date level of the last
 * layout, so its text depends on that layout.
 */
#include "VelPlotAxis.h"

#include "VelPlotAxis_p.h"
#include "VelPlotDateTicks_p.h"
#include "VelPlotLogTicks_p.h"
#include "VelPlotTickFit_p.h"

#include <QtCore/QChar>

#include <cmath>
#include <utility>

using namespace VelPlotInternal;

namespace {

// Field widths and precisions past this only make Qt allocate huge texts (or overflow).
constexpr int MaxTickLabelField = 1000;

QString timeOfDayLabel(double hours)
{
    if (!std::isfinite(hours))
        return QStringLiteral("--:--");
    // fmod is exact, so this is the value minus a whole multiple of 24 at any magnitude.
    double h = std::fmod(hours, 24.0);
    if (h < 0.0)
        h += 24.0;
    if (h >= 24.0) // a tiny negative value plus 24 rounds up to 24
        h -= 24.0;
    const int wholeHours = int(h);
    // Truncated, never rounded: 13.2 reads 13:11, as (13.2 - 13) * 60 falls just below 12.
    const int minutes = int((h - wholeHours) * 60.0);
    return QStringLiteral("%1:%2")
            .arg(wholeHours, 2, 10, QLatin1Char('0'))
            .arg(minutes, 2, 10, QLatin1Char('0'));
}

// The ticks of the closed range from x0 over length by the number rule: spacings of a
// power of ten times 1, 2, 4 or 5, in 4 or 5 parts, without a pixel size to fit.
AxisTicks numberTicks(double x0, double length)
{
    AxisTicks ticks;
    if (!std::isfinite(x0) || !std::isfinite(length) || !(length > 0.0))
        return ticks;

    // The exponent is truncated toward zero, not floored: a length of 0.15 gets
    // e = 0, so lengths below 1 are no scaled copy of lengths above 1.
    double e = 0.0;
    std::modf(std::log10(length), &e);
    double s = std::pow(10.0, e);
    double n = length / s;
    // Keeps n, the length counted in steps of s, from 3 up to below 30. A length of 10 starts as s
    // = 10, n = 1 and becomes s = 1, n = 10.
    if (n < 3.0) {
        s /= 10.0;
        n *= 10.0;
    }

    // k is the number of parts the minors cut a major step into. A length of 50 keeps s = 10 with
    // minors every 2; 80 gets s = 20 with minors every 5; 10 gets s = 4 with minors every 1.
    int k = 5;
    if (n < 6.0) {
        k = 5;
    } else if (n < 10.0) {
        s *= 2.0;
        n *= 0.5;
        k = 4;
    } else if (n < 20.0) {
        s *= 4.0;
        n *= 0.25;
        k = 4;
    } else {
        s *= 5.0;
        n /= 5.0;
        k = 5;
    }
    // n is below 6 here for every finite positive length; the guard keeps the
    // conversion to int defined should subnormal arithmetic ever say otherwise.
    if (!(n < 1000.0))
        return ticks;

    // The walk starts up to one step before x0, so it needs more candidates than the whole steps
    // in n; surplus ones fail the range tests below.
    int candidates = int(n) + 2;
    double first = x0 - std::fmod(x0, s);
    // fmod takes the sign of x0, so for a negative start first lies at or above x0. From -7 with s
    // = 4 it is -4; stepping back to -8 is what yields the minors at -7, -6 and -5.
    if (x0 < 0.0) {
        ++candidates;
        first -= s;
    }

    ticks.step = s;
    const double upper = x0 + length;
    for (int i = 0; i < candidates; ++i) {
        const double major = first + i * s;
        if (x0 <= major && major <= upper)
            ticks.majors.append(major);
        // Runs even when the major itself is out of range: for 7 to 17 the major 4 is dropped, but
        // its minor at 7 is kept.
        for (int j = 1; j < k; ++j) {
            // Product, then division, then sum: this order decides values on the range ends.
            const double minor = major + (s * j) / k;
            if (x0 <= minor && minor <= upper)
                ticks.minors.append(minor);
        }
    }
    return ticks;
}

} // namespace

void VelPlotAxis::Private::setFit(const std::optional<TickFit> &newFit)
{
    // An unchanged fit skips the layout, and with it the calls to the formatter.
    if (newFit == fit)
        return;
    fit = newFit;
    computeTicks();
}

void VelPlotAxis::Private::computeTicks()
{
    // Built aside and moved into ticks at the end, so a formatter that reads the axis meanwhile
    // still sees the previous marks.
    AxisTicks laid;
    if (logTickMarks) {
        if (fit && fit->pixels > 0) {
            laid = fitLogTicks(logLow, logHigh, *fit, [this](AxisTicks &ticks) { writeLabels(ticks); });
        } else {
            LogTicks log = logTicks(logLow, logHigh, logPixels);
            laid.majors = std::move(log.majors);
            laid.minors = std::move(log.minors);
            // A step needs two majors; for decades at 1 and 10 it is 9.
            if (laid.majors.size() >= 2)
                laid.step = laid.majors.at(1) - laid.majors.at(0);
            writeLabels(laid);
        }
        dateLevel = -1;
    } else if (hasRange) {
        // A date axis whose range the calendar does not cover falls back to number ticks.
        const bool calendar = dateTime && DateTickScale::covers(rangeStart, rangeLength);
        // Keeps empty and non-finite ranges away from the fitting code; as plain numbers they
        // reach numberTicks(), which returns no ticks for them.
        const bool fitted = fit && fit->pixels > 0 && std::isfinite(rangeStart)
                && std::isfinite(rangeLength) && rangeLength > 0.0;
        if (fitted) {
            const auto label = [this](AxisTicks &ticks) { writeLabels(ticks); };
            if (calendar)
                laid = fitTicks(DateTickScale(timeZone, rangeStart, rangeLength), *fit, rangeStart,
                                rangeLength, label);
            else
                laid = fitTicks(NumberTickScale(rangeStart, rangeLength), *fit, rangeStart,
                                rangeLength, label);
        } else {
            if (calendar) {
                const DateTickScale scale(timeZone, rangeStart, rangeLength);
                laid = scale.ticks(scale.defaultLevel(), true);
            } else {
                laid = numberTicks(rangeStart, rangeLength);
            }
            writeLabels(laid);
        }
        // Remembered for tickLabel(); -1 means that no calendar level was laid.
        dateLevel = calendar ? laid.level : -1;
    }
    ticks = std::move(laid);
}

void VelPlotAxis::Private::writeLabels(AxisTicks &laid) const
{
    // A copy: the call must not end the function it runs, whatever it does.
    const TickLabelFormatter write = formatter;
    if (write) {
        laid.labels.clear();
        for (double value : std::as_const(laid.majors))
            laid.labels.append(write(value, laid.step));
    } else if (laid.labels.size() != laid.majors.size()) {
        // Reached only when the labels do not match the majors in number; texts already supplied
        // one per major are kept.
        laid.labels.clear();
        for (double value : std::as_const(laid.majors))
            laid.labels.append(plainLabel(value));
    }
}

QString VelPlotAxis::Private::plainLabel(double value) const
{
    if (logTickMarks && logLabelStyle == PowerOfTenLabels)
        return powerOfTenLabel(value);
    return numberLabel(value);
}

QString VelPlotAxis::Private::numberLabel(double value) const
{
    if (tickLabelFormat == 't')
        return timeOfDayLabel(value);
    const int width = qBound(-MaxTickLabelField, tickLabelWidth, MaxTickLabelField);
    // Bounded above only, so that -1 still reaches Qt as its default precision.
    const int precision = qMin(tickLabelPrecision, MaxTickLabelField);
    return QStringLiteral("%1").arg(value, width, tickLabelFormat, precision, QLatin1Char(' '));
}

VelPlotAxis::VelPlotAxis(const QString &label)
    : d(std::make_unique<Private>(this, label))
{
}

// Defined here, where Private is complete, as the unique_ptr needs that to delete it.
VelPlotAxis::~VelPlotAxis() = default;

void VelPlotAxis::setVisible(bool visible)
{
    d->visible = visible;
}

bool VelPlotAxis::isVisible() const
{
    return d->visible;
}

void VelPlotAxis::setTickLabelsShown(bool shown)
{
    d->tickLabelsShown = shown;
}

bool VelPlotAxis::areTickLabelsShown() const
{
    return d->tickLabelsShown;
}

void VelPlotAxis::setLabel(const QString &label)
{
    d->label = label;
}

QString VelPlotAxis::label() const
{
    return d->label;
}

void VelPlotAxis::setTickLabelFormat(char format, int fieldWidth, int precision)
{
    d->tickLabelFormat = format;
    d->tickLabelWidth = fieldWidth;
    d->tickLabelPrecision = precision;
    // Lays the ticks again rather than just the texts, since with a fit the label sizes can change
    // which ticks are chosen.
    d->computeTicks();
}

char VelPlotAxis::tickLabelFormat() const
{
    return d->tickLabelFormat;
}

int VelPlotAxis::tickLabelWidth() const
{
    return d->tickLabelWidth;
}

int VelPlotAxis::tickLabelPrecision() const
{
    return d->tickLabelPrecision;
}

void VelPlotAxis::setTickLabelFormatter(const TickLabelFormatter &formatter)
{
    d->formatter = formatter;
    d->computeTicks();
}

VelPlotAxis::TickLabelFormatter VelPlotAxis::tickLabelFormatter() const
{
    return d->formatter;
}

void VelPlotAxis::setDateTimeAxis(Qt::TimeSpec timeSpec)
{
    setDateTimeAxis(timeSpec == Qt::LocalTime ? QTimeZone::systemTimeZone() : QTimeZone::utc());
}

void VelPlotAxis::setDateTimeAxis(const QTimeZone &zone)
{
    d->dateTime = true;
    d->timeZone = zone.isValid() ? zone : QTimeZone::utc();
    d->computeTicks();
}

void VelPlotAxis::setNumberAxis()
{
    // Also drops the zone, so a later return to dates has to name it again.
    d->dateTime = false;
    d->timeZone = QTimeZone::utc();
    d->computeTicks();
}

bool VelPlotAxis::isDateTimeAxis() const
{
    return d->dateTime;
}

QTimeZone VelPlotAxis::timeZone() const
{
    return d->timeZone;
}

void VelPlotAxis::setTickMarks(double x0, double length)
{
    d->logTickMarks = false;
    d->hasRange = true;
    d->rangeStart = x0;
    d->rangeLength = length;
    d->computeTicks();
}

QString VelPlotAxis::tickLabel(double value) const
{
    const TickLabelFormatter write = d->formatter;
    if (write)
        return write(value, d->ticks.step);
    if (d->logTickMarks)
        return d->plainLabel(value);
    // Tests one second from value itself, not the shown range, so a value beyond the calendar is
    // written as a number.
    if (d->dateTime && DateTickScale::covers(value, 1.0))
        return DateTickScale::label(value, d->dateLevel, d->timeZone);
    return d->numberLabel(value);
}

void VelPlotAxis::setLogTickMarks(double low, double high, double pixels)
{
    d->logTickMarks = true;
    d->logLow = low;
    d->logHigh = high;
    d->logPixels = pixels;
    d->computeTicks();
}

bool VelPlotAxis::hasLogTickMarks() const
{
    return d->logTickMarks;
}

void VelPlotAxis::setLogLabelStyle(LogLabelStyle style)
{
    d->logLabelStyle = style;
    // Linear labels do not depend on the style; it is stored and used at the next logarithmic
    // layout.
    if (d->logTickMarks)
        d->computeTicks();
}

VelPlotAxis::LogLabelStyle VelPlotAxis::logLabelStyle() const
{
    return d->logLabelStyle;
}

QStringList VelPlotAxis::majorTickLabels() const
{
    return d->ticks.labels;
}

QList<double> VelPlotAxis::majorTickMarks() const
{
    return d->ticks.majors;
}

QList<double> VelPlotAxis::minorTickMarks() const
{
    return d->ticks.minors;
}
