#include <VelPlotLinePixels_p.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <random>

using namespace VelPlotInternal;

class tst_PlotLinePixels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segmentsLightWhatQtLights_data();
    void segmentsLightWhatQtLights();
    void penKinds_data();
    void penKinds();
};

namespace {

constexpr int Side = 48;

// Segments of every kind a series draws: sub-pixel steps, steep and shallow ones, nearly
// diagonal ones, level and upright ones, ends on the 64th-of-a-pixel grid, and ends that
// meet, steep ones on the grid, all in the middle of the image whatever the scale.
QLineF segment(std::mt19937 &random, double scale)
{
    std::uniform_real_distribution<double> position(12.0 / scale, (Side - 12.0) / scale);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const QPointF a(position(random), position(random));
    const double reach = std::pow(10.0, 2.0 * unit(random)) / scale; // 0.01 to 100 pixels
    QPointF d(unit(random), unit(random));
    switch (random() % 9) {
    case 0: d.setX(d.y() * (1.0 + 1e-3 * unit(random))); break; // nearly diagonal
    case 1: d.setY(0.0); break;
    case 2: d.setX(0.0); break;
    case 3: d = QPointF(std::round(d.x() * 64) / 64, std::round(d.y() * 64) / 64); break;
    case 4: d = QPointF(); break;
    case 5: {
        // On the grid, x stepping by a whole fraction of a pixel a row: rows land on the
        // column's edges.
        const QPointF start(std::round(a.x() * 64) / 64, std::round(a.y() * 64) / 64);
        const double across = double(1 + random() % 4) / 64 / scale;
        return QLineF(start, start + QPointF(unit(random) < 0 ? -across : across, across * double(1 << (3 + random() % 5))));
    }
    default: break;
    }
    const QPointF b = a + d * std::min(reach, 10.0 / scale);
    return QLineF(a, b);
}

} // namespace

void tst_PlotLinePixels::segmentsLightWhatQtLights_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("cosmetic");
    QTest::addColumn<int>("cap");
    QTest::newRow("hairline") << 1.0 << 0.0 << true << int(Qt::SquareCap);
    QTest::newRow("one pixel, square caps") << 1.0 << 1.0 << false << int(Qt::SquareCap);
    QTest::newRow("one pixel, flat caps") << 1.0 << 1.0 << false << int(Qt::FlatCap);
    QTest::newRow("one pixel at ratio 0.75") << 0.75 << 1.0 << false << int(Qt::SquareCap);
    QTest::newRow("cosmetic one pixel at ratio 2") << 2.0 << 1.0 << true << int(Qt::SquareCap);
    QTest::newRow("one pixel at ratio 1.5") << 1.5 << 1.0 << false << int(Qt::SquareCap);
    QTest::newRow("one pixel at ratio 2") << 2.0 << 1.0 << false << int(Qt::SquareCap);
    QTest::newRow("one pixel at ratio 3, flat caps") << 3.0 << 1.0 << false << int(Qt::FlatCap);
    QTest::newRow("one pixel at ratio 3") << 3.0 << 1.0 << false << int(Qt::SquareCap);
    QTest::newRow("2.5 pixels") << 1.0 << 2.5 << false << int(Qt::SquareCap);
    QTest::newRow("cosmetic 3 pixels at ratio 2") << 2.0 << 3.0 << true << int(Qt::SquareCap);
}

