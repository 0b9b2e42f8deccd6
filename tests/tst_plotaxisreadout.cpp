// The picker's readout on date and time axes and on axes with a formatter.

#include "plotfixture.h"

#include <VelPlotAxis.h>
#include <VelPlotPicker.h>
#include <VelPlotWidget.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtTest/QtTest>

#include <memory>

class tst_PlotAxisReadout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates_data();
    void dates();
    void formatter();
};

namespace {

// A shown plot whose plot area is 380 by 240 pixels at (40, 20), y limits 0 to 240, with
// a picker.
struct Picked
{
    Picked()
    {
        layOutForGestures(*widget);
        widget->show();
        picker = new VelPlotPicker(widget.get());
    }

    // Waits for the window and moves the cursor onto plot-area pixel (x, y), from the
    // padding: the platform drops a move to where the cursor already is.
    bool moveTo(int x, int y) const
    {
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return false;
        QTest::mouseMove(widget.get(), QPoint(1, 1));
        QTest::mouseMove(widget.get(), QPoint(40 + x, 20 + y));
        return true;
    }

    std::unique_ptr<VelPlotWidget> widget = std::make_unique<VelPlotWidget>();
    VelPlotPicker *picker = nullptr;
};

} // namespace

void tst_PlotAxisReadout::dates_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("from"); // ISO, with its offset
    QTest::addColumn<double>("perPixel"); // seconds
    QTest::addColumn<QString>("expected"); // at plot-area pixel (95, 60)

    QTest::newRow("minutes in Berlin's summer time")
            << QByteArray("Europe/Berlin") << "2026-10-25T00:00:00+02:00" << 60.0 << "2026-10-25 01:35, 180";
    QTest::newRow("minutes after summer time ends")
            << QByteArray("Europe/Berlin") << "2026-10-25T02:00:00+02:00" << 60.0 << "2026-10-25 02:35, 180";
    QTest::newRow("days across a leap day")
            << QByteArray("UTC") << "2024-01-01T00:00:00Z" << 86400.0 << "2024-04-05, 180";
    QTest::newRow("seconds") << QByteArray("UTC") << "2026-12-21T12:00:00Z" << 2.0 << "2026-12-21 12:03:10, 180";
    QTest::newRow("milliseconds")
            << QByteArray("UTC") << "2026-12-21T12:00:00Z" << 0.01 << "2026-12-21 12:00:00.950, 180";
}

void tst_PlotAxisReadout::dates()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, from);
    QFETCH(double, perPixel);
    QFETCH(QString, expected);

    Picked p;
    const double start = QDateTime::fromString(from, Qt::ISODate).toSecsSinceEpoch();
    p.widget->setLimits(start, start + 380 * perPixel, 0, 240);
    p.widget->axis(VelPlotWidget::BottomAxis)->setDateTimeAxis(QTimeZone(zone));
    QVERIFY(p.moveTo(95, 60));
    QCOMPARE(p.picker->readout(), expected);
}

void tst_PlotAxisReadout::formatter()
{
    Picked p;
    p.widget->setLimits(0, 380, 0, 240);
    p.widget->axis(VelPlotWidget::BottomAxis)->setTickLabelFormatter([](double value, double step) {
        return QStringLiteral("%1 by %2").arg(value).arg(step);
    });
    QVERIFY(p.moveTo(95, 60));
    QCOMPARE(p.picker->readout(), QStringLiteral("95 by 100, 180"));
}

QTEST_MAIN(tst_PlotAxisReadout)
#include "tst_plotaxisreadout.moc"
