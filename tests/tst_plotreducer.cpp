#include <VelPlotSeriesReducer_p.h>
#include <VelPlotSeriesStore_p.h>

#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace VelPlotInternal;

// The reduction finds where each column ends by searching x, or walking through columns of
// a few points, rather than mapping every point: here it is held to what mapping every
// point gives, on points placed where rounding decides their column. The pixel-exact pass
// passes over most segments by bounds, and looks at the others later than it asks for them:
// here it is held to lighting every pixel any segment lights.
class tst_PlotReducer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatMappingEveryPointKeeps_data();
    void keepsWhatMappingEveryPointKeeps();
    void keepsWhatLightsADarkPixel_data();
    void keepsWhatLightsADarkPixel();
};

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What the reduction keeps, worked out point by point: the first and last point of each
// run; the last before the columns from first to last and the first after them; in each of
// those columns, for each stretch between NaN y, its first, lowest, highest (the first of
// equals) and last point, and the first NaN of each row of them.
std::vector<qsizetype> keptPointByPoint(const SeriesStore &store, const DeviceColumns &columns,
                                        double first, double last)
{
    std::vector<qsizetype> kept;
    const auto keep = [&](qsizetype i) { kept.push_back(i); };
    for (qsizetype start = store.first(); start < store.end();) {
        const qsizetype end = store.runEnd(start);
        keep(start);
        keep(end - 1);
        qsizetype i = start;
        while (i < end && columns.of(store.x(i)) < first)
            ++i;
        if (i > start)
            keep(i - 1);
        while (i < end && columns.of(store.x(i)) <= last) {
            const double c = columns.of(store.x(i));
            qsizetype a = -1, lowest = -1, highest = -1;
            const auto close = [&](qsizetype b) {
                if (a >= 0)
                    kept.insert(kept.end(), { a, lowest, highest, b - 1 });
                a = -1;
            };
            bool afterNaN = false;
            for (; i < end && columns.of(store.x(i)) == c; ++i) {
                const double y = store.y(i);
                if (std::isnan(y)) {
                    close(i);
                    if (!afterNaN)
                        keep(i);
                    afterNaN = true;
                    continue;
                }
                afterNaN = false;
                if (a < 0) {
                    a = lowest = highest = i;
                    continue;
                }
                if (y < store.y(lowest))
                    lowest = i;
                if (y > store.y(highest))
                    highest = i;
            }
            close(i);
        }
        if (i < end)
            keep(i);
        start = end;
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

} // namespace

void tst_PlotReducer::keepsWhatMappingEveryPointKeeps_data()
{
    QTest::addColumn<double>("perColumn"); // points, on average
    QTest::addColumn<bool>("nanYs");
    QTest::addColumn<bool>("fallingX"); // x falls back now and then: several runs
    QTest::newRow("few a column") << 6.0 << false << false;
    QTest::newRow("few a column, NaN y") << 6.0 << true << false;
    QTest::newRow("few a column, several runs") << 6.0 << false << true;
    QTest::newRow("one or two a column") << 1.5 << false << false;
    QTest::newRow("hundreds a column") << 300.0 << false << false;
    QTest::newRow("hundreds a column, NaN y") << 300.0 << true << false;
    QTest::newRow("hundreds a column, several runs") << 300.0 << true << true;
}

// On top of random x, points lie where a column's start is worked out from, and a step of
// rounding either side of it, so that both the search and the walk end a column on points
// whose column only mapping tells; y repeats, so that ties are met.
void tst_PlotReducer::keepsWhatMappingEveryPointKeeps()
{
    QFETCH(double, perColumn);
    QFETCH(bool, nanYs);
    QFETCH(bool, fallingX);
    const QRect pixels(7, 3, 731, 480);
    const Mapping mapping(QRectF(-3.7, -1.0, 21.3, 2.0), pixels);
    // Device columns of a ratio of 1.5, the plot area's pixels centred on whole coordinates.
    const DeviceColumns columns { mapping, 1.5, 0.75 };
    const double first = std::floor(1.5 * (pixels.left() - 0.5) + 0.75) - 2.0;
    const double last = std::ceil(1.5 * (pixels.right() + 0.5) + 0.75) + 2.0;

    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xs, ys;
    // From before the first column to beyond the last.
    const double from = columns.xAt(first - 20.0), to = columns.xAt(last + 20.0);
    const int count = int(perColumn * (last - first + 40.0));
    for (int i = 0; i < count; ++i)
        xs.push_back(from + (to - from) * unit(random));
    for (double c = first - 20.0; c <= last + 20.0; c += 1.0) {
        const double x = columns.xAt(c);
        xs.insert(xs.end(), { x, std::nextafter(x, -1e300), std::nextafter(x, 1e300), x });
    }
    std::sort(xs.begin(), xs.end());
    if (fallingX) {
        for (size_t i = 0; i + 1 < xs.size(); i += xs.size() / 5)
            std::swap(xs[i], xs[i + xs.size() / 10]);
    }
    for (size_t i = 0; i < xs.size(); ++i)
        ys.push_back(nanYs && random() % 17 == 0 ? NaN : std::floor(unit(random) * 8.0));
    SeriesStore store;
    store.append(xs.data(), ys.data(), qsizetype(xs.size()));

    std::vector<qsizetype> kept;
    std::vector<IndexRange> reaching;
    reduceSeries(store, columns, first, last, kept, reaching);
    const std::vector<qsizetype> expected = keptPointByPoint(store, columns, first, last);
    QCOMPARE(kept.size(), expected.size());
    QVERIFY(kept == expected);
}

void tst_PlotReducer::keepsWhatLightsADarkPixel_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("kind"); // AliasedPen::Kind
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<double>("perColumn");
    QTest::addColumn<bool>("walk"); // else noise
    QTest::addColumn<bool>("nanYs");
    QTest::newRow("hairline, random walk") << 1.0 << int(AliasedPen::Hairline) << 0.0 << true << 300.0 << true << false;
    QTest::newRow("hairline, random walk, NaN y") << 1.0 << int(AliasedPen::Hairline) << 0.0 << true << 300.0 << true << true;
    QTest::newRow("hairline, random walk, a few a column") << 1.0 << int(AliasedPen::Hairline) << 0.0 << true << 20.0 << true << false;
    QTest::newRow("hairline, flat caps") << 1.0 << int(AliasedPen::Hairline) << 0.0 << false << 300.0 << true << false;
    QTest::newRow("hairline at ratio 1.5") << 1.5 << int(AliasedPen::Hairline) << 0.0 << true << 300.0 << true << false;
    QTest::newRow("2.5 pixels, square caps") << 1.0 << int(AliasedPen::Wide) << 2.5 << true << 300.0 << true << false;
    QTest::newRow("2 pixels at ratio 2, flat caps") << 2.0 << int(AliasedPen::Wide) << 2.0 << false << 100.0 << false << true;
}

