#include "plotfixture.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtGui/QPainterPath>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <limits>

#include <memory>
#include <vector>

// Sets one of a data set's pens or brushes to brush.
using BrushSetter = std::function<void(VelPlotObject &, const QBrush &)>;
Q_DECLARE_METATYPE(BrushSetter)

class tst_PlotDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObjectDrawsNothing();
    void barWidthsAreCarried_data();
    void barWidthsAreCarried();
    void barsReachFromZero();
    void barsReachingBeyondSinglePrecision_data();
    void barsReachingBeyondSinglePrecision();
    void symbolsOfEndlessSize_data();
    void symbolsOfEndlessSize();
    void linesJoinPointsInListOrder();
    void longLinesDrawAsSegmentBySegment_data();
    void longLinesDrawAsSegmentBySegment();
    void steepLinesDrawAsQtDrawsThem_data();
    void steepLinesDrawAsQtDrawsThem();
    void widePensDrawAsQtDrawsThem_data();
    void widePensDrawAsQtDrawsThem();
    void manySymbolsDrawAsOneByOne_data();
    void manySymbolsDrawAsOneByOne();
    void manyLabelsArePlacedAsOneByOne_data();
    void manyLabelsArePlacedAsOneByOne();
    void symbolShapes_data();
    void symbolShapes();
    void letterDrawsTheFirstWholeCharacter_data();
    void letterDrawsTheFirstWholeCharacter();
    void pointJustOutside_data();
    void pointJustOutside();
    void labelsArePlacedWhateverTheFlags_data();
    void labelsArePlacedWhateverTheFlags();
    void nonFiniteValuesDrawQuietly();
    void barWithANaNEdgeIsLeftOut();
    void gradientsOfNoPaintableShapeDrawInTheirFirstColour_data();
    void gradientsOfNoPaintableShapeDrawInTheirFirstColour();
};

namespace {

using Offsets = QList<QPoint>;
using Spans = QList<QPointF>; // first and last pixel column expected in a row

const QColor BarColour(0, 0, 255);
const QColor LineColour(0, 255, 0);
const QColor SymbolColour(255, 0, 0);
const QColor LabelColour(255, 255, 0);

VelPlotObject::PlotTypes allTypes()
{
    return VelPlotObject::Points | VelPlotObject::Lines | VelPlotObject::Bars;
}

// A data set whose every pass draws in its own colour.
void colourPasses(VelPlotObject &object)
{
    object.setBarPen(QPen(BarColour));
    object.setBarBrush(BarColour);
    object.setLinePen(QPen(LineColour));
    object.setPen(QPen(SymbolColour));
    object.setBrush(SymbolColour);
    object.setLabelPen(QPen(LabelColour));
}

// As a reduced series draws: a few steep segments up and down in each pixel column, in six
// bands across a plot of 100 by 100 and beyond its edges.
void addSteepBands(VelPlotObject &object)
{
    for (int i = 0; i < 3000; ++i)
        object.addPoint(i % 500 * 0.22 + (i * 13 % 5 == 0 ? 0.5 : 0.0) - 5.0,
                        i / 500 * 20 + i * 17 % 37 * 0.5 - 8.0);
}

// Level segments, as steps, flat lines and axes draw, each apart from the others, in data
// of a plot of 100 by 100: on and off the pixel grid, its edges and centres, by 64ths; from
// less than a pixel long to longer than the plot is wide; pointing either way; some beyond
// its edges.
QList<QLineF> levelSegments()
{
    QList<QLineF> segments;
    for (int i = 0; i < 240; ++i) {
        const double x = i % 8 * 13.0 - 4.5 + (i % 11 - 5) / 64.0;
        const double y = i / 8 * 3.5 - 1.5 + (i % 7 - 3) / 64.0;
        const double length = i % 9 == 4 ? 130.0 : i % 6 * 0.5 + i % 5 / 64.0;
        const double from = i % 9 == 4 ? -15.0 : x;
        segments.append(i % 2 ? QLineF(from, y, from + length, y) : QLineF(from + length, y, from, y));
    }
    return segments;
}

// A widget that paints by calling paint.
class Canvas : public QWidget
{
public:
    std::function<void(QPainter &)> paint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint(painter);
    }
};

// First and last lit column of row y, or (-1, -1).
QPointF litSpan(const QImage &image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(0, 0, 0)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return QPointF(first, last);
}

// Pixels where label text landed: the label colour is the only one with red and green.
int labelInk(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qRed(image.pixel(x, y)) > 0 && qGreen(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

bool spanNear(const QPointF &lit, const QPointF &expected)
{
    return qAbs(lit.x() - expected.x()) <= 1 && qAbs(lit.y() - expected.y()) <= 1;
}

} // namespace

void tst_PlotDraw::emptyObjectDrawsNothing()
{
    TestPlot plot(50, 50);
    PlotCanvas canvas(plot);
    VelPlotObject object(Qt::white, allTypes(), 4, VelPlotObject::Circle);
    colourPasses(object);

    object.draw(&canvas.painter, &plot);

    QCOMPARE(canvas.painter.pen(), object.labelPen());
    QCOMPARE(canvas.painter.brush(), object.barBrush());
    QVERIFY(canvas.inkBounds().isEmpty());
    QCOMPARE(plot.markedCount(), 0);

    // Neither a painter that is not painting nor null arguments draw anything.
    QPainter idle;
    object.draw(&idle, &plot);
    object.draw(nullptr, &plot);
    object.draw(&canvas.painter, nullptr);
}

void tst_PlotDraw::barWidthsAreCarried_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<double>>("barWidths");
    QTest::addColumn<Spans>("spans"); // rows 25, 55 and 85

    // Ten pixels per unit: bars at x 1, 2 and 4 reaching y 3, 6 and 9 (rows 70, 40 and 10),
    // so that row 25 crosses the last bar only, row 55 the last two and row 85 all three.
    const QList<QPointF> rising = { { 1, 3 }, { 2, 6 }, { 4, 9 } };
    QTest::newRow("distance to the next point, the last repeats")
            << rising << QList<double> { 0, 0, 0 } << Spans { { 30, 50 }, { 10, 50 }, { 5, 50 } };
    QTest::newRow("own width carried to the last")
            << rising << QList<double> { 0, 0.5, 0 }
            << Spans { { 37.5, 42.5 }, { 17.5, 42.5 }, { 5, 42.5 } };
    QTest::newRow("falling x gives the same pixels as positive widths")
            << QList<QPointF> { { 4, 9 }, { 2, 6 }, { 1, 3 } } << QList<double> { 0, 0, 0 }
            << Spans { { 30, 50 }, { 15, 50 }, { 5, 50 } };
    QTest::newRow("a lone point draws a bar of width 0")
            << QList<QPointF> { { 5, 9 } } << QList<double> { 0 }
            << Spans { { 50, 50 }, { 50, 50 }, { 50, 50 } };
}

