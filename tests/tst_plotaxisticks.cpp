// Tick labels written by a formatter, and date and time axes: where their ticks fall on the
// calendar of a time zone and what their labels read.

#include <VelPlotAxis.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// Checks the ticks and labels a VelPlotAxis lays out on its own, with no widget and no picture. A
// test sets the kind of axis and how labels are written, calls setTickMarks() with a start and a
// length, and reads majors, minors and labels back; some change a setting afterwards and expect
// the axis to follow without a second call. Times are seconds since the epoch, made from ISO
// strings by utc() and utcList(); near() compares them and describe() words a failure. The
// calendar cases are tables, with a _data function supplying rows to the function it is named
// after.
class tst_PlotAxisTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatterWritesLabels();
    void formatterLeavesPositions();
    void formatterGetsTheSpacing_data();
    void formatterGetsTheSpacing();
    void formatterMayDropItself();
    void defaultLabelsAreTheFormat();
    void dateTimeSettings();
    void dateTicks_data();
    void dateTicks();
    void minorDateTicks_data();
    void minorDateTicks();
    void dateTicksFollowSettingsLater();
    void dateRangesOffTheCalendar_data();
    void dateRangesOffTheCalendar();
    void dateTickLabel();
};

namespace {

double utc(const char *iso)
{
    // The offset in the string decides the instant: "2026-03-29T00:00:00+01:00" is 23:00 UTC on
    // the 28th. A string without an offset or Z would be read in the machine's local time.
    // Dividing by 1000.0 keeps the milliseconds as a fraction.
    return double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs)
                          .toMSecsSinceEpoch())
            / 1000.0;
}

QList<double> utcList(const QStringList &isos)
{
    QList<double> values;
    for (const QString &iso : isos)
        values.append(utc(iso.toLatin1().constData()));
    return values;
}

QByteArray describe(const QList<double> &values, const QTimeZone &zone)
{
    QStringList parts;
    // Rounds to the nearest millisecond, as a fraction such as .200 is not exact in a double and
    // cutting it off could show one millisecond less.
    for (double v : values)
        parts.append(QDateTime::fromMSecsSinceEpoch(std::llround(v * 1000.0), zone)
                             .toString(Qt::ISODateWithMs));
    return parts.join(QStringLiteral(", ")).toUtf8();
}

bool near(const QList<double> &actual, const QList<double> &expected)
{
    // Must come first, as the loop indexes both lists by the size of one.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // Around the year 2026 neighbouring doubles are about 2.4e-7 seconds apart, so fractions
        // of a second cannot be expected to match exactly; a microsecond is still far below the
        // calendar's millisecond.
        if (std::abs(actual.at(i) - expected.at(i)) > 1e-6)
            return false;
    }
    return true;
}

} // namespace

void tst_PlotAxisTicks::formatterWritesLabels()
{
    VelPlotAxis axis;
    axis.setTickMarks(0.0, 10.0);
    // The formatter gets the value and the spacing of the ticks. From 0 to 10 the ticks are 0, 4
    // and 8, so the step is 4, also for tickLabel(2.5), which is no tick at all.
    axis.setTickLabelFormatter([](double value, double step) {
        return QStringLiteral("%1 by %2").arg(value).arg(step);
    });
    QCOMPARE(axis.majorTickLabels(), QStringList({ "0 by 4", "4 by 4", "8 by 4" }));
    QCOMPARE(axis.tickLabel(2.5), QStringLiteral("2.5 by 4"));
    QVERIFY(axis.tickLabelFormatter());

    // An empty function takes the formatter away, and the labels already laid must be written
    // again as plain numbers.
    axis.setTickLabelFormatter({});
    QVERIFY(!axis.tickLabelFormatter());
    QCOMPARE(axis.majorTickLabels(), QStringList({ "0", "4", "8" }));
    QCOMPARE(axis.tickLabel(2.5), QStringLiteral("2.5"));
}

void tst_PlotAxisTicks::formatterLeavesPositions()
{
    VelPlotAxis plain;
    plain.setTickMarks(-5.0, 10.0);
    VelPlotAxis formatted;
    // Set before the ticks are laid, so a formatter with an influence on the positions would show
    // it here. Fitting ticks to the width of their texts is left to the widget.
    formatted.setTickLabelFormatter([](double, double) { return QStringLiteral("a rather long label"); });
    formatted.setTickMarks(-5.0, 10.0);
    QCOMPARE(formatted.majorTickMarks(), plain.majorTickMarks());
    QCOMPARE(formatted.minorTickMarks(), plain.minorTickMarks());
}