// Every pixel of the area that a segment of the series lights is lit by the segments between
// the points kept before, or by a segment both of whose ends are kept afterwards.
void tst_PlotReducer::keepsWhatLightsADarkPixel()
{
    QFETCH(double, ratio);
    QFETCH(int, kind);
    QFETCH(double, width);
    QFETCH(bool, caps);
    QFETCH(double, perColumn);
    QFETCH(bool, walk);
    QFETCH(bool, nanYs);
    const QRect pixels(7, 3, 400, 300);
    const Mapping mapping(QRectF(-3.7, -1.0, 21.3, 2.0), pixels);
    const double offset = 0.5 * ratio;
    const DeviceColumns columns { mapping, ratio, offset };
    const double first = std::floor(ratio * (pixels.left() - 0.5) + offset) - 2.0;
    const double last = std::ceil(ratio * (pixels.right() + 0.5) + offset) + 2.0;
    AliasedPen pen;
    pen.kind = AliasedPen::Kind(kind);
    pen.width = width * ratio;
    pen.caps = caps;
    const DeviceScale device { ratio, offset, ratio, offset };
    const QRect area(QPoint(int(first), int(std::floor(ratio * (pixels.top() - 0.5) + offset)) - 1),
                     QPoint(int(last), int(std::ceil(ratio * (pixels.bottom() + 0.5) + offset)) + 1));
    const DeviceLines lines { mapping, device, pen, area };

    // Points inside the plot area: x spread over the columns, y a walk of small steps or
    // noise across most of the height.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> step(0.0, 1.0);
    const int count = int(perColumn * (last - first));
    std::vector<double> xs, ys;
    for (int i = 0; i < count; ++i)
        xs.push_back(columns.xAt(first + 2.0) + (columns.xAt(last - 2.0) - columns.xAt(first + 2.0)) * unit(random));
    std::sort(xs.begin(), xs.end());
    double y = 0.0, low = 0.0, high = 0.0;
    for (int i = 0; i < count; ++i) {
        y = walk ? y + step(random) : step(random);
        low = std::min(low, y);
        high = std::max(high, y);
        ys.push_back(y);
    }
    for (double &v : ys)
        v = -0.9 + 1.8 * (v - low) / (high - low);
    if (nanYs) {
        for (size_t i = 0; i < ys.size(); i += 97)
            ys[i] = NaN;
    }
    SeriesStore store;
    store.append(xs.data(), ys.data(), qsizetype(xs.size()));

    std::vector<qsizetype> kept;
    std::vector<IndexRange> reaching;
    reduceSeries(store, columns, first, last, kept, reaching);
    const std::vector<qsizetype> before = kept;
    keepWhereDark(store, lines, reaching, kept);
    QVERIFY(kept.size() - before.size() < size_t(CompletionPointsPerColumn * area.width()));
    QVERIFY(kept.size() > before.size()); // there was something to find

    const PixelWindow window { area.left(), area.top(), area.right(), area.bottom() };
    const auto segment = [&](qsizetype i, qsizetype j, auto &&pixel) {
        const QPointF a = mapping.mapLinear(store.x(i), store.y(i));
        const QPointF b = mapping.mapLinear(store.x(j), store.y(j));
        if (pen.kind == AliasedPen::Hairline)
            hairlinePixels(a, b, device, pen.caps, pixel, window);
        else
            widePixels(a, b, device, pen.width, pen.caps, pixel, window);
    };
    PixelBits lit;
    lit.reset(area);
    const auto light = [&lit](int x, int y, int length) { lit.set(x, y, length); };
    for (size_t k = 1; k < before.size(); ++k)
        segment(before[k - 1], before[k], light);
    for (size_t k = 1; k < kept.size(); ++k) {
        if (kept[k] == kept[k - 1] + 1)
            segment(kept[k - 1], kept[k], light);
    }
    int dark = 0;
    for (qsizetype i = store.first(); i + 1 < store.end(); ++i) {
        segment(i, i + 1, [&](int x, int y, int length) {
            for (int n = 0; n < length; ++n) {
                const bool inside = x + n >= area.left() && x + n <= area.right() && y >= area.top() && y <= area.bottom();
                dark += inside && !lit.test(x + n, y);
            }
        });
    }
    QCOMPARE(dark, 0);
}

QTEST_GUILESS_MAIN(tst_PlotReducer)
#include "tst_plotreducer.moc"