void tst_PlotDraw::barWidthsAreCarried()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<double>, barWidths);
    QFETCH(Spans, spans);

    TestPlot plot(100, 100);
    plot.setLimits(0, 10, 0, 10);
    PlotCanvas canvas(plot);
    VelPlotObject object(Qt::white, VelPlotObject::Bars);
    for (int i = 0; i < points.size(); ++i)
        object.addPoint(points.at(i), QString(), barWidths.at(i));

    object.draw(&canvas.painter, &plot);

    const QImage &image = canvas.finish();
    const QList<int> rows = { 25, 55, 85 };
    for (int i = 0; i < rows.size(); ++i) {
        const QPointF lit = litSpan(image, rows.at(i));
        QVERIFY2(spanNear(lit, spans.at(i)),
                 qPrintable(QString("row %1 lit from %2 to %3")
                                    .arg(rows.at(i)).arg(lit.x()).arg(lit.y())));
    }
}

void tst_PlotDraw::barsReachFromZero()
{
    TestPlot plot(100, 100);
    plot.setLimits(0, 10, -10, 10); // y = 0 on row 50
    PlotCanvas canvas(plot);
    VelPlotObject object(Qt::white, VelPlotObject::Bars);
    object.addPoint(2, -5, QString(), 2); // hangs from row 50 to row 75
    object.addPoint(7, 0, QString(), 2);  // height 0: row 50 only

    object.draw(&canvas.painter, &plot);

    const QImage &image = canvas.finish();
    QVERIFY(spanNear(litSpan(image, 60), QPointF(10, 30)));
    QVERIFY(spanNear(litSpan(image, 52), QPointF(10, 30)));
    QCOMPARE(litSpan(image, 45), QPointF(-1, -1));
    QVERIFY(litNear(image, QPoint(70, 50)));

    // Bars are marked at about a quarter of a line per pixel, here over 19 by 24 pixels.
    QVERIFY(qAbs(plot.redSum() - 19 * 24 / 4) <= 10);
}

void tst_PlotDraw::barsReachingBeyondSinglePrecision_data()
{
    QTest::addColumn<bool>("antialiased");
    QTest::newRow("aliased") << false;
    QTest::newRow("antialiased") << true;
}

// An edge far beyond the limits maps to infinity in single precision: the bar still covers
// the plot area from its other edge on, framed by a pen, with no crash and no warning.
void tst_PlotDraw::barsReachingBeyondSinglePrecision()
{
    QFETCH(bool, antialiased);
    TestPlot plot(100, 100);
    plot.setLimits(0, 10, -10, 10);
    PlotCanvas canvas(plot);
    canvas.painter.setRenderHint(QPainter::Antialiasing, antialiased);
    VelPlotObject object(Qt::white, VelPlotObject::Bars);
    object.setBarBrush(Qt::white);
    object.addPoint(1e40, 5, QString(), 2e40); // from x = 0 to 2e40, y from 0 to 5
    object.addPoint(5, 1e300, QString(), 2);  // up to beyond 1e300

    object.draw(&canvas.painter, &plot);

    const QImage &image = canvas.finish();
    QVERIFY(litNear(image, QPoint(20, 40))); // the first, across the plot area
    QVERIFY(litNear(image, QPoint(80, 40)));
    QVERIFY(!litNear(image, QPoint(20, 60))); // below y = 0
    QVERIFY(litNear(image, QPoint(50, 5)));   // the second, up to the top
}

void tst_PlotDraw::symbolsOfEndlessSize_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("size");
    const double inf = std::numeric_limits<double>::infinity();
    for (int style = VelPlotObject::Circle; style <= VelPlotObject::Star; ++style) {
        for (double size : { inf, -inf, 1e300, -1e300 })
            QTest::addRow("style %d, size %g", style, size) << style << size;
    }
}

// Symbols larger than any plot area, infinite ones too, draw without Qt warning about
// their geometry; a circle covers the plot area as a very large one would.
void tst_PlotDraw::symbolsOfEndlessSize()
{
    QFETCH(int, style);
    QFETCH(double, size);
    for (bool antialiased : { false, true }) {
        TestPlot plot(100, 100);
        plot.setLimits(0, 10, 0, 10);
        PlotCanvas canvas(plot);
        canvas.painter.setRenderHint(QPainter::Antialiasing, antialiased);
        VelPlotObject object(Qt::white, VelPlotObject::Points, size, VelPlotObject::PointStyle(style));
        object.setBrush(Qt::white);
        object.addPoint(5, 5, QStringLiteral("L"));
        object.draw(&canvas.painter, &plot);
        const QImage &image = canvas.finish();
        if (style == VelPlotObject::Circle && size > 0)
            QVERIFY(litNear(image, QPoint(10, 90)));
    }
}

