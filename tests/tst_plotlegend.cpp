/*
 * Each test builds a plot widget of known geometry, attaches a legend to it, renders it into an
 * image and measures the result by exact colour: the bounds or the number of pixels of one pen,
 * brush or foreground colour. What the picture shows is then held against what the legend reports
 * through drawnRect() and boxSize(). drawnRect() is in plot-area pixels and the image in widget
 * pixels, so rectangles pass through inPicture() or inPlotArea() before they are compared.
 * drawnRect() describes the last painting, so the tests render before they rely on it. Most
 * variation sits in the _data functions, whose rows carry lambdas that change a data set, judge a
 * rectangle or act on the widget and its legend.
 */
#include <VelPlotAxis.h>
#include <VelPlotLegend.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>
#include <VelPlotWidget.h>

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Qt Test runs the private slots in this order and calls the slot with the _data suffix first to
// fill the table for its namesake. The pairing is by name alone, so both must be renamed together.
class tst_PlotLegend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void samplesShowHowEachSetIsDrawn_data();
    void samplesShowHowEachSetIsDrawn();
    void boxHidesTheDataInTheWidgetsColours();
    void placements_data();
    void placements();
    void rightOfThePlotAreaWithoutRoomGoesInside();
    void samplesStayInTheirRows_data();
    void samplesStayInTheirRows();
    void oddPlacesDrawNothingOrClip_data();
    void oddPlacesDrawNothingOrClip();
    void bestPlaceAvoidsACrowd_data();
    void bestPlaceAvoidsACrowd();
    void labelsKeepClearOfTheLegend();
    void manyLabelsAroundALegendPaintAlike();
    void unlistedSetsAreLeftOut_data();
    void unlistedSetsAreLeftOut();
    void attachDetachAndDeleteInAnyOrder_data();
    void attachDetachAndDeleteInAnyOrder();
    void repaintRequests_data();
    void repaintRequests();
    void coverageLimitComparesCostPerPixel_data();
    void coverageLimitComparesCostPerPixel();
    void crowdedLabelsLeftOutIsolatedKept();
};

namespace {

// No data set in these tests is drawn in either colour, so a pixel that matches Foreground exactly
// can be taken for the legend's frame or text.
const QColor Background(0, 0, 64);
const QColor Foreground(255, 255, 255);

// Explicit paddings around a plot area of Width by Height pixels whose data limits are 0
// to Width and 0 to Height: data x is plot-area column x, data y is row Height - y. The
// right padding has room for a legend.
constexpr int Left = 30, Top = 20, Right = 140, Bottom = 30;
constexpr int Width = 200, Height = 150;

class Plot : public VelPlotWidget
{
public:
    Plot()
    {
        // A frame would add pixels of its own, which neither the sums of paddings nor the counts
        // by colour allow for.
        setFrameStyle(QFrame::NoFrame);
        setLeftPadding(Left);
        setTopPadding(Top);
        setRightPadding(Right);
        setBottomPadding(Bottom);
        // The widget comes to 370 by 200 pixels, which leaves exactly 200 by 150 for the plot area
        // once the paddings are taken off.
        resize(Left + Width + Right, Top + Height + Bottom);
        // One data unit is one pixel, with y upwards: the data point (50, 140) lies at column 50,
        // row 10 of the plot area and at (80, 30) in the picture.
        setLimits(0, Width, 0, Height);
        setBackgroundColor(Background);
        setForegroundColor(Foreground);
        // Visible axes would draw lines and text around the plot area, and the bounds of the
        // foreground colour would no longer be those of the legend.
        for (Axis a : { LeftAxis, BottomAxis, RightAxis, TopAxis })
            axis(a)->setVisible(false);
    }

    // Paint events since a test last set this to zero. QWidget::render() sends one as well, so a
    // test that counts must not render in between.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        VelPlotWidget::paintEvent(event);
    }
};

// Paints the widget at once, whether or not it is shown. RGB32 has no alpha, so pixel() returns
// opaque values that can be compared directly with QColor::rgb(). Any pixel the widget fails to
// paint stays magenta.
QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Plot-area pixels to the picture's and back.
QRect inPicture(const QRect &plotArea)
{
    return plotArea.translated(Left, Top);
}

// The inverse of inPicture(): picture pixel (30, 20) is the plot area's (0, 0).
QRect inPlotArea(const QRect &picture)
{
    return picture.translated(-Left, -Top);
}