void tst_PlotAxisTicks::formatterGetsTheSpacing_data()
{
    QTest::addColumn<bool>("dateTime");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("step");

    QTest::newRow("number rule, 0 to 7") << false << 0.0 << 7.0 << 2.0;
    // The columns are start and length, not start and end: 3 to 5 is a length of 2.
    QTest::newRow("number rule, 3 to 5") << false << 3.0 << 2.0 << 0.5;
    QTest::newRow("a day in hours") << true << utc("2026-06-01T00:00:00Z") << 86400.0 << 21600.0;
    QTest::newRow("a minute in seconds") << true << utc("2026-06-01T00:00:00Z") << 60.0 << 10.0;
    // Months differ in length, so the step handed over is the average one of the Gregorian
    // calendar: 365.2425 days * 86400 / 12 = 2629746 seconds.
    QTest::newRow("months at their average length")
            << true << utc("2026-01-01T00:00:00Z") << 180.0 * 86400.0 << 2629746.0;
}

void tst_PlotAxisTicks::formatterGetsTheSpacing()
{
    QFETCH(bool, dateTime);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, step);

    VelPlotAxis axis;
    if (dateTime)
        axis.setDateTimeAxis();
    QList<double> steps;
    // Records the step of each call and returns an empty text. It is installed before
    // setTickMarks(), so laying the ticks is what calls it, and the check for an empty list proves
    // that it did.
    axis.setTickLabelFormatter([&steps](double, double s) {
        steps.append(s);
        return QString();
    });
    axis.setTickMarks(start, length);
    QVERIFY(!steps.isEmpty());
    for (double s : std::as_const(steps))
        QCOMPARE(s, step);
}

void tst_PlotAxisTicks::formatterMayDropItself()
{
    VelPlotAxis axis;
    int calls = 0;
    axis.setTickLabelFormatter([&axis, &calls](double value, double) {
        ++calls;
        // Replaces the function while it runs, so the axis has to keep the running one alive until
        // it returns. After this line the lambda uses its argument and no captures.
        axis.setTickLabelFormatter({}); // ends the function that is running
        return QString::number(value + 1000.0);
    });
    axis.setTickMarks(0.0, 10.0);
    QVERIFY(calls > 0);
    // The formatter is gone for good: it would have written 1001.
    QCOMPARE(axis.tickLabel(1.0), QStringLiteral("1"));
}

void tst_PlotAxisTicks::defaultLabelsAreTheFormat()
{
    VelPlotAxis axis;
    axis.setTickLabelFormat('f', 6, 2);
    axis.setTickMarks(-5.0, 10.0);
    QStringList expected;
    for (double v : axis.majorTickMarks())
        expected.append(axis.tickLabel(v));
    QCOMPARE(axis.majorTickLabels(), expected);
    // Width 6 and precision 2 pad -4.00, five characters long, with one space in front.
    QCOMPARE(axis.majorTickLabels().first(), QStringLiteral(" -4.00"));

    // A format set later writes the labels again.
    axis.setTickLabelFormat('t');
    // Format t reads the value as hours of a day and wraps it into 24: the ticks -4, 0 and 4
    // become 20:00, 00:00 and 04:00.
    QCOMPARE(axis.majorTickLabels(), QStringList({ "20:00", "00:00", "04:00" }));
}

void tst_PlotAxisTicks::dateTimeSettings()
{
    VelPlotAxis axis;
    QVERIFY(!axis.isDateTimeAxis());
    QCOMPARE(axis.timeZone(), QTimeZone::utc());
    axis.setDateTimeAxis(Qt::LocalTime);
    QVERIFY(axis.isDateTimeAxis());
    QCOMPARE(axis.timeZone(), QTimeZone::systemTimeZone());
    axis.setDateTimeAxis(QTimeZone("Europe/Berlin"));
    QCOMPARE(axis.timeZone().id(), QByteArray("Europe/Berlin"));
    axis.setDateTimeAxis(QTimeZone("No/Such_Zone"));
    // An id that is not known makes an invalid QTimeZone, and the axis falls back to UTC instead
    // of keeping Berlin from the call before.
    QCOMPARE(axis.timeZone(), QTimeZone::utc());
    // Names the kind of time but no offset, so there is nothing to apply and UTC is expected
    // again.
    axis.setDateTimeAxis(Qt::OffsetFromUTC);
    QCOMPARE(axis.timeZone(), QTimeZone::utc());
    axis.setNumberAxis();
    QVERIFY(!axis.isDateTimeAxis());
}

