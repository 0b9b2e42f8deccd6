// Ticks fitted to the axes' lengths, paddings fitted to the texts, and the plot title, as
// they show in the widget's picture.

#include <VelPlotAxis.h>
#include <VelPlotWidget.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <cmath>

// Checks the axis and title layout of a plot widget by its picture: a widget that is never shown
// is painted into an image, and the lit pixels are compared with what the axes report. configure()
// sets limits and the kind of axis, render() paints, inkRuns() turns a band of pixels into runs of
// text, and drawnMajors() lists the ticks whose labels should be there. Paddings that place a band
// are read after render(), so that they belong to the picture. Each test builds its own widgets,
// so no state passes from one to the next.
class tst_PlotAxisFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offByDefault();
    void horizontalLabelsKeepApart_data();
    void horizontalLabelsKeepApart();
    void verticalLabelsKeepApart_data();
    void verticalLabelsKeepApart();
    void longerAxisTakesMoreTicks_data();
    void longerAxisTakesMoreTicks();
    void majorTicksAreThoseDrawn();
    void formatterIsDrawnAndMeasured();
    void fittedPaddingsCutNothing_data();
    void fittedPaddingsCutNothing();
    void leftTitleIsWhole();
    void explicitPaddingsStay();
    void plotTitle();
    void emptyPlotTitleChangesNothing();
};