// The smallest rectangle around the pixels of colour c within r (the whole picture by
// default), and how many there are.
QRect boundsOf(const QImage &image, const QColor &c, QRect r = QRect())
{
    // A null rectangle stands for the whole picture, and that includes one got from the
    // drawnRect() of a legend that was not drawn. A rectangle entirely outside the picture becomes
    // empty here and matches nothing.
    r = r.isNull() ? image.rect() : r & image.rect();
    // Uniting a null rectangle with another gives the other, so the first match starts the bounds.
    // Without a match they stay null, which callers test with isEmpty().
    QRect bounds;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == c.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Takes r as boundsOf() does. Only exact matches count, so the blended edges of antialiased text
// are left out.
int countOf(const QImage &image, const QColor &c, QRect r = QRect())
{
    r = r.isNull() ? image.rect() : r & image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == c.rgb() ? 1 : 0;
    return n;
}

// Whether the pixels of r are the same in both pictures.
bool sameIn(const QImage &a, const QImage &b, const QRect &r)
{
    // Unlike the two functions above, this one does not clip r, which must lie within both
    // pictures. An empty r counts as the same.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// A named data set with no points: all it shows is its legend row.
VelPlotObject *named(const QString &name, const QColor &c, VelPlotObject::PlotTypes types = VelPlotObject::Lines)
{
    // The caller owns the set until a widget takes it. The size and the circle matter only when
    // types includes points.
    auto *set = new VelPlotObject(c, types, 3, VelPlotObject::Circle);
    set->setName(name);
    return set;
}

// Symbols on a grid every 3 pixels over plotRect, in plot-area pixels.
VelPlotObject *crowd(const QRect &plotRect, const QColor &c)
{
    // A square's side is twice its size, so these are 3 pixels wide on a 3-pixel grid and leave no
    // gap that a legend could fit into. The set has no name and so gets no legend row.
    auto *set = new VelPlotObject(c, VelPlotObject::Points, 1.5, VelPlotObject::Square);
    // Rows count downwards and data y upwards, hence Height - y below: row 10 becomes y = 140.
    for (int y = plotRect.top(); y <= plotRect.bottom(); y += 3)
        for (int x = plotRect.left(); x <= plotRect.right(); x += 3)
            set->addPoint(x, Height - y);
    return set;
}

using SetUp = std::function<void(VelPlotObject &)>;
using Where = std::function<bool(const QRect &)>;
using Steps = std::function<void(std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &)>;

} // namespace

// QTest::addColumn() and QFETCH need these types known to the meta-type system. The macro
// specialises a template of Qt's, so it has to stand outside the unnamed namespace and before the
// first use.
Q_DECLARE_METATYPE(SetUp)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(VelPlotLegend::Placement)

void tst_PlotLegend::samplesShowHowEachSetIsDrawn_data()
{
    QTest::addColumn<int>("types");
    QTest::addColumn<SetUp>("setUp");
    // The colour a sample fills with and, if any, the one around it.
    QTest::addColumn<QColor>("fill");
    // An invalid colour, QColor(), means no outline; the test does not look at this column for
    // lines.
    QTest::addColumn<QColor>("outline");

    QTest::newRow("line: a horizontal stroke of the line pen")
            << int(VelPlotObject::Lines)
            << SetUp([](VelPlotObject &o) { o.setLinePen(QPen(Qt::red, 3)); }) << QColor(Qt::red) << QColor();
    QTest::newRow("square symbol: its brush inside its pen")
            << int(VelPlotObject::Points) << SetUp([](VelPlotObject &o) {
                   o.setPointStyle(VelPlotObject::Square);
                   o.setSize(5);
                   o.setPen(QPen(Qt::blue, 1));
                   o.setBrush(Qt::yellow);
               }) << QColor(Qt::yellow) << QColor(Qt::blue);
    QTest::newRow("bar: its brush inside its pen")
            << int(VelPlotObject::Bars) << SetUp([](VelPlotObject &o) {
                   o.setBarPen(QPen(Qt::magenta, 1));
                   o.setBarBrush(Qt::green);
               }) << QColor(Qt::green) << QColor(Qt::magenta);
}

void tst_PlotLegend::samplesShowHowEachSetIsDrawn()
{
    QFETCH(int, types);
    QFETCH(SetUp, setUp);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);

    Plot w;
    // Dark grey is the set's own colour and no row expects it, so a sample that ignored the pen or
    // brush from setUp would fail the checks on fill and outline.
    VelPlotObject *set = named(QStringLiteral("Sample"), Qt::darkGray, VelPlotObject::PlotTypes(types));
    setUp(*set);
    w.addPlotObject(set);
    // The legend attaches to the widget and becomes its child, so it is deleted along with it.
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(VelPlotLegend::TopLeftCorner);
    const QImage image = render(w);

    const QRect box = inPicture(legend->drawnRect().toRect());
    QCOMPARE(box.size(), legend->boxSize());
    // The frame, in the foreground colour, is the box's outermost pixels.
    QCOMPARE(boundsOf(image, Foreground), box);

    const QRect filled = boundsOf(image, fill, box);
    QVERIFY(!filled.isEmpty());
    if (types == VelPlotObject::Lines) {
        QCOMPARE(filled.height(), 3);
        QVERIFY(filled.width() >= 20);
        // As many matching pixels as the bounds have room for means a solid rectangle, without
        // rounded ends, gaps or blended edges.
        QCOMPARE(countOf(image, fill, box), filled.width() * filled.height());
    } else {
        const QRect around = boundsOf(image, outline, box);
        // The outline has to reach at least one pixel past the fill on all four sides. For the
        // square of 11 pixels, an outline from column 9 to 19 leaves a fill from 10 to 18.
        QVERIFY(around.contains(filled.adjusted(-1, -1, 1, 1)));
        if (set->pointStyle() == VelPlotObject::Square && types == VelPlotObject::Points) {
            QCOMPARE(around.width(), 11); // a square of side 2 x 5, outline included
            QCOMPARE(around.height(), 11);
        }
    }
    // The name, in the foreground colour, lies right of the sample, centred on its row.
    const QFontMetricsF metrics(w.font(), &w);
    // Taking one pixel off each side removes the frame, so the foreground pixels that remain
    // belong to the name.
    const QRect text = boundsOf(image, Foreground, box.adjusted(1, 1, -1, -1));
    QVERIFY(!text.isEmpty());
    QVERIFY(text.left() > filled.right());
    QVERIFY(text.width() <= metrics.horizontalAdvance(set->name()) + 1);
    // The bounds are those of the ink, which ascenders and descenders make lopsided about the
    // middle of the row, so half a text height of difference is allowed.
    QVERIFY(qAbs(text.center().y() - filled.center().y()) <= metrics.height() / 2);
}