void tst_PlotDraw::linesJoinPointsInListOrder()
{
    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    VelPlotObject object(Qt::white, VelPlotObject::Lines);
    object.addPoint(10, 90); // pixel (10, 10)
    object.addPoint(90, 90); // pixel (90, 10)
    object.addPoint(10, 10); // pixel (10, 90)

    object.draw(&canvas.painter, &plot);

    const QImage &image = canvas.finish();
    QVERIFY(litNear(image, QPoint(50, 10)));
    QVERIFY(litNear(image, QPoint(50, 50)));
    QVERIFY(!litNear(image, QPoint(10, 50))); // the last point does not join the first
    // 81 columns along the top, 81 along the diagonal, sharing the pixel at (90, 10).
    QCOMPARE(plot.markedCount(), 161);
    QCOMPARE(plot.redSum(), 162);

    TestPlot single(100, 100);
    PlotCanvas singleCanvas(single);
    VelPlotObject one(Qt::white, VelPlotObject::Lines);
    one.addPoint(50, 50);
    one.draw(&singleCanvas.painter, &single);
    QVERIFY(singleCanvas.inkBounds().isEmpty());
    QCOMPARE(single.markedCount(), 0);
}

void tst_PlotDraw::longLinesDrawAsSegmentBySegment_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<bool>("steep");
    const QColor translucent(0, 255, 0, 110);
    const struct { const char *name; QPen pen; } pens[] = {
        { "cosmetic", QPen(QBrush(LineColour), 0) },
        { "width 1", QPen(LineColour) },
        { "width 0.5", QPen(QBrush(LineColour), 0.5) },
        { "width 1.5", QPen(QBrush(LineColour), 1.5) },
        { "width 4 with round caps", QPen(QBrush(LineColour), 4, Qt::SolidLine, Qt::RoundCap) },
        { "translucent width 1", QPen(translucent) },
        { "translucent width 3", QPen(QBrush(translucent), 3) },
        { "dashed", QPen(QBrush(LineColour), 1, Qt::DashLine) },
        { "dashed width 2", QPen(QBrush(LineColour), 2, Qt::DashDotLine) },
    };
    for (const auto &p : pens) {
        QTest::addRow("%s, aliased", p.name) << p.pen << false << false;
        QTest::addRow("%s, antialiased", p.name) << p.pen << true << false;
        QTest::addRow("%s, aliased, steep segments over one another", p.name) << p.pen << false << true;
    }
}

// However a long line is drawn (segments batched, marked on another thread, those far
// outside left out, steep ones drawn as runs of pixels), the pixels and the mask are those
// of one drawLine() and one maskAlongLine() per segment.
void tst_PlotDraw::longLinesDrawAsSegmentBySegment()
{
    QFETCH(QPen, pen);
    QFETCH(bool, antialiased);
    QFETCH(bool, steep);
    // Enough segments to be marked on a thread of their own: a crossing zigzag, with
    // excursions just and far beyond every edge, or, as a reduced series draws, a few
    // steep segments up and down in each pixel column, in six bands across the plot and
    // beyond its edges.
    VelPlotObject object(Qt::white, VelPlotObject::Lines);
    object.setLinePen(pen);
    if (steep)
        addSteepBands(object);
    for (int i = 0; !steep && i < 3000; ++i) {
        const double x = (i * 37) % 130 - 15.0;
        const double y = (i * 53) % 7 == 0 ? (i % 2 ? 1e4 : -1e4) : (i * 71) % 120 - 10.0;
        object.addPoint(x, y);
    }

    TestPlot plot(100, 100);
    TestPlot reference(100, 100);
    QImage drawn(140, 140, QImage::Format_ARGB32_Premultiplied);
    QImage expected = drawn;
    const auto paint = [antialiased, &plot](QImage &image, const auto &drawLines) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.translate(20.5, 20.5); // as the paint cycle places and clips the plot area
        painter.setClipRect(QRectF(plot.pixRect()).translated(-0.5, -0.5));
        drawLines(painter);
    };
    paint(drawn, [&](QPainter &painter) { object.draw(&painter, &plot); });
    paint(expected, [&](QPainter &painter) {
        painter.setPen(pen);
        const QList<VelPlotPoint *> points = object.points();
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF a = reference.mapToWidget(points.at(i - 1)->position());
            const QPointF b = reference.mapToWidget(points.at(i)->position());
            painter.drawLine(QLineF(a, b));
            reference.maskAlongLine(a, b, 1.0f);
        }
    });

    QVERIFY(reference.redSum() > 3000);
    QVERIFY(plot.plotMask() == reference.plotMask());
    QVERIFY(drawn == expected);
}

void tst_PlotDraw::steepLinesDrawAsQtDrawsThem_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QRegion>("painted"); // of the widget; empty for all of it
    QTest::addColumn<QPoint>("offset");
    const int premultiplied = QImage::Format_ARGB32_Premultiplied;
    const QRegion all;
    const QRegion part(37, 29, 61, 83);
    const QRegion parts = QRegion(0, 0, 70, 40) + QRegion(50, 60, 90, 30);
    QTest::newRow("plot area clip") << premultiplied << LineColour << "plot" << all << QPoint();
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << LineColour << "plot" << all << QPoint();
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << LineColour << "plot" << all << QPoint();
    QTest::newRow("RGB16") << int(QImage::Format_RGB16) << LineColour << "plot" << all << QPoint();
    QTest::newRow("colour of 16-bit channels") << premultiplied << QColor::fromRgbF(0.3f, 0.6137f, 0.8711f)
                                               << "plot" << all << QPoint();
    QTest::newRow("extended colour") << premultiplied << QColor::fromRgbF(1.25f, -0.2f, 0.5f)
                                     << "plot" << all << QPoint();
    QTest::newRow("no clip") << premultiplied << LineColour << "none" << all << QPoint();
    QTest::newRow("whole-pixel clip") << premultiplied << LineColour << "pixels" << all << QPoint();
    QTest::newRow("clip of two rectangles") << premultiplied << LineColour << "rectangles" << all << QPoint();
    QTest::newRow("clip path") << premultiplied << LineColour << "path" << all << QPoint();
    QTest::newRow("part of the widget") << premultiplied << LineColour << "plot" << part << QPoint();
    QTest::newRow("parts of the widget") << premultiplied << LineColour << "plot" << parts << QPoint();
    QTest::newRow("widget moved") << premultiplied << LineColour << "plot" << all << QPoint(13, 7);
    QTest::newRow("part, moved") << premultiplied << LineColour << "none" << part << QPoint(-9, 5);
}

