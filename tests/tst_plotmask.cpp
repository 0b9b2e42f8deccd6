#include "plotfixture.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <limits>

// Marks made over the rectangle a label would start in.
using MaskMarks = std::function<void(TestPlot &, const QRect &start)>;
Q_DECLARE_METATYPE(MaskMarks)

// A change made to a painted plot's data or layout.
using PlotChange = std::function<void(TestPlot &)>;
Q_DECLARE_METATYPE(PlotChange)

class tst_PlotMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void maskRect_data();
    void maskRect();
    void countsSaturate();
    void fractionalWeightsAreDithered_data();
    void fractionalWeightsAreDithered();
    void maskRectNeverWritesBeyondTheMask();
    void resetLeavesNoEarlierMark();
    void maskAlongLine_data();
    void maskAlongLine();
    void freeLabelIsDrawnCentred();
    void labelLargerThanThePlotStaysCentred();
    void labelOutsideThePlotIsNotPlaced();
    void tiesFollowTheDirectionOrder_data();
    void tiesFollowTheDirectionOrder();
    void localMinimaRestartTheSearch_data();
    void localMinimaRestartTheSearch();
    void secondLabelAvoidsTheFirst();
    void labelSeesMarksMadeAfterEarlierLabels_data();
    void labelSeesMarksMadeAfterEarlierLabels();
    void labelIsMeasuredForItsFontDeviceAndPlace();
    void maskKeepsThePaintThroughLaterChanges_data();
    void maskKeepsThePaintThroughLaterChanges();
};

namespace {

using Pixels = QList<QPoint>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int LabelFlags = Qt::AlignCenter | Qt::TextSingleLine;

Pixels markedPixels(const TestPlot &plot)
{
    const QImage mask = plot.plotMask();
    Pixels marked;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qRed(mask.pixel(x, y)) > 0)
                marked.append(QPoint(x, y));
    return marked;
}

// The label's start rectangle, as placeLabel measures it.
QRectF labelRect(PlotCanvas &canvas, const QPointF &p, const QString &label)
{
    return QFontMetricsF(canvas.painter.font(), &canvas.image)
            .boundingRect(QRectF(p.x(), p.y(), 1, 1), LabelFlags, label);
}

// Bars, lines and symbols over one another, and a data set without a label, so that the
// mask is read only when the test reads it.
void addMarkedScene(TestPlot &plot)
{
    auto *mixed = new VelPlotObject(Qt::red, VelPlotObject::Bars | VelPlotObject::Lines | VelPlotObject::Points, 3);
    for (int i = 0; i < 12; ++i)
        mixed->addPoint(10 + 15 * i, 20 + (i * 37) % 70, QString(), i == 4 ? 6 : 0);
    auto *symbols = new VelPlotObject(Qt::green, VelPlotObject::Points, 4, VelPlotObject::Star);
    for (int i = 0; i < 8; ++i)
        symbols->addPoint(30 + 20 * i, 80 - 7 * i);
    auto *line = new VelPlotObject(Qt::blue, VelPlotObject::Lines);
    for (int i = 0; i < 30; ++i)
        line->addPoint(6 * i, 50 + 40 * std::sin(i / 3.0));
    plot.addPlotObjects({ mixed, symbols, line });
}

QImage paintedMask(TestPlot &plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32);
    plot.render(&image);
    return plot.plotMask();
}

void paint(TestPlot &plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32);
    plot.render(&image);
}

VelPlotPoint *pointOf(TestPlot &plot, int object, int point)
{
    return plot.plotObjects().at(object)->points().at(point);
}

} // namespace