void tst_PlotLegend::boxHidesTheDataInTheWidgetsColours()
{
    Plot w;
    // The bar has no name, so only the line gets a row. As that row has no red in it, red inside
    // the box could only be data showing through.
    auto *bar = new VelPlotObject(Qt::red, VelPlotObject::Bars, 1, VelPlotObject::NoPoints);
    bar->setBarPen(QPen(Qt::red));
    bar->addPoint(QPointF(Width / 2.0, Height), QString(), 2.0 * Width); // covers everything
    w.addPlotObjects({ bar, named(QStringLiteral("Line"), Qt::green) });
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(VelPlotLegend::BottomRightCorner);

    // The second round changes the widget's colours after the legend has been painted once, so
    // colours kept from the first painting would be noticed.
    for (const auto &colours : { std::pair(Background, Foreground), std::pair(QColor(Qt::white), QColor(Qt::black)) }) {
        w.setBackgroundColor(colours.first);
        w.setForegroundColor(colours.second);
        const QImage image = render(w);
        const QRect box = inPicture(legend->drawnRect().toRect());
        QCOMPARE(boundsOf(image, colours.second), box);
        // Inside the frame, between the rows and the frame, the background colour.
        QCOMPARE(image.pixelColor(box.topLeft() + QPoint(2, 2)), colours.first);
        QCOMPARE(image.pixelColor(box.bottomRight() - QPoint(2, 2)), colours.first);
        QCOMPARE(countOf(image, Qt::red, box), 0);
        // The pixel diagonally outside the box still shows the bar, so the background is filled no
        // further than the frame. With the box in the bottom right corner, this pixel lies inside
        // the plot area.
        QCOMPARE(image.pixelColor(box.topLeft() - QPoint(1, 1)), QColor(Qt::red));
    }
}

void tst_PlotLegend::placements_data()
{
    QTest::addColumn<VelPlotLegend::Placement>("placement");
    // Where the box's top left corner goes, from the box's size s: by the plot area's
    // edges, a few pixels in, or outside it.
    QTest::addColumn<Where>("where");

    const QRect area(0, 0, Width, Height);
    // right() and bottom() are the last column and row inside a rectangle, so dx and dy are
    // numbers of pixels. A box ending at column 193 has dx = 199 - 193 = 6. A gap of 0, where the
    // box touches the edge, is refused. The area is captured by value, because the rows use this
    // after the function has returned.
    const auto nearInside = [area](const QRect &box, bool right, bool bottom) {
        const int dx = right ? area.right() - box.right() : box.left() - area.left();
        const int dy = bottom ? area.bottom() - box.bottom() : box.top() - area.top();
        return area.contains(box) && dx > 0 && dx <= 10 && dy > 0 && dy <= 10;
    };
    QTest::newRow("top right") << VelPlotLegend::TopRightCorner
                               << Where([=](const QRect &b) { return nearInside(b, true, false); });
    QTest::newRow("top left") << VelPlotLegend::TopLeftCorner
                              << Where([=](const QRect &b) { return nearInside(b, false, false); });
    QTest::newRow("bottom right") << VelPlotLegend::BottomRightCorner
                                  << Where([=](const QRect &b) { return nearInside(b, true, true); });
    QTest::newRow("bottom left") << VelPlotLegend::BottomLeftCorner
                                 << Where([=](const QRect &b) { return nearInside(b, false, true); });
    QTest::newRow("best place, nothing drawn: top right")
            << VelPlotLegend::BestPlace << Where([=](const QRect &b) { return nearInside(b, true, false); });
    QTest::newRow("right of the plot area, level with its top")
            << VelPlotLegend::RightOfPlotArea << Where([](const QRect &b) {
                   // The plot area ends at column 199, so a left edge from 201 to 210 leaves a gap
                   // of 1 to 10 pixels after column 200. The widget's last column is 369 - 30 =
                   // 339 in these coordinates, and the box must end there or before.
                   return b.left() > Width && b.left() <= Width + 10 && b.top() == 0 && b.right() < Width + Right;
               });
}

void tst_PlotLegend::placements()
{
    QFETCH(VelPlotLegend::Placement, placement);
    QFETCH(Where, where);

    Plot w;
    w.addPlotObjects({ named(QStringLiteral("First"), Qt::red), named(QStringLiteral("Second"), Qt::green) });
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(placement);
    QCOMPARE(legend->placement(), placement);
    const QImage image = render(w);
    // The frame is found in the picture first and only then compared with drawnRect(), so a legend
    // that reports one place and draws at another fails.
    const QRect frame = inPlotArea(boundsOf(image, Foreground));
    QCOMPARE(frame.size(), legend->boxSize());
    QCOMPARE(QRectF(frame), legend->drawnRect());
    QVERIFY2(where(frame), qPrintable(QStringLiteral("at %1, %2").arg(frame.left()).arg(frame.top())));
}

void tst_PlotLegend::rightOfThePlotAreaWithoutRoomGoesInside()
{
    Plot w;
    w.addPlotObject(named(QStringLiteral("A name of some length"), Qt::red));
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(VelPlotLegend::RightOfPlotArea);
    // No room for the gap as well, on a plot area as wide as before.
    const int room = legend->boxSize().width();
    w.setRightPadding(room);
    // Without this the narrower padding would widen the plot area instead, and the check against
    // Width below would no longer hold.
    w.resize(Left + Width + room, w.height());
    const QImage image = render(w);
    const QRect frame = inPlotArea(boundsOf(image, Foreground));
    QVERIFY(QRect(0, 0, Width, Height).contains(frame));
    QCOMPARE(QRectF(frame), legend->drawnRect());

    // At a position of one's own, anywhere, even partly outside the widget.
    legend->setPosition(QPointF(17.2, -10.6));
    // setPosition() changes the placement by itself; no call of setPlacement() is needed.
    QCOMPARE(legend->placement(), VelPlotLegend::AtPosition);
    const QImage moved = render(w);
    // The position is rounded to the nearest pixel: 17.2 gives 17 and -10.6 gives -11, where
    // cutting off the fraction would give -10. Row -11 is row 9 of the picture, so the box reaches
    // above the plot area here and is not clipped to it.
    QCOMPARE(inPlotArea(boundsOf(moved, Foreground)).topLeft(), QPoint(17, -11));
    // Nowhere at all.
    legend->setPosition(QPointF(std::numeric_limits<double>::quiet_NaN(), 3));
    const QImage none = render(w);
    QCOMPARE(countOf(none, Foreground), 0);
    // The box of the previous painting must not linger once nothing is drawn.
    QVERIFY(legend->drawnRect().isNull());
}