namespace {

using Run = QPair<int, int>; // first and last pixel

// The magenta ground has a grey value of 127, so isInk() takes a pixel the widget leaves unpainted
// for ink, and a gap in its background can fail a run count or an edge check.
QImage render(VelPlotWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Text is white on black; its antialiased edges are grey.
bool isInk(QRgb pixel)
{
    // Grey values go from 0 for black to 255 for white. The cut at 60 drops the faintest edge
    // pixels, so a run can be slightly narrower than the text it stands for; the width checks
    // below allow a few pixels of difference.
    return qGray(pixel) > 60;
}

// The runs of columns (or rows) holding ink within the band of rows (or columns) from
// bandFrom to bandTo; runs closer than join pixels count as one, as the letters of a label.
QList<Run> inkRuns(const QImage &image, Qt::Orientation along, int bandFrom, int bandTo, int join)
{
    const bool columns = along == Qt::Horizontal;
    const int length = columns ? image.width() : image.height();
    QList<Run> runs;
    for (int i = 0; i < length; ++i) {
        bool ink = false;
        // The band may reach outside the image: a negative start is clamped here, and the bound
        // check below skips positions past the far edge, which pixel() must not be asked for. The
        // loop ends at the first ink it meets.
        for (int j = std::max(bandFrom, 0); j <= bandTo && !ink; ++j) {
            if (j < (columns ? image.height() : image.width()))
                ink = isInk(columns ? image.pixel(i, j) : image.pixel(j, i));
        }
        if (!ink)
            continue;
        // join compares positions, not the blank between them: with join 6, ink at column 10 and
        // next at 16 is one run with five blank columns inside, while ink at 17 starts another. A
        // join of the image's full width or height gives a single run from the first ink to the
        // last.
        if (!runs.isEmpty() && i - runs.last().second <= join)
            runs.last().second = i;
        else
            runs.append({ i, i });
    }
    return runs;
}

QFont axisFontOf(const VelPlotWidget &w)
{
    // The axes write in the widget's font made two points smaller, so texts are measured with the
    // same copy. This needs a font sized in points, as pointSizeF() is -1 for one sized in pixels.
    QFont font = w.font();
    font.setPointSizeF(font.pointSizeF() - 2.0);
    return font;
}

// The major ticks of axis type that are drawn: strictly inside the plot area, with a label.
QList<double> drawnMajors(const VelPlotWidget &w, VelPlotWidget::Axis type)
{
    const bool horizontal = type == VelPlotWidget::BottomAxis;
    const QRectF data = w.dataRect();
    const double pixels = horizontal ? w.pixRect().width() : w.pixRect().height();
    QList<double> drawn;
    const VelPlotAxis *axis = w.axis(type);
    const QList<double> majors = axis->majorTickMarks();
    const bool log = w.isLogarithmic(horizontal ? Qt::Horizontal : Qt::Vertical);
    const auto along = [log](double v) { return log ? std::log10(v) : v; };
    // QRectF counts y downwards, so top() is the smaller y and here the lower limit of the data,
    // and bottom() the upper one.
    const double low = along(horizontal ? data.left() : data.top());
    const double high = along(horizontal ? data.right() : data.bottom());
    for (qsizetype i = 0; i < majors.size(); ++i) {
        // With limits 0 to 10 on 340 pixels, ticks 0, 4 and 8 land on 0, 136 and 272; the one at 0
        // sits on the limit and is left out. On a logarithmic axis limits and tick are compared by
        // their powers of ten, which needs positive limits. value(i) gives an empty string past
        // the end of the labels, so a tick without a label is left out too.
        const double p = (along(majors[i]) - low) / (high - low) * pixels;
        if (p > 0.0 && p < pixels && !axis->majorTickLabels().value(i).isEmpty())
            drawn.append(majors[i]);
    }
    return drawn;
}

double berlin(int month, int day, int hour)
{
    // The hour is Berlin's wall-clock time, so the change of summer time is in the result: from 29
    // to 30 March is 23 hours, and from 21 to 28 October is seven days and one hour.
    return double(QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone("Europe/Berlin"))
                          .toSecsSinceEpoch());
}

// Limits and axes of one kind of plot, by name.
void configure(VelPlotWidget &w, const QString &kind, VelPlotAxis *axis)
{
    // Both directions get limits of the kind, as axis may be the bottom or the left one. Date
    // style, label style and formatter go to axis alone, while the logarithmic scale is set in
    // both directions.
    if (kind == QLatin1String("numbers")) {
        w.setLimits(0.0, 1.0, 0.0, 1.0);
    } else if (kind == QLatin1String("large numbers")) {
        w.setLimits(1e6, 1.3e6, -2.5e7, 7.5e7);
    } else if (kind == QLatin1String("negative numbers")) {
        w.setLimits(-0.0375, 0.0125, -1234.0, -1200.0);
    } else if (kind == QLatin1String("a week of dates")) {
        w.setLimits(berlin(10, 21, 0), berlin(10, 28, 0), berlin(10, 21, 0), berlin(10, 28, 0));
        axis->setDateTimeAxis(QTimeZone("Europe/Berlin"));
    } else if (kind == QLatin1String("hours of a day")) {
        w.setLimits(berlin(3, 29, 0), berlin(3, 30, 0), berlin(3, 29, 0), berlin(3, 30, 0));
        axis->setDateTimeAxis(QTimeZone("Europe/Berlin"));
    } else if (kind == QLatin1String("ten years")) {
        // 3.2e8 seconds are about 3704 days, a little over ten years.
        w.setLimits(berlin(1, 1, 0), berlin(1, 1, 0) + 3.2e8, berlin(1, 1, 0), berlin(1, 1, 0) + 3.2e8);
        axis->setDateTimeAxis();
    } else if (kind == QLatin1String("many decades")) {
        w.setLimits(1e-300, 1e300, 1e-300, 1e300);
        w.setLogarithmic(Qt::Horizontal, true);
        w.setLogarithmic(Qt::Vertical, true);
    } else if (kind == QLatin1String("three decades as numbers")) {
        w.setLimits(1.0, 1000.0, 1.0, 1000.0);
        w.setLogarithmic(Qt::Horizontal, true);
        w.setLogarithmic(Qt::Vertical, true);
        axis->setLogLabelStyle(VelPlotAxis::NumberLabels);
    } else {
        // Reached by "formatter" and by every other name not matched above, so a new kind needs a
        // branch of its own before this one.
        w.setLimits(0.0, 100.0, 0.0, 100.0);
        axis->setTickLabelFormatter([](double value, double) { return QStringLiteral("<%1>").arg(value); });
    }
}

} // namespace