void tst_PlotMask::maskRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<float>("weight");
    QTest::addColumn<int>("marked");
    QTest::addColumn<int>("sum");

    QTest::newRow("last column and row stay unmarked")
            << QRectF(10, 10, 10, 4) << 1.0f << 27 << 27;
    QTest::newRow("rounded to whole pixels") << QRectF(9.6, 10.4, 10, 4) << 3.0f << 27 << 81;
    QTest::newRow("one pixel wide marks nothing") << QRectF(10, 10, 1, 20) << 1.0f << 0 << 0;
    QTest::newRow("one pixel high marks nothing") << QRectF(10, 10, 20, 1) << 1.0f << 0 << 0;
    QTest::newRow("clipped to the plot area") << QRectF(-5, -5, 10, 10) << 1.0f << 16 << 16;
    QTest::newRow("far beyond every edge")
            << QRectF(-1e300, -1e300, 2e300, 2e300) << 1.0f << 99 * 99 << 99 * 99;
    QTest::newRow("infinite") << QRectF(-INFINITY, 5, INFINITY, 10) << 1.0f << 0 << 0;
    QTest::newRow("from far left to inside") << QRectF(-1e300, 0, 1e300, 10) << 1.0f << 0 << 0;
    QTest::newRow("far right edge") << QRectF(90, 0, 1e300, 11) << 1.0f << 90 << 90;
    QTest::newRow("outside") << QRectF(200, 200, 10, 10) << 1.0f << 0 << 0;
    QTest::newRow("NaN corner") << QRectF(NaN, 10, 10, 10) << 1.0f << 0 << 0;
    QTest::newRow("NaN size") << QRectF(10, 10, 10, NaN) << 1.0f << 0 << 0;
    QTest::newRow("NaN weight") << QRectF(10, 10, 10, 10) << float(NaN) << 0 << 0;
}

void tst_PlotMask::maskRect()
{
    QFETCH(QRectF, rect);
    QFETCH(float, weight);
    QFETCH(int, marked);
    QFETCH(int, sum);

    TestPlot plot(100, 100);
    plot.maskRect(rect, weight);
    QCOMPARE(plot.markedCount(), marked);
    QCOMPARE(plot.redSum(), sum);
}

void tst_PlotMask::countsSaturate()
{
    TestPlot plot(10, 10);
    const QRectF cell(2, 2, 2, 2); // marks pixel (2, 2) only
    plot.maskRect(cell, 254);
    QCOMPARE(plot.red(2, 2), 254);
    plot.maskRect(cell, 2);
    QCOMPARE(plot.red(2, 2), 255);
    plot.maskAlongLine(QPointF(2, 2), QPointF(2, 2), 1);
    QCOMPARE(plot.red(2, 2), 255);
    plot.maskRect(cell, 1e30f);
    QCOMPARE(plot.red(2, 2), 255);
    QCOMPARE(plot.markedCount(), 1);

    // Green and blue stay 0 and the pixel stays opaque.
    QCOMPARE(plot.plotMask().pixel(2, 2), qRgba(255, 0, 0, 255));
}

void tst_PlotMask::fractionalWeightsAreDithered_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<float>("weight");
    QTest::addColumn<int>("sum");

    QTest::newRow("a quarter") << QPoint(0, 0) << 0.25f << 16;
    QTest::newRow("a quarter elsewhere") << QPoint(3, 5) << 0.25f << 16;
    QTest::newRow("a half") << QPoint(1, 2) << 0.5f << 32;
    QTest::newRow("one and a quarter") << QPoint(0, 0) << 1.25f << 80;
    QTest::newRow("whole") << QPoint(7, 1) << 2.0f << 128;
}

void tst_PlotMask::fractionalWeightsAreDithered()
{
    QFETCH(QPoint, corner);
    QFETCH(float, weight);
    QFETCH(int, sum);

    TestPlot plot(40, 40);
    const QRect block(corner, QSize(8, 8));
    plot.maskRect(QRectF(block.topLeft(), QSizeF(9, 9)), weight); // marks the 8 by 8 block
    QCOMPARE(plot.redSum(block), sum);
    QCOMPARE(plot.redSum(), sum);

    // Every 4 by 4 cell gets its even share, so a bar is marked wherever it is.
    for (int y = block.top(); y < block.bottom(); y += 4)
        for (int x = block.left(); x < block.right(); x += 4)
            QCOMPARE(plot.redSum(QRect(x, y, 4, 4)), sum / 4);
}

void tst_PlotMask::maskRectNeverWritesBeyondTheMask()
{
    // The plot area grows without a new mask: marks stay within the old one.
    TestPlot plot(20, 20);
    plot.resize(200, 200);
    plot.setPixRect();
    QCOMPARE(plot.pixRect().size(), QSize(200, 200));
    plot.maskRect(QRectF(0, 0, 200, 200), 1);
    plot.maskAlongLine(QPointF(0, 150), QPointF(199, 150), 1);
    QCOMPARE(plot.plotMask().size(), QSize(20, 20));
    QCOMPARE(plot.markedCount(), 19 * 19);
}

