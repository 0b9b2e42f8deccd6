/*
 * Tests VelPlotAxis without a widget: its stored settings, the tick positions it picks for a range
 * and the text it makes for a value. setTickMarks() takes a start and a length, not an end, and
 * replaces both tick lists; tickLabel() goes by the format, width and precision set last. Format
 * 't' reads the value as hours and gives a clock time, while the other formats tested give a
 * number. Tick lists are compared with a tolerance, since steps such as 0.1 have no exact double.
 */
#include <VelPlotAxis.h>

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

class tst_PlotAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void setters();
    void tickMarks_data();
    void tickMarks();
    void emptyRangeClearsEarlierTicks_data();
    void emptyRangeClearsEarlierTicks();
    void timeLabels_data();
    void timeLabels();
    void timeLabelsOfAnyMagnitude_data();
    void timeLabelsOfAnyMagnitude();
    void numberLabels_data();
    void numberLabels();
    void absurdFieldsStayBounded_data();
    void absurdFieldsStayBounded();
};

namespace {

using Ticks = QList<double>;

// Lists the values from one end to the other, leaving out those in except, so that a row can name
// the minor ticks as a regular run minus the major ones. The step must be above 0, or the loop
// would not reach its end.
Ticks steps(double from, double to, double step, const Ticks &except = {})
{
    Ticks result;
    // The slack of a millionth of a step keeps the last value when rounding puts it just above the
    // end.
    for (int i = 0; from + i * step <= to + step * 1e-6; ++i) {
        // Multiplying afresh keeps rounding errors from piling up as they would with repeated
        // addition.
        const double v = from + i * step;
        bool skip = false;
        // Compared with the same slack, because a computed 0.1 + 3 * 0.1 need not equal the
        // literal 0.4.
        for (double e : except)
            skip = skip || std::abs(v - e) < step * 1e-6;
        if (!skip)
            result.append(v);
    }
    return result;
}

// Order and count must match; positions may differ by 1e-12 of the range, which is 1e-11 for a
// length of 10.
bool sameTicks(const Ticks &actual, const Ticks &expected, double length)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > length * 1e-12)
            return false;
    }
    return true;
}

// Returns a QByteArray because QVERIFY2 takes its message as a C string, to which that converts.
QByteArray describe(const Ticks &ticks)
{
    QStringList parts;
    for (double t : ticks)
        parts.append(QString::number(t, 'g', 17));
    return parts.join(QStringLiteral(", ")).toLatin1();
}

} // namespace

void tst_PlotAxis::defaults()
{
    const VelPlotAxis axis;
    QVERIFY(axis.isVisible());
    QVERIFY(!axis.areTickLabelsShown());
    QVERIFY(axis.label().isEmpty());
    QCOMPARE(axis.tickLabelFormat(), 'g');
    QCOMPARE(axis.tickLabelWidth(), 0);
    QCOMPARE(axis.tickLabelPrecision(), -1);
    QVERIFY(axis.majorTickMarks().isEmpty());
    QVERIFY(axis.minorTickMarks().isEmpty());
    QCOMPARE(VelPlotAxis(QStringLiteral("Time")).label(), QStringLiteral("Time"));
}

void tst_PlotAxis::setters()
{
    VelPlotAxis axis;
    // Visibility and tick labels are separate switches: changing one must leave the other as it
    // was.
    axis.setVisible(false);
    axis.setTickLabelsShown(true);
    QVERIFY(!axis.isVisible());
    QVERIFY(axis.areTickLabelsShown());
    axis.setVisible(true);
    QVERIFY(axis.isVisible());
    QVERIFY(axis.areTickLabelsShown());

    axis.setLabel(QStringLiteral("Height"));
    QCOMPARE(axis.label(), QStringLiteral("Height"));
    // The values are stored as given; tickLabel() has to cope with them when it makes the text.
    axis.setTickLabelFormat('Q', -12, 99);
    QCOMPARE(axis.tickLabelFormat(), 'Q');
    QCOMPARE(axis.tickLabelWidth(), -12);
    QCOMPARE(axis.tickLabelPrecision(), 99);
}