void tst_PlotLegend::samplesStayInTheirRows_data()
{
    // Each row makes something about a red data set too large, not finite or otherwise odd, to see
    // that it does not spill over the rows above and below.
    QTest::addColumn<SetUp>("setUp");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinitely wide line pen") << SetUp([=](VelPlotObject &o) { o.setLinePen(QPen(QBrush(Qt::red), inf)); });
    QTest::newRow("line pen 500 wide") << SetUp([](VelPlotObject &o) { o.setLinePen(QPen(Qt::red, 500)); });
    QTest::newRow("huge symbols") << SetUp([](VelPlotObject &o) {
        o.setShowPoints(true);
        o.setSize(1e12);
        o.setBrush(Qt::red);
    });
    QTest::newRow("infinite symbols") << SetUp([=](VelPlotObject &o) {
        o.setShowPoints(true);
        o.setSize(inf);
        o.setBrush(Qt::red);
    });
    // Comparisons with NaN are false, so a limit written as size > limit would let this one
    // through even where it stops the infinite size above.
    QTest::newRow("NaN symbols") << SetUp([=](VelPlotObject &o) {
        o.setShowPoints(true);
        o.setSize(nan);
        o.setBrush(Qt::red);
    });
    QTest::newRow("negative symbols") << SetUp([](VelPlotObject &o) {
        o.setShowPoints(true);
        o.setSize(-4);
        o.setBrush(Qt::red);
    });
    // Both stops are red, so whatever part of the gradient a pixel takes its colour from, the test
    // recognises it.
    QTest::newRow("gradient far away") << SetUp([](VelPlotObject &o) {
        QLinearGradient far(QPointF(1e300, 0), QPointF(-1e300, 1));
        far.setColorAt(0, Qt::red);
        far.setColorAt(1, Qt::red);
        o.setShowBars(true);
        o.setBarBrush(far);
    });
    // setUp runs after named(), so this replaces the name "Odd". The sample itself is an ordinary
    // line.
    QTest::newRow("name of many lines") << SetUp([](VelPlotObject &o) { o.setName(QStringLiteral("one\ntwo\nthree")); });
}

void tst_PlotLegend::samplesStayInTheirRows()
{
    QFETCH(SetUp, setUp);

    Plot w;
    VelPlotObject *set = named(QStringLiteral("Odd"), Qt::red);
    setUp(*set);
    // Rows follow the order in which the sets are added, so green must come out above red and red
    // above blue.
    w.addPlotObjects({ named(QStringLiteral("Above"), Qt::green), set, named(QStringLiteral("Below"), Qt::blue) });
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(VelPlotLegend::TopLeftCorner);
    const QImage image = render(w);
    const QRect box = inPicture(legend->drawnRect().toRect());
    QCOMPARE(boundsOf(image, Foreground), box);
    // The odd sample keeps to its row, between the two others.
    const QRect odd = boundsOf(image, Qt::red);
    // Drawing no sample at all is accepted for an odd size. The bounds cover the whole picture, so
    // red that escapes from the box is caught as well.
    if (!odd.isEmpty()) {
        QVERIFY(box.contains(odd));
        QVERIFY(odd.top() > boundsOf(image, Qt::green).bottom());
        QVERIFY(odd.bottom() < boundsOf(image, Qt::blue).top());
    }
    // The neighbours' samples must still be visible, not painted over by the odd one.
    QVERIFY(countOf(image, Qt::green, box) > 0);
    QVERIFY(countOf(image, Qt::blue, box) > 0);
}

void tst_PlotLegend::oddPlacesDrawNothingOrClip_data()
{
    QTest::addColumn<SetUp>("setUpPlot");
    QTest::addColumn<VelPlotLegend::Placement>("placement");
    // Whether the box shows, and whether wholly.
    QTest::addColumn<bool>("shows");
    QTest::addColumn<bool>("whole");

    // Leaves the data set as it is, for rows where only the placement is odd.
    const auto none = SetUp([](VelPlotObject &) { });
    QTest::newRow("placement out of range") << none << VelPlotLegend::Placement(99) << false << false;
    QTest::newRow("a name wider than the plot area, in a corner: clipped to it")
            << SetUp([](VelPlotObject &o) { o.setName(QString(200, QLatin1Char('W'))); })
            << VelPlotLegend::BottomRightCorner << true << false;
    QTest::newRow("a name wider than the plot area, at its best place: clipped to it")
            << SetUp([](VelPlotObject &o) { o.setName(QString(200, QLatin1Char('W'))); })
            << VelPlotLegend::BestPlace << true << false;
    // The placement alone selects the far position, which the test fills in itself.
    QTest::newRow("far outside") << none << VelPlotLegend::AtPosition << false << false;
}

