#include "VelPlotAxis.h"

#include "VelPlotLogTicks_p.h"

#include <QtCore/QChar>

#include <cmath>
#include <utility>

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

} // namespace

class Q_DECL_HIDDEN VelPlotAxis::Private
{
public:
    Private(VelPlotAxis *qq, const QString &title)
        : q(qq), visible(true), tickLabelsShown(false), label(title)
    {
    }

    VelPlotAxis *q;
    bool visible : 1;
    bool tickLabelsShown : 1;
    char tickLabelFormat = 'g';
    QString label;
    int tickLabelWidth = 0;
    int tickLabelPrecision = -1;
    QList<double> majorTickMarks;
    QList<double> minorTickMarks;
    bool logTickMarks = false;
    LogLabelStyle logLabelStyle = PowerOfTenLabels;
};

VelPlotAxis::VelPlotAxis(const QString &label)
    : d(std::make_unique<Private>(this, label))
{
}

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

void VelPlotAxis::setTickMarks(double x0, double length)
{
    d->majorTickMarks.clear();
    d->minorTickMarks.clear();
    d->logTickMarks = false;
    if (!std::isfinite(x0) || !std::isfinite(length) || !(length > 0.0))
        return;

    // The exponent is truncated toward zero, not floored: a length of 0.15 gets
    // e = 0, so lengths below 1 are no scaled copy of lengths above 1.
    double e = 0.0;
    std::modf(std::log10(length), &e);
    double s = std::pow(10.0, e);
    double n = length / s;
    if (n < 3.0) {
        s /= 10.0;
        n *= 10.0;
    }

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
        return;

    int candidates = int(n) + 2;
    double first = x0 - std::fmod(x0, s);
    if (x0 < 0.0) {
        ++candidates;
        first -= s;
    }

    const double upper = x0 + length;
    for (int i = 0; i < candidates; ++i) {
        const double major = first + i * s;
        if (x0 <= major && major <= upper)
            d->majorTickMarks.append(major);
        for (int j = 1; j < k; ++j) {
            // Product, then division, then sum: this order decides values on the range ends.
            const double minor = major + (s * j) / k;
            if (x0 <= minor && minor <= upper)
                d->minorTickMarks.append(minor);
        }
    }
}

void VelPlotAxis::setLogTickMarks(double low, double high, double pixels)
{
    VelPlotInternal::LogTicks ticks = VelPlotInternal::logTicks(low, high, pixels);
    d->majorTickMarks = std::move(ticks.majors);
    d->minorTickMarks = std::move(ticks.minors);
    d->logTickMarks = true;
}

bool VelPlotAxis::hasLogTickMarks() const
{
    return d->logTickMarks;
}

void VelPlotAxis::setLogLabelStyle(LogLabelStyle style)
{
    d->logLabelStyle = style;
}

VelPlotAxis::LogLabelStyle VelPlotAxis::logLabelStyle() const
{
    return d->logLabelStyle;
}

QString VelPlotAxis::tickLabel(double value) const
{
    if (d->logTickMarks && d->logLabelStyle == PowerOfTenLabels)
        return VelPlotInternal::powerOfTenLabel(value);
    if (d->tickLabelFormat == 't')
        return timeOfDayLabel(value);
    const int width = qBound(-MaxTickLabelField, d->tickLabelWidth, MaxTickLabelField);
    const int precision = qMin(d->tickLabelPrecision, MaxTickLabelField);
    return QStringLiteral("%1").arg(value, width, d->tickLabelFormat, precision, QLatin1Char(' '));
}

QList<double> VelPlotAxis::majorTickMarks() const
{
    return d->majorTickMarks;
}

QList<double> VelPlotAxis::minorTickMarks() const
{
    return d->minorTickMarks;
}