void tst_PlotAxisTicks::dateTicks_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // Majors are given in UTC because local times cannot tell the two passes of a repeated hour
    // apart; the labels hold the local reading.
    QTest::addColumn<QStringList>("majors"); // UTC
    QTest::addColumn<QStringList>("labels");

    // Ticks stay one hour apart in real time, and 01:00 UTC already reads 03:00. The date stands
    // under the first label inside the range, here 01:00, and not under the one on the lower
    // limit.
    QTest::newRow("Berlin, spring: 02:00 never shows")
            << QByteArray("Europe/Berlin") << utc("2026-03-29T00:00:00+01:00")
            << utc("2026-03-29T06:00:00+02:00")
            << QStringList { "2026-03-28T23:00:00Z", "2026-03-29T00:00:00Z", "2026-03-29T01:00:00Z",
                             "2026-03-29T02:00:00Z", "2026-03-29T03:00:00Z", "2026-03-29T04:00:00Z" }
            << QStringList { "00:00", "01:00\nMar 29", "03:00", "04:00", "05:00", "06:00" };
    // 00:00 and 01:00 UTC both read 02:00 in Berlin, first in summer time and then in winter time,
    // and both keep their tick.
    QTest::newRow("Berlin, autumn: 02:00 shows twice")
            << QByteArray("Europe/Berlin") << utc("2026-10-25T00:00:00+02:00")
            << utc("2026-10-25T04:00:00+01:00")
            << QStringList { "2026-10-24T22:00:00Z", "2026-10-24T23:00:00Z", "2026-10-25T00:00:00Z",
                             "2026-10-25T01:00:00Z", "2026-10-25T02:00:00Z", "2026-10-25T03:00:00Z" }
            << QStringList { "00:00", "01:00\nOct 25", "02:00", "02:00", "03:00", "04:00" };
    // Day ticks follow local midnight, not a fixed 86400 seconds: 25 October lasts 25 hours, so
    // midnight moves from 22:00 to 23:00 UTC.
    QTest::newRow("Berlin, local midnights around the autumn change")
            << QByteArray("Europe/Berlin") << utc("2026-10-23T00:00:00+02:00")
            << utc("2026-10-28T00:00:00+01:00")
            << QStringList { "2026-10-22T22:00:00Z", "2026-10-23T22:00:00Z", "2026-10-24T22:00:00Z",
                             "2026-10-25T23:00:00Z", "2026-10-26T23:00:00Z", "2026-10-27T23:00:00Z" }
            << QStringList { "Oct 23", "Oct 24\n2026", "Oct 25", "Oct 26", "Oct 27", "Oct 28" };
    // Ticks stand on local hours divisible by six. From 00:00 to 06:00 only five hours pass, 05:00
    // to 10:00 UTC, and the later gaps are six again.
    QTest::newRow("New York, six hours across the spring change: 5 hours after midnight")
            << QByteArray("America/New_York") << utc("2026-03-08T00:00:00-05:00")
            << utc("2026-03-09T00:00:00-04:00")
            << QStringList { "2026-03-08T05:00:00Z", "2026-03-08T10:00:00Z", "2026-03-08T16:00:00Z",
                             "2026-03-08T22:00:00Z", "2026-03-09T04:00:00Z" }
            << QStringList { "00:00", "06:00\nMar 8", "12:00", "18:00", "00:00" };
    QTest::newRow("New York, local midnights around the spring change")
            << QByteArray("America/New_York") << utc("2026-03-06T00:00:00-05:00")
            << utc("2026-03-11T00:00:00-04:00")
            << QStringList { "2026-03-06T05:00:00Z", "2026-03-07T05:00:00Z", "2026-03-08T05:00:00Z",
                             "2026-03-09T04:00:00Z", "2026-03-10T04:00:00Z", "2026-03-11T04:00:00Z" }
            << QStringList { "Mar 6", "Mar 7\n2026", "Mar 8", "Mar 9", "Mar 10", "Mar 11" };
    // With an offset of 5:30 a tick on a whole local hour falls on a half hour in UTC. The date
    // under the label is the local one, 1 January, while it is still 31 December in UTC.
    QTest::newRow("Kolkata: whole local hours at half past in UTC")
            << QByteArray("Asia/Kolkata") << utc("2026-01-01T00:00:00+05:30")
            << utc("2026-01-01T05:00:00+05:30")
            << QStringList { "2025-12-31T18:30:00Z", "2025-12-31T19:30:00Z", "2025-12-31T20:30:00Z",
                             "2025-12-31T21:30:00Z", "2025-12-31T22:30:00Z", "2025-12-31T23:30:00Z" }
            << QStringList { "00:00", "01:00\nJan 1", "02:00", "03:00", "04:00", "05:00" };
    // The range starts in mid-January, so the first major is 1 February. It lies inside the range
    // and therefore carries the year itself, unlike in the next row.
    QTest::newRow("months of every length")
            << QByteArray("UTC") << utc("2026-01-15T00:00:00Z") << utc("2026-07-15T00:00:00Z")
            << QStringList { "2026-02-01T00:00:00Z", "2026-03-01T00:00:00Z", "2026-04-01T00:00:00Z",
                             "2026-05-01T00:00:00Z", "2026-06-01T00:00:00Z", "2026-07-01T00:00:00Z" }
            << QStringList { "Feb\n2026", "Mar", "Apr", "May", "Jun", "Jul" };
    // October lies on the limit, so November carries the year, and January carries it again
    // because it has changed.
    QTest::newRow("months: the year where it changes")
            << QByteArray("UTC") << utc("2026-10-01T00:00:00Z") << utc("2027-03-01T00:00:00Z")
            << QStringList { "2026-10-01T00:00:00Z", "2026-11-01T00:00:00Z", "2026-12-01T00:00:00Z",
                             "2027-01-01T00:00:00Z", "2027-02-01T00:00:00Z", "2027-03-01T00:00:00Z" }
            << QStringList { "Oct", "Nov\n2026", "Dec", "Jan\n2027", "Feb", "Mar" };
    QTest::newRow("a leap day")
            << QByteArray("UTC") << utc("2024-02-27T00:00:00Z") << utc("2024-03-02T12:00:00Z")
            << QStringList { "2024-02-27T00:00:00Z", "2024-02-28T00:00:00Z", "2024-02-29T00:00:00Z",
                             "2024-03-01T00:00:00Z", "2024-03-02T00:00:00Z" }
            << QStringList { "Feb 27", "Feb 28\n2024", "Feb 29", "Mar 1", "Mar 2" };
    QTest::newRow("milliseconds")
            << QByteArray("UTC") << utc("2026-12-21T12:00:30.200Z") << utc("2026-12-21T12:00:30.450Z")
            << QStringList { "2026-12-21T12:00:30.200Z", "2026-12-21T12:00:30.250Z",
                             "2026-12-21T12:00:30.300Z", "2026-12-21T12:00:30.350Z",
                             "2026-12-21T12:00:30.400Z", "2026-12-21T12:00:30.450Z" }
            << QStringList { "12:00:30.200", "12:00:30.250\nDec 21", "12:00:30.300", "12:00:30.350",
                             "12:00:30.400", "12:00:30.450" };
    QTest::newRow("seconds")
            << QByteArray("UTC") << utc("2026-12-21T11:59:50Z") << utc("2026-12-21T12:00:40Z")
            << QStringList { "2026-12-21T11:59:50Z", "2026-12-21T12:00:00Z", "2026-12-21T12:00:10Z",
                             "2026-12-21T12:00:20Z", "2026-12-21T12:00:30Z", "2026-12-21T12:00:40Z" }
            << QStringList { "11:59:50", "12:00:00\nDec 21", "12:00:10", "12:00:20", "12:00:30",
                             "12:00:40" };
    QTest::newRow("centuries")
            << QByteArray("UTC") << utc("1600-01-01T00:00:00Z") << utc("2400-01-01T00:00:00Z")
            << QStringList { "1600-01-01T00:00:00Z", "1800-01-01T00:00:00Z", "2000-01-01T00:00:00Z",
                             "2200-01-01T00:00:00Z", "2400-01-01T00:00:00Z" }
            << QStringList { "1600", "1800", "2000", "2200", "2400" };
    // Majors fall on multiples of 2000 years. The range starts in the year 1 and ends in 9999, so
    // 2000 is the first of them and 8000 the last.
    QTest::newRow("nearly the whole calendar")
            << QByteArray("UTC") << utc("0001-02-01T00:00:00Z") << utc("9999-06-01T00:00:00Z")
            << QStringList { "2000-01-01T00:00:00Z", "4000-01-01T00:00:00Z", "6000-01-01T00:00:00Z",
                             "8000-01-01T00:00:00Z" }
            << QStringList { "2000", "4000", "6000", "8000" };
}