void tst_PlotAxisFit::offByDefault()
{
    VelPlotWidget w;
    QVERIFY(!w.areTicksFitted());
    QVERIFY(!w.arePaddingsFitted());
    QVERIFY(w.plotTitle().isEmpty());
    w.resize(400, 300);
    w.setTicksFitted(true);
    w.setPaddingsFitted(true);
    QVERIFY(w.areTicksFitted());
    QVERIFY(w.arePaddingsFitted());
    w.setTicksFitted(false);
    w.setPaddingsFitted(false);
    // Switching both fittings on and off again must give back a fresh widget's layout. Paddings of
    // 40 and 20 leave 400 - 60 = 340 by 300 - 60 = 240 pixels, and the ticks return to the three
    // of the plain rule.
    QCOMPARE(w.leftPadding(), 40);
    QCOMPARE(w.bottomPadding(), 40);
    QCOMPARE(w.rightPadding(), 20);
    QCOMPARE(w.topPadding(), 20);
    QCOMPARE(w.axis(VelPlotWidget::BottomAxis)->majorTickMarks(), QList<double>({ 0.0, 0.4, 0.8 }));
    QCOMPARE(w.pixRect().size(), QSize(340, 240));

    // Ticks fitted alone, and no longer.
    w.setLimits(0.0, 10.0, 0.0, 10.0);
    // Fitting must act without a paint in between: for 0 to 10 the plain rule gives 0, 4 and 8,
    // and the fitted axis has to report more than these three at once.
    w.setTicksFitted(true);
    QVERIFY(w.axis(VelPlotWidget::BottomAxis)->majorTickMarks().size() > 3);
    w.setTicksFitted(false);
    QCOMPARE(w.axis(VelPlotWidget::BottomAxis)->majorTickMarks(), QList<double>({ 0.0, 4.0, 8.0 }));
}

void tst_PlotAxisFit::horizontalLabelsKeepApart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    // Nine kinds by nine widths make 81 rows, and QtTest runs the test function once for each.
    // Values must be streamed in the order and with the types of the columns, and QFETCH finds
    // them by the column's name.
    for (const char *kind : { "numbers", "large numbers", "negative numbers", "a week of dates",
                              "hours of a day", "ten years", "formatter", "many decades",
                              "three decades as numbers" }) {
        for (int width : { 120, 150, 200, 300, 450, 700, 1000, 1500, 2000 })
            QTest::addRow("%s, %d pixels", kind, width) << QString::fromLatin1(kind) << width;
    }
}

void tst_PlotAxisFit::horizontalLabelsKeepApart()
{
    QFETCH(QString, kind);
    QFETCH(int, width);

    VelPlotWidget w;
    w.resize(width, 120);
    w.setTicksFitted(true);
    // The left axis's lowest label could otherwise put ink into the band that is read below the
    // axis line.
    w.axis(VelPlotWidget::LeftAxis)->setTickLabelsShown(false);
    configure(w, kind, w.axis(VelPlotWidget::BottomAxis));
    const QImage image = render(w);

    // Below the axis line only the bottom tick labels are drawn; each is a run of its own.
    const int axisRow = w.topPadding() + w.pixRect().height();
    // Words within a label are closer than labels are to each other.
    const QList<Run> runs = inkRuns(image, Qt::Horizontal, axisRow + 2, image.height() - 1, 6);
    const QList<double> drawn = drawnMajors(w, VelPlotWidget::BottomAxis);
    // Labels that touch or overlap join into one run and make the count too small; a label with
    // more than five blank columns inside it would make it too large.
    QCOMPARE(runs.size(), drawn.size());
    // A narrower axis may have room for a single label or none, so there the match of the counts
    // is the whole check.
    if (width >= 300)
        QVERIFY(drawn.size() >= 2);
}

void tst_PlotAxisFit::verticalLabelsKeepApart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("height");
    for (const char *kind : { "numbers", "large numbers", "hours of a day", "formatter", "many decades",
                              "three decades as numbers" }) {
        for (int height : { 120, 160, 240, 400, 700, 1000 })
            QTest::addRow("%s, %d pixels", kind, height) << QString::fromLatin1(kind) << height;
    }
}

void tst_PlotAxisFit::verticalLabelsKeepApart()
{
    QFETCH(QString, kind);
    QFETCH(int, height);

    VelPlotWidget w;
    w.resize(200, height);
    w.setTicksFitted(true);
    // The left padding follows the width of the labels here, so the band left of the axis line can
    // hold wide ones, such as large numbers, in full.
    w.setPaddingsFitted(true);
    w.axis(VelPlotWidget::BottomAxis)->setTickLabelsShown(false);
    configure(w, kind, w.axis(VelPlotWidget::LeftAxis));
    const QImage image = render(w);

    // Left of the axis line only the left tick labels are drawn; the lines of a date label
    // are closer than labels are to each other.
    const QList<Run> runs = inkRuns(image, Qt::Vertical, 0, w.leftPadding() - 2, 8);
    const QList<double> drawn = drawnMajors(w, VelPlotWidget::LeftAxis);
    QCOMPARE(runs.size(), drawn.size());
    // A short logarithmic axis may keep one decade inside it, its ends on the limits.
    QVERIFY(drawn.size() >= (kind.contains(QLatin1String("decades")) && height < 240 ? 1 : 2));
}