void tst_PlotLegend::oddPlacesDrawNothingOrClip()
{
    QFETCH(SetUp, setUpPlot);
    QFETCH(VelPlotLegend::Placement, placement);
    QFETCH(bool, shows);
    QFETCH(bool, whole);

    Plot w;
    VelPlotObject *set = named(QStringLiteral("Name"), Qt::red);
    setUpPlot(*set);
    w.addPlotObject(set);
    auto *legend = new VelPlotLegend(&w);
    // AtPosition needs coordinates to go with it, so it is set through setPosition(). Values of
    // 1e300 are far beyond what an int holds, so they cannot simply be converted to pixels.
    if (placement == VelPlotLegend::AtPosition)
        legend->setPosition(QPointF(1e300, -1e300));
    else
        legend->setPlacement(placement);
    const QImage image = render(w);
    const QRect frame = boundsOf(image, Foreground);
    QCOMPARE(!frame.isEmpty(), shows);
    if (shows) {
        // boxSize() gives the full size even when part of the box is cut off, so a clipped frame
        // measures less.
        QCOMPARE(frame.size() == legend->boxSize(), whole);
        QVERIFY(inPicture(QRect(0, 0, Width, Height)).contains(frame));
    }
}

void tst_PlotLegend::bestPlaceAvoidsACrowd_data()
{
    QTest::addColumn<QList<QRect>>("crowds");

    // The top right corner is where the box goes when nothing is in the way, so it has to move
    // here.
    QTest::newRow("crowd in the top right") << QList<QRect>{ QRect(100, 0, 100, 75) };
    // Columns 90 to 109 stay free between the crowds, but a line sample alone is at least 20
    // pixels wide and the box is wider still. Room is left only below row 70.
    QTest::newRow("crowds in both top corners") << QList<QRect>{ QRect(0, 0, 90, 70), QRect(110, 0, 90, 70) };
    // Free are columns 60 to 139 of rows 80 to 149, a space of 80 by 70 pixels that touches
    // neither side of the plot area, so trying the corners alone would not find it.
    QTest::newRow("crowds everywhere but the middle of the bottom")
            << QList<QRect>{ QRect(0, 0, 200, 80), QRect(0, 80, 60, 70), QRect(140, 80, 60, 70) };
}

void tst_PlotLegend::bestPlaceAvoidsACrowd()
{
    QFETCH(QList<QRect>, crowds);

    Plot w;
    for (const QRect &r : crowds)
        w.addPlotObject(crowd(r, Qt::cyan));
    // Rendered before the legend exists. The two named sets added next have no points, so the
    // legend is the only difference between the pictures.
    const QImage without = render(w);
    w.addPlotObjects({ named(QStringLiteral("Crowd"), Qt::red), named(QStringLiteral("Other"), Qt::green) });
    // The placement is left as constructed, which has to be BestPlace for this test to hold.
    auto *legend = new VelPlotLegend(&w);
    const QImage with = render(w);

    const QRect box = legend->drawnRect().toRect();
    QVERIFY(!box.isEmpty());
    QVERIFY(QRect(0, 0, Width, Height).contains(box));
    for (const QRect &r : crowds) {
        // The crowd's extent comes from the picture without a legend, so the box is compared with
        // what was really drawn and not with the rectangle asked for.
        const QRect drawn = inPlotArea(boundsOf(without, Qt::cyan, inPicture(r)));
        QVERIFY2(!box.intersects(drawn), qPrintable(QStringLiteral("box at %1, %2").arg(box.x()).arg(box.y())));
        // Every pixel of the crowd still shows.
        QVERIFY(sameIn(without, with, inPicture(r)));
    }
}