void tst_PlotAxisTicks::dateTicks()
{
    QFETCH(QByteArray, zone);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QStringList, majors);
    QFETCH(QStringList, labels);

    const QTimeZone tz(zone);
    // Without the zone's data on the machine the axis would fall back to UTC and fail on its
    // ticks, so the missing zone is reported first.
    QVERIFY(tz.isValid());
    VelPlotAxis axis;
    axis.setDateTimeAxis(tz);
    axis.setTickMarks(start, end - start);
    QVERIFY2(near(axis.majorTickMarks(), utcList(majors)), describe(axis.majorTickMarks(), QTimeZone::utc()));
    QCOMPARE(axis.majorTickLabels(), labels);
    // Minor ticks may lie on the limits but not beyond them; which ones there are is left to
    // minorDateTicks().
    for (double minor : axis.minorTickMarks())
        QVERIFY(minor >= start && minor <= end);
}

void tst_PlotAxisTicks::minorDateTicks_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QStringList>("minors"); // local wall-clock times, or the days
    QTest::addColumn<double>("evenly"); // the spacing of all ticks together, if even

    // The range reads 00:00 to 03:00 but lasts four hours, as the hour from 02:00 comes twice.
    // That makes 4 * 3 = 12 minors, with 02:15 to 02:45 listed two times.
    QTest::newRow("quarter hours go on evenly through the repeated hour")
            << QByteArray("Europe/Berlin") << utc("2026-10-25T00:00:00+02:00")
            << utc("2026-10-25T03:00:00+01:00")
            << QStringList { "00:15", "00:30", "00:45", "01:15", "01:30", "01:45",
                             "02:15", "02:30", "02:45", "02:15", "02:30", "02:45" }
            << 900.0;
    // On 25 October seven hours pass between 00:00 and 06:00, so the ticks are not evenly spaced
    // in seconds, and the 0.0 leaves that check out.
    QTest::newRow("six hours of a 25-hour day")
            << QByteArray("Europe/Berlin") << utc("2026-10-24T00:00:00+02:00")
            << utc("2026-10-27T00:00:00+01:00")
            << QStringList { "06:00", "12:00", "18:00", "06:00", "12:00", "18:00", "06:00", "12:00", "18:00" }
            << 0.0;
    // Weeks are counted from the first of each month, so the last gap varies: from 22 January to 1
    // February is ten days, from 22 February to 1 March seven.
    QTest::newRow("weeks of a month: days 8, 15 and 22")
            << QByteArray("UTC") << utc("2026-01-01T00:00:00Z") << utc("2026-04-01T00:00:00Z")
            << QStringList { "8", "15", "22", "8", "15", "22", "8", "15", "22" } << 0.0;
}