void tst_PlotAxisFit::longerAxisTakesMoreTicks_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : { "numbers", "large numbers", "a week of dates", "ten years", "formatter" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_PlotAxisFit::longerAxisTakesMoreTicks()
{
    QFETCH(QString, kind);

    VelPlotWidget w;
    w.setTicksFitted(true);
    configure(w, kind, w.axis(VelPlotWidget::BottomAxis));
    qsizetype last = 0;
    qsizetype at300 = 0;
    // The steps must hit 300, as 120 + 9 * 20 does: otherwise at300 stays 0 and the last check
    // would pass for a count that never grew.
    for (int width = 120; width <= 2000; width += 20) {
        w.resize(width, 200);
        w.setPixRect(); // fits the ticks again, as a resize or a paint of a shown widget does
        const qsizetype count = drawnMajors(w, VelPlotWidget::BottomAxis).size();
        // last holds the count of the width before, so from one step to the next the count may
        // stay level but must not drop.
        QVERIFY2(count >= last, qPrintable(QStringLiteral("%1 pixels").arg(width)));
        last = count;
        if (width == 300)
            at300 = count;
    }
    QVERIFY(last > at300);
}

void tst_PlotAxisFit::majorTicksAreThoseDrawn()
{
    VelPlotWidget w;
    w.setTicksFitted(true);
    w.setLimits(0.0, 10.0, 0.0, 10.0);
    for (int width : { 400, 1200 }) {
        w.resize(width, 200);
        const QImage image = render(w);
        // Major tick marks are 10 pixels long, minor ones 4: 7 pixels above the axis line
        // only majors are drawn; the left and right axes' ticks stay within 10 pixels of them.
        const int row = w.topPadding() + w.pixRect().height() - 7;
        // At width 400 the plot area spans 40 to 380, and x runs from 51 to 369. The ticks at 0
        // and 10 lie on its sides and so fall out of both counts.
        const int from = w.leftPadding() + 11;
        const int to = w.leftPadding() + w.pixRect().width() - 11;
        int marks = 0;
        // Counts inked pixels and not runs, which relies on a tick mark being one pixel wide.
        for (int x = from; x <= to; ++x)
            marks += isInk(image.pixel(x, row)) ? 1 : 0;
        int expected = 0;
        for (double v : w.axis(VelPlotWidget::BottomAxis)->majorTickMarks()) {
            const double p = v / 10.0 * w.pixRect().width() + w.leftPadding();
            expected += p >= from && p <= to ? 1 : 0;
        }
        QCOMPARE(marks, expected);
        QVERIFY(expected >= (width == 400 ? 4 : 10));
    }
}

void tst_PlotAxisFit::formatterIsDrawnAndMeasured()
{
    VelPlotWidget w;
    w.resize(600, 150);
    w.setTicksFitted(true);
    w.axis(VelPlotWidget::LeftAxis)->setTickLabelsShown(false);
    w.setLimits(0.0, 100.0, 0.0, 1.0);
    VelPlotAxis *bottom = w.axis(VelPlotWidget::BottomAxis);
    bottom->setTickLabelFormatter([](double value, double) { return QStringLiteral("<%1>").arg(value); });
    const QImage image = render(w);

    // Each label is as wide as the formatter's text in the axes' font.
    const QFontMetricsF metrics(axisFontOf(w));
    const int axisRow = w.topPadding() + w.pixRect().height();
    const QList<Run> runs = inkRuns(image, Qt::Horizontal, axisRow + 2, image.height() - 1, 6);
    const QList<double> drawn = drawnMajors(w, VelPlotWidget::BottomAxis);
    QCOMPARE(runs.size(), drawn.size());
    // Runs come from left to right and ticks by rising value, so equal indexes belong together
    // once the sizes agree. Ink leaves out the blank at both ends of a text, which the 3 pixels of
    // tolerance take up.
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const double advance = metrics.horizontalAdvance(QStringLiteral("<%1>").arg(drawn[i]));
        const int inked = runs[i].second - runs[i].first + 1;
        QVERIFY2(std::abs(inked - advance) <= 3.0, qPrintable(QStringLiteral("%1 against %2").arg(inked).arg(advance)));
    }

    // Wider texts take fewer ticks.
    const qsizetype narrow = drawn.size();
    bottom->setTickLabelFormatter([](double value, double) {
        return QStringLiteral("<%1 units, as measured>").arg(value);
    });
    // There is no render() since the formatter changed: the ticks must be fitted to the new texts
    // by the time they are read.
    QVERIFY(drawnMajors(w, VelPlotWidget::BottomAxis).size() < narrow);
}

