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
// settles most stretches and segments by bounds, and looks at the others later than it asks
// for them: here it is held to what working out every pixel gives.
class tst_PlotReducer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatMappingEveryPointKeeps_data();
    void keepsWhatMappingEveryPointKeeps();
    void keepsWhereTheStraightSegmentSticksOut_data() { scenes(); }
    void keepsWhereTheStraightSegmentSticksOut();
    void keepsWhatLightsADarkPixel_data() { scenes(); }
    void keepsWhatLightsADarkPixel();

private:
    static void scenes();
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
    QTest::addColumn<double>("split");  // of each pixel into two columns, or none
    QTest::newRow("few a column") << 6.0 << false << false << 0.0;
    QTest::newRow("few a column, NaN y") << 6.0 << true << false << 0.0;
    QTest::newRow("few a column, several runs") << 6.0 << false << true << 0.0;
    QTest::newRow("one or two a column") << 1.5 << false << false << 0.0;
    QTest::newRow("hundreds a column") << 300.0 << false << false << 0.0;
    QTest::newRow("hundreds a column, NaN y") << 300.0 << true << false << 0.0;
    QTest::newRow("hundreds a column, several runs") << 300.0 << true << true << 0.0;
    QTest::newRow("few a column, pixels split") << 6.0 << false << false << 0.9;
    QTest::newRow("hundreds a column, pixels split, several runs") << 300.0 << true << true << 0.3;
}

// On top of random x, points lie where a column's start is worked out from, and a step of
// rounding either side of it, so that both the search and the walk end a column on points
// whose column only mapping tells; y repeats, so that ties are met.
void tst_PlotReducer::keepsWhatMappingEveryPointKeeps()
{
    QFETCH(double, perColumn);
    QFETCH(bool, nanYs);
    QFETCH(bool, fallingX);
    QFETCH(double, split);
    const QRect pixels(7, 3, 731, 480);
    const Mapping mapping(QRectF(-3.7, -1.0, 21.3, 2.0), pixels);
    // Device columns of a ratio of 1.5, the plot area's pixels centred on whole coordinates.
    const DeviceColumns columns { mapping, 1.5, 0.75, split };
    const double perPixel = split == 0.0 ? 1.0 : 2.0;
    const double first = perPixel * (std::floor(1.5 * (pixels.left() - 0.5) + 0.75) - 2.0);
    const double last = perPixel * (std::ceil(1.5 * (pixels.right() + 0.5) + 0.75) + 2.0) + perPixel - 1.0;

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

namespace {

// A series inside a plot area, on a device of a pixel ratio, drawn without antialiasing by
// a pen; reduced, its first, lowest, highest and last points of each column kept.
struct Scene
{
    Scene(double ratio, AliasedPen::Kind kind, double width, bool caps, double perColumn, bool walk, bool nanYs)
        : mapping(QRectF(-3.7, -1.0, 21.3, 2.0), Pixels),
          offset(0.5 * ratio),
          first(std::floor(ratio * (Pixels.left() - 0.5) + offset) - 2.0),
          last(std::ceil(ratio * (Pixels.right() + 0.5) + offset) + 2.0),
          area(QPoint(int(first), int(std::floor(ratio * (Pixels.top() - 0.5) + offset)) - 1),
               QPoint(int(last), int(std::ceil(ratio * (Pixels.bottom() + 0.5) + offset)) + 1))
    {
        pen.kind = kind;
        pen.width = width * ratio;
        pen.caps = caps;
        lines = { mapping, DeviceScale { ratio, offset, ratio, offset }, pen, area };
        const DeviceColumns columns { mapping, ratio, offset };
        // x spread over the columns, y a walk of small steps or noise across most of the
        // height.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::normal_distribution<double> step(0.0, 1.0);
        const int count = int(perColumn * (last - first));
        const double from = columns.xAt(first + 2.0), to = columns.xAt(last - 2.0);
        std::vector<double> xs, ys;
        for (int i = 0; i < count; ++i)
            xs.push_back(from + (to - from) * unit(random));
        std::sort(xs.begin(), xs.end());
        double y = 0.0, low = 0.0, high = 0.0;
        for (int i = 0; i < count; ++i) {
            y = walk ? y + step(random) : step(random);
            low = std::min(low, y);
            high = std::max(high, y);
            ys.push_back(y);
        }
        for (size_t i = 0; i < ys.size(); ++i)
            ys[i] = nanYs && i % 97 == 0 ? NaN : -0.9 + 1.8 * (ys[i] - low) / (high - low);
        store.append(xs.data(), ys.data(), qsizetype(xs.size()));
        reduceSeries(store, columns, first, last, kept, reaching);
    }

    // Calls pixel(x, y, length) for the pixels of the area that the segment from point i
    // to point j lights.
    template<class Pixel>
    void segment(qsizetype i, qsizetype j, Pixel &&pixel) const
    {
        const PixelWindow window { area.left(), area.top(), area.right(), area.bottom() };
        const QPointF a = mapping.mapLinear(store.x(i), store.y(i));
        const QPointF b = mapping.mapLinear(store.x(j), store.y(j));
        const auto inside = [&](int x, int y, int length) {
            for (int n = 0; n < length; ++n) {
                if (area.contains(x + n, y))
                    pixel(x + n, y, 1);
            }
        };
        if (pen.kind == AliasedPen::Hairline)
            hairlinePixels(a, b, lines.device, pen.caps, inside, window);
        else
            widePixels(a, b, lines.device, pen.width, pen.caps, inside, window);
    }
    size_t mostAdded() const { return size_t(CompletionPointsPerColumn * area.width()); }

    static inline const QRect Pixels { 7, 3, 400, 300 };
    Mapping mapping;
    double offset;
    double first, last; // the columns reduced
    QRect area; // the device pixels the plot area shows
    AliasedPen pen;
    DeviceLines lines;
    SeriesStore store;
    std::vector<qsizetype> kept;
    std::vector<IndexRange> reaching;
};

} // namespace

void tst_PlotReducer::scenes()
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
    QTest::newRow("hairline, noise, a few a column") << 1.0 << int(AliasedPen::Hairline) << 0.0 << true << 12.0 << false << false;
    QTest::newRow("hairline, flat caps") << 1.0 << int(AliasedPen::Hairline) << 0.0 << false << 300.0 << true << false;
    QTest::newRow("hairline at ratio 1.5") << 1.5 << int(AliasedPen::Hairline) << 0.0 << true << 300.0 << true << false;
    QTest::newRow("2.5 pixels, square caps") << 1.0 << int(AliasedPen::Wide) << 2.5 << true << 300.0 << true << false;
    QTest::newRow("2 pixels at ratio 2, flat caps") << 2.0 << int(AliasedPen::Wide) << 2.0 << false << 100.0 << false << true;
}

