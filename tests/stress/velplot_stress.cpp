// Paints one widget thousands of times while it is resized and its data, series and options
// change, and compares every picture and plot mask with those of a widget made afresh from
// the same description; then drops the data and compares the heap with a fresh widget's.
//   velplot-stress [--paints=N] [--seed=S]
// Exits 1 at the first mismatch. Not a timed test: run it by hand or by build.sh test --stress.

#include "../heapinuse.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>


namespace {

// Stress holds a long-lived widget next to a Scene, the plain description of what it should show.
// change() makes one random edit to both, and compare() builds a Fresh from the Scene alone, so
// whatever the old widget wrongly keeps from earlier paints shows as a difference. This works only
// while both sides get the same edit and scene.sets[i] stays the widget's data set i, with the
// series' own set after them. The random choices come from one seeded generator, so an added or
// dropped draw changes the rest of a run. main alternates the two calls, then drops the data and
// measures the heap.
class Plot : public VelPlotWidget
{
public:
    using VelPlotWidget::plotMask;
};

struct Point
{
    double x, y, barWidth;
    QString label;
};

struct DataSet
{
    // Types and style are plain ints so that they can be drawn at random; makeSet converts them.
    int types;
    int style;
    double size;
    QRgb colour;
    std::vector<Point> points;
};

struct Series
{
    std::vector<double> xs, ys;
    // The data stays here while the series is detached, but Fresh then leaves the series out.
    bool attached = false;
};

// Everything a widget shows, from which a fresh one is made.
struct Scene
{
    QSize size { 400, 300 };
    QRectF limits { 0, 0, 10, 10 };
    bool grid = false;
    bool antialiasing = false;
    int leftPadding = -1;
    QString bottomTitle;
    std::vector<DataSet> sets;
    Series series;
};

VelPlotObject *makeSet(const DataSet &d)
{
    // Nothing here deletes the object: the callers hand it straight to a plot.
    auto *o = new VelPlotObject(QColor::fromRgb(d.colour), VelPlotObject::PlotTypes::fromInt(d.types),
                                d.size, VelPlotObject::PointStyle(d.style));
    for (const Point &p : d.points)
        o->addPoint(p.x, p.y, p.label, p.barWidth);
    return o;
}

void fillSeries(VelPlotSeries &s, const Series &d)
{
    // Used for the long-lived widget and for Fresh, so that both get the same data and pen.
    s.setData(d.xs.data(), d.ys.data(), qsizetype(d.xs.size()));
    s.plotObject()->setLinePen(QPen(Qt::yellow));
}

// A widget made afresh, with its series, if any.
struct Fresh
{
    explicit Fresh(const Scene &scene)
    {
        plot.resize(scene.size);
        plot.setLimits(scene.limits.left(), scene.limits.right(), scene.limits.top(), scene.limits.bottom());
        plot.setShowGrid(scene.grid);
        plot.setAntialiasing(scene.antialiasing);
        plot.setLeftPadding(scene.leftPadding);
        plot.axis(VelPlotWidget::BottomAxis)->setLabel(scene.bottomTitle);
        for (const DataSet &d : scene.sets)
            plot.addPlotObject(makeSet(d));
        // Attached after the data sets, so that its own set comes last, the order the long-lived
        // widget keeps.
        if (scene.series.attached) {
            fillSeries(series, scene.series);
            series.attach(&plot);
        }
    }

    Plot plot;
    // Declared after plot and so destroyed before it, while the widget it may be attached to still
    // exists.
    VelPlotSeries series;
};

QImage picture(Plot &plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, so pixels the widget did not paint could differ at random
    // between two pictures without this fill.
    image.fill(Qt::magenta);
    plot.render(&image);
    return image;
}

class Stress
{
public:
    explicit Stress(unsigned seed) : random(seed) { apply(); }

    // Changes the scene and the long-lived widget alike.
    void change()
    {
        switch (pick(12)) {
        case 0: scene.size = QSize(150 + pick(750), 150 + pick(600)); plot.resize(scene.size); break;
        // Width and height are at least 0.5, so the limits never collapse to an empty range.
        case 1: scene.limits = QRectF(real(-10, 10), real(-10, 10), real(0.5, 30), real(0.5, 30));
            plot.setLimits(scene.limits.left(), scene.limits.right(), scene.limits.top(), scene.limits.bottom());
            break;
        case 2: scene.grid = !scene.grid; plot.setShowGrid(scene.grid); break;
        case 3: scene.antialiasing = pick(4) == 0; plot.setAntialiasing(scene.antialiasing); break;
        case 4: scene.leftPadding = pick(3) == 0 ? -1 : pick(90); plot.setLeftPadding(scene.leftPadding); break;
        case 5: scene.bottomTitle = pick(2) ? QString() : QStringLiteral("time %1").arg(pick(100));
            plot.axis(VelPlotWidget::BottomAxis)->setLabel(scene.bottomTitle);
            break;
        case 6: addSet(); break;
        case 7: replaceSet(); break;
        case 8: movePoints(); break;
        case 9: appendOrRemovePoints(); break;
        case 10: changeSeries(); break;
        default:
            // Reached with 11 only, and then clears in one case of eight, so about 1 change in 96;
            // the other times an unchanged widget is painted again.
            if (pick(8) == 0) {
                scene.sets.clear();
                plot.removeAllPlotObjects();
                // The series' data set went with the others. Its data stays in the scene until
                // changeSeries, finding it unattached, fills it anew.
                scene.series.attached = false;
            }
            break;
        }
    }