// However its segments are drawn, steep and level ones as runs, a line paints the pixels
// Qt paints drawing them one by one, whatever the image, the pen's colour, the clip and the
// part of the widget painted.
void tst_PlotDraw::steepLinesDrawAsQtDrawsThem()
{
    QFETCH(int, format);
    QFETCH(QColor, colour);
    QFETCH(QString, clip);
    QFETCH(QRegion, painted);
    QFETCH(QPoint, offset);
    const QPen pen(colour, 1);
    VelPlotObject object(Qt::white, VelPlotObject::Lines);
    object.setLinePen(pen);
    addSteepBands(object);
    TestPlot plot(100, 100);
    TestPlot reference(100, 100);
    Canvas canvas;
    canvas.resize(140, 140);
    const auto paint = [&](QImage &image, const std::function<void(QPainter &)> &drawLines) {
        canvas.paint = [&](QPainter &painter) {
            painter.translate(20.5, 20.5);
            const QRectF area = QRectF(plot.pixRect()).translated(-0.5, -0.5);
            if (clip == "plot")
                painter.setClipRect(area);
            else if (clip == "pixels")
                painter.setClipRect(QRect(-3, 4, 90, 97));
            else if (clip == "rectangles")
                painter.setClipRegion(QRegion(-10, -10, 60, 130) + QRegion(55, 20, 30, 50));
            else if (clip == "path") {
                QPainterPath ellipse;
                ellipse.addEllipse(area);
                painter.setClipPath(ellipse);
            }
            drawLines(painter);
        };
        image.fill(Qt::black);
        canvas.render(&image, offset, painted, {});
    };
    // The steep bands, and apart from them, where nothing else lights their pixels, the
    // level segments.
    QImage drawn(160, 160, QImage::Format(format));
    QImage expected = drawn;
    paint(drawn, [&](QPainter &painter) { object.draw(&painter, &plot); });
    paint(expected, [&](QPainter &painter) {
        painter.setPen(pen);
        const QList<VelPlotPoint *> points = object.points();
        for (qsizetype i = 1; i < points.size(); ++i)
            painter.drawLine(QLineF(reference.mapToWidget(points.at(i - 1)->position()),
                                    reference.mapToWidget(points.at(i)->position())));
    });
    const QList<QLineF> levels = levelSegments();
    QImage levelsDrawn = drawn;
    QImage levelsExpected = drawn;
    paint(levelsDrawn, [&](QPainter &painter) {
        for (const QLineF &level : levels) {
            VelPlotObject segment(Qt::white, VelPlotObject::Lines);
            segment.setLinePen(pen);
            segment.addPoint(level.p1());
            segment.addPoint(level.p2());
            segment.draw(&painter, &plot);
        }
    });
    paint(levelsExpected, [&](QPainter &painter) {
        painter.setPen(pen);
        for (const QLineF &level : levels)
            painter.drawLine(QLineF(reference.mapToWidget(level.p1()), reference.mapToWidget(level.p2())));
    });
    QImage black = expected;
    black.fill(Qt::black);
    QVERIFY(expected != black);
    QCOMPARE(drawn, expected);
    QVERIFY(levelsExpected != black);
    QCOMPARE(levelsDrawn, levelsExpected);
}

void tst_PlotDraw::widePensDrawAsQtDrawsThem_data()
{
    QTest::addColumn<double>("ratio"); // device pixels per widget pixel
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QPointF>("offset");
    QPen flat(LineColour, 3);
    flat.setCapStyle(Qt::FlatCap);
    QPen cosmetic(LineColour, 2);
    cosmetic.setCosmetic(true);
    QTest::newRow("ratio 2") << 2.0 << QPen(LineColour, 1) << "plot" << QPointF(20.5, 20.5);
    QTest::newRow("ratio 1.5") << 1.5 << QPen(LineColour, 1) << "plot" << QPointF(20.5, 20.5);
    QTest::newRow("ratio 3, unclipped") << 3.0 << QPen(LineColour, 1) << "none" << QPointF(20.5, 20.5);
    QTest::newRow("width 2") << 1.0 << QPen(LineColour, 2) << "plot" << QPointF(20.5, 20.5);
    QTest::newRow("width 2.5, moved by a fraction") << 1.0 << QPen(LineColour, 2.5) << "plot" << QPointF(20.3, 19.8);
    QTest::newRow("flat caps at ratio 2") << 2.0 << flat << "plot" << QPointF(20.5, 20.5);
    QTest::newRow("cosmetic 2 at ratio 2") << 2.0 << cosmetic << "plot" << QPointF(20.5, 20.5);
    QTest::newRow("clip path") << 2.0 << QPen(LineColour, 1) << "path" << QPointF(20.5, 20.5);
    QTest::newRow("clip of a corner") << 2.0 << QPen(LineColour, 1) << "corner" << QPointF(20.5, 20.5);
    QTest::newRow("translucent") << 2.0 << QPen(QColor(0, 255, 0, 128), 1) << "plot" << QPointF(20.5, 20.5);
}

