#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <functional>
#include <limits>

class tst_PlotPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgroundCoversTheFrame();
    void painterHandedToDrawAxes_data();
    void painterHandedToDrawAxes();
    void paintRecomputesPlotAreaAndMask();
    void axisLinesAtThePaddings();
    void tickMarks_data();
    void tickMarks();
    void noTickAtAPlotAreaEdge();
    void topAndRightAxesFollowTheirRange_data();
    void topAndRightAxesFollowTheirRange();
    void gridLiesOverTheData();
    void hiddenAxesStillFeedTheGrid();
    void tickLabelsSitBesideTheirTicks();
    void titlesInTheirBands_data();
    void titlesInTheirBands();
    void longTitleIsClippedToThePlotArea();
    void objectsAreClippedAndPaintInOrder();
    void derivedWidgetReplacesDrawAxes();
    void axisFontIsTwoSmaller_data();
    void axisFontIsTwoSmaller();
    void emptyPlotAreaDrawsOnlyAxisLines();
    void hugePaddingBesideAFrame();
};

namespace {

const QColor Background(0, 0, 0);
const QColor Foreground(255, 255, 255);
const QColor GridColour(0, 255, 0);

// Explicit paddings, unequal so that swapped sides show, around a plot area of Width by
// Height pixels whose data limits are 0 to Width and 0 to Height: a tick at x lies at
// plot-area column x, one at y at row Height - y.
constexpr int Left = 30, Top = 20, Right = 25, Bottom = 35;
constexpr int Width = 100, Height = 80;

// A plot that records what its drawAxes() is handed, and can replace it.
class ProbePlot : public VelPlotWidget
{
public:
    using VelPlotWidget::plotMask;

    ProbePlot()
    {
        setFrameStyle(QFrame::NoFrame);
        setLeftPadding(Left);
        setTopPadding(Top);
        setRightPadding(Right);
        setBottomPadding(Bottom);
        resize(Left + Width + Right, Top + Height + Bottom);
        setLimits(0, Width, 0, Height);
        setBackgroundColor(Background);
        setForegroundColor(Foreground);
        setGridColor(GridColour);
    }

    void setAxesShown(bool shown)
    {
        for (Axis a : { LeftAxis, BottomAxis, RightAxis, TopAxis })
            axis(a)->setVisible(shown);
    }