void tst_PlotAxisTicks::minorDateTicks()
{
    QFETCH(QByteArray, zone);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QStringList, minors);
    QFETCH(double, evenly);

    const QTimeZone tz(zone);
    VelPlotAxis axis;
    axis.setDateTimeAxis(tz);
    axis.setTickMarks(start, end - start);
    // Tells the two forms of expected text apart by length: "8" or "15" is a day of the month,
    // "00:15" a time. The list must not be empty.
    const bool days = minors.first().size() <= 2;
    QStringList actual;
    for (double v : axis.minorTickMarks()) {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(std::llround(v * 1000.0), tz);
        actual.append(days ? QString::number(time.date().day()) : time.toString(QStringLiteral("HH:mm")));
    }
    if (evenly > 0.0) {
        QList<double> all = axis.majorTickMarks() + axis.minorTickMarks();
        // The joined list holds the majors first and the minors after them, so it needs sorting
        // before neighbours can be compared.
        std::sort(all.begin(), all.end());
        for (qsizetype i = 1; i < all.size(); ++i)
            QCOMPARE(all.at(i) - all.at(i - 1), 900.0);
    }
    QCOMPARE(actual, minors);
}

void tst_PlotAxisTicks::dateTicksFollowSettingsLater()
{
    // Limits come first in a widget; making the axis a date axis then lays its ticks again.
    VelPlotAxis axis;
    const double start = utc("2024-02-27T00:00:00Z");
    axis.setTickMarks(start, 4.5 * 86400.0);
    const QList<double> numbers = axis.majorTickMarks();
    axis.setDateTimeAxis();
    // The range is that of the leap day row above, whose third label is Feb 29. value(2) gives an
    // empty string if there are fewer labels, so the comparison fails without an index out of
    // range.
    QCOMPARE(axis.majorTickLabels().value(2), QStringLiteral("Feb 29"));
    axis.setNumberAxis();
    // Going back to numbers must lay the very ticks the axis had before it was a date axis.
    QCOMPARE(axis.majorTickMarks(), numbers);
}