// A reset of a mask of the same size clears it only when it is next used: what is read
// and marked afterwards must never show a mark from before.
void tst_PlotMask::resetLeavesNoEarlierMark()
{
    TestPlot plot(60, 40);
    plot.maskRect(QRectF(0, 0, 60, 40), 7.0f);
    plot.resetPlotMask();
    QCOMPARE(plot.redSum(), 0);
    QCOMPARE(plot.plotMask().size(), QSize(60, 40));

    // A label on the cleared mask is free, so centred, and sees no earlier mark.
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    plot.maskRect(QRectF(22, 12, 17, 17), 50.0f); // would push the label away
    plot.resetPlotMask();
    VelPlotPoint point(30, 20, "o");
    plot.placeLabel(&canvas.painter, &point);
    QCOMPARE(plot.red(30, 20), 1);

    // Marks after a reset count from 0.
    plot.resetPlotMask();
    plot.maskAlongLine(QPointF(0, 5), QPointF(59, 5), 1.0f);
    QCOMPARE(plot.redSum(), 60);
    QCOMPARE(plot.red(10, 5), 1);
}

void tst_PlotMask::maskAlongLine_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<Pixels>("expected");

    QTest::newRow("horizontal, one pixel per column")
            << QPointF(2, 5) << QPointF(6, 5)
            << Pixels { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 } };
    QTest::newRow("horizontal, backwards")
            << QPointF(6.9, 5.5) << QPointF(2.2, 5.5)
            << Pixels { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 } };
    QTest::newRow("shallow, by columns") << QPointF(0, 0) << QPointF(8, 2)
                                         << Pixels { { 0, 0 }, { 1, 0 }, { 2, 0 },
                                                     { 3, 0 }, { 4, 1 }, { 5, 1 },
                                                     { 6, 1 }, { 7, 1 }, { 8, 2 } };
    QTest::newRow("45 degrees, by columns")
            << QPointF(5, 5) << QPointF(2, 2)
            << Pixels { { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 } };
    QTest::newRow("rising at 45 degrees, by columns")
            << QPointF(2, 5) << QPointF(5, 2)
            << Pixels { { 5, 2 }, { 4, 3 }, { 3, 4 }, { 2, 5 } };
    QTest::newRow("steep, by rows") << QPointF(2, 2) << QPointF(4, 8)
                                    << Pixels { { 2, 2 }, { 2, 3 }, { 2, 4 }, { 3, 5 },
                                                { 3, 6 }, { 3, 7 }, { 4, 8 } };
    QTest::newRow("vertical, one pixel per row")
            << QPointF(3.7, 4) << QPointF(3.7, 1)
            << Pixels { { 3, 1 }, { 3, 2 }, { 3, 3 }, { 3, 4 } };
    QTest::newRow("zero length marks its truncated end")
            << QPointF(4.7, 6.2) << QPointF(4.7, 6.2) << Pixels { { 4, 6 } };
    QTest::newRow("one end outside") << QPointF(-5, 5) << QPointF(2, 5)
                                     << Pixels { { 0, 5 }, { 1, 5 }, { 2, 5 } };
    QTest::newRow("both ends outside marks nothing, even across")
            << QPointF(-5, 5) << QPointF(30, 5) << Pixels {};
    QTest::newRow("far-away end") << QPointF(-1e300, 5) << QPointF(3, 5)
                                  << Pixels { { 0, 5 }, { 1, 5 }, { 2, 5 }, { 3, 5 } };
    QTest::newRow("far-away vertical end") << QPointF(7, 2) << QPointF(7, 1e300)
                                           << Pixels { { 7, 2 },  { 7, 3 },  { 7, 4 },
                                                       { 7, 5 },  { 7, 6 },  { 7, 7 },
                                                       { 7, 8 },  { 7, 9 },  { 7, 10 },
                                                       { 7, 11 }, { 7, 12 }, { 7, 13 },
                                                       { 7, 14 }, { 7, 15 } };
    QTest::newRow("NaN end") << QPointF(NaN, 5) << QPointF(3, 5) << Pixels {};
    QTest::newRow("NaN on the other end") << QPointF(3, 5) << QPointF(3, NaN) << Pixels {};
}

