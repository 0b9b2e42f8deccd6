// A fixed scene with every kind of mark, rendered and compared pixel by pixel with
// pictures made before any change to how it is drawn. Faster drawing must not change a
// single pixel of the picture, nor a single count of the plot mask.
//
// Set VELPLOT_UPDATE_GOLDEN=1 to write new pictures into the source tree instead, after
// a change that is meant to alter the picture.

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <cmath>
#include <random>

namespace {

class GoldenPlot : public VelPlotWidget
{
public:
    using VelPlotWidget::plotMask;
};

const QList<VelPlotObject::PointStyle> AllStyles = {
    VelPlotObject::Circle,  VelPlotObject::Letter,  VelPlotObject::Triangle, VelPlotObject::Square,
    VelPlotObject::Pentagon, VelPlotObject::Hexagon, VelPlotObject::Asterisk, VelPlotObject::Star,
};

// Bars with carried and explicit widths, some negative, under a translucent fill.
VelPlotObject *bars()
{
    auto *o = new VelPlotObject(QColor(0x4f, 0xc3, 0xf7), VelPlotObject::Bars);
    o->setBarBrush(QColor(0x4f, 0xc3, 0xf7, 90));
    const double heights[] = { 1.2, -0.8, 1.6, 0.4, -1.4, 0.9 };
    for (int i = 0; i < 6; ++i)
        o->addPoint(0.5 + i * 0.6, heights[i], QString(), i >= 4 ? 0.3 : 0.0);
    return o;
}

// A noisy sine that also leaves the plot area, far and near, on every side.
VelPlotObject *noisyLine(const QPen &pen, int count, double phase, unsigned seed)
{
    auto *o = new VelPlotObject(pen.color(), VelPlotObject::Lines);
    o->setLinePen(pen);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.15);
    o->addPoint(-3.0, 0.0);
    for (int i = 0; i < count; ++i) {
        const double x = -0.5 + 11.0 * i / (count - 1);
        o->addPoint(x, 1.8 * std::sin(x + phase) + noise(random));
    }
    o->addPoint(10.5, 40.0);
    o->addPoint(1e6, -1e6);
    o->addPoint(5.0, -3.0);
    return o;
}

// Each symbol style in its own row, with labels crowded enough that most must move.
VelPlotObject *symbols(VelPlotObject::PointStyle style, int row)
{
    static const QColor colours[] = { Qt::yellow, Qt::cyan,  Qt::magenta, Qt::green,
                                      Qt::red,    Qt::white, QColor(255, 160, 0), Qt::gray };
    const QColor colour = colours[row % 8];
    auto *o = new VelPlotObject(colour, VelPlotObject::Points | VelPlotObject::Lines, 2.0 + row % 3,
                                style);
    o->setBrush(QColor(colour.red(), colour.green(), colour.blue(), 120));
    o->setLinePen(QPen(colour, 0));
    const double y = -1.7 + row * 0.45;
    for (int i = 0; i < 9; ++i) {
        const double x = 4.0 + i * 0.35 + (i > 5 ? 2.5 : 0.0);
        const QString label = i % 2 == 0 ? QStringLiteral("%1%2").arg(QChar('A' + row)).arg(i)
                                         : QString();
        o->addPoint(x, y + (i % 3) * 0.08, label);
    }
    return o;
}

void buildScene(VelPlotWidget &plot, bool antialiased)
{
    plot.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    plot.resize(800, 600);
    plot.setAntialiasing(antialiased);
    plot.setLimits(0, 10, -2, 2);
    plot.setSecondaryLimits(0, 100, 0, 1);
    plot.setShowGrid(true);
    plot.setGridColor(QColor(255, 255, 255, 60));
    const struct { VelPlotWidget::Axis axis; const char *title; char format; } axes[] = {
        { VelPlotWidget::BottomAxis, "time of day", 't' },
        { VelPlotWidget::LeftAxis, "amplitude", 'g' },
        { VelPlotWidget::TopAxis, "percent", 'f' },
        { VelPlotWidget::RightAxis, "share", 'g' },
    };
    for (const auto &a : axes) {
        plot.axis(a.axis)->setLabel(QString::fromLatin1(a.title));
        plot.axis(a.axis)->setTickLabelsShown(true);
        plot.axis(a.axis)->setTickLabelFormat(a.format, 0, a.format == 'f' ? 0 : -1);
    }

    plot.addPlotObject(bars());
    plot.addPlotObject(noisyLine(QPen(Qt::white), 400, 0.0, 1));
    plot.addPlotObject(noisyLine(QPen(QColor(255, 120, 120), 0), 150, 1.0, 2));
    plot.addPlotObject(noisyLine(QPen(QColor(120, 255, 120, 140), 2.5), 60, 2.0, 3));
    plot.addPlotObject(noisyLine(QPen(QColor(150, 150, 255), 1, Qt::DashLine), 80, 3.0, 4));
    for (int row = 0; row < AllStyles.size(); ++row)
        plot.addPlotObject(symbols(AllStyles.at(row), row));

    // Every type at once, with labels on points at and beyond the plot area's edges.
    auto *all = new VelPlotObject(QColor(255, 200, 120), VelPlotObject::Points | VelPlotObject::Lines
                                          | VelPlotObject::Bars, 3.0, VelPlotObject::Star);
    all->setBarBrush(QColor(255, 200, 120, 50));
    const QPointF corners[] = { { 0.02, 1.95 }, { 9.98, 1.95 }, { 9.98, -1.95 }, { 0.02, -1.95 },
                                { -0.5, 0.0 },  { 5.0, 2.5 } };
    for (const QPointF &p : corners)
        all->addPoint(p, QStringLiteral("edge label"));
    plot.addPlotObject(all);
}

QString goldenPath(const char *name)
{
    return QStringLiteral(VELPLOT_GOLDEN_DIR "/%1.png").arg(QLatin1String(name));
}

// Compares with the stored picture, saving the new one beside the test on a mismatch.
void compareWithGolden(const QImage &actual, const char *name)
{
    if (qEnvironmentVariableIntValue("VELPLOT_UPDATE_GOLDEN") == 1) {
        QVERIFY(actual.save(goldenPath(name)));
        return;
    }
    QImage expected(goldenPath(name));
    QVERIFY2(!expected.isNull(), qPrintable(goldenPath(name)));
    expected = expected.convertToFormat(actual.format());
    QCOMPARE(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            differing += actual.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    if (differing > 0) {
        const QString saved = QDir::current().absoluteFilePath(QStringLiteral("%1-actual.png")
                                                                       .arg(QLatin1String(name)));
        actual.save(saved);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ; the new picture is %2")
                                 .arg(differing)
                                 .arg(saved)));
    }
}

} // namespace

class tst_PlotGolden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sceneIsUnchanged_data();
    void sceneIsUnchanged();
};

void tst_PlotGolden::sceneIsUnchanged_data()
{
    QTest::addColumn<bool>("antialiased");
    QTest::newRow("aliased") << false;
    QTest::newRow("antialiased") << true;
}

void tst_PlotGolden::sceneIsUnchanged()
{
    QFETCH(bool, antialiased);
    GoldenPlot plot;
    buildScene(plot, antialiased);
    QCOMPARE(QFontInfo(plot.font()).family(), QStringLiteral("DejaVu Sans"));

    QImage picture(plot.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    plot.render(&picture);

    const QByteArray name = antialiased ? "scene-antialiased" : "scene-aliased";
    compareWithGolden(picture, name.constData());
    compareWithGolden(plot.plotMask(), (name + "-mask").constData());
}

QTEST_MAIN(tst_PlotGolden)
#include "tst_plotgolden.moc"