void tst_PlotLegend::labelsKeepClearOfTheLegend()
{
    const QColor labelColour(Qt::yellow);
    Plot w;
    auto *point = new VelPlotObject(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    point->setLabelPen(QPen(labelColour));
    point->setName(QStringLiteral("Point"));
    w.addPlotObject(point);
    auto *legend = new VelPlotLegend(&w);
    legend->setPlacement(VelPlotLegend::TopLeftCorner);
    // The box has to be known before the first painting, because the point goes into its middle.
    // It is worked out from a gap of 6 pixels and the box's size, and the comparison after
    // rendering confirms it; a different gap means a change here too.
    const QRect box = inPicture(QRect(QPoint(6, 6), legend->boxSize()));
    // A labelled point in the box's middle: its label would lie wholly under the box.
    const QPoint middle = inPlotArea(box).center();
    point->addPoint(middle.x(), Height - middle.y(), QStringLiteral("label"));

    const QImage image = render(w);
    QCOMPARE(inPicture(legend->drawnRect().toRect()), box);
    const QRect label = boundsOf(image, labelColour);
    QVERIFY(!label.isEmpty());
    QVERIFY(!label.intersects(box));
    // The whole text shows: at least as many pixels as with no legend in its way.
    legend->detach();
    const QImage alone = render(w);
    // Shows that the test means something: with the legend gone, the label does go where the box
    // was.
    QVERIFY(boundsOf(alone, labelColour).intersects(box));
    QVERIFY(countOf(image, labelColour) >= countOf(alone, labelColour));
}

// Enough points and labels for helper threads to mark and search while this one draws.
void tst_PlotLegend::manyLabelsAroundALegendPaintAlike()
{
    Plot w;
    auto *wave = new VelPlotObject(Qt::red, VelPlotObject::Lines | VelPlotObject::Points, 1, VelPlotObject::Square);
    wave->setLabelPen(QPen(Qt::yellow));
    wave->setName(QStringLiteral("Wave"));
    for (int i = 0; i < 5000; ++i) {
        const double x = i * Width / 5000.0;
        // Every 40th point has a label, 125 in all. Points are 0.04 pixels apart, so the labels'
        // points are only 1.6 apart and compete for room, while the curve swings between y = 25
        // and 125.
        wave->addPoint(x, Height / 2.0 + 50.0 * std::sin(x / 9.0), i % 40 == 20 ? QStringLiteral("w%1").arg(i) : QString());
    }
    // The legend is attached before the data set is added, so it also has to pick up sets that
    // arrive later.
    auto *legend = new VelPlotLegend(&w);
    w.addPlotObject(wave);
    const QImage first = render(w);
    QVERIFY(!legend->drawnRect().isNull());
    QVERIFY(countOf(first, Qt::yellow) > 0);
    // Repeated paintings must not depend on which thread finishes first, nor on anything kept from
    // the painting before.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(render(w), first);
}

void tst_PlotLegend::unlistedSetsAreLeftOut_data()
{
    QTest::addColumn<SetUp>("leaveOut");

    QTest::newRow("no name") << SetUp([](VelPlotObject &o) { o.setName(QString()); });
    QTest::newRow("legend switched off") << SetUp([](VelPlotObject &o) { o.setLegendShown(false); });
    // Giving a set a name must not switch its row back on.
    QTest::newRow("switched off, then renamed") << SetUp([](VelPlotObject &o) {
        o.setLegendShown(false);
        o.setName(QStringLiteral("Renamed"));
    });
}

void tst_PlotLegend::unlistedSetsAreLeftOut()
{
    QFETCH(SetUp, leaveOut);

    Plot w;
    VelPlotObject *listed = named(QStringLiteral("Listed"), Qt::red);
    VelPlotObject *other = named(QStringLiteral("Other"), Qt::green);
    // A new data set is listed unless it is switched off or has no name.
    QVERIFY(other->isLegendShown());
    leaveOut(*other);
    // The unlisted set comes first, so a row wrongly reserved for it would push the listed one
    // down and make the box taller.
    w.addPlotObjects({ other, listed });
    auto *legend = new VelPlotLegend(&w);
    const QImage image = render(w);
    const QRect box = inPicture(legend->drawnRect().toRect());
    QVERIFY(countOf(image, Qt::red, box) > 0);
    // The set has no points, so green anywhere could only be its sample.
    QCOMPARE(countOf(image, Qt::green), 0);

    Plot one;
    one.addPlotObject(named(QStringLiteral("Listed"), Qt::red));
    // Declared after the widget and so destroyed before it. In the other order the widget would
    // try to delete this child, which is not on the heap.
    VelPlotLegend alone(&one);
    QCOMPARE(legend->boxSize(), alone.boxSize());

    // Nothing listed: no legend, and the picture as without one.
    listed->setLegendShown(false);
    QVERIFY(legend->boxSize().isEmpty());
    // Labels move out of a legend's way, so a row of them across the middle would reveal an empty
    // legend that still took up room. The set has no name and is not listed itself.
    auto *labelled = new VelPlotObject(Qt::cyan, VelPlotObject::Points | VelPlotObject::Lines, 2, VelPlotObject::Circle);
    for (int i = 0; i < 20; ++i)
        labelled->addPoint(10 * i, 70 + (i % 3) * 5, QStringLiteral("p%1").arg(i));
    w.addPlotObject(labelled);
    const QImage listingNothing = render(w);
    QVERIFY(legend->drawnRect().isNull());
    legend->detach();
    // The whole pictures are compared, so one label moved by one pixel is enough to fail.
    QCOMPARE(listingNothing, render(w));
}

void tst_PlotLegend::attachDetachAndDeleteInAnyOrder_data()
{
    // The steps get the owning pointer and the QPointer by reference, so they can delete either
    // object and the test can see afterwards what is left.
    QTest::addColumn<Steps>("steps");
    // Whether the widget, if any is left, still shows the legend.
    QTest::addColumn<bool>("shown");

    QTest::newRow("legend deleted first") << Steps([](std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &legend) {
        delete legend;
    }) << false;
    QTest::newRow("widget deleted first, taking its child legend")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   w.reset();
                   // A QVERIFY that fails in a lambda leaves only the lambda. The test function
                   // has to ask currentTestFailed() itself before it goes on.
                   QVERIFY(!legend);
               }) << false;
    QTest::newRow("widget deleted before a legend not its child")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   // This ends the ownership but not the attachment: the widget still shows the
                   // legend, and the legend must learn of the widget's end in another way than by
                   // being deleted with it.
                   legend->setParent(nullptr);
                   w.reset();
                   QCOMPARE(legend->widget(), nullptr);
                   QVERIFY(legend->drawnRect().isNull());
                   delete legend;
               }) << false;
    QTest::newRow("detached, attached again")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   legend->detach();
                   QCOMPARE(legend->widget(), nullptr);
                   // Detaching twice is allowed and changes nothing.
                   legend->detach();
                   legend->attach(w.get());
               }) << true;
    QTest::newRow("detached, then its data sets deleted")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   legend->detach();
                   w->removeAllPlotObjects();
               }) << false;
    QTest::newRow("moved to another widget")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   // This widget is destroyed at the end of the step with the legend still
                   // attached to it. The first widget must then paint as it did before it had a
                   // legend.
                   Plot other;
                   other.addPlotObject(named(QStringLiteral("Elsewhere"), Qt::blue));
                   legend->attach(&other);
                   QCOMPARE(legend->widget(), &other);
                   QVERIFY(countOf(render(other), Foreground) > 0);
                   QVERIFY(countOf(render(*w), Foreground) == 0);
                   // The first widget was painted last, yet drawnRect() still tells of the widget
                   // that the legend is attached to.
                   QVERIFY(!legend->drawnRect().isNull());
               }) << false;
    QTest::newRow("a second legend takes the widget")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
                   // A widget shows one legend at a time, so attaching the second detaches the
                   // first.
                   auto *second = new VelPlotLegend(w.get());
                   QCOMPARE(legend->widget(), nullptr);
                   QCOMPARE(second->widget(), w.get());
                   delete legend; // no longer shown: changes nothing
                   QCOMPARE(second->widget(), w.get());
               }) << true;
    QTest::newRow("a listed data set deleted, then renamed ones")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
                   // Painting first lets the legend meet the data set that is about to be deleted,
                   // so a pointer kept from this painting would be used again in the next.
                   render(*w);
                   w->replacePlotObject(0, named(QStringLiteral("Replacement"), Qt::red));
                   w->plotObjects().at(1)->setName(QStringLiteral("Renamed"));
               }) << true;
}