// A line of a pen wider than a device pixel, its segments drawn as spans where they lie
// inside the clip, paints the pixels Qt paints drawing them one by one: steep bands as a
// reduced series draws, and segments of every slope and length, many reaching past the
// clip and the image.
void tst_PlotDraw::widePensDrawAsQtDrawsThem()
{
    QFETCH(double, ratio);
    QFETCH(QPen, pen);
    QFETCH(QString, clip);
    QFETCH(QPointF, offset);
    VelPlotObject bands(Qt::white, VelPlotObject::Lines);
    bands.setLinePen(pen);
    addSteepBands(bands);
    VelPlotObject scattered(Qt::white, VelPlotObject::Lines);
    scattered.setLinePen(pen);
    for (int i = 0; i < 600; ++i)
        scattered.addPoint(i * 7919 % 1201 * 0.1 - 10.0 + i % 7 / 64.0, i * 104729 % 1301 * 0.1 - 15.0);
    // Pairs of upright segments one above the other, a gap growing by 16ths of a pixel
    // between them: no row of a gap may be lit.
    VelPlotObject stacked(Qt::white, VelPlotObject::Lines);
    stacked.setLinePen(pen);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 40; ++i) {
        const double x = 2.0 + i * 2.4 + i % 3 / 64.0, y = 20.0 + i % 4 / 16.0;
        stacked.addPoint(x, y);
        stacked.addPoint(x, y + 6.0);
        stacked.addPoint(x, nan);
        stacked.addPoint(x, y + 6.0 + i / 16.0);
        stacked.addPoint(x, y + 12.0 + i / 16.0);
        stacked.addPoint(x, nan);
    }
    // Apart from one another, inside the plot: short segments at every angle, on and off
    // the pixel grid by 64ths, each a data set of its own.
    std::vector<std::unique_ptr<VelPlotObject>> apart;
    for (int i = 0; i < 144; ++i) {
        const QPointF centre(i % 12 * 8.0 + 6.0 + i % 7 / 64.0, i / 12 * 8.0 + 6.0 + i % 5 / 64.0);
        const double angle = i * 0.37, length = 1.0 + i % 5 * 1.3;
        auto segment = std::make_unique<VelPlotObject>(Qt::white, VelPlotObject::Lines);
        segment->setLinePen(pen);
        segment->addPoint(centre);
        segment->addPoint(centre + length * QPointF(std::cos(angle), std::sin(angle)));
        apart.push_back(std::move(segment));
    }
    TestPlot plot(100, 100);
    const auto paint = [&](QImage &image, const std::function<void(QPainter &)> &drawLines) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(offset);
        const QRectF area = QRectF(plot.pixRect()).translated(-0.5, -0.5);
        if (clip == "plot")
            painter.setClipRect(area);
        if (clip == "corner")
            painter.setClipRect(QRectF(60.3, 55.7, 40.0, 45.0));
        if (clip == "path") {
            QPainterPath ellipse;
            ellipse.addEllipse(area);
            painter.setClipPath(ellipse);
        }
        drawLines(painter);
    };
    // The bands and the scattered segments, and apart from them, where nothing else lights
    // their pixels, the short ones, and the stacked pairs on their own.
    std::vector<VelPlotObject *> crossing = { &bands, &scattered };
    std::vector<VelPlotObject *> alone;
    for (const auto &segment : apart)
        alone.push_back(segment.get());
    for (const std::vector<VelPlotObject *> &objects : { crossing, alone, { &stacked } }) {
        QImage drawn(QSize(140, 140) * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        QImage expected = drawn;
        paint(drawn, [&](QPainter &painter) {
            for (VelPlotObject *object : objects)
                object->draw(&painter, &plot);
        });
        paint(expected, [&](QPainter &painter) {
            painter.setPen(pen);
            for (const VelPlotObject *object : objects) {
                const QList<VelPlotPoint *> points = object->points();
                for (qsizetype i = 1; i < points.size(); ++i) {
                    if (!std::isnan(points.at(i - 1)->y()) && !std::isnan(points.at(i)->y()))
                        painter.drawLine(QLineF(plot.mapToWidget(points.at(i - 1)->position()),
                                                plot.mapToWidget(points.at(i)->position())));
                }
            }
        });
        QImage black = expected;
        black.fill(Qt::black);
        QVERIFY(expected != black);
        QCOMPARE(drawn, expected);
    }
}

// Symbols of a large data set are marked on another thread while drawn; mask and pixels
// are those of the same points drawn one data set each.
void tst_PlotDraw::manySymbolsDrawAsOneByOne_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<bool>("antialiased");

    const int square = VelPlotObject::Square;
    const QBrush translucent(QColor(0, 0, 255, 120));
    QTest::newRow("squares, translucent fill") << square << QPen(SymbolColour) << translucent << false;
    QTest::newRow("squares, outline and fill apart") << square << QPen(SymbolColour) << QBrush(BarColour) << false;
    QTest::newRow("squares, one colour") << square << QPen(SymbolColour) << QBrush(SymbolColour) << false;
    QTest::newRow("squares, one colour, antialiased") << square << QPen(SymbolColour) << QBrush(SymbolColour) << true;
    QTest::newRow("squares, no outline") << square << QPen(Qt::NoPen) << QBrush(SymbolColour) << false;
    QTest::newRow("squares, no fill") << square << QPen(SymbolColour) << QBrush() << false;
    QTest::newRow("squares, translucent outline") << square << QPen(QColor(255, 0, 0, 100)) << QBrush() << false;
    QTest::newRow("asterisks") << int(VelPlotObject::Asterisk) << QPen(SymbolColour) << translucent << false;
}

void tst_PlotDraw::manySymbolsDrawAsOneByOne()
{
    QFETCH(int, style);
    QFETCH(QPen, pen);
    QFETCH(QBrush, brush);
    QFETCH(bool, antialiased);
    const auto symbols = [&] {
        auto *o = new VelPlotObject(Qt::white, VelPlotObject::Points, 2.5,
                                    VelPlotObject::PointStyle(style));
        o->setPen(pen);
        o->setBrush(brush);
        return o;
    };
    const std::unique_ptr<VelPlotObject> many(symbols());
    QList<VelPlotObject *> singles;
    for (int i = 0; i < 3000; ++i) {
        const QPointF p((i * 37) % 110 - 5.0 + (i % 7) / 7.0, (i * 53) % 108 - 4.0 + (i % 3) / 3.0);
        many->addPoint(p);
        singles.append(symbols());
        singles.constLast()->addPoint(p);
    }

    TestPlot plot(100, 100);
    TestPlot reference(100, 100);
    PlotCanvas drawn(plot);
    PlotCanvas expected(reference);
    drawn.painter.setRenderHint(QPainter::Antialiasing, antialiased);
    expected.painter.setRenderHint(QPainter::Antialiasing, antialiased);
    many->draw(&drawn.painter, &plot);
    for (VelPlotObject *single : std::as_const(singles))
        single->draw(&expected.painter, &reference);
    qDeleteAll(singles);

    QVERIFY(reference.redSum() > 50000);
    QVERIFY(plot.plotMask() == reference.plotMask());
    QVERIFY(drawn.finish() == expected.finish());
}