    std::function<void(QPainter *)> replacement;
    int calls = 0;
    QTransform transform;
    bool clipping = true;
    bool antialiased = false;
    QFont fontAfter;

protected:
    void drawAxes(QPainter *painter) override
    {
        ++calls;
        transform = painter->transform();
        clipping = painter->hasClipping();
        antialiased = painter->testRenderHint(QPainter::Antialiasing);
        if (replacement) {
            replacement(painter);
            return;
        }
        VelPlotWidget::drawAxes(painter);
        fontAfter = painter->font();
    }
};

// The whole widget rendered into an image that starts out magenta.
QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

bool is(const QImage &image, int x, int y, const QColor &c)
{
    return image.rect().contains(x, y) && image.pixel(x, y) == c.rgb();
}

bool isBackground(const QImage &image, int x, int y)
{
    return is(image, x, y, Background);
}

// Whether every pixel of column x from row y1 to y2, both included, has colour c.
bool columnIs(const QImage &image, int x, int y1, int y2, const QColor &c)
{
    for (int y = y1; y <= y2; ++y)
        if (!is(image, x, y, c))
            return false;
    return true;
}

bool rowIs(const QImage &image, int y, int x1, int x2, const QColor &c)
{
    for (int x = x1; x <= x2; ++x)
        if (!is(image, x, y, c))
            return false;
    return true;
}

// The smallest rectangle around the pixels of r that are not background.
QRect inkIn(const QImage &image, const QRect &r)
{
    QRect ink;
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!isBackground(image, x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A data set of one bar covering the whole plot area.
VelPlotObject *fillingBar(const QColor &c)
{
    auto *bar = new VelPlotObject(c, VelPlotObject::Bars, 1, VelPlotObject::NoPoints);
    bar->setBarPen(QPen(c));
    bar->addPoint(QPointF(Width / 2.0, Height), QString(), 2.0 * Width);
    return bar;
}

} // namespace

void tst_PlotPaint::backgroundCoversTheFrame()
{
    ProbePlot w;
    w.setFrameStyle(QFrame::Box | QFrame::Plain);
    w.setLineWidth(4);
    QPalette palette = w.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    w.setPalette(palette);
    w.setBackgroundColor(Qt::blue);
    w.setAxesShown(false);

    // The frame is painted first and then covered, like everything, by the background.
    const QImage image = render(w);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(is(image, x, y, Qt::blue));
}

void tst_PlotPaint::painterHandedToDrawAxes_data()
{
    QTest::addColumn<bool>("antialiasing");
    QTest::addColumn<int>("frameWidth");

    QTest::newRow("no frame, aliased") << false << 0;
    QTest::newRow("no frame, antialiased") << true << 0;
    QTest::newRow("frame of 3") << false << 3;
}

void tst_PlotPaint::painterHandedToDrawAxes()
{
    QFETCH(bool, antialiasing);
    QFETCH(int, frameWidth);

    ProbePlot w;
    w.setAntialiasing(antialiasing);
    if (frameWidth > 0) {
        w.setFrameStyle(QFrame::Box | QFrame::Plain);
        w.setLineWidth(frameWidth);
    }
    render(w);
    QCOMPARE(w.calls, 1);
    QCOMPARE(w.antialiased, antialiasing);
    QVERIFY(!w.clipping);
    // The origin is the plot area's top-left pixel centre, inside the contents rectangle.
    QCOMPARE(w.transform, QTransform::fromTranslate(frameWidth + Left + 0.5, frameWidth + Top + 0.5));
}

void tst_PlotPaint::paintRecomputesPlotAreaAndMask()
{
    ProbePlot w;
    render(w);
    QCOMPARE(w.pixRect(), QRect(0, 0, Width, Height));

    // No resize event: the paint itself must take up the new paddings.
    w.setLeftPadding(Left + 10);
    auto *line = new VelPlotObject(Qt::red, VelPlotObject::Lines, 1, VelPlotObject::NoPoints);
    line->addPoint(QPointF(0, Height / 2.0));
    line->addPoint(QPointF(Width, Height / 2.0));
    w.addPlotObject(line);
    const QImage image = render(w);
    QCOMPARE(w.pixRect(), QRect(0, 0, Width - 10, Height));
    QCOMPARE(w.plotMask().size(), QSize(Width - 10, Height));
    QVERIFY(is(image, Left + 10 + 30, Top + Height / 2, Qt::red));
    QVERIFY(qRed(w.plotMask().pixel(30, Height / 2)) > 0);
}

void tst_PlotPaint::axisLinesAtThePaddings()
{
    ProbePlot w;
    for (VelPlotWidget::Axis a : { VelPlotWidget::LeftAxis, VelPlotWidget::BottomAxis })
        w.axis(a)->setTickLabelsShown(false);
    const QImage image = render(w);

    // Lines at whole coordinates cover both ends: the box from the plot area's corner
    // (Left, Top) to (Left + Width, Top + Height).
    QVERIFY(rowIs(image, Top, Left, Left + Width, Foreground));
    QVERIFY(rowIs(image, Top + Height, Left, Left + Width, Foreground));
    QVERIFY(columnIs(image, Left, Top, Top + Height, Foreground));
    QVERIFY(columnIs(image, Left + Width, Top, Top + Height, Foreground));
    QVERIFY(isBackground(image, Left - 1, Top + Height / 2));
    QVERIFY(isBackground(image, Left + Width + 1, Top + Height / 2));
    QVERIFY(isBackground(image, Left + Width / 2, Top - 1));
    QVERIFY(isBackground(image, Left + Width / 2, Top + Height + 1));
    // Nothing outside the box: no tick labels, no titles.
    QCOMPARE(inkIn(image, image.rect()), QRect(Left, Top, Width + 1, Height + 1));
}

void tst_PlotPaint::tickMarks_data()
{
    QTest::addColumn<int>("axis");

    QTest::newRow("bottom") << int(VelPlotWidget::BottomAxis);
    QTest::newRow("left") << int(VelPlotWidget::LeftAxis);
    QTest::newRow("top") << int(VelPlotWidget::TopAxis);
    QTest::newRow("right") << int(VelPlotWidget::RightAxis);
}

void tst_PlotPaint::tickMarks()
{
    QFETCH(int, axis);
    const auto type = VelPlotWidget::Axis(axis);

    ProbePlot w;
    w.setAxesShown(false);
    w.axis(type)->setVisible(true);
    w.axis(type)->setTickLabelsShown(false);
    const QImage image = render(w);

    const bool horizontal = type == VelPlotWidget::BottomAxis || type == VelPlotWidget::TopAxis;
    // Where a tick of the given length, at plot-area position p, starts and ends.
    const auto check = [&](double value, int length) {
        const int p = horizontal ? int(value) : Height - int(value);
        switch (type) {
        case VelPlotWidget::BottomAxis:
            return columnIs(image, Left + p, Top + Height - length, Top + Height, Foreground)
                    && isBackground(image, Left + p, Top + Height - length - 1);
        case VelPlotWidget::TopAxis:
            return columnIs(image, Left + p, Top, Top + length, Foreground)
                    && isBackground(image, Left + p, Top + length + 1);
        case VelPlotWidget::LeftAxis:
            return rowIs(image, Top + p, Left, Left + length, Foreground)
                    && isBackground(image, Left + length + 1, Top + p);
        case VelPlotWidget::RightAxis:
            break;
        }
        return rowIs(image, Top + p, Left + Width - length, Left + Width, Foreground)
                && isBackground(image, Left + Width - length - 1, Top + p);
    };

    const int extent = horizontal ? Width : Height;
    int majors = 0, minors = 0;
    for (double v : w.axis(type)->majorTickMarks()) {
        if (v > 0 && v < extent) {
            QVERIFY2(check(v, 10), qPrintable(QString::number(v)));
            ++majors;
        }
    }
    for (double v : w.axis(type)->minorTickMarks()) {
        if (v > 0 && v < extent) {
            QVERIFY2(check(v, 4), qPrintable(QString::number(v)));
            ++minors;
        }
    }
    QVERIFY(majors >= 1);
    QVERIFY(minors >= 2);
}

void tst_PlotPaint::noTickAtAPlotAreaEdge()
{
    // The initial limits 0 to 1 give the major ticks 0, 0.4 and 0.8 and the minor tick 1,
    // at the edges 0 and Width; the tick labels of the bottom axis only name 0.4 and 0.8.
    ProbePlot w;
    w.setLimits(0, 1, 0, 1);
    w.setAxesShown(false);
    w.axis(VelPlotWidget::BottomAxis)->setVisible(true);
    QCOMPARE(w.axis(VelPlotWidget::BottomAxis)->majorTickMarks(), QList<double>({ 0, 0.4, 0.8 }));
    QVERIFY(w.axis(VelPlotWidget::BottomAxis)->minorTickMarks().contains(1.0));
    const QImage image = render(w);

    QVERIFY(columnIs(image, Left + 40, Top + Height - 10, Top + Height, Foreground));
    QVERIFY(columnIs(image, Left + 80, Top + Height - 10, Top + Height, Foreground));
    QVERIFY(columnIs(image, Left, Top, Top + Height - 1, Background));
    QVERIFY(columnIs(image, Left + Width, Top, Top + Height - 1, Background));
    // Tick labels centred below 0.4 and 0.8, and none at the edge for 0.
    QVERIFY(!inkIn(image, QRect(Left + 40 - 10, Top + Height + 1, 21, 30)).isNull());
    QVERIFY(!inkIn(image, QRect(Left + 80 - 10, Top + Height + 1, 21, 30)).isNull());
    QCOMPARE(inkIn(image, QRect(0, Top + Height + 1, Left + 20, 30)), QRect());
}

void tst_PlotPaint::topAndRightAxesFollowTheirRange_data()
{
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<QRectF>("range"); // the data rectangle the ticks are placed by

    QTest::newRow("secondary limits") << true << QRectF(-50, 1000, 200, 40);
    QTest::newRow("mirroring the primary limits") << false << QRectF(0, 0, Width, Height);
}

void tst_PlotPaint::topAndRightAxesFollowTheirRange()
{
    QFETCH(bool, secondary);
    QFETCH(QRectF, range);

    ProbePlot w;
    if (secondary)
        w.setSecondaryLimits(range.left(), range.right(), range.top(), range.bottom());
    w.setAxesShown(false);
    w.axis(VelPlotWidget::TopAxis)->setVisible(true);
    w.axis(VelPlotWidget::RightAxis)->setVisible(true);
    const QImage image = render(w);

    int ticks = 0;
    for (double v : w.axis(VelPlotWidget::TopAxis)->majorTickMarks()) {
        const double p = (v - range.x()) * Width / range.width();
        if (p > 0 && p < Width) {
            QVERIFY2(columnIs(image, Left + qFloor(p), Top, Top + 10, Foreground), qPrintable(QString::number(v)));
            ++ticks;
        }
    }
    for (double v : w.axis(VelPlotWidget::RightAxis)->majorTickMarks()) {
        const double p = (1 - (v - range.y()) / range.height()) * Height;
        if (p > 0 && p < Height) {
            QVERIFY2(rowIs(image, Top + qFloor(p), Left + Width - 10, Left + Width, Foreground), qPrintable(QString::number(v)));
            ++ticks;
        }
    }
    QVERIFY(ticks >= 4);
    // The top and right axes show tick labels only when the application asks for them.
    QCOMPARE(inkIn(image, image.rect()), QRect(Left, Top, Width + 1, Height + 1));
}

void tst_PlotPaint::gridLiesOverTheData()
{
    ProbePlot w;
    w.setShowGrid(true);
    w.addPlotObject(fillingBar(Qt::blue));
    w.axis(VelPlotWidget::BottomAxis)->setVisible(false); // leaves the edge rows to the grid
    const QImage image = render(w);

    // Bottom ticks 0, 40, 80 and left ticks 0, 20, 40, 60, 80: vertical and horizontal
    // lines across the whole plot area, those at the edges included.
    for (int x : { 40, 80 })
        QVERIFY2(columnIs(image, Left + x, Top + 11, Top + Height - 1, GridColour), qPrintable(QString::number(x)));
    for (int y : { 20, 40, 60 })
        QVERIFY2(rowIs(image, Top + Height - y, Left + 11, Left + Width - 11, GridColour), qPrintable(QString::number(y)));
    QVERIFY(rowIs(image, Top + Height, Left + 1, Left + Width - 1, GridColour));
    QVERIFY(is(image, Left + 20, Top + 30, Qt::blue));
    // Minor ticks give no grid line.
    QVERIFY(is(image, Left + 60, Top + 30, Qt::blue));
}

void tst_PlotPaint::hiddenAxesStillFeedTheGrid()
{
    ProbePlot w;
    w.setShowGrid(true);
    w.setAxesShown(false);
    const QImage image = render(w);

    QVERIFY(columnIs(image, Left, Top, Top + Height, GridColour));
    QVERIFY(columnIs(image, Left + 40, Top, Top + Height, GridColour));
    QVERIFY(rowIs(image, Top + Height - 20, Left, Left + Width, GridColour));
    QVERIFY(rowIs(image, Top, Left, Left + Width, GridColour));
    // Nothing in the foreground colour: hidden axes draw no line, tick or label.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(!is(image, x, y, Foreground));
}

void tst_PlotPaint::tickLabelsSitBesideTheirTicks()
{
    ProbePlot w;
    w.setSecondaryLimits(0, Width, 0, Height);
    for (VelPlotWidget::Axis a : { VelPlotWidget::RightAxis, VelPlotWidget::TopAxis })
        w.axis(a)->setTickLabelsShown(true);
    const QImage image = render(w);

    // Below the bottom ticks, centred; right-aligned left of the left axis, ending 4 pixels
    // before it; above the top ticks; left-aligned from 4 pixels right of the right axis.
    const QRect below = inkIn(image, QRect(Left + 40 - 15, Top + Height + 1, 31, Bottom - 1));
    QVERIFY(qAbs(below.center().x() - (Left + 40)) <= 2);
    QVERIFY(below.top() >= Top + Height + 2);
    const QRect left = inkIn(image, QRect(0, Top + 40 - 6, Left, 13));
    QVERIFY(left.right() <= Left - 4 && left.right() >= Left - 7);
    QVERIFY(qAbs(left.center().y() - (Top + 40)) <= 2);
    const QRect above = inkIn(image, QRect(Left + 40 - 15, 0, 31, Top));
    QVERIFY(qAbs(above.center().x() - (Left + 40)) <= 2);
    const QRect right = inkIn(image, QRect(Left + Width + 1, Top + 40 - 6, Right - 1, 13));
    QVERIFY(right.left() >= Left + Width + 4 && right.left() <= Left + Width + 7);
    QVERIFY(qAbs(right.center().y() - (Top + 40)) <= 2);
}

void tst_PlotPaint::titlesInTheirBands_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QRect>("band"); // in plot-area coordinates

    QTest::newRow("bottom") << int(VelPlotWidget::BottomAxis) << QRect(0, Height + 40, Width, 20);
    QTest::newRow("left, turned") << int(VelPlotWidget::LeftAxis) << QRect(-60, 0, 20, Height);
    QTest::newRow("top") << int(VelPlotWidget::TopAxis) << QRect(0, -60, Width, 20);
    QTest::newRow("right, turned") << int(VelPlotWidget::RightAxis) << QRect(Width + 40, 0, 20, Height);
}

void tst_PlotPaint::titlesInTheirBands()
{
    QFETCH(int, axis);
    QFETCH(QRect, band);

    // Paddings wide enough for the bands, which are drawn even where the padding is
    // narrower.
    ProbePlot w;
    const int margin = 70;
    w.setLeftPadding(margin);
    w.setTopPadding(margin);
    w.setRightPadding(margin);
    w.setBottomPadding(margin);
    w.resize(Width + 2 * margin, Height + 2 * margin);
    w.setAxesShown(false);
    const auto type = VelPlotWidget::Axis(axis);
    w.axis(type)->setVisible(true);
    w.axis(type)->setTickLabelsShown(false);
    w.axis(type)->setLabel(QStringLiteral("Mg"));
    const QImage image = render(w);

    // Every pixel off the axis line and its ticks lies in the band, centred on it.
    const QRect box(margin, margin, Width + 1, Height + 1);
    QRect title;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isBackground(image, x, y) && !box.contains(x, y))
                title |= QRect(x, y, 1, 1);
    const QRect expected = band.translated(margin, margin);
    QVERIFY(!title.isNull());
    QVERIFY(expected.contains(title));
    QVERIFY(qAbs(title.center().x() - expected.center().x()) <= 2);
    QVERIFY(qAbs(title.center().y() - expected.center().y()) <= 2);
}