void tst_PlotAxisFit::fittedPaddingsCutNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("ticksFitted");
    for (const QSize size : { QSize(120, 90), QSize(160, 120), QSize(200, 160), QSize(320, 240),
                              QSize(640, 480) }) {
        for (bool fitted : { false, true })
            QTest::addRow("%dx%d, ticks %s", size.width(), size.height(), fitted ? "fitted" : "by the rule")
                    << size << fitted;
    }
}

void tst_PlotAxisFit::fittedPaddingsCutNothing()
{
    QFETCH(QSize, size);
    QFETCH(bool, ticksFitted);

    VelPlotWidget w;
    w.resize(size);
    w.setTicksFitted(ticksFitted);
    w.setPaddingsFitted(true);
    w.setPlotTitle(QStringLiteral("Readings"));
    w.setLimits(-1234.5, 98765.0, 0.0, 1e6);
    w.setSecondaryLimits(0.0, 1.0, -40.0, 120.0);
    const struct
    {
        VelPlotWidget::Axis type;
        const char *title;
    } axes[] = { { VelPlotWidget::LeftAxis, "Temperature (\u00b0C)" },
                 { VelPlotWidget::BottomAxis, "Distance along the line (m)" },
                 { VelPlotWidget::RightAxis, "(\u00b0F)" },
                 { VelPlotWidget::TopAxis, "Share" } };
    // Puts text on all four sides, besides the plot title, so that each padding has something to
    // hold.
    for (const auto &a : axes) {
        w.axis(a.type)->setLabel(QString::fromUtf8(a.title));
        w.axis(a.type)->setTickLabelsShown(true);
    }
    const QImage image = render(w);

    // A text cut by the widget's edge would leave ink on it.
    for (int x = 0; x < image.width(); ++x) {
        QVERIFY2(!isInk(image.pixel(x, 0)), qPrintable(QStringLiteral("top edge at %1").arg(x)));
        QVERIFY2(!isInk(image.pixel(x, image.height() - 1)), qPrintable(QStringLiteral("bottom edge at %1").arg(x)));
    }
    for (int y = 0; y < image.height(); ++y) {
        QVERIFY2(!isInk(image.pixel(0, y)), qPrintable(QStringLiteral("left edge at %1").arg(y)));
        QVERIFY2(!isInk(image.pixel(image.width() - 1, y)), qPrintable(QStringLiteral("right edge at %1").arg(y)));
    }
    // And the paddings hold the labels of the axis beside them.
    if (w.pixRect().height() > 0) {
        // Reached only if the paddings have left the plot area some height. The labels of all
        // major ticks are measured, also of one on a limit, which drawnMajors() would leave out.
        const QFontMetricsF metrics(axisFontOf(w));
        for (const QString &label : w.axis(VelPlotWidget::LeftAxis)->majorTickLabels())
            QVERIFY(w.leftPadding() > metrics.horizontalAdvance(label));
    }
}