namespace {

// The scene of the current row of scenes().
Scene fetchScene()
{
    QFETCH(double, ratio);
    QFETCH(int, kind);
    QFETCH(double, width);
    QFETCH(bool, caps);
    QFETCH(double, perColumn);
    QFETCH(bool, walk);
    QFETCH(bool, nanYs);
    return Scene(ratio, AliasedPen::Kind(kind), width, caps, perColumn, walk, nanYs);
}

} // namespace

// Between kept points a short stretch apart, the straight segment lights no pixel of the
// area that the series' own segments do not.
void tst_PlotReducer::keepsWhereTheStraightSegmentSticksOut()
{
    Scene scene = fetchScene();
    const std::vector<qsizetype> before = scene.kept;
    keepWhereStraighter(scene.store, scene.lines, scene.kept);
    QVERIFY(scene.kept.size() - before.size() < scene.mostAdded());
    const std::vector<qsizetype> &kept = scene.kept;
    int stretches = 0, sticking = 0;
    for (size_t k = 1; k < kept.size(); ++k) {
        if (kept[k] - kept[k - 1] < 2 || kept[k] - kept[k - 1] > ShortStretch)
            continue;
        ++stretches;
        PixelBits own;
        own.reset(scene.area);
        for (qsizetype i = kept[k - 1]; i < kept[k]; ++i)
            scene.segment(i, i + 1, [&](int x, int y, int) { own.set(x, y, 1); });
        scene.segment(kept[k - 1], kept[k], [&](int x, int y, int) { sticking += !own.test(x, y); });
    }
    QVERIFY(stretches > 0);
    QCOMPARE(sticking, 0);
}

// Every pixel of the area that a segment of the series lights is lit by the segments between
// the points kept before, or by a segment both of whose ends are kept afterwards.
void tst_PlotReducer::keepsWhatLightsADarkPixel()
{
    Scene scene = fetchScene();
    const std::vector<qsizetype> before = scene.kept;
    keepWhereDark(scene.store, scene.lines, scene.reaching, scene.kept);
    const std::vector<qsizetype> &kept = scene.kept;
    QVERIFY(kept.size() - before.size() < scene.mostAdded());

    PixelBits lit;
    lit.reset(scene.area);
    const auto light = [&lit](int x, int y, int) { lit.set(x, y, 1); };
    for (size_t k = 1; k < before.size(); ++k)
        scene.segment(before[k - 1], before[k], light);
    for (size_t k = 1; k < kept.size(); ++k) {
        if (kept[k] == kept[k - 1] + 1)
            scene.segment(kept[k - 1], kept[k], light);
    }
    int dark = 0;
    for (qsizetype i = scene.store.first(); i + 1 < scene.store.end(); ++i)
        scene.segment(i, i + 1, [&](int x, int y, int) { dark += !lit.test(x, y); });
    QCOMPARE(dark, 0);
}

QTEST_GUILESS_MAIN(tst_PlotReducer)
#include "tst_plotreducer.moc"
