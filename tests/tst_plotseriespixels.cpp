#include "plotfixture.h"
#include "seriesfixture.h"

#include <VelPlotObject.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace SeriesFixture;

// A reduced series against the whole one drawn as one data set, on a device of each pixel
// ratio: one function a ratio, so that the ratios, each rendering series of 200,000 points
// whole, can run side by side.
class tst_PlotSeriesPixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atRatio1_data() { kinds(1.0); }
    void atRatio1() { drawsTheSamePixels(1.0); }
    void atRatio1_5_data() { kinds(1.5); }
    void atRatio1_5() { drawsTheSamePixels(1.5); }
    void atRatio2_data() { kinds(2.0); }
    void atRatio2() { drawsTheSamePixels(2.0); }
    void atRatio3_data() { kinds(3.0); }
    void atRatio3() { drawsTheSamePixels(3.0); }
    void antialiasedBesideALongGap_data();
    void antialiasedBesideALongGap();

private:
    static void kinds(double ratio);
    static void drawsTheSamePixels(double ratio);
};

void tst_PlotSeriesPixels::kinds(double ratio)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("share"); // of the pixels that may differ
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<QPen>("pen");

    // Qt lights the pixels of each aliased segment by its own rules for its ends, its caps
    // and which pixel a shallow step falls in. A run of many sub-pixel segments inside one
    // column lights a few pixels, in that column or beside it, that the straight segments
    // between the column's first, extreme and last points do not, and the other way round.
    // Pixel-exact, the series keeps those segments too, and at most one in 10,000 pixels
    // differs; without, a random walk of small steps, the densest such runs, leaves up to
    // five in 10,000 so. A wrong column or a lost extreme differs in hundreds of times more.
    const struct { const char *name; Kind kind; double low, high, share; } kinds[] = {
        { "noisy sine", NoisySine, -60, 60, 1e-4 },
        { "random walk", RandomWalk, -400, 400, 1e-4 },
        { "spikes of one sample", Spikes, -60, 60, 1e-4 },
        { "flat runs", FlatRuns, -200, 200, 1e-4 },
        { "steps", Steps, -70, 70, 1e-4 },
        { "gaps of NaN", NaNGaps, -60, 60, 1e-4 },
    };
    for (const auto &k : kinds)
        QTest::newRow(k.name) << int(k.kind) << k.low << k.high << k.share << true << false << LinePen;
    QTest::newRow("random walk, not pixel-exact") << int(RandomWalk) << -400.0 << 400.0 << 5e-4 << false << false
                                                  << LinePen;
    QTest::newRow("noisy sine, not pixel-exact") << int(NoisySine) << -60.0 << 60.0 << 1e-4 << false << false
                                                 << LinePen;
    // Pens of other widths on the device, whose segments change columns at other places in
    // a pixel, or at two.
    if (ratio == 1.0) {
        for (const double width : { 2.0, 2.5, 1.25, 1.1 }) {
            QPen pen(LinePen);
            pen.setWidthF(width);
            QTest::addRow("noisy sine, not pixel-exact, a pen %g wide", width)
                    << int(NoisySine) << -60.0 << 60.0 << 1e-4 << false << false << pen;
            QTest::addRow("random walk, a pen %g wide", width)
                    << int(RandomWalk) << -400.0 << 400.0 << 1e-4 << true << false << pen;
        }
    }
    // A pen thinner than a device pixel, which Qt draws lighter, or of a colour that is not
    // opaque, blends each segment in as antialiasing does, and is reduced so: up to about
    // three pixels in 1,000 are then off by more than 32 of 255, where reduced per column,
    // as an opaque pen is, 16 to 20% were.
    QPen translucent(LinePen);
    translucent.setColor(QColor(0, 255, 0, 128));
    QTest::newRow("noisy sine, a translucent pen") << int(NoisySine) << -60.0 << 60.0 << 3.5e-3 << false << false
                                                   << translucent;
    if (ratio < 2.0) {
        QPen thin(LinePen);
        thin.setWidthF(0.5);
        QTest::newRow("noisy sine, a pen half a pixel wide")
                << int(NoisySine) << -60.0 << 60.0 << 3.5e-3 << false << false << thin;
    }
    // Antialiased, the whole series' overlapping segments blend into a band whose shade
    // follows how often the line crosses each pixel. Reduced in eighths of a device column,
    // about one pixel in 1,000 is then off by more than 32 of 255 (up to 0.19%; 0.4 to 2%
    // reduced per column). A random walk of small steps, crossing many pixels of its band
    // once or twice, is off in up to 1.6%, and not held to it here. A pen of one device
    // pixel is reduced so by default; a wider one, in quarters but pixel-exact.
    for (const auto &k : kinds) {
        if (k.kind != RandomWalk)
            QTest::addRow("%s, antialiased", k.name) << int(k.kind) << k.low << k.high
                                                    << (ratio == 1.5 ? 2e-3 : 1.5e-3) << (ratio != 1.0) << true
                                                    << LinePen;
    }
}