void tst_PlotAxisFit::leftTitleIsWhole()
{
    const QString title = QStringLiteral("Temperature (\u00b0C)");
    for (bool fitted : { false, true }) {
        VelPlotWidget w;
        w.resize(260, 110);
        w.setPaddingsFitted(fitted);
        w.axis(VelPlotWidget::LeftAxis)->setLabel(title);
        w.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("Time"));
        const QImage image = render(w);

        // The leftmost text is the title; along the axis it is as long as its text, though
        // the plot area is shorter. Without fitted paddings it is cut to the plot area.
        const QList<Run> columns = inkRuns(image, Qt::Horizontal, 0, image.height() - 1, 1);
        QVERIFY(!columns.isEmpty());
        // The band is the title's own columns. The join of the full height closes the gaps between
        // letters and words, which leaves one run from the title's first inked row to its last.
        const QList<Run> rows = inkRuns(image, Qt::Vertical, columns.first().first, columns.first().second,
                                        image.height());
        QCOMPARE(rows.size(), 1);
        const double advance = QFontMetricsF(axisFontOf(w)).horizontalAdvance(title);
        // The premise of both cases: were the plot area not clearly shorter than the text, a cut
        // title and a whole one would look the same.
        QVERIFY(w.pixRect().height() < advance - 10);
        const int inked = rows.first().second - rows.first().first + 1;
        if (fitted)
            QVERIFY2(inked >= advance - 4, qPrintable(QString::number(inked)));
        else
            QVERIFY2(inked <= w.pixRect().height() + 1, qPrintable(QString::number(inked)));
    }
}

void tst_PlotAxisFit::explicitPaddingsStay()
{
    VelPlotWidget w;
    w.resize(300, 200);
    w.setPaddingsFitted(true);
    w.setPlotTitle(QStringLiteral("Title"));
    // Explicit paddings win over fitted ones, even a top padding of 7 that is too low for the
    // title. Switching the fitting off must not bring defaults back; that takes
    // setDefaultPaddings().
    w.setLeftPadding(33);
    w.setTopPadding(7);
    QCOMPARE(w.leftPadding(), 33);
    QCOMPARE(w.topPadding(), 7);
    w.setPaddingsFitted(false);
    QCOMPARE(w.leftPadding(), 33);
    QCOMPARE(w.topPadding(), 7);
    w.setDefaultPaddings();
    QFont bold = w.font();
    bold.setBold(true);
    // The title is still set, so the default is 20, the bold line's height rounded up, and 8: a
    // height of 15.4 would give 20 + 16 + 8 = 44.
    QCOMPARE(w.topPadding(), 20 + int(std::ceil(QFontMetricsF(bold).height())) + 8);
}

void tst_PlotAxisFit::plotTitle()
{
    const QString title = QStringLiteral("Pressure over the day");
    VelPlotWidget w;
    w.resize(400, 300);
    w.setPlotTitle(title);
    QCOMPARE(w.plotTitle(), title);
    const QImage image = render(w);

    // Above the plot area's top edge only the title is drawn: centred on the plot area,
    // as wide as its text in the widget's font in bold, 4 pixels below the widget's top.
    QFont bold = w.font();
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    const int top = w.topPadding();
    QCOMPARE(top, 20 + int(std::ceil(metrics.height())) + 8);
    // A join as wide as the picture makes one run of everything inked above the plot area, so
    // other ink beside the title would widen the run and fail the width check.
    const QList<Run> columns = inkRuns(image, Qt::Horizontal, 0, top - 1, image.width());
    const QList<Run> rows = inkRuns(image, Qt::Vertical, 0, image.width() - 1, image.height());
    // Guards the first() calls below as well: without ink both lists are empty, and the test ends
    // here.
    QCOMPARE(columns.size(), 1);
    const int inked = columns.first().second - columns.first().first + 1;
    QVERIFY(std::abs(inked - metrics.horizontalAdvance(title)) <= 3.0);
    const double centre = (columns.first().first + columns.first().second) / 2.0;
    // With paddings of 40 and 20 the plot area's centre is 40 + 340 / 2 = 210 and the widget's is
    // 200, so a title centred on the widget would miss by 10 pixels.
    QVERIFY(std::abs(centre - (w.leftPadding() + w.pixRect().width() / 2.0)) <= 2.0);
    QVERIFY(rows.first().first >= 4);
    QVERIFY(rows.first().first <= 4 + metrics.ascent());
}

void tst_PlotAxisFit::emptyPlotTitleChangesNothing()
{
    VelPlotWidget plain;
    plain.resize(300, 200);
    VelPlotWidget titled;
    titled.resize(300, 200);
    titled.setPlotTitle(QStringLiteral("Gone again"));
    // Clearing the title must give back the room it took and leave no trace; the two pictures are
    // compared pixel by pixel.
    titled.setPlotTitle(QString());
    QCOMPARE(titled.topPadding(), 20);
    QCOMPARE(render(titled), render(plain));
}

// Supplies main(), which runs the private slots as tests. The .moc file is included because a
// class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(tst_PlotAxisFit)
#include "tst_plotaxisfit.moc"