void tst_PlotAxis::tickMarks_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("length");
    QTest::addColumn<Ticks>("major");
    QTest::addColumn<Ticks>("minor");

    // Major ticks lie on multiples of the spacing, and 10 is no multiple of 4. It is still a minor
    // tick, as these are 4 / 4 = 1 apart.
    QTest::newRow("0 to 10: spacing 4, upper end is a minor tick")
            << 0.0 << 10.0 << Ticks { 0, 4, 8 } << Ticks { 1, 2, 3, 5, 6, 7, 9, 10 };
    QTest::newRow("0 to 1: spacing 0.4")
            << 0.0 << 1.0 << Ticks { 0, 0.4, 0.8 }
            << Ticks { 0.1, 0.2, 0.3, 0.5, 0.6, 0.7, 0.9, 1.0 };
    // The first major tick is the first multiple of 4 inside the range, -4, and not x0 itself.
    QTest::newRow("negative x0 keeps both ends as minor ticks")
            << -5.0 << 10.0 << Ticks { -4, 0, 4 } << Ticks { -5, -3, -2, -1, 1, 2, 3, 5 };
    QTest::newRow("0 to 7: spacing 2 in four parts")
            << 0.0 << 7.0 << Ticks { 0, 2, 4, 6 } << steps(0.5, 7, 0.5, { 2, 4, 6 });
    // The second number is the length, so the range is 3 to 5; minor ticks are 0.5 / 5 = 0.1
    // apart.
    QTest::newRow("3 to 5: spacing 0.5 in five parts")
            << 3.0 << 2.0 << Ticks { 3, 3.5, 4, 4.5, 5 }
            << steps(3.1, 4.9, 0.1, { 3.5, 4, 4.5 });
    // The range is 1 to 26. Minor ticks must also be filled in before the first major tick, at 1
    // to 4, and after the last, at 26.
    QTest::newRow("minor ticks below the first major tick")
            << 1.0 << 25.0 << Ticks { 5, 10, 15, 20, 25 }
            << steps(1, 26, 1, { 5, 10, 15, 20, 25 });
    // 1.2 + 0.3 comes out one unit in the last place above 1.5, so 1.5 is no tick.
    QTest::newRow("length 1.5: spacing 0.4 in four parts")
            << 0.0 << 1.5 << Ticks { 0, 0.4, 0.8, 1.2 } << steps(0.1, 1.4, 0.1, { 0.4, 0.8, 1.2 });
    // The logarithm of 0.15 is about -0.82, which truncates to 0 but rounds down to -1. The ticks
    // come out 0.1 apart, with minor ones every 0.1 / 5 = 0.02.
    QTest::newRow("length 0.15 has exponent 0, not -1")
            << 0.0 << 0.15 << Ticks { 0, 0.1 } << Ticks { 0.02, 0.04, 0.06, 0.08, 0.12, 0.14 };
    QTest::newRow("large values")
            << 1e6 << 3e5 << steps(1e6, 1.3e6, 1e5) << steps(1.02e6, 1.28e6, 2e4, steps(1.1e6, 1.2e6, 1e5));
}

void tst_PlotAxis::tickMarks()
{
    QFETCH(double, x0);
    QFETCH(double, length);
    QFETCH(Ticks, major);
    QFETCH(Ticks, minor);

    VelPlotAxis axis;
    axis.setTickMarks(x0, length);
    QVERIFY2(sameTicks(axis.majorTickMarks(), major, length), describe(axis.majorTickMarks()));
    QVERIFY2(sameTicks(axis.minorTickMarks(), minor, length), describe(axis.minorTickMarks()));
}

void tst_PlotAxis::emptyRangeClearsEarlierTicks_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("length");

    QTest::newRow("zero length") << 0.0 << 0.0;
    QTest::newRow("negative length") << 0.0 << -3.0;
    // NaN compares false with everything, so a plain test for length <= 0 would let it through.
    QTest::newRow("NaN length") << 0.0 << nan;
    QTest::newRow("NaN x0") << nan << 1.0;
    QTest::newRow("infinite length") << 0.0 << inf;
    QTest::newRow("infinite x0") << -inf << 1.0;
}

void tst_PlotAxis::emptyRangeClearsEarlierTicks()
{
    QFETCH(double, x0);
    QFETCH(double, length);

    VelPlotAxis axis;
    // Fills the lists first; on a new axis they are empty anyway and the checks below would prove
    // nothing.
    axis.setTickMarks(0, 10);
    QVERIFY(!axis.majorTickMarks().isEmpty());
    axis.setTickMarks(x0, length);
    QVERIFY(axis.majorTickMarks().isEmpty());
    QVERIFY(axis.minorTickMarks().isEmpty());
}

void tst_PlotAxis::timeLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("half past seven") << 7.5 << QStringLiteral("07:30");
    QTest::newRow("negative wraps to the day before") << -0.5 << QStringLiteral("23:30");
    QTest::newRow("24 is midnight") << 24.0 << QStringLiteral("00:00");
    QTest::newRow("past a day") << 25.25 << QStringLiteral("01:15");
    // 0.999 * 60 is 59.94, and the minutes are cut off, not rounded up to 02:00.
    QTest::newRow("minutes truncated") << 1.999 << QStringLiteral("01:59");
    // The double nearest to 13.2 is slightly smaller, so its minutes come to just under 12 and are
    // cut to 11.
    QTest::newRow("13.2 falls just below 13:12") << 13.2 << QStringLiteral("13:11");
    // Three days have to be added: -48.25 + 72 = 23.75, which is 23:45.
    QTest::newRow("several days back") << -48.25 << QStringLiteral("23:45");
    // -1e-17 + 24 is exactly 24 in a double, so wrapping once can still leave hour 24, which must
    // read 00.
    QTest::newRow("tiny negative rounds up to midnight") << -1e-17 << QStringLiteral("00:00");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("--:--");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("--:--");
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity()
                                    << QStringLiteral("--:--");
}