void tst_PlotMask::maskAlongLine()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(Pixels, expected);

    TestPlot plot(16, 16);
    plot.maskAlongLine(from, to, 1);
    std::sort(expected.begin(), expected.end(), [](const QPoint &a, const QPoint &b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    QCOMPARE(markedPixels(plot), expected);
    QCOMPARE(plot.redSum(), expected.size());
}

void tst_PlotMask::freeLabelIsDrawnCentred()
{
    TestPlot plot(200, 100);
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    VelPlotPoint point(100, 50, "ooo"); // pixel (100, 50)
    const QRectF start = labelRect(canvas, QPointF(100, 50), "ooo");

    plot.placeLabel(&canvas.painter, &point);

    // The text lies in its rectangle centred on the point, with no frame and no line.
    const QRect ink = canvas.inkBounds();
    QVERIFY(!ink.isEmpty());
    QVERIFY(start.adjusted(-1, -1, 1, 1).contains(ink));
    QVERIFY(!litNear(canvas.image, QPointF(start.center().x(), start.top())));
    QVERIFY(qAbs(ink.center().x() - 100.5) <= 2);

    // The label's own rectangle is marked with 1.
    const QRect marked = start.toRect();
    QCOMPARE(plot.markedCount(), (marked.width() - 1) * (marked.height() - 1));
    QCOMPARE(plot.redSum(), plot.markedCount());
    QCOMPARE(plot.red(100, 50), 1);
}

void tst_PlotMask::labelLargerThanThePlotStaysCentred()
{
    TestPlot plot(40, 8);
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    const QString text = "averyveryverylonglabel";
    VelPlotPoint point(20, 4, text);
    QVERIFY(labelRect(canvas, QPointF(20, 4), text).width() > 80);

    plot.placeLabel(&canvas.painter, &point);

    // Every position costs as much, so the label stays on its point, marked where it
    // overlaps the plot area.
    const QRect ink = canvas.inkBounds();
    QVERIFY(ink.left() <= 1 && ink.right() >= 38);
    QCOMPARE(plot.markedCount(), 39 * 7);
}

void tst_PlotMask::labelOutsideThePlotIsNotPlaced()
{
    TestPlot plot(100, 100);
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    VelPlotPoint point(-0.5, 50, "ooo"); // pixel x -0.5 rounds to -1
    plot.placeLabel(&canvas.painter, &point);
    VelPlotPoint nanPoint(NaN, 50, "ooo");
    plot.placeLabel(&canvas.painter, &nanPoint);
    QVERIFY(canvas.inkBounds().isEmpty());
    QCOMPARE(plot.markedCount(), 0);
}

void tst_PlotMask::tiesFollowTheDirectionOrder_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("down before up") << true;
    QTest::newRow("left before right") << false;
}

// Two equal marks inside the label's start rectangle, one in each half along one axis,
// make the two moves along that axis equally cheap; the plot area is just large enough
// for the label across the other axis, so that moves there leave it and cost 10000.
void tst_PlotMask::tiesFollowTheDirectionOrder()
{
    QFETCH(bool, vertical);

    QFont font;
    font.setPixelSize(40);
    const QRectF size = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1, 1), LabelFlags, "ooo");
    const int across = int(std::ceil(vertical ? size.width() : size.height())) + 4;
    TestPlot plot(vertical ? across : 400, vertical ? 400 : across);
    const QPointF p(plot.pixRect().width() / 2, plot.pixRect().height() / 2);

    PlotCanvas canvas(plot);
    canvas.painter.setFont(font);
    canvas.painter.setPen(Qt::white);
    const QRectF start = labelRect(canvas, p, "ooo");
    const QRect inner = start.toRect().adjusted(2, 2, -2, -2);
    const int quarter = int((vertical ? start.height() : start.width()) / 4);
    for (int side : { -1, 1 }) {
        const QPoint centre = inner.center()
                + (vertical ? QPoint(0, side * quarter) : QPoint(side * quarter, 0));
        const QRect mark = vertical ? QRect(inner.left(), centre.y() - 2, inner.width(), 5)
                                    : QRect(centre.x() - 2, inner.top(), 5, inner.height());
        plot.maskRect(mark, 5); // together well below the 10000 of leaving the plot
    }
    const qint64 marks = plot.redSum();

    VelPlotPoint point(p.x(), plot.pixRect().height() - p.y(), "ooo");
    plot.placeLabel(&canvas.painter, &point);

    // Down (or left) by half a label twice: the second step reaches an unmarked place.
    const float step = float((vertical ? start.height() : start.width()) * 0.5);
    const QRectF placed = vertical ? start.translated(0, 2 * step) : start.translated(-2 * step, 0);
    QCOMPARE(plot.red(qRound(placed.center().x()), qRound(placed.center().y())), 1);
    const QRect placedPixels = placed.toRect();
    QCOMPARE(plot.redSum() - marks, (placedPixels.width() - 1) * (placedPixels.height() - 1));

    // More than 20 pixels from its point: a frame, and a line from the frame's nearest
    // edge midpoint to the point.
    const QImage &image = canvas.finish();
    if (vertical) {
        QVERIFY(litNear(image, QPointF(placed.center().x(), placed.top())));
        QVERIFY(litNear(image, QPointF(p.x(), (p.y() + placed.top()) / 2)));
        QVERIFY(!litNear(image, QPointF(p.x(), start.top())));
    } else {
        QVERIFY(litNear(image, QPointF(placed.left(), placed.center().y())));
        QVERIFY(litNear(image, QPointF((p.x() + placed.right()) / 2, p.y())));
        QVERIFY(!litNear(image, QPointF(start.right(), p.y())));
    }
}