void tst_PlotAxisTicks::dateRangesOffTheCalendar_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("asNumbers");

    QTest::newRow("NaN start") << nan << 10.0 << true;
    QTest::newRow("NaN length") << 0.0 << nan << true;
    QTest::newRow("infinite length") << 0.0 << inf << true;
    QTest::newRow("zero length") << 0.0 << 0.0 << true;
    // 1.6e13 seconds are about 507,000 years to either side of 1970, far outside the calendar, so
    // the axis is expected to count plainly.
    QTest::newRow("a million years about 1970") << -1.6e13 << 3.2e13 << true;
    QTest::newRow("beyond the year 9999") << 3e11 << 86400.0 << true;
    QTest::newRow("the largest doubles") << -1.7e308 << 1.7e308 << true;
    // Shorter than the calendar's millisecond but at a valid date. What ticks it gets is left open
    // here; their number and labels are still checked.
    QTest::newRow("a microsecond") << utc("2026-01-01T00:00:00Z") << 1e-6 << false;
    QTest::newRow("a nanosecond past the epoch") << 0.0 << 1e-9 << false;
}

void tst_PlotAxisTicks::dateRangesOffTheCalendar()
{
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(bool, asNumbers);

    VelPlotAxis numbers;
    numbers.setTickMarks(start, length);
    VelPlotAxis axis;
    axis.setDateTimeAxis(QTimeZone("Europe/Berlin"));
    axis.setTickMarks(start, length);
    // The limits on the counts hold for each row, so a range with NaN, an infinite or a tiny
    // length must not make the axis pile up ticks. Every major must have its label, too.
    QVERIFY(axis.majorTickMarks().size() <= 10);
    QVERIFY(axis.minorTickMarks().size() <= 100);
    QCOMPARE(axis.majorTickLabels().size(), axis.majorTickMarks().size());
    // Off the calendar a date axis must match, in ticks and labels, a number axis given the same
    // range.
    if (asNumbers) {
        QCOMPARE(axis.majorTickMarks(), numbers.majorTickMarks());
        QCOMPARE(axis.majorTickLabels(), numbers.majorTickLabels());
    }
}

void tst_PlotAxisTicks::dateTickLabel()
{
    VelPlotAxis axis;
    axis.setDateTimeAxis(QTimeZone("Europe/Berlin"));
    const double noon = utc("2026-12-21T11:00:00Z");
    QCOMPARE(axis.tickLabel(noon), QStringLiteral("2026-12-21 12:00:00")); // no ticks laid yet
    axis.setTickMarks(noon, 86400.0);
    // The label follows the spacing last laid: over one day a time will do, over thirty days the
    // date. 11:00 UTC is noon in Berlin's winter time, and the single label has no second line.
    QCOMPARE(axis.tickLabel(noon), QStringLiteral("12:00"));
    axis.setTickMarks(noon, 30 * 86400.0);
    QCOMPARE(axis.tickLabel(noon), QStringLiteral("Dec 21"));
    // Values no calendar can hold are written as numbers, though the axis is still a date axis.
    QCOMPARE(axis.tickLabel(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("nan"));
    QCOMPARE(axis.tickLabel(1e300), QStringLiteral("1e+300"));
}

QTEST_MAIN(tst_PlotAxisTicks)
#include "tst_plotaxisticks.moc"