// Each segment drawn alone by Qt into an image, without antialiasing, lights exactly the
// pixels worked out for it, and within a window exactly those of them; so do a hairline's
// runs.
void tst_PlotLinePixels::segmentsLightWhatQtLights()
{
    QFETCH(double, scale);
    QFETCH(double, width);
    QFETCH(bool, cosmetic);
    QFETCH(int, cap);
    QPen pen(Qt::black, width);
    pen.setCosmetic(cosmetic);
    pen.setCapStyle(Qt::PenCapStyle(cap));
    const QTransform transform = QTransform::fromTranslate(0.25, 0.5).scale(scale, scale);
    const AliasedPen stroke = aliasedPen(pen, transform);
    QVERIFY(stroke.kind != AliasedPen::Other);
    const DeviceScale device { transform.m11(), transform.dx(), transform.m22(), transform.dy() };

    std::mt19937 random(3);
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < 3000; ++k) {
        const QLineF line = segment(random, scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setTransform(transform);
        painter.setPen(pen);
        painter.drawLine(line);
        painter.end();

        // The pixels worked out, within window, black on white.
        const auto workedOut = [&](const PixelWindow &window, bool runs = false) {
            QImage lit(Side, Side, QImage::Format_ARGB32_Premultiplied);
            lit.fill(Qt::white);
            const auto light = [&](int x, int y, int length) {
                for (int i = x; i < x + length; ++i) {
                    if (i >= 0 && i < Side && y >= 0 && y < Side)
                        lit.setPixel(i, y, qRgb(0, 0, 0));
                }
            };
            if (stroke.kind == AliasedPen::Hairline && runs) {
                const auto column = [&](int x, int y1, int y2) {
                    for (int y = y1; y <= y2; ++y)
                        light(x, y, 1);
                };
                hairlineRuns(line.p1(), line.p2(), device, stroke.caps, column, light, window);
            } else if (stroke.kind == AliasedPen::Hairline)
                hairlinePixels(line.p1(), line.p2(), device, stroke.caps, light, window);
            else
                widePixels(line.p1(), line.p2(), device, stroke.width, stroke.caps, light, window);
            return lit;
        };
        const QImage expected = workedOut(PixelWindow());
        // A hairline narrower than a device pixel is drawn lighter: lit is what is not white.
        qsizetype differ = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x)
                differ += (image.pixel(x, y) != qRgb(255, 255, 255)) != (expected.pixel(x, y) != qRgb(255, 255, 255));
        }
        // A hairline's pixels reported as runs are the same ones.
        if (workedOut(PixelWindow(), true) != expected)
            ++differ;
        // Within a window, the same pixels of it.
        const PixelWindow window { 15, 20, 35, 30 };
        for (const bool runs : { false, true }) {
            const QImage windowed = workedOut(window, runs);
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    const bool inside = x >= window.left && x <= window.right && y >= window.top && y <= window.bottom;
                    if (inside)
                        differ += (windowed.pixel(x, y) != qRgb(255, 255, 255)) != (expected.pixel(x, y) != qRgb(255, 255, 255));
                }
            }
        }
        if (differ > 0) {
            QFAIL(qPrintable(QStringLiteral("segment %1: (%2, %3) to (%4, %5): %6 pixels differ")
                                     .arg(k)
                                     .arg(line.x1(), 0, 'g', 17)
                                     .arg(line.y1(), 0, 'g', 17)
                                     .arg(line.x2(), 0, 'g', 17)
                                     .arg(line.y2(), 0, 'g', 17)
                                     .arg(differ)));
        }
    }
}

void tst_PlotLinePixels::penKinds_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("width");
    const auto cosmetic = [](double width) {
        QPen pen(Qt::black, width);
        pen.setCosmetic(true);
        return pen;
    };
    QPen dashed(Qt::black, 1.0, Qt::DashLine);
    QPen round(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap);
    QTest::newRow("width 0") << QPen(Qt::black, 0.0) << 3.0 << int(AliasedPen::Hairline) << 0.0;
    QTest::newRow("width 1") << QPen(Qt::black, 1.0) << 1.0 << int(AliasedPen::Hairline) << 0.0;
    QTest::newRow("width 1 at ratio 2") << QPen(Qt::black, 1.0) << 2.0 << int(AliasedPen::Wide) << 2.0;
    QTest::newRow("cosmetic 1 at ratio 2") << cosmetic(1.0) << 2.0 << int(AliasedPen::Hairline) << 0.0;
    QTest::newRow("cosmetic 2 at ratio 2") << cosmetic(2.0) << 2.0 << int(AliasedPen::Wide) << 2.0;
    QTest::newRow("dashed") << dashed << 1.0 << int(AliasedPen::Other) << 0.0;
    QTest::newRow("round caps") << round << 1.0 << int(AliasedPen::Other) << 0.0;
    QTest::newRow("65536 device pixels") << QPen(Qt::black, 32768.0) << 2.0 << int(AliasedPen::Wide) << 65536.0;
    QTest::newRow("wider than 65536 device pixels") << QPen(Qt::black, 1e9) << 1.0 << int(AliasedPen::Other) << 0.0;
}

// Which of Qt's strokes a pen takes on a device of a pixel ratio.
void tst_PlotLinePixels::penKinds()
{
    QFETCH(QPen, pen);
    QFETCH(double, scale);
    QFETCH(int, kind);
    QFETCH(double, width);
    const AliasedPen stroke = aliasedPen(pen, QTransform::fromScale(scale, scale));
    QCOMPARE(int(stroke.kind), kind);
    if (stroke.kind == AliasedPen::Wide)
        QCOMPARE(stroke.width, width);
}

QTEST_MAIN(tst_PlotLinePixels)
#include "tst_plotlinepixels.moc"