void tst_PlotMask::localMinimaRestartTheSearch_data()
{
    QTest::addColumn<QList<int>>("weights"); // bands at 1, 3, 5, 7, -1 and -3 quarters
    QTest::addColumn<int>("halfSteps");      // where the label ends, in half heights

    // Start 6, down 4 then a dead end, up 5: the search goes down first, then restarts.
    QTest::newRow("a later, cheaper end wins") << QList<int> { 3, 3, 1, 4, 2, 0 } << -3;
    QTest::newRow("a later, dearer minimum loses") << QList<int> { 3, 3, 1, 4, 2, 9 } << 1;
    QTest::newRow("an equal minimum keeps the first") << QList<int> { 3, 3, 2, 9, 2, 9 } << 1;
}

// A plot just wide enough for the label, so that it can only move up or down, with bands
// of marks across it. Moved by half a label height, the label covers the bands a quarter
// and three quarters of a height further on, so the band weights give each position its
// cost.
void tst_PlotMask::localMinimaRestartTheSearch()
{
    QFETCH(QList<int>, weights);
    QFETCH(int, halfSteps);

    QFont font;
    font.setPixelSize(40);
    const QRectF size = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1, 1), LabelFlags, "ooo");
    TestPlot plot(int(std::ceil(size.width())) + 4, 400);
    const QPointF p(plot.pixRect().width() / 2, 200);

    PlotCanvas canvas(plot);
    canvas.painter.setFont(font);
    canvas.painter.setPen(Qt::white);
    const QRectF start = labelRect(canvas, p, "ooo");
    const double quarter = start.height() / 4;
    const QList<int> quarters = { 1, 3, 5, 7, -1, -3 };
    const QRect inner = start.toRect().adjusted(2, 0, -2, 0);
    for (int i = 0; i < quarters.size(); ++i) {
        const int y = qRound(start.top() + quarters.at(i) * quarter);
        plot.maskRect(QRect(inner.left(), y - 1, inner.width(), 3), weights.at(i));
    }
    const QImage before = plot.plotMask();

    VelPlotPoint point(p.x(), 400 - p.y(), "ooo");
    plot.placeLabel(&canvas.painter, &point);

    // The label's own marks show where it was placed.
    const QImage after = plot.plotMask();
    QRect marked;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                marked |= QRect(x, y, 1, 1);
    const QRect placed = start.translated(0, halfSteps * float(start.height() * 0.5)).toRect();
    QCOMPARE(marked, placed.adjusted(0, 0, -1, -1));
}

void tst_PlotMask::secondLabelAvoidsTheFirst()
{
    TestPlot plot(200, 200);
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    VelPlotPoint point(100, 100, "ooo");
    plot.placeLabel(&canvas.painter, &point);
    const int once = plot.markedCount();
    plot.placeLabel(&canvas.painter, &point);

    // The second label moved off the first: the marked area nearly doubled.
    QVERIFY(plot.markedCount() > once * 3 / 2);
}