void tst_PlotLegend::attachDetachAndDeleteInAnyOrder()
{
    QFETCH(Steps, steps);
    QFETCH(bool, shown);

    auto w = std::make_unique<Plot>();
    auto *line = new VelPlotObject(Qt::red, VelPlotObject::Lines | VelPlotObject::Points, 2, VelPlotObject::Circle);
    for (int i = 0; i <= 10; ++i)
        line->addPoint(20 * i, 10 * i, i % 4 ? QString() : QStringLiteral("at %1").arg(i));
    w->addPlotObjects({ line, named(QStringLiteral("Second"), Qt::green) });
    // Named after it was added, so the legend has to read the name as it is now.
    line->setName(QStringLiteral("First"));
    // The reference for steps that end without a legend, so it must be painted before one is
    // attached.
    const QImage without = render(*w);
    QPointer<VelPlotLegend> legend = new VelPlotLegend(w.get());
    QCOMPARE(legend->widget(), w.get());
    QVERIFY(countOf(render(*w), Foreground) > 0);

    steps(w, legend);
    if (QTest::currentTestFailed() || !w)
        return;
    const QImage after = render(*w);
    QCOMPARE(countOf(after, Foreground) > 0, shown);
    // Only steps that keep both data sets can give the first picture again; removing them all
    // leaves an empty plot.
    if (!shown && w->plotObjects().size() == 2)
        QCOMPARE(after, without);
}

void tst_PlotLegend::repaintRequests_data()
{
    QTest::addColumn<Steps>("action");
    QTest::addColumn<bool>("repaints");

    QTest::newRow("renaming a listed data set") << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
        w->plotObjects().at(0)->setName(QStringLiteral("New name"));
    }) << true;
    // The second data set was made without a name, so this adds a row where there was none.
    QTest::newRow("naming an unnamed data set") << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
        w->plotObjects().at(1)->setName(QStringLiteral("Named now"));
    }) << true;
    QTest::newRow("switching a legend row off") << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
        w->plotObjects().at(0)->setLegendShown(false);
    }) << true;
    QTest::newRow("placement") << Steps([](std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &legend) {
        legend->setPlacement(VelPlotLegend::BottomLeftCorner);
    }) << true;
    QTest::newRow("position") << Steps([](std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &legend) {
        legend->setPosition(QPointF(3, 4));
    }) << true;
    QTest::newRow("detaching") << Steps([](std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &legend) {
        legend->detach();
    }) << true;
    QTest::newRow("deleting the legend") << Steps([](std::unique_ptr<Plot> &, QPointer<VelPlotLegend> &legend) {
        delete legend;
    }) << true;
    QTest::newRow("coverage limit") << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
        w->setLabelCoverageLimit(0.5);
    }) << true;
    QTest::newRow("renaming after detaching") << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &legend) {
        legend->detach();
        // Detaching asks for a repaint of its own. It is carried out and forgotten here, so that
        // only the renaming is counted.
        QCoreApplication::processEvents();
        w->paints = 0;
        w->plotObjects().at(0)->setName(QStringLiteral("Unseen"));
    }) << false;
    QTest::newRow("renaming a data set taken out")
            << Steps([](std::unique_ptr<Plot> &w, QPointer<VelPlotLegend> &) {
                   // The widget must not delete the sets that the two pointers below take over, or
                   // they would be deleted twice. The pointers are filled before
                   // removeAllPlotObjects() empties the list.
                   w->setAutoDeletePlotObjects(false);
                   std::unique_ptr<VelPlotObject> out(w->plotObjects().at(0));
                   std::unique_ptr<VelPlotObject> other(w->plotObjects().at(1));
                   w->removeAllPlotObjects();
                   w->repaint();
                   QCoreApplication::processEvents();
                   w->paints = 0;
                   out->setName(QStringLiteral("Gone"));
               }) << false;
}

void tst_PlotLegend::repaintRequests()
{
    QFETCH(Steps, action);
    QFETCH(bool, repaints);

    auto w = std::make_unique<Plot>();
    w->addPlotObjects({ named(QStringLiteral("Listed"), Qt::red), new VelPlotObject(Qt::green) });
    QPointer<VelPlotLegend> legend = new VelPlotLegend(w.get());
    // Qt sends no paint events to a hidden widget, so the requests could not be counted without
    // showing it.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Painting now leaves nothing pending from show() or the set-up to be counted below.
    w->repaint();
    QTest::qWait(20);
    w->paints = 0;

    action(w, legend);
    if (repaints) {
        // Runs the event loop until the count is 1. Requests made with update() before the next
        // painting are merged, so an action that asks several times still paints once.
        QTRY_COMPARE(w->paints, 1);
    } else {
        // There is no event to wait for when nothing should happen, so an unwanted repaint gets 50
        // ms to turn up.
        QTest::qWait(50);
        QCOMPARE(w->paints, 0);
    }
}