void tst_PlotDraw::manyLabelsArePlacedAsOneByOne_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("withLine");
    const int circle = VelPlotObject::Circle;
    QTest::newRow("a few") << 5 << false << circle << true;
    QTest::newRow("crowded") << 400 << false << circle << true;
    QTest::newRow("crowded, antialiased") << 400 << true << circle << true;
    // Large enough for the labels to be searched while the symbols are drawn.
    QTest::newRow("with a line drawn in stages") << 1500 << false << circle << true;
    QTest::newRow("circles alone") << 1500 << false << circle << false;
    QTest::newRow("squares drawn together")
            << 1500 << false << int(VelPlotObject::Square) << false;
    QTest::newRow("asterisks drawn together")
            << 1500 << false << int(VelPlotObject::Asterisk) << false;
    QTest::newRow("triangles, antialiased") << 1500 << true << int(VelPlotObject::Triangle) << false;
}

// A data set places its labels, searching ahead on another thread when there are many;
// the picture and the mask must be those of placing them one by one.
void tst_PlotDraw::manyLabelsArePlacedAsOneByOne()
{
    QFETCH(int, labels);
    QFETCH(bool, antialiased);
    QFETCH(int, style);
    QFETCH(bool, withLine);
    const auto dataSet = [style, withLine] {
        auto *o = new VelPlotObject(Qt::white,
                                    withLine ? VelPlotObject::Points | VelPlotObject::Lines
                                             : VelPlotObject::PlotTypes(VelPlotObject::Points),
                                    2, VelPlotObject::PointStyle(style));
        colourPasses(*o);
        return o;
    };
    const std::unique_ptr<VelPlotObject> labelled(dataSet());
    const std::unique_ptr<VelPlotObject> unlabelled(dataSet());
    std::vector<std::unique_ptr<VelPlotPoint>> loose;
    for (int i = 0; i < labels * 2; ++i) {
        // Every other point labelled, some outside the plot area, some labels empty.
        const QPointF p((i * 37) % 130 - 15.0, (i * 53) % 120 - 10.0 + (i % 3) / 3.0);
        const QString label = i % 2 ? QString() : i % 10 == 4 ? QStringLiteral("") : QStringLiteral("p%1").arg(i);
        labelled->addPoint(p, label);
        unlabelled->addPoint(p);
        if (!label.isEmpty())
            loose.push_back(std::make_unique<VelPlotPoint>(p, label));
    }

    TestPlot plot(100, 100);
    TestPlot reference(100, 100);
    PlotCanvas drawn(plot);
    PlotCanvas expected(reference);
    for (QPainter *painter : { &drawn.painter, &expected.painter })
        painter->setRenderHint(QPainter::Antialiasing, antialiased);
    labelled->draw(&drawn.painter, &plot);
    unlabelled->draw(&expected.painter, &reference);
    for (const std::unique_ptr<VelPlotPoint> &point : loose)
        reference.placeLabel(&expected.painter, point.get());

    QVERIFY(labelInk(expected.finish()) > 0);
    QVERIFY(plot.plotMask() == reference.plotMask());
    QVERIFY(drawn.finish() == expected.finish());
}

void tst_PlotDraw::symbolShapes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("thin"); // drawn with lines only: look one pixel around
    QTest::addColumn<Offsets>("filled");
    QTest::addColumn<Offsets>("empty");

    // Offsets from the centre in pixels, for a size of 10: the square spans -10 to 10.
    QTest::newRow("circle") << int(VelPlotObject::Circle) << false
                            << Offsets { { 0, 0 }, { 0, -8 }, { 8, 0 }, { -8, 0 }, { 0, 8 } }
                            << Offsets { { 8, 8 }, { -8, -8 }, { 8, -8 }, { -8, 8 } };
    QTest::newRow("triangle, apex up") << int(VelPlotObject::Triangle) << false
                                       << Offsets { { 0, -6 }, { 0, 0 }, { -8, 8 }, { 8, 8 } }
                                       << Offsets { { -8, -8 }, { 8, -8 }, { -6, -4 } };
    QTest::newRow("square") << int(VelPlotObject::Square) << false
                            << Offsets { { 0, 0 }, { 9, 9 }, { -9, -9 }, { 9, -9 } }
                            << Offsets { { 12, 0 }, { 0, 12 } };
    QTest::newRow("pentagon") << int(VelPlotObject::Pentagon) << false
                              << Offsets { { 0, 0 }, { 0, -8 }, { -8, -2 }, { 8, -2 }, { 4, 8 }, { 0, 7 } }
                              << Offsets { { -8, -8 }, { 8, -8 }, { 9, 9 }, { -9, 9 } };
    QTest::newRow("hexagon, corners up and down")
            << int(VelPlotObject::Hexagon) << false
            << Offsets { { 0, 0 }, { 9, 0 }, { -9, 0 }, { 0, -9 }, { 0, 9 } }
            << Offsets { { 9, 9 }, { -9, -9 }, { 9, -9 }, { -9, 9 } };
    QTest::newRow("asterisk") << int(VelPlotObject::Asterisk) << true
                              << Offsets { { 0, 0 }, { 0, 6 }, { 0, -6 }, { 6, 3 },
                                           { -6, -3 }, { 6, -3 }, { -6, 3 } }
                              << Offsets { { 5, -8 }, { -5, 0 }, { 5, 0 }, { 0, -12 } };
    QTest::newRow("star") << int(VelPlotObject::Star) << false
                          << Offsets { { 0, 0 }, { 0, -6 }, { -7, -2 }, { 7, -2 }, { 4, 7 } }
                          << Offsets { { 0, 7 }, { -5, -6 }, { 5, -6 }, { -8, 8 } };
    QTest::newRow("no points") << int(VelPlotObject::NoPoints) << false << Offsets {}
                               << Offsets { { 0, 0 }, { 9, 9 } };
    QTest::newRow("style out of range") << 42 << false << Offsets {}
                                        << Offsets { { 0, 0 }, { 9, 9 } };
}