void tst_PlotMask::labelSeesMarksMadeAfterEarlierLabels_data()
{
    QTest::addColumn<MaskMarks>("mark");

    // A line along every row (or column), ending rise pixels lower (or run pixels right).
    const auto alongRows = [](int rise) {
        return MaskMarks([rise](TestPlot &plot, const QRect &start) {
            for (int y = start.top(); y <= start.bottom(); ++y)
                plot.maskAlongLine(QPointF(start.left(), y), QPointF(start.right(), y + rise), 50.0f);
        });
    };
    const auto alongColumns = [](int run) {
        return MaskMarks([run](TestPlot &plot, const QRect &start) {
            for (int x = start.left(); x <= start.right(); ++x)
                plot.maskAlongLine(QPointF(x, start.top()), QPointF(x + run, start.bottom()), 50.0f);
        });
    };
    QTest::newRow("rectangle") << MaskMarks([](TestPlot &plot, const QRect &start) {
        plot.maskRect(start.adjusted(0, 0, 1, 1), 50.0f);
    });
    QTest::newRow("horizontal lines") << alongRows(0);
    QTest::newRow("vertical lines") << alongColumns(0);
    QTest::newRow("steep lines") << alongColumns(1);
    QTest::newRow("shallow lines") << alongRows(1);
}

// A label costs the rows it looks at and keeps what it learnt; marks made afterwards,
// left of and under where the first label looked, must still count for the next one.
void tst_PlotMask::labelSeesMarksMadeAfterEarlierLabels()
{
    QFETCH(MaskMarks, mark);
    TestPlot plot(300, 200);
    PlotCanvas canvas(plot);
    canvas.painter.setPen(Qt::white);
    VelPlotPoint far(250, 100, "oooo");
    plot.placeLabel(&canvas.painter, &far);
    QCOMPARE(plot.red(250, 100), 1); // free, so centred

    // Now cover where a label on (100, 100) would start, on the same rows.
    const QRect start = labelRect(canvas, QPointF(100, 100), "oooo").toRect();
    mark(plot, start);
    const int before = plot.red(100, 100);
    QVERIFY(before >= 50);

    VelPlotPoint near(100, 100, "oooo");
    plot.placeLabel(&canvas.painter, &near);
    // The label left the marked block rather than staying on its point.
    QCOMPARE(plot.red(100, 100), before);
}

// The widget keeps what it measured between labels and paints: every label must still get
// the rectangle that its own text, font, device resolution and point give.
void tst_PlotMask::labelIsMeasuredForItsFontDeviceAndPlace()
{
    struct Step
    {
        QString text;
        int pointSize;
        int dpi;
        QPointF at;
    };
    const QString wide = QStringLiteral("Wide label");
    const Step steps[] = {
        { wide, 10, 96, { 150.25, 80.5 } },
        { wide, 10, 96, { 161.7, 70.125 } }, // elsewhere
        { wide, 16, 96, { 150.25, 80.5 } }, // a larger font
        { wide, 16, 192, { 150.25, 80.5 } }, // a denser device
        { wide, 10, 96, { 150.6, 80.5 } }, // the first font again
        { QStringLiteral("\tx\ty &z"), 10, 96, { 120.4, 60.6 } },
        { QStringLiteral("\tx\ty &z"), 10, 96, { 133.1, 77.9 } },
        { QString::fromUtf8("\u00fc\u65e5 "), 12, 72, { 90.5, 20.5 } },
        { QString::fromUtf8("\u00fc\u65e5 "), 12, 72, { 91.0, 21.0 } },
    };
    TestPlot plot(300, 160);
    for (const Step &step : steps) {
        plot.resetPlotMask();
        const auto canvasFor = [&](PlotCanvas &canvas) {
            canvas.painter.end();
            const int dotsPerMeter = qRound(step.dpi / 0.0254);
            canvas.image.setDotsPerMeterX(dotsPerMeter);
            canvas.image.setDotsPerMeterY(dotsPerMeter);
            canvas.painter.begin(&canvas.image);
            canvas.painter.setPen(Qt::white);
            canvas.painter.setFont(QFont(QStringLiteral("DejaVu Sans"), step.pointSize));
        };
        PlotCanvas placed(plot);
        canvasFor(placed);
        VelPlotPoint point(step.at.x(), plot.pixRect().height() - step.at.y(), step.text);
        plot.placeLabel(&placed.painter, &point);

        // On an empty mask the label stays centred on its point, where these draw it.
        PlotCanvas expected(plot);
        canvasFor(expected);
        const QRectF start = labelRect(expected, step.at, step.text);
        expected.painter.drawText(start, LabelFlags, step.text);
        TestPlot marks(300, 160);
        marks.maskRect(start, 1.0f);

        const QString where = step.text + QStringLiteral(" at %1 dpi, %2 pt, x %3")
                                                  .arg(step.dpi)
                                                  .arg(step.pointSize)
                                                  .arg(step.at.x());
        QVERIFY2(placed.finish() == expected.finish(), qPrintable(where));
        QVERIFY2(plot.plotMask() == marks.plotMask(), qPrintable(where));
    }
}