void tst_PlotLegend::coverageLimitComparesCostPerPixel_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("shown");

    // Every pixel around the label holds one line: its place costs 1 per pixel.
    QTest::newRow("off by default") << std::numeric_limits<double>::infinity() << true;
    QTest::newRow("above the share") << 1.5 << true;
    // The limit is inclusive: a place that costs exactly the limit is still used.
    QTest::newRow("at the share") << 1.0 << true;
    QTest::newRow("just below the share") << 0.99 << false;
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("negative: off") << -1.0 << true;
    QTest::newRow("NaN: off") << std::numeric_limits<double>::quiet_NaN() << true;
}

void tst_PlotLegend::coverageLimitComparesCostPerPixel()
{
    QFETCH(double, limit);
    QFETCH(bool, shown);

    Plot w;
    // One line along every row of the plot area, joined at its first and last columns.
    auto *rows = new VelPlotObject(Qt::darkGray, VelPlotObject::Lines);
    // Even rows run to the right and odd ones back to the left, so each row starts in the column
    // where the last one ended: (0, 150) to (199, 150), then (199, 149) to (0, 149). The joins
    // stay at the edges, away from the label in the middle.
    for (int y = 0; y < Height; ++y) {
        const bool even = y % 2 == 0;
        rows->addPoint(even ? 0 : Width - 1, Height - y);
        rows->addPoint(even ? Width - 1 : 0, Height - y);
    }
    // With no plot types, this set draws nothing but its label and adds nothing to the cost of the
    // label's place.
    auto *point = new VelPlotObject(Qt::red, VelPlotObject::PlotTypes(), 2, VelPlotObject::NoPoints);
    point->setLabelPen(QPen(Qt::yellow));
    point->addPoint(Width / 2, Height / 2, QStringLiteral("label"));
    w.addPlotObjects({ rows, point });
    QCOMPARE(w.labelCoverageLimit(), std::numeric_limits<double>::infinity());
    w.setLabelCoverageLimit(limit);
    // Negative limits and NaN are stored as infinity. The comparison limit >= 0 is false for NaN,
    // so one test covers both.
    QCOMPARE(w.labelCoverageLimit(), limit >= 0 ? limit : std::numeric_limits<double>::infinity());

    const QImage image = render(w);
    QCOMPARE(countOf(image, Qt::yellow) > 0, shown);
    // The tool tip finds the point whether or not its label shows.
    const QList<VelPlotPoint *> hits = w.pointsUnderPoint(QPoint(Width / 2, Height / 2));
    // pointsUnderPoint() takes plot-area pixels. The points of the rows sit at columns 0 and 199,
    // far from column 100, so the labelled one is the only hit.
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first()->label(), QStringLiteral("label"));
}

void tst_PlotLegend::crowdedLabelsLeftOutIsolatedKept()
{
    const QColor crowdLabels(Qt::yellow);
    const QColor isolatedLabels(Qt::cyan);
    Plot w;
    auto *dense = new VelPlotObject(Qt::red, VelPlotObject::Points, 2, VelPlotObject::Circle);
    dense->setLabelPen(QPen(crowdLabels));
    // Rows of eight points, 4 pixels apart both ways, span x from 150 to 178 and y from 20 to 48.
    // That is too tight for 60 labels to sit beside their own points.
    for (int i = 0; i < 60; ++i)
        dense->addPoint(150 + 4 * (i % 8), 20 + 4 * (i / 8), QStringLiteral("c%1").arg(i));
    auto *isolated = new VelPlotObject(Qt::green, VelPlotObject::Points, 2, VelPlotObject::Circle);
    isolated->setLabelPen(QPen(isolatedLabels));
    for (const QPoint &p : { QPoint(20, 20), QPoint(100, 130), QPoint(20, 130) })
        isolated->addPoint(p.x(), p.y(), QStringLiteral("alone"));
    w.addPlotObjects({ isolated, dense });

    const QImage all = render(w);
    w.setLabelCoverageLimit(0.25);
    const QImage fitting = render(w);
    // Fewer of the crowd's labels, some still, and every isolated one as before.
    const int before = countOf(all, crowdLabels);
    const int after = countOf(fitting, crowdLabels);
    // At least a quarter of the crowd's label pixels must go: of 400, fewer than 300 may stay.
    QVERIFY2(after < before * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(after).arg(before)));
    QVERIFY(after > 0);
    for (const VelPlotPoint *p : isolated->points()) {
        // mapToWidget() gives plot-area pixels, so inPicture() is still needed. The rectangle
        // reaches 30 pixels to either side and 15 up and down: the point (20, 20) is at (50, 150)
        // in the picture, which gives columns 20 to 80 and rows 135 to 165.
        const QRect around = inPicture(QRect(w.mapToWidget(p->position()).toPoint() - QPoint(30, 15), QSize(61, 31)));
        QVERIFY(sameIn(all, fitting, around));
        // Text pixels: antialiased, so not all of the pen's colour.
        int text = 0;
        // Cyan text blended into the background raises blue above 64 and green above 0. The green
        // symbol has no blue of its own, so its pixels and its blended edges stay at 64 or less
        // and are not counted as text.
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                text += fitting.pixelColor(x, y).blue() > Background.blue() && fitting.pixelColor(x, y).green() > 0 ? 1 : 0;
        QVERIFY(text > 20);
    }
    // The tool tip still finds every point of the crowd, labels and all.
    for (const VelPlotPoint *p : dense->points()) {
        const QPointF at = w.mapToWidget(p->position());
        // Symbols this close can overlap, so more than one point may be found and the list only
        // has to contain this one. The cast is there because the list holds non-const pointers;
        // nothing is changed through it.
        QVERIFY(w.pointsUnderPoint(at.toPoint()).contains(const_cast<VelPlotPoint *>(p)));
    }
}

// The .moc file has to be included after the class, because a Q_OBJECT class declared in a source
// file has no header for moc's code to include.
QTEST_MAIN(tst_PlotLegend)
#include "tst_plotlegend.moc"