void tst_PlotDraw::symbolShapes()
{
    QFETCH(int, style);
    QFETCH(bool, thin);
    QFETCH(Offsets, filled);
    QFETCH(Offsets, empty);

    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    VelPlotObject object(SymbolColour, VelPlotObject::Points, 10,
                         VelPlotObject::PointStyle(style));
    object.addPoint(50, 50);

    object.draw(&canvas.painter, &plot);

    // The symbol's pen and brush are set even when no shape is drawn.
    QCOMPARE(canvas.painter.brush(), object.brush());
    const QImage &image = canvas.finish();
    const QPoint centre(50, 50);
    for (const QPoint &offset : filled) {
        const bool lit = thin ? litNear(image, centre + offset)
                              : image.pixel(centre + offset) == SymbolColour.rgb();
        QVERIFY2(lit, qPrintable(QString("(%1, %2) not filled").arg(offset.x()).arg(offset.y())));
    }
    for (const QPoint &offset : empty) {
        const bool lit = thin ? litNear(image, centre + offset)
                              : image.pixel(centre + offset) != qRgb(0, 0, 0);
        QVERIFY2(!lit, qPrintable(QString("(%1, %2) filled").arg(offset.x()).arg(offset.y())));
    }
    QVERIFY(QRect(39, 39, 23, 23).contains(canvas.inkBounds()) || canvas.inkBounds().isEmpty());

    // Whatever the shape, the whole square is marked with 2.
    QCOMPARE(plot.redSum(QRect(40, 40, 19, 19)), 19 * 19 * 2);
    QCOMPARE(plot.redSum(), 19 * 19 * 2);
}

void tst_PlotDraw::letterDrawsTheFirstWholeCharacter_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("notDrawn");

    QTest::newRow("first letter") << "Wide" << "W" << "Wi";
    const QString bold = QString::fromUcs4(U"\U0001D400"); // outside the Basic Multilingual Plane
    QTest::newRow("surrogate pair") << bold + "bc" << bold << bold.left(1);
    QTest::newRow("empty label draws an empty text") << "" << "" << "W";
}

void tst_PlotDraw::letterDrawsTheFirstWholeCharacter()
{
    QFETCH(QString, label);
    QFETCH(QString, drawn);
    QFETCH(QString, notDrawn);

    const QRectF square(40, 40, 20, 20);
    const auto reference = [&](const QString &text) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(SymbolColour);
        painter.drawText(square, Qt::AlignCenter, text);
        return image;
    };

    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    VelPlotObject object(SymbolColour, VelPlotObject::Points, 10, VelPlotObject::Letter);
    object.setLabelPen(Qt::NoPen); // the label itself is placed, but leaves no ink
    object.addPoint(50, 50, label);

    object.draw(&canvas.painter, &plot);

    const QImage &image = canvas.finish();
    QCOMPARE(image, reference(drawn));
    QVERIFY(image != reference(notDrawn));
}

void tst_PlotDraw::pointJustOutside_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("visible");

    QTest::newRow("x -0.5 rounds to -1: outside") << -0.5 << false;
    QTest::newRow("x 0.49 rounds to 0: inside") << 0.49 << true;
    QTest::newRow("x 99.5 rounds to 100: outside") << 99.5 << false;
    QTest::newRow("x 99.49 rounds to 99: inside") << 99.49 << true;
}

void tst_PlotDraw::pointJustOutside()
{
    QFETCH(double, x);
    QFETCH(bool, visible);

    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    VelPlotObject object(Qt::white, allTypes(), 2, VelPlotObject::Circle);
    colourPasses(object);
    object.addPoint(x, 50, "L");        // pixel (x, 50)
    object.addPoint(x < 50 ? 150 : -50, 50); // outside, on the far side

    object.draw(&canvas.painter, &plot);

    // Its bar and its line are drawn either way; its symbol and label only when visible.
    canvas.finish();
    QVERIFY(canvas.count(BarColour) > 0);
    QVERIFY(canvas.count(LineColour) > 0);
    QCOMPARE(canvas.count(SymbolColour) > 0, visible);
    QCOMPARE(labelInk(canvas.image) > 0, visible);
    const int column = x < 50 ? 0 : 98;
    QCOMPARE(plot.red(column, 49) >= 2, visible);
}

void tst_PlotDraw::labelsArePlacedWhateverTheFlags_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("placed");

    QTest::newRow("text") << "ooo" << true;
    QTest::newRow("blanks are not empty") << "   " << true;
    QTest::newRow("empty") << "" << false;
}

void tst_PlotDraw::labelsArePlacedWhateverTheFlags()
{
    QFETCH(QString, label);
    QFETCH(bool, placed);

    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    VelPlotObject object(LabelColour, VelPlotObject::PlotTypes());
    object.addPoint(50, 50, label);

    object.draw(&canvas.painter, &plot);

    QCOMPARE(plot.markedCount() > 0, placed);
    QCOMPARE(labelInk(canvas.finish()) > 0, placed && !label.trimmed().isEmpty());
    QCOMPARE(plot.redSum(QRect(0, 0, 100, 40)), 0); // drawn on its point, not moved
}

// NaN, infinities and huge values must neither crash nor make Qt warn (which fails the test).
void tst_PlotDraw::nonFiniteValuesDrawQuietly()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (bool antialiased : { false, true })
    for (double size : { 4.0, nan, inf, 1e300, -3.0 }) {
        for (int style = VelPlotObject::NoPoints; style <= VelPlotObject::Star; ++style) {
            TestPlot plot(60, 40);
            PlotCanvas canvas(plot);
            canvas.painter.setRenderHint(QPainter::Antialiasing, antialiased);
            VelPlotObject object(Qt::white, allTypes(), size, VelPlotObject::PointStyle(style));
            object.addPoint(30, 20, "centre");
            object.addPoint(nan, 10, "nan", nan);
            object.addPoint(10, inf, "inf");
            object.addPoint(-inf, -inf, "-inf", inf);
            object.addPoint(1e300, -1e300, "far", 1e300);
            object.addPoint(20, 20, "last");
            object.draw(&canvas.painter, &plot);
            QVERIFY(plot.redSum() > 0);
        }
    }
}