void tst_PlotPaint::longTitleIsClippedToThePlotArea()
{
    ProbePlot w;
    w.setLeftPadding(70);
    w.resize(70 + Width + Right, Top + Height + Bottom);
    w.setAxesShown(false);
    w.axis(VelPlotWidget::LeftAxis)->setVisible(true);
    w.axis(VelPlotWidget::LeftAxis)->setTickLabelsShown(false);
    w.axis(VelPlotWidget::LeftAxis)->setLabel(QString(60, QLatin1Char('W')));
    const QImage image = render(w);

    // The turned title reads upwards and is cut at the plot area's top and bottom rows,
    // give or take the pixel that Qt's rounding of the turned clip decides.
    const QRect ink = inkIn(image, QRect(0, 0, 70, image.height()));
    QVERIFY(ink.top() >= Top && ink.top() <= Top + 1);
    QVERIFY(ink.bottom() >= Top + Height - 1 && ink.bottom() <= Top + Height);
    QVERIFY(ink.left() >= 70 - 60 && ink.right() < 70 - 40);
}

void tst_PlotPaint::objectsAreClippedAndPaintInOrder()
{
    ProbePlot w;
    w.setAxesShown(false);
    w.addPlotObject(fillingBar(Qt::blue));
    auto *later = new VelPlotObject(Qt::red, VelPlotObject::Lines, 1, VelPlotObject::NoPoints);
    later->setLinePen(QPen(Qt::red));
    later->addPoint(QPointF(-1000, Height / 2.0));
    later->addPoint(QPointF(1000, Height / 2.0));
    w.addPlotObject(later);
    const QImage image = render(w);

    QCOMPARE(inkIn(image, image.rect()), QRect(Left, Top, Width, Height));
    QVERIFY(rowIs(image, Top + Height / 2, Left, Left + Width - 1, Qt::red));
    QVERIFY(is(image, Left + 10, Top + 10, Qt::blue));
}