    // Paints both and returns whether the pictures and masks are alike.
    bool compare(qsizetype paint)
    {
        Fresh fresh(scene);
        const QImage mine = picture(plot);
        const QImage theirs = picture(fresh.plot);
        // Both widgets have just been painted, so the masks belong to these pictures; a mask that
        // differs is caught even where the pictures agree.
        if (mine != theirs || plot.plotMask() != fresh.plot.plotMask()) {
            std::fprintf(stderr, "velplot-stress: paint %lld differs from a fresh widget's %s\n",
                         qint64(paint), mine != theirs ? "picture" : "mask");
            return false;
        }
        const QPoint at(pick(scene.size.width()), pick(scene.size.height()));
        // The two lists hold pointers into different widgets, so only their lengths can be
        // compared.
        if (plot.pointsUnderPoint(at).size() != fresh.plot.pointsUnderPoint(at).size()) {
            std::fprintf(stderr, "velplot-stress: paint %lld finds other points at a pixel\n", qint64(paint));
            return false;
        }
        return true;
    }

    // Drops every data set and the series' data, paints, and returns the widget's size.
    QSize dropAll()
    {
        plot.removeAllPlotObjects();
        series.detach();
        series.setData(nullptr, nullptr, 0);
        scene.sets.clear();
        scene.series = Series();
        // Painting once more lets the widget settle in its empty state, as the fresh one in main
        // is also measured after a paint.
        picture(plot);
        return plot.size();
    }

private:
    // std::max keeps the range valid for n = 0, where the result is 0; otherwise it is 0 to n - 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, std::max(n, 1) - 1)(random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }

    Point point(int i, int labelEvery)
    {
        // Coordinates reach 2 beyond the limits on each side, so some points fall outside the plot
        // area. With labelEvery 3 the points 0, 3, 6 and so on get labels, with 0 none does.
        return { real(scene.limits.left() - 2, scene.limits.right() + 2), real(scene.limits.top() - 2, scene.limits.bottom() + 2),
                 pick(5) == 0 ? real(0, 2) : 0.0,
                 labelEvery > 0 && i % labelEvery == 0 ? QStringLiteral("L%1").arg(i) : QString() };
    }

    DataSet newSet()
    {
        // 1 + pick(7) gives 1 to 7, every combination of the three lowest type bits but the empty
        // one. The mask makes the colour opaque.
        DataSet d { 1 + pick(7), pick(9), real(1, 6), QRgb(random()) | 0xff000000u, {} };
        const int n = pick(5) == 0 ? pick(6000) : pick(200);
        const int labelEvery = pick(3) == 0 ? 1 + pick(40) : 0;
        for (int i = 0; i < n; ++i)
            d.points.push_back(point(i, labelEvery));
        return d;
    }

    void addSet()
    {
        // At six sets a replacement keeps paints affordable. replaceSet calls back here only when
        // there are none, so the two cannot call each other endlessly.
        if (scene.sets.size() >= 6)
            return replaceSet();
        scene.sets.push_back(newSet());
        // The widget lists the series' data set last; a new one goes before it.
        reattachSeriesAfter([&] { plot.addPlotObject(makeSet(scene.sets.back())); });
    }

    void replaceSet()
    {
        if (scene.sets.empty())
            return addSet();
        const size_t i = size_t(pick(int(scene.sets.size())));
        scene.sets[i] = newSet();
        // Replacing in place keeps the order of the sets, so the series can stay attached.
        plot.replacePlotObject(int(i), makeSet(scene.sets[i]));
    }

    VelPlotObject *setAt(size_t i) { return plot.plotObjects().at(qsizetype(i)); }

    void movePoints()
    {
        if (scene.sets.empty())
            return;
        const size_t i = size_t(pick(int(scene.sets.size())));
        DataSet &d = scene.sets[i];
        const QList<VelPlotPoint *> points = setAt(i)->points();
        for (int k = 0, n = pick(20); k < n && !d.points.empty(); ++k) {
            const size_t j = size_t(pick(int(d.points.size())));
            // The second argument is 1 or 0: with 1 the point gets a label whatever its index,
            // since j % 1 is 0, and with 0 it loses the one it had.
            d.points[j] = point(int(j), pick(2) ? 1 : 0);
            points.at(qsizetype(j))->setPosition(QPointF(d.points[j].x, d.points[j].y));
            points.at(qsizetype(j))->setLabel(d.points[j].label);
            points.at(qsizetype(j))->setBarWidth(d.points[j].barWidth);
        }
    }