// Antialiased at a device pixel ratio, Qt spends most of a second on one bar with a NaN
// edge, so that a few of them hung the paint; such a bar has no shape to draw. Pens of
// no finite width draw hairlines.
void tst_PlotDraw::barWithANaNEdgeIsLeftOut()
{
    VelPlotWidget plot;
    plot.resize(200, 150);
    plot.setAntialiasing(true);
    auto *bars = new VelPlotObject(Qt::white, VelPlotObject::Bars);
    for (int i = 0; i < 40; ++i)
        bars->addPoint(0.5, std::numeric_limits<double>::quiet_NaN(), QString(), 0.2);
    bars->addPoint(0.5, 0.5, QString(), 0.2);
    plot.addPlotObject(bars);
    // Dashed pens of no finite width: Qt could dash an outline with them for ever.
    auto *dashed = new VelPlotObject(Qt::white, VelPlotObject::Bars | VelPlotObject::Lines);
    dashed->setBarPen(QPen(QBrush(Qt::white), std::numeric_limits<double>::quiet_NaN(), Qt::DotLine));
    dashed->setLinePen(QPen(QBrush(Qt::white), std::numeric_limits<double>::infinity(), Qt::DashLine));
    dashed->addPoint(0.2, 0.0, QString(), 0.5);
    dashed->addPoint(0.8, 0.3);
    plot.addPlotObject(dashed);
    QImage image(plot.size() * 1.25, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.25);
    image.fill(Qt::black);
    plot.render(&image);
    QCOMPARE(image.pixelColor(125, 125), QColor(Qt::white)); // the finite bar is drawn
}


void tst_PlotDraw::gradientsOfNoPaintableShapeDrawInTheirFirstColour_data()
{
    QTest::addColumn<BrushSetter>("set");
    QTest::addColumn<QBrush>("brush");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto withStops = [](QGradient gradient) {
        gradient.setColorAt(0.0, QColor(255, 0, 255));
        gradient.setColorAt(1.0, QColor(0, 255, 255));
        return QBrush(gradient);
    };
    QBrush transformed = withStops(QLinearGradient(0, 0, 10, 10));
    transformed.setTransform(QTransform(nan, 0, 0, 1, 0, 0));
    QBrush farTransformed = withStops(QLinearGradient(0, 0, 10, 10));
    farTransformed.setTransform(QTransform(1e300, 0, 0, 1, 0, 0));
    const struct { const char *name; QBrush brush; } gradients[] = {
        { "radial, NaN centre", withStops(QRadialGradient(QPointF(nan, 5), 10)) },
        { "radial, NaN radius", withStops(QRadialGradient(QPointF(5, 5), nan)) },
        { "radial, NaN focal point", withStops(QRadialGradient(QPointF(5, 5), 10, QPointF(5, nan))) },
        { "radial, infinite focal radius", withStops(QRadialGradient(QPointF(5, 5), 10, QPointF(5, 5), inf)) },
        { "linear, infinite end", withStops(QLinearGradient(0, 0, inf, 10)) },
        { "conical, NaN centre", withStops(QConicalGradient(QPointF(nan, nan), 30)) },
        { "conical, NaN angle", withStops(QConicalGradient(QPointF(5, 5), nan)) },
        { "linear, NaN transform", transformed },
        { "radial, centre 1e303 away", withStops(QRadialGradient(QPointF(4e303, 5), 10, QPointF(4e303, 5))) },
        { "linear, end 1e300 away", withStops(QLinearGradient(0, 0, 1e300, 10)) },
        { "linear, transform scaled by 1e300", farTransformed },
    };
    const struct { const char *name; BrushSetter set; } uses[] = {
        { "bar pen", [](VelPlotObject &o, const QBrush &b) { o.setBarPen(QPen(b, 3)); } },
        { "bar brush", [](VelPlotObject &o, const QBrush &b) { o.setBarBrush(b); } },
        { "line pen", [](VelPlotObject &o, const QBrush &b) { o.setLinePen(QPen(b, 3)); } },
        { "symbol pen", [](VelPlotObject &o, const QBrush &b) { o.setPen(QPen(b, 3)); } },
        { "symbol brush", [](VelPlotObject &o, const QBrush &b) { o.setBrush(b); } },
        { "label pen", [](VelPlotObject &o, const QBrush &b) { o.setLabelPen(QPen(b, 3)); } },
    };
    for (const auto &use : uses) {
        for (const auto &gradient : gradients)
            QTest::addRow("%s, %s", use.name, gradient.name) << use.set << gradient.brush;
    }
}

// Qt's raster engine crashes on gradients not finite or very far out; the brush's first
// stop colour stands in.
void tst_PlotDraw::gradientsOfNoPaintableShapeDrawInTheirFirstColour()
{
    QFETCH(BrushSetter, set);
    QFETCH(QBrush, brush);
    for (const QImage::Format format :
         { QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        for (bool antialiased : { false, true }) {
            TestPlot plot(100, 100);
            QImage image(plot.pixRect().size(), format);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            VelPlotObject object(Qt::black, allTypes(), 6, VelPlotObject::Square);
            object.addPoint(30, 40, "Label", 20);
            object.addPoint(70, 60, "Label", 20);
            set(object, brush);
            object.draw(&painter, &plot);
            painter.end();
            int first = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    first += image.pixel(x, y) == qRgb(255, 0, 255) ? 1 : 0;
            QVERIFY2(first > 0, qPrintable(QStringLiteral("format %1, antialiased %2").arg(format).arg(antialiased)));
        }
    }
}

QTEST_MAIN(tst_PlotDraw)
#include "tst_plotdraw.moc"