void tst_PlotPaint::derivedWidgetReplacesDrawAxes()
{
    ProbePlot w;
    w.setShowGrid(true);
    w.replacement = [](QPainter *painter) {
        painter->setPen(Qt::red);
        painter->drawLine(-5, -5, -3, -5); // unclipped, in plot-area coordinates
    };
    const QImage image = render(w);

    // Neither grid nor axes: only what the replacement drew.
    QCOMPARE(inkIn(image, image.rect()), QRect(Left - 5, Top - 5, 3, 1));
    QVERIFY(is(image, Left - 5, Top - 5, Qt::red));
}

void tst_PlotPaint::axisFontIsTwoSmaller_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<int>("pixelSize");

    QFont f;
    f.setPointSizeF(9.5);
    QTest::newRow("9.5 points") << f << 7.5 << -1;
    f.setPointSizeF(2.5);
    QTest::newRow("2.5 points") << f << 0.5 << -1;
    f.setPointSizeF(2);
    QTest::newRow("2 points stays") << f << 2.0 << -1;
    f.setPointSizeF(1);
    QTest::newRow("1 point stays") << f << 1.0 << -1;
    f.setPixelSize(12);
    QTest::newRow("12 pixels") << f << -1.0 << 10;
    f.setPixelSize(3);
    QTest::newRow("3 pixels") << f << -1.0 << 1;
    f.setPixelSize(2);
    QTest::newRow("2 pixels stays") << f << -1.0 << 2;
}

