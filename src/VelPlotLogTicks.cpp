#include "VelPlotLogTicks_p.h"

#include "VelPlotAxis.h"

#include <QtCore/QChar>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace VelPlotInternal {

namespace {

// Minor ticks at 2 to 9 times a decade only where the narrowest gap, from 8 to 9 times,
// keeps this many pixels.
constexpr double MinorGapPixels = 2.0;
// Whole decades listed as minor ticks between majors many decades apart, at most.
constexpr int MaxDecadeMinors = 200;

// 10^e exactly as the decimal literal reads: pow() may be a unit in the last place off.
double powerOfTen(int e)
{
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    return std::strtod(text, nullptr);
}

bool inRange(double v, double low, double high)
{
    return low <= v && v <= high;
}

// The ticks of whole multiples m of decades, for each m in mantissas, within the range.
QList<double> multiples(int firstDecade, int lastDecade, const int *mantissas, int count,
                        double low, double high)
{
    QList<double> ticks;
    for (int e = firstDecade; e <= lastDecade; ++e) {
        const double decade = powerOfTen(e);
        for (int i = 0; i < count; ++i) {
            const double v = mantissas[i] * decade;
            if (inRange(v, low, high))
                ticks.append(v);
        }
    }
    return ticks;
}

QString superscript(int n)
{
    static constexpr std::array<char16_t, 10> digits { u'\u2070', u'\u00b9', u'\u00b2', u'\u00b3', u'\u2074',
                                                      u'\u2075', u'\u2076', u'\u2077', u'\u2078', u'\u2079' };
    QString text = QString::number(std::abs(n));
    for (QChar &c : text)
        c = QChar(digits[size_t(c.unicode() - u'0')]);
    return n < 0 ? QChar(u'\u207b') + text : text;
}

} // namespace

LogTicks logTicks(double low, double high, double pixels)
{
    LogTicks t;
    if (!(low > 0.0) || !(high > low) || !std::isfinite(high))
        return t;
    // No screen is longer; beyond it the count of majors would overflow an int.
    const double length = pixels >= 1.0 && std::isfinite(pixels) ? std::min(pixels, 1e7) : DefaultLogAxisPixels;
    const int most = std::max(2, int(length / PixelsPerLogMajor));
    const double lowLog = std::log10(low), highLog = std::log10(high);
    const double decades = highLog - lowLog;
    const double perDecade = length / decades;
    // One decade beyond each end: the logarithm may be a little off at a power of ten.
    const int first = int(std::floor(lowLog)) - 1, last = int(std::ceil(highLog)) + 1;

    // Every k decades, k from 1, 2, 3, 5 times powers of ten, the first that fits.
    int step = 1;
    for (int scale = 1; scale <= 1000; scale *= 10) {
        bool fits = false;
        for (int m : { 1, 2, 3, 5 }) {
            step = m * scale;
            const int count = int(std::floor(highLog / step) - std::ceil(lowLog / step)) + 1;
            if (count <= most) {
                fits = true;
                break;
            }
        }
        if (fits)
            break;
    }
    for (int e = first; e <= last; ++e) {
        const double v = powerOfTen(e);
        if (!inRange(v, low, high))
            continue;
        // Floor division: e = -3 is a multiple of 3, -2 is not.
        if (((e % step) + step) % step == 0)
            t.majors.append(v);
        else if (decades <= MaxDecadeMinors)
            t.minors.append(v);
    }

    static constexpr int between[] = { 2, 3, 4, 5, 6, 7, 8, 9 };
    static constexpr int oneTwoFive[] = { 1, 2, 5 };
    static constexpr int others[] = { 3, 4, 6, 7, 8, 9 };
    static constexpr int all[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const bool roomForMinors = perDecade * std::log10(9.0 / 8.0) >= MinorGapPixels;
    if (t.majors.size() < 3 && decades <= 2.0) {
        // A decade or two: 1, 2 and 5 times each decade say more, where they fit. A wider
        // range keeps its few decades: any finer ticks would crowd it.
        const QList<double> finer = multiples(first, last, oneTwoFive, 3, low, high);
        if (finer.size() >= 2 && finer.size() <= most) {
            t.majors = finer;
            t.minors = roomForMinors ? multiples(first, last, others, 6, low, high) : QList<double>();
        } else if (t.majors.size() < 2) {
            t.minors.clear();
            t.majors = multiples(first, last, all, 9, low, high);
            if (t.majors.size() < 2 || t.majors.size() > most) {
                // Less than a ninth of a decade wide: ticks as on a linear axis.
                VelPlotAxis linear;
                linear.setTickMarks(low, high - low);
                t.majors = linear.majorTickMarks();
                t.minors = linear.minorTickMarks();
            }
        } else if (roomForMinors) {
            t.minors = multiples(first, last, between, 8, low, high);
        }
    } else if (step == 1 && roomForMinors) {
        t.minors = multiples(first, last, between, 8, low, high);
    }
    return t;
}

QString powerOfTenLabel(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0");
    const double magnitude = std::abs(value);
    const int e = int(std::floor(std::log10(magnitude)));
    // The logarithm may fall a unit short of a power of ten, or reach it from below.
    int exponent = e;
    if (powerOfTen(e + 1) <= magnitude)
        exponent = e + 1;
    else if (powerOfTen(e) > magnitude)
        exponent = e - 1;
    const QString sign = value < 0.0 ? QStringLiteral("\u2212") : QString();
    const double power = powerOfTen(exponent);
    if (!(power > 0.0)) // below the smallest double's decade
        return QString::number(value, 'g', 6);
    const double mantissa = magnitude / power;
    if (mantissa == 1.0)
        return sign + QStringLiteral("10") + superscript(exponent);
    if (exponent >= -3 && exponent < 4)
        return sign + QString::number(magnitude, 'g', 6);
    return sign + QString::number(mantissa, 'g', 6) + QStringLiteral("\u00d710") + superscript(exponent);
}

} // namespace VelPlotInternal