// The reduced series must rasterise as the whole one does: over the whole series and a
// little beyond it, over a part, which the line enters and leaves, and deep inside, where
// each column holds few points.
void tst_PlotSeriesPixels::drawsTheSamePixels(double ratio)
{
    QFETCH(int, kind);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, share);
    QFETCH(bool, exact);
    QFETCH(bool, antialiased);
    QFETCH(QPen, pen);
    const QList<QPointF> data = series(Kind(kind), 200000);

    const auto whole = plot(QRectF());
    whole->setAntialiasing(antialiased);
    addWhole(*whole, data, pen);

    const auto reduced = plot(QRectF());
    reduced->setAntialiasing(antialiased);
    VelPlotSeries s;
    s.setData(data);
    s.plotObject()->setLinePen(pen);
    s.setPixelExact(exact);
    s.attach(reduced.get());

    const std::pair<double, double> views[] = { { -1.0, 101.0 }, { 20.0, 55.5 }, { 40.0, 40.7 } };
    for (const auto &[left, right] : views) {
        whole->setLimits(left, right, low, high);
        reduced->setLimits(left, right, low, high);
        const QImage expected = render(*whole, ratio);
        const QImage drawn = render(*reduced, ratio);
        const double area = reduced->pixRect().width() * reduced->pixRect().height() * ratio * ratio;
        const double width = pen.widthF() * ratio;
        const bool blends = antialiased || (width > 0.0 && width < 1.0) || pen.color().alpha() < 255;
        const int differing = differingPixels(drawn, expected, blends ? 32 : -1);
        QVERIFY2(differing <= share * area, qPrintable(QStringLiteral("%1 pixels differ in the view from %2 to %3")
                                                               .arg(differing).arg(left).arg(right)));
        // At most four points for every device column of the plot area, or for each of
        // its two parts where a pen wider than a device pixel is not a whole number of
        // them wide, or every eighth where segments blend in, and a few beyond; for a pen
        // wider than a device pixel, where the view holds few, the eight a column in view;
        // then at most four for each device column whose tiny segments stick out, or, where
        // they hold few, the 32 a column in view.
        const double parts = blends ? 8.0 : width <= 1.0 || width == std::round(width) ? 1.0 : 2.0;
        const double columns = (reduced->pixRect().width() + 10) * ratio;
        const double perColumn = exact && !blends ? std::max(4 * parts + 4, 32.0)
                : blends ? 4 * parts + 4
                : std::max(4 * parts, width > 1.0 ? 8.0 : 0.0);
        QVERIFY(s.plotObject()->points().size() <= qsizetype(columns * perColumn) + 4);
    }
}

void tst_PlotSeriesPixels::antialiasedBesideALongGap_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("missing"); // the gap's points left out, else NaN
    QTest::newRow("NaN, ratio 1") << 1.0 << false;
    QTest::newRow("NaN, ratio 2") << 2.0 << false;
    QTest::newRow("points left out, ratio 1") << 1.0 << true;
    QTest::newRow("points left out, ratio 2") << 2.0 << true;
}

// Antialiased, the pixels beside a gap of several columns, of NaN or of columns without a
// point, which one segment crosses, are shaded by the many segments on one side of it
// alone, which the extremes of each part of a column do not follow: there the reduced
// series must shade them as the whole one does.
void tst_PlotSeriesPixels::antialiasedBesideALongGap()
{
    QFETCH(double, ratio);
    QFETCH(bool, missing);
    const int count = 200000;
    QList<QPointF> data = series(NaNGaps, count);
    const qsizetype gapStart = count / 3 + 1, gapEnd = count / 3 + count / 200 - 1; // the first and last NaN
    QVERIFY(std::isnan(data[gapStart].y()) && std::isnan(data[gapEnd].y()) && !std::isnan(data[gapEnd + 1].y()));
    const QPointF before = data[gapStart - 1], after = data[gapEnd + 1];
    if (missing)
        data.remove(gapStart, gapEnd - gapStart + 1);

    const auto whole = plot(QRectF(-1.0, -60.0, 102.0, 120.0));
    whole->setAntialiasing(true);
    addWhole(*whole, data, LinePen);
    const auto reduced = plot(QRectF(-1.0, -60.0, 102.0, 120.0));
    reduced->setAntialiasing(true);
    VelPlotSeries s;
    s.setData(data);
    s.plotObject()->setLinePen(LinePen);
    s.attach(reduced.get());
    const QImage expected = render(*whole, ratio);
    const QImage drawn = render(*reduced, ratio);

    // The device columns from two before the gap to two after it, every row.
    const auto deviceX = [&](QPointF p) { return (reduced->mapToWidget(p).x() + reduced->leftPadding()) * ratio; };
    const int left = int(std::floor(deviceX(before))) - 2, right = int(std::ceil(deviceX(after))) + 2;
    const QRect beside(left, 0, right - left + 1, drawn.height());
    const int differing = differingPixels(drawn.copy(beside), expected.copy(beside), 32);
    // Reduced to the extremes of each part there, 145 pixels differ at ratio 1 and 213 at
    // ratio 2 beside NaN, and 115 and 192 beside points left out.
    QVERIFY2(differing <= 4, qPrintable(QStringLiteral("%1 pixels differ beside the gap").arg(differing)));
}

QTEST_MAIN(tst_PlotSeriesPixels)
#include "tst_plotseriespixels.moc"