void tst_PlotPaint::axisFontIsTwoSmaller()
{
    QFETCH(QFont, font);
    QFETCH(double, pointSize);
    QFETCH(int, pixelSize);

    // Qt warns about a size that is not positive, and warnings fail this test.
    ProbePlot w;
    w.setFont(font);
    w.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("x"));
    render(w);
    QCOMPARE(w.fontAfter.pointSizeF(), pointSize);
    QCOMPARE(w.fontAfter.pixelSize(), pixelSize);
}

void tst_PlotPaint::emptyPlotAreaDrawsOnlyAxisLines()
{
    // Paddings wider than the widget: the plot area is empty, its width negative.
    ProbePlot w;
    w.setLeftPadding(120);
    w.setRightPadding(60);
    w.setShowGrid(true);
    w.axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("x"));
    auto *line = new VelPlotObject(Qt::red, VelPlotObject::Lines | VelPlotObject::Points, 4, VelPlotObject::Circle);
    line->addPoint(QPointF(0, 0), QStringLiteral("a"));
    line->addPoint(QPointF(Width, Height), QStringLiteral("b"));
    w.addPlotObject(line);
    const QImage image = render(w);

    QVERIFY(w.pixRect().width() < 0);
    QVERIFY(w.plotMask().isNull());
    // The left axis line and its ticks at column 120; nothing of the data.
    QVERIFY(columnIs(image, 120, Top, Top + Height, Foreground));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(!is(image, x, y, Qt::red));
}


// The plot area's origin is the frame's width plus the padding: near INT_MAX that sum
// must not overflow.
void tst_PlotPaint::hugePaddingBesideAFrame()
{
    VelPlotWidget w;
    w.setFrameStyle(QFrame::Box | QFrame::Plain);
    w.setLeftPadding(std::numeric_limits<int>::max());
    w.setTopPadding(std::numeric_limits<int>::max());
    w.resize(100, 100);
    auto *line = new VelPlotObject(Qt::red, VelPlotObject::Lines);
    line->addPoint(0, 0);
    line->addPoint(1, 1);
    w.addPlotObject(line);
    const QImage image = render(w);
    QCOMPARE(image.pixelColor(50, 50), QColor(Background)); // no data beyond the paddings
    QVERIFY(w.pixRect().isEmpty());
}

QTEST_MAIN(tst_PlotPaint)
#include "tst_plotpaint.moc"