    void appendOrRemovePoints()
    {
        if (scene.sets.empty())
            return;
        const size_t i = size_t(pick(int(scene.sets.size())));
        DataSet &d = scene.sets[i];
        VelPlotObject *o = setAt(i);
        switch (pick(3)) {
        case 0:
            d.points.push_back(point(int(d.points.size()), 3));
            o->addPoint(d.points.back().x, d.points.back().y, d.points.back().label, d.points.back().barWidth);
            break;
        case 1:
            if (!d.points.empty()) {
                const int j = pick(int(d.points.size()));
                d.points.erase(d.points.begin() + j);
                // Fetched before the removal, after which index j no longer leads to it;
                // removePoint gives the point up without deleting it, so that is done here.
                VelPlotPoint *taken = o->points().at(j);
                o->removePoint(j);
                delete taken;
            }
            break;
        default:
            d.points.clear();
            o->clearPoints();
            break;
        }
    }

    void changeSeries()
    {
        Series &s = scene.series;
        // While attached, a refill, a detach and an append each come up one time in three; once
        // detached, the next call always refills and attaches.
        if (pick(3) == 0 || !s.attached) {
            s.xs.clear();
            s.ys.clear();
            const int n = pick(4) == 0 ? 100000 + pick(200000) : pick(3000);
            double y = 0;
            for (int i = 0; i < n; ++i) {
                // The x values rise evenly from the left limit and stop short of the right one:
                // for limits 0 to 10 and n = 4 they are 0, 2.5, 5 and 7.5.
                s.xs.push_back(scene.limits.left() + scene.limits.width() * i / std::max(n, 1));
                y += real(-0.3, 0.3);
                s.ys.push_back(scene.limits.center().y() + y);
            }
            fillSeries(series, s);
            s.attached = true;
            series.attach(&plot);
        } else if (pick(2)) {
            series.detach();
            s.attached = false;
        } else {
            // A step of 0.001 past the last x keeps the values ascending; an empty series starts
            // at the left limit.
            const double x = s.xs.empty() ? scene.limits.left() : s.xs.back() + 0.001;
            const double y = s.ys.empty() ? 0 : s.ys.back() + real(-1, 1);
            s.xs.push_back(x);
            s.ys.push_back(y);
            series.appendData(&x, &y, 1);
        }
    }

    template<typename Add>
    void reattachSeriesAfter(const Add &add)
    {
        // The scene's flag is not changed, as the series is away only while add() runs.
        const bool attached = scene.series.attached;
        if (attached)
            series.detach();
        add();
        if (attached)
            series.attach(&plot);
    }

    void apply()
    {
        // Only size and limits are set, so the Scene's other defaults must match those of a new
        // widget, or the first comparison fails.
        plot.resize(scene.size);
        plot.setLimits(scene.limits.left(), scene.limits.right(), scene.limits.top(), scene.limits.bottom());
    }

    std::mt19937 random;
    Scene scene;
    Plot plot;
    VelPlotSeries series;
};

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, which chooses its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qsizetype paints = 3000;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        // 9 and 7 are the lengths of the prefixes, so the number starts right after the equals
        // sign; text that is not a number reads as 0.
        if (std::strncmp(argv[i], "--paints=", 9) == 0)
            paints = std::atoll(argv[i] + 9);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = unsigned(std::atoll(argv[i] + 7));
    }

    // Qt's own caches fill on first use and stay.
    {
        Plot plot;
        plot.resize(400, 300);
        picture(plot);
    }

    QElapsedTimer timer;
    timer.start();
    auto stress = std::make_unique<Stress>(seed);
    qint64 peak = 0;
    for (qsizetype paint = 1; paint <= paints; ++paint) {
        stress->change();
        if (!stress->compare(paint))
            return 1;
        // Sampled once compare has destroyed its Fresh, so the peak leaves out that widget and
        // whatever was held only during a paint.
        peak = std::max(peak, heapInUse());
        if (paint % 500 == 0)
            std::printf("%lld paints, heap %.1f MB (peak %.1f MB), %.1f s\n", qint64(paint),
                        heapInUse() / 1e6, peak / 1e6, timer.elapsed() / 1e3);
    }
    const double seconds = timer.elapsed() / 1e3;
    const QSize size = stress->dropAll();
    const qint64 dropped = heapInUse();
    // With the widget gone, dropped - none is what it still held after dropping its data.
    stress.reset();
    const qint64 none = heapInUse();
    qint64 fresh = 0;
    {
        Plot plot;
        plot.resize(size);
        picture(plot);
        // Measured inside the block, while the plot is alive. Both sizes are only printed; they do
        // not affect the exit code.
        fresh = heapInUse() - none;
    }
    std::printf("velplot-stress: %lld paints alike, seed %u, %.1f s; heap peak %.1f MB; once the "
                "data is dropped the widget holds %.2f MB, a fresh one of its size %.2f MB\n",
                qint64(paints), seed, seconds, peak / 1e6, (dropped - none) / 1e6, fresh / 1e6);
    return 0;
}