QTEST_MAIN(tst_PlotMask)
#include "tst_plotmask.moc"

void tst_PlotMask::maskKeepsThePaintThroughLaterChanges_data()
{
    QTest::addColumn<PlotChange>("change");

    QTest::newRow("nothing changes") << PlotChange([](TestPlot &) { });
    QTest::newRow("a point moves") << PlotChange([](TestPlot &p) { pointOf(p, 0, 3)->setPosition({ 90, 5 }); });
    QTest::newRow("a point's x changes") << PlotChange([](TestPlot &p) { pointOf(p, 1, 2)->setX(3); });
    QTest::newRow("a point's y changes") << PlotChange([](TestPlot &p) { pointOf(p, 2, 9)->setY(99); });
    QTest::newRow("a bar's width changes") << PlotChange([](TestPlot &p) { pointOf(p, 0, 4)->setBarWidth(40); });
    QTest::newRow("a point is taken out") << PlotChange([](TestPlot &p) {
        VelPlotPoint *taken = pointOf(p, 0, 5);
        p.plotObjects().at(0)->removePoint(5);
        delete taken;
    });
    QTest::newRow("a point is appended") << PlotChange([](TestPlot &p) {
        p.plotObjects().at(0)->addPoint(199, 99);
    });
    QTest::newRow("the points are cleared") << PlotChange([](TestPlot &p) { p.plotObjects().at(2)->clearPoints(); });
    QTest::newRow("the flags and size change") << PlotChange([](TestPlot &p) {
        p.plotObjects().at(0)->setShowBars(false);
        p.plotObjects().at(1)->setSize(20);
    });
    QTest::newRow("a data set is replaced") << PlotChange([](TestPlot &p) {
        p.replacePlotObject(1, new VelPlotObject(Qt::white, VelPlotObject::Lines));
    });
    QTest::newRow("every data set is dropped") << PlotChange([](TestPlot &p) { p.removeAllPlotObjects(); });
    QTest::newRow("a data set the plot does not delete is deleted") << PlotChange([](TestPlot &p) {
        p.setAutoDeletePlotObjects(false);
        const QList<VelPlotObject *> objects = p.plotObjects();
        p.removeAllPlotObjects();
        qDeleteAll(objects);
    });
    QTest::newRow("the limits change") << PlotChange([](TestPlot &p) { p.setLimits(-50, 50, 0, 10); });
    QTest::newRow("the plot area changes") << PlotChange([](TestPlot &p) {
        p.setLeftPadding(30);
        p.setPixRect();
    });
}

// The mask shows what the last paint drew until the next reset, whatever the data sets or
// the plot did since; and the next paint shows the data as they are then.
void tst_PlotMask::maskKeepsThePaintThroughLaterChanges()
{
    QFETCH(PlotChange, change);
    TestPlot reference(200, 100);
    addMarkedScene(reference);
    const QImage painted = paintedMask(reference);
    QVERIFY(markedPixels(reference).size() > 1000);

    TestPlot plot(200, 100);
    addMarkedScene(plot);
    paint(plot);
    change(plot);
    QCOMPARE(plot.plotMask(), painted);
    QCOMPARE(plot.plotMask(), painted); // read twice

    TestPlot changed(200, 100);
    addMarkedScene(changed);
    change(changed);
    QCOMPARE(paintedMask(plot), paintedMask(changed));
}