void tst_PlotAxis::timeLabels()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    VelPlotAxis axis;
    axis.setTickLabelFormat('t', 0, -1);
    QCOMPARE(axis.tickLabel(value), text);
    // Field width and precision play no part in the time format.
    axis.setTickLabelFormat('t', 10, 3);
    QCOMPARE(axis.tickLabel(value), text);
}

void tst_PlotAxis::timeLabelsOfAnyMagnitude_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    // 2^60 * 24 is about 2.8e19, beyond a 64-bit integer, so the hours must be reduced to one day
    // before any conversion to an integer.
    QTest::newRow("huge multiple of 24") << std::ldexp(1.0, 60) * 24.0;
}

void tst_PlotAxis::timeLabelsOfAnyMagnitude()
{
    QFETCH(double, value);
    VelPlotAxis axis;
    axis.setTickLabelFormat('t', 0, -1);
    const QString text = axis.tickLabel(value);
    // Only the form is checked, from 00:00 to 23:59, not which time comes out.
    const QRegularExpression clock(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    QVERIFY2(clock.match(text).hasMatch(), qPrintable(text));
}

void tst_PlotAxis::numberLabels_data()
{
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Precision -1 stands for the default of six significant digits, which also turns 1234567 into
    // 1.23457e+06 below.
    QTest::newRow("default: six significant digits") << 'g' << 0 << -1 << 3.14159265 << QStringLiteral("3.14159");
    QTest::newRow("default: a tick of 0.4") << 'g' << 0 << -1 << 0.4 << QStringLiteral("0.4");
    QTest::newRow("default: large value") << 'g' << 0 << -1 << 1234567.0 << QStringLiteral("1.23457e+06");
    // The width is a minimum: "3.14" has four characters and gets two spaces in front, or behind
    // if the width is negative.
    QTest::newRow("f, width 6, precision 2: right-aligned") << 'f' << 6 << 2 << 3.14159 << QStringLiteral("  3.14");
    QTest::newRow("negative width aligns left") << 'f' << -6 << 1 << 2.5 << QStringLiteral("2.5   ");
    QTest::newRow("e with precision 2") << 'e' << 0 << 2 << 1500.0 << QStringLiteral("1.50e+03");
    QTest::newRow("capital G") << 'G' << 0 << -1 << 1e-10 << QStringLiteral("1E-10");
    QTest::newRow("NaN") << 'g' << 0 << -1 << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
}

void tst_PlotAxis::numberLabels()
{
    QFETCH(char, format);
    QFETCH(int, width);
    QFETCH(int, precision);
    QFETCH(double, value);
    QFETCH(QString, text);

    VelPlotAxis axis;
    axis.setTickLabelFormat(format, width, precision);
    QCOMPARE(axis.tickLabel(value), text);
}

void tst_PlotAxis::absurdFieldsStayBounded_data()
{
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("precision");

    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    QTest::newRow("largest width") << 'g' << max << -1;
    // The smallest int has no positive counterpart, so negating it to get a width would overflow.
    QTest::newRow("smallest width") << 'g' << min << -1;
    QTest::newRow("largest precision, f") << 'f' << 0 << max;
    QTest::newRow("largest precision, e") << 'e' << 0 << max;
    QTest::newRow("smallest precision") << 'g' << 0 << min;
    QTest::newRow("unknown format character") << char(-7) << 3 << 2;
}

void tst_PlotAxis::absurdFieldsStayBounded()
{
    QFETCH(char, format);
    QFETCH(int, width);
    QFETCH(int, precision);

    VelPlotAxis axis;
    axis.setTickLabelFormat(format, width, precision);
    // The getters must return the numbers unchanged; the bound applies to the text alone.
    QCOMPARE(axis.tickLabelWidth(), width);
    QCOMPARE(axis.tickLabelPrecision(), precision);
    for (double value : { 0.0, -1.5, 1e300, -1e-300 }) {
        const QString text = axis.tickLabel(value);
        QVERIFY(!text.isEmpty());
        // The bound has to leave room for long numbers: 1e300 in format 'f' already has 301 digits
        // before the point.
        QVERIFY2(text.size() <= 2500, qPrintable(QString::number(text.size())));
    }
}

// QTEST_MAIN defines main(), so this test builds as a program of its own.
QTEST_MAIN(tst_PlotAxis)
#include "tst_plotaxis.moc"
