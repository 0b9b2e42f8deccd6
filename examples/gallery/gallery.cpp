#include "gallery.h"

#include <VelPlotAxis.h>
#include <VelPlotLegend.h>
#include <VelPlotNavigator.h>
#include <VelPlotObject.h>
#include <VelPlotPicker.h>
#include <VelPlotPoint.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtGui/QPalette>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Bright enough to read as text on the default black background.
const QColor Sky(0x4f, 0xc3, 0xf7);
const QColor Amber(0xff, 0xb7, 0x4d);
const QColor Mint(0x81, 0xc7, 0x84);
const QColor Rose(0xf4, 0x8f, 0xb1);
const QColor Lilac(0xb3, 0x9d, 0xdb);
const QColor Lemon(0xff, 0xf1, 0x76);

// The same colour at the given opacity, for fills that let the outline and the grid show.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

struct Theme
{
    QColor background;
    QColor foreground;
    QColor grid;
};

void applyTheme(VelPlotWidget *plot, const Theme &theme)
{
    plot->setBackgroundColor(theme.background);
    plot->setForegroundColor(theme.foreground);
    plot->setGridColor(theme.grid);
}

// The grid lies over the data, so it is kept faint enough not to cut through curves.
const Theme LightTheme{ QColor(0xfb, 0xfb, 0xf8), QColor(0x20, 0x24, 0x2a), QColor(0, 0, 0, 40) };
const Theme NavyTheme{ QColor(0x10, 0x20, 0x33), QColor(0xd8, 0xe2, 0xec),
                       QColor(0xd8, 0xe2, 0xec, 50) };

VelPlotObject *sampledCurve(const QColor &colour, double width, double from, double to, int samples,
                            const std::function<double(double)> &f)
{
    auto *curve = new VelPlotObject(colour, VelPlotObject::Lines);
    curve->setLinePen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i <= samples; ++i) {
        const double x = from + (to - from) * i / samples;
        curve->addPoint(x, f(x));
    }
    return curve;
}

// A single labelled point with a small symbol. Added after the curves, its label keeps
// clear of all of them; a label on a curve's own point lets a steep stretch of that
// curve cross it, as crossing a few pixels costs less than moving.
VelPlotObject *marker(const QColor &colour, const QPointF &at, const QString &label)
{
    auto *point = new VelPlotObject(colour, VelPlotObject::Points, 2.5, VelPlotObject::Circle);
    point->addPoint(at, label);
    return point;
}

VelPlotWidget *linesPlot()
{
    auto *plot = new VelPlotWidget;
    plot->setLimits(0.0, 2.0 * Pi, -1.4, 1.4);

    VelPlotObject *sine
            = sampledCurve(Sky, 2.0, 0.0, 2.0 * Pi, 90, [](double x) { return std::sin(x); });
    VelPlotObject *damped = sampledCurve(Amber, 2.0, 0.0, 2.0 * Pi, 90, [](double x) {
        return std::exp(-x / 3.0) * std::cos(3.0 * x);
    });

    // A coarse sampling with its points shown, to tell samples from the line through them.
    auto *samples = new VelPlotObject(Mint, VelPlotObject::Lines | VelPlotObject::Points, 3.0,
                                      VelPlotObject::Circle);
    samples->setLinePen(QPen(Mint, 1.0));
    for (int i = 0; i <= 12; ++i) {
        const double x = 2.0 * Pi * i / 12;
        samples->addPoint(x, 0.5 * std::cos(x) - 0.3,
                          i == 6 ? QStringLiteral("12 samples") : QString());
    }

    // The first minimum of the damped curve: tan 3x = -1/9.
    const double dip = (Pi - std::atan(1.0 / 9.0)) / 3.0;
    plot->addPlotObjects({ sine, damped, samples,
                           marker(Sky, QPointF(Pi / 2.0, 1.0), QStringLiteral("sin x")),
                           marker(Amber, QPointF(dip, std::exp(-dip / 3.0) * std::cos(3.0 * dip)),
                                  QStringLiteral("damped")) });
    return plot;
}

VelPlotObject *barSet(const QColor &colour, const QList<QPointF> &values, double width)
{
    auto *bars = new VelPlotObject(colour, VelPlotObject::Bars);
    bars->setBarPen(QPen(colour, 1.0));
    bars->setBarBrush(withAlpha(colour, 110));
    for (const QPointF &value : values) {
        // U+2212 is the minus sign; a hyphen looks too short beside the digits.
        const QString text
                = QString::number(value.y(), 'f', 1).replace(QLatin1Char('-'), QChar(0x2212));
        bars->addPoint(value.x(), value.y(), text, width);
    }
    return bars;
}

VelPlotWidget *barsPlot()
{
    auto *plot = new VelPlotWidget;
    plot->setLimits(0.0, 10.0, -4.5, 5.5);

    auto *zero = new VelPlotObject(Qt::gray, VelPlotObject::Lines);
    zero->addPoint(0.0, 0.0);
    zero->addPoint(10.0, 0.0);

    // Width 0: each bar reaches the next point, and the last one carries the width before it.
    VelPlotObject *spaced = barSet(
            Sky, { { 0.5, 3.2 }, { 1.5, -1.8 }, { 2.5, 4.1 }, { 3.5, 2.0 }, { 4.5, -2.9 } }, 0.0);
    VelPlotObject *explicitWidth
            = barSet(Amber, { { 6.0, -3.1 }, { 7.0, 2.4 }, { 8.0, -1.2 }, { 9.0, 3.6 } }, 0.6);

    plot->addPlotObjects({ zero, spaced, explicitWidth });
    return plot;
}

VelPlotWidget *pointStylesPlot()
{
    auto *plot = new VelPlotWidget;
    // Margins on either side leave the widest name, Pentagon, room left of its symbol.
    plot->setLimits(-0.15, 4.15, 0.0, 1.0);
    plot->axis(VelPlotWidget::LeftAxis)->setTickLabelsShown(false);
    plot->axis(VelPlotWidget::BottomAxis)->setTickLabelsShown(false);

    struct Style
    {
        VelPlotObject::PointStyle style;
        const char *name;
        QColor colour;
    };
    const Style styles[] = {
        { VelPlotObject::Circle, "Circle", Sky },
        { VelPlotObject::Letter, "Letter", Amber },
        { VelPlotObject::Triangle, "Triangle", Mint },
        { VelPlotObject::Square, "Square", Rose },
        { VelPlotObject::Pentagon, "Pentagon", Lilac },
        { VelPlotObject::Hexagon, "Hexagon", Lemon },
        { VelPlotObject::Asterisk, "Asterisk", Sky },
        { VelPlotObject::Star, "Star", Amber },
    };
    // Two rows of four, each name below its symbol. A label's first move, half its height
    // down or half its width aside, uncovers half of a symbol of half-side 5.5 either way;
    // down wins the tie, being tried first, and one more step down clears the symbol near
    // enough to need no frame.
    for (int i = 0; i < 8; ++i) {
        const Style &s = styles[i];
        auto *symbol = new VelPlotObject(s.colour, VelPlotObject::Points, 5.5, s.style);
        symbol->setPen(QPen(s.colour, 1.5));
        symbol->setBrush(withAlpha(s.colour, 90));
        symbol->addPoint(0.5 + i % 4, i < 4 ? 0.72 : 0.32, QString::fromLatin1(s.name));
        plot->addPlotObject(symbol);
    }
    return plot;
}

VelPlotWidget *labelsPlot()
{
    auto *plot = new VelPlotWidget;
    plot->setLimits(0.0, 10.0, 0.0, 10.0);

    struct Station
    {
        double x;
        double y;
        const char *name;
    };
    // The tight group around (6.8, 3.0) leaves its labels no room nearby, so they move
    // out and get framed and tied back to their points.
    const Station stations[] = {
        { 0.8, 8.7, "AMS" },  { 1.9, 7.2, "BRU" },  { 2.6, 8.9, "HAM" }, { 3.4, 6.1, "FRA" },
        { 4.1, 7.8, "BER" },  { 4.9, 5.2, "MUC" },  { 5.6, 8.3, "CPH" }, { 6.3, 6.6, "PRG" },
        { 7.3, 5.0, "VIE" },  { 7.8, 7.4, "WAW" },  { 8.6, 5.9, "BUD" }, { 9.2, 3.3, "BEG" },
        { 1.2, 4.1, "PAR" },  { 2.2, 2.6, "LYS" },  { 3.1, 3.9, "GVA" }, { 4.0, 1.7, "NCE" },
        { 5.2, 3.0, "MIL" },  { 5.9, 1.2, "ROM" },  { 8.2, 1.9, "ATH" }, { 6.5, 3.0, "ZAG" },
        { 6.85, 3.5, "LJU" }, { 7.15, 3.0, "GRZ" }, { 6.8, 2.5, "TRS" }, { 6.4, 3.6, "VCE" },
    };

    auto *route = new VelPlotObject(Amber, VelPlotObject::Lines);
    route->setLinePen(QPen(withAlpha(Amber, 200), 1.5));
    for (const char *stop : { "AMS", "HAM", "BER", "PRG", "VIE", "BUD", "BEG" }) {
        for (const Station &s : stations) {
            if (qstrcmp(s.name, stop) == 0)
                route->addPoint(s.x, s.y);
        }
    }

    auto *towns = new VelPlotObject(Sky, VelPlotObject::Points, 3.0, VelPlotObject::Circle);
    towns->setLabelPen(QPen(QColor(0xe8, 0xf4, 0xfb)));
    for (const Station &s : stations)
        towns->addPoint(s.x, s.y, QString::fromLatin1(s.name));

    plot->addPlotObjects({ route, towns });
    return plot;
}

VelPlotWidget *timeOfDayPlot()
{
    auto *plot = new VelPlotWidget;
    // Local time on the bottom, UTC an hour behind on the top; Celsius on the left,
    // Fahrenheit on the right. The data is placed by the primary limits alone.
    constexpr double Low = 2.0, High = 30.0;
    plot->setLimits(6.0, 18.0, Low, High);
    plot->setSecondaryLimits(5.0, 17.0, Low * 1.8 + 32.0, High * 1.8 + 32.0);

    const struct
    {
        VelPlotWidget::Axis axis;
        const char *title;
        bool time;
    } axes[] = {
        { VelPlotWidget::BottomAxis, "Local time (CET)", true },
        { VelPlotWidget::TopAxis, "UTC", true },
        { VelPlotWidget::LeftAxis, "Temperature (\u00b0C)", false },
        { VelPlotWidget::RightAxis, "(\u00b0F)", false },
    };
    for (const auto &a : axes) {
        VelPlotAxis *axis = plot->axis(a.axis);
        axis->setLabel(QString::fromUtf8(a.title));
        axis->setTickLabelsShown(true);
        if (a.time)
            axis->setTickLabelFormat('t');
    }

    auto *temperature = new VelPlotObject(Rose, VelPlotObject::Lines | VelPlotObject::Points, 3.0,
                                          VelPlotObject::Circle);
    temperature->setLinePen(QPen(Rose, 2.0));
    for (int hour = 6; hour <= 18; ++hour) {
        const double celsius = 14.0 + 10.0 * std::sin((hour - 9.5) * Pi / 12.0);
        temperature->addPoint(hour, celsius,
                              hour == 15 ? QStringLiteral("high %1 \u00b0C").arg(celsius, 0, 'f', 1)
                                         : QString());
    }
    plot->addPlotObject(temperature);
    return plot;
}

VelPlotWidget *lightThemePlot()
{
    auto *plot = new VelPlotWidget;
    applyTheme(plot, LightTheme);
    plot->setShowGrid(true);
    plot->setLimits(-0.5, 10.5, 0.0, 25.0);
    plot->axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("Load (kN)"));
    plot->axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("Extension (mm)"));

    const QColor blue(0x15, 0x65, 0xc0);
    const QColor red(0xc6, 0x28, 0x28);
    auto *fit = new VelPlotObject(red, VelPlotObject::Lines);
    fit->setLinePen(QPen(red, 2.0));
    fit->addPoint(-0.5, 0.0);
    fit->addPoint(10.5, 22.0);

    auto *measured = new VelPlotObject(blue, VelPlotObject::Points, 3.5, VelPlotObject::Square);
    measured->setBrush(withAlpha(blue, 70));
    const double residual[] = { 0.6, -0.8, 0.3, 1.1, -0.4, 0.2, -1.0, 0.7, 6.5, -0.3, 0.5 };
    for (int i = 0; i <= 10; ++i)
        measured->addPoint(i, 1.0 + 2.0 * i + residual[i],
                           i == 8 ? QStringLiteral("outlier") : QString());

    plot->addPlotObjects({ fit, measured });
    return plot;
}

VelPlotWidget *lissajousPlot(bool antialiased)
{
    auto *plot = new VelPlotWidget;
    plot->setAntialiasing(antialiased);
    plot->setLimits(-1.2, 1.2, -1.2, 1.2);

    auto *figure = new VelPlotObject(Sky, VelPlotObject::Lines);
    figure->setLinePen(QPen(Sky, 1.5));
    auto *marks = new VelPlotObject(Amber, VelPlotObject::Points, 4.5, VelPlotObject::Circle);
    marks->setBrush(withAlpha(Amber, 100));
    constexpr int Samples = 240;
    for (int i = 0; i <= Samples; ++i) {
        const double t = 2.0 * Pi * i / Samples;
        const QPointF p(std::sin(3.0 * t + Pi / 2.0), std::sin(2.0 * t));
        figure->addPoint(p);
        if (i % 30 == 15)
            marks->addPoint(p);
    }
    plot->addPlotObjects({ figure, marks });
    return plot;
}

VelPlotWidget *customColoursPlot()
{
    auto *plot = new VelPlotWidget;
    applyTheme(plot, NavyTheme);
    plot->setShowGrid(true);
    plot->setLimits(0.0, 12.0, 0.0, 120.0);
    plot->axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("Month"));

    const QColor teal(0x4d, 0xd0, 0xc4);
    const QColor gold(0xff, 0xca, 0x28);
    const double rain[] = { 42, 33, 38, 29, 40, 48, 55, 52, 41, 45, 50, 47 };
    const double sun[] = { 38, 47, 60, 74, 86, 90, 95, 88, 71, 56, 42, 35 };

    auto *rainfall = new VelPlotObject(teal, VelPlotObject::Bars);
    rainfall->setBarBrush(withAlpha(teal, 80));
    auto *sunshine = new VelPlotObject(gold, VelPlotObject::Lines | VelPlotObject::Points, 3.5,
                                       VelPlotObject::Star);
    sunshine->setLinePen(QPen(gold, 2.0));
    for (int month = 0; month < 12; ++month) {
        rainfall->addPoint(month + 0.5, rain[month], QString(), 0.7);
        sunshine->addPoint(month + 0.5, sun[month],
                           month == 6 ? QStringLiteral("sunniest") : QString());
    }
    plot->addPlotObjects({ rainfall, sunshine });
    return plot;
}

// Three named data sets and one left out of the legend, which takes the corner the data
// leaves free; the crowd of labelled readings shows only the labels that fit.
VelPlotWidget *legendPlot()
{
    auto *plot = new VelPlotWidget;
    plot->setLimits(0.0, 10.0, 0.0, 10.0);

    auto *stock = new VelPlotObject(Sky, VelPlotObject::Bars);
    stock->setName(QStringLiteral("Stock"));
    stock->setBarPen(QPen(Sky, 1.0));
    stock->setBarBrush(withAlpha(Sky, 90));
    const double levels[] = { 1.6, 2.2, 2.7, 2.4, 3.3, 3.8, 3.5, 4.3, 4.8 };
    for (int i = 0; i < 9; ++i)
        stock->addPoint(0.6 + i, levels[i], QString(), 0.7);

    VelPlotObject *demand = sampledCurve(Amber, 2.0, 0.0, 10.0, 60, [](double x) {
        return 1.0 + 0.55 * x - 0.02 * x * x + 0.3 * std::sin(1.7 * x);
    });
    demand->setName(QStringLiteral("Demand"));

    auto *readings = new VelPlotObject(Rose, VelPlotObject::Points, 3.0, VelPlotObject::Triangle);
    readings->setName(QStringLiteral("Readings"));
    readings->setBrush(withAlpha(Rose, 110));
    std::mt19937 random(7);
    std::normal_distribution<double> spread(0.0, 0.35);
    for (int i = 0; i < 16; ++i)
        readings->addPoint(6.8 + spread(random), 7.0 + spread(random), QStringLiteral("r%1").arg(i + 1));

    auto *target = new VelPlotObject(Mint, VelPlotObject::Lines);
    target->setLinePen(QPen(Mint, 1.0, Qt::DashLine));
    target->setName(QStringLiteral("Target"));
    target->setLegendShown(false); // explained by its label instead
    target->addPoint(0.0, 9.0);
    target->addPoint(2.0, 9.0, QStringLiteral("target"));
    target->addPoint(10.0, 9.0);

    plot->addPlotObjects({ stock, demand, readings, target });
    new VelPlotLegend(plot); // deleted with the plot
    plot->setLabelCoverageLimit(0.1);
    return plot;
}

// A low-pass filter's response over five decades of frequency, both axes logarithmic: the
// bottom labelled in powers of ten, the left in plain numbers. The measurement's dropouts,
// read as 0, have no logarithm and break its line.
VelPlotWidget *logarithmicPlot()
{
    auto *plot = new VelPlotWidget;
    plot->setShowGrid(true);
    plot->setGridColor(QColor(0x80, 0x80, 0x80, 90));
    plot->setLimits(10.0, 1e6, 1e-4, 2.0);
    plot->setLogarithmic(Qt::Horizontal, true);
    plot->setLogarithmic(Qt::Vertical, true);
    plot->axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("Frequency (Hz)"));
    plot->axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("Gain"));
    plot->axis(VelPlotWidget::LeftAxis)->setLogLabelStyle(VelPlotAxis::NumberLabels);

    // Butterworth filters of the first and second order with a corner at 1 kHz.
    const auto gain = [](double f, int order) { return 1.0 / std::sqrt(1.0 + std::pow(f / 1000.0, 2 * order)); };
    auto *first = new VelPlotObject(Sky, VelPlotObject::Lines);
    first->setLinePen(QPen(Sky, 2.0));
    auto *second = new VelPlotObject(Amber, VelPlotObject::Lines);
    second->setLinePen(QPen(Amber, 2.0));
    auto *measured = new VelPlotObject(Mint, VelPlotObject::Lines | VelPlotObject::Points, 2.5,
                                       VelPlotObject::Circle);
    measured->setBrush(withAlpha(Mint, 120));
    for (int i = 0; i <= 100; ++i) {
        const double f = std::pow(10.0, 1.0 + 5.0 * i / 100.0);
        first->addPoint(f, gain(f, 1), i == 60 ? QStringLiteral("1st order") : QString());
        second->addPoint(f, gain(f, 2), i == 52 ? QStringLiteral("2nd order") : QString());
        if (i % 5 == 0)
            measured->addPoint(f, i == 70 ? 0.0 : 0.9 * gain(f, 1));
    }
    plot->addPlotObjects({ first, second, measured });
    return plot;
}

// A day of a sensor sampled a million times: the series hands the widget only the first,
// last, lowest and highest sample of each pixel column, which draw the same line.
VelPlotWidget *millionPointsPlot(double left, double right)
{
    auto *plot = new VelPlotWidget;
    applyTheme(plot, NavyTheme);
    plot->setShowGrid(true);
    plot->setLimits(left, right, -4.0, 4.0);
    plot->axis(VelPlotWidget::BottomAxis)->setLabel(QStringLiteral("Hour"));

    constexpr int Samples = 1000000;
    std::vector<double> x(Samples);
    std::vector<double> y(Samples);
    std::mt19937 random(2026);
    std::normal_distribution<double> noise(0.0, 1.0);
    double drift = 0.0;
    for (int i = 0; i < Samples; ++i) {
        x[size_t(i)] = 24.0 * i / (Samples - 1);
        drift = 0.9995 * drift + 0.01 * noise(random);
        const double burst = i % 97003 < 900 ? 0.9 : 0.0; // short bursts of activity
        y[size_t(i)] = 1.8 * std::sin(2.0 * Pi * x[size_t(i)] / 24.0) + drift
                + (0.12 + burst) * noise(random);
    }
    auto *series = new VelPlotSeries(plot);
    series->setData(x.data(), y.data(), Samples);
    series->plotObject()->setLinePen(QPen(Mint, 1.0));
    series->attach(plot);
    return plot;
}

// Three days of hourly readings in Berlin across the end of summer time: the ticks fall on
// the local clock, and the Sunday has 25 hours.
VelPlotWidget *dateAxisPlot()
{
    auto *plot = new VelPlotWidget;
    applyTheme(plot, LightTheme);
    plot->setShowGrid(true);
    plot->setTicksFitted(true);
    plot->setPaddingsFitted(true);
    plot->setPlotTitle(QStringLiteral("Berlin, as summer time ends"));

    const QTimeZone berlin("Europe/Berlin");
    const QDateTime from(QDate(2026, 10, 24), QTime(0, 0), berlin);
    const QDateTime to(QDate(2026, 10, 27), QTime(0, 0), berlin);
    plot->setLimits(double(from.toSecsSinceEpoch()), double(to.toSecsSinceEpoch()), 0.0, 20.0);
    VelPlotAxis *bottom = plot->axis(VelPlotWidget::BottomAxis);
    bottom->setDateTimeAxis(berlin);
    bottom->setLabel(QStringLiteral("Local time"));
    VelPlotAxis *left = plot->axis(VelPlotWidget::LeftAxis);
    left->setLabel(QStringLiteral("Temperature"));
    left->setTickLabelFormatter([](double value, double step) {
        return QStringLiteral("%1 \u00b0C").arg(value, 0, 'f', step < 1.0 ? 1 : 0);
    });

    const QColor blue(0x15, 0x65, 0xc0);
    auto *temperature = new VelPlotObject(blue, VelPlotObject::Lines);
    temperature->setLinePen(QPen(blue, 1.5));
    std::mt19937 random(1025);
    std::normal_distribution<double> noise(0.0, 0.4);
    for (qint64 t = from.toSecsSinceEpoch(); t <= to.toSecsSinceEpoch(); t += 3600) {
        const int hour = QDateTime::fromSecsSinceEpoch(t, berlin).time().hour();
        const double day = double(t - from.toSecsSinceEpoch()) / 86400.0;
        temperature->addPoint(double(t), 11.0 - 1.2 * day + 4.0 * std::sin((hour - 9.0) * Pi / 12.0)
                                      + noise(random));
    }
    plot->addPlotObject(temperature);
    return plot;
}

QWidget *captioned(const QString &caption, VelPlotWidget *plot)
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *title = new QLabel(caption);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(plot, 1);
    plot->setAccessibleName(caption); // also names the plot in the window's status line
    return panel;
}

// A time of day as the axis writes it, a date and time to the minute, else a few digits:
// enough to tell points apart.
QString coordinate(const VelPlotAxis *axis, double v)
{
    if (axis->isDateTimeAxis())
        return QDateTime::fromSecsSinceEpoch(qint64(v), axis->timeZone())
                .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (axis->tickLabelFormat() == 't')
        return axis->tickLabel(v);
    return QString::number(v, 'g', 4).replace(QLatin1Char('-'), QChar(0x2212));
}

QString describePoint(const VelPlotWidget *plot, const VelPlotObject *object, qsizetype index)
{
    const VelPlotPoint *point = object->points().value(index);
    if (!point)
        return QString();
    const QString at = QStringLiteral("(%1, %2)")
                               .arg(coordinate(plot->axis(VelPlotWidget::BottomAxis), point->x()),
                                    coordinate(plot->axis(VelPlotWidget::LeftAxis), point->y()));
    const QString label = point->label();
    // An em dash, as captions have colons of their own.
    return plot->accessibleName() + QString::fromUtf8(" \u2014 ")
            + (label.isEmpty() ? at : label + QLatin1Char(' ') + at);
}

} // namespace

std::unique_ptr<QWidget> createGallery()
{
    auto gallery = std::make_unique<QWidget>();
    gallery->setWindowTitle(QStringLiteral("VelPlot gallery"));
    QPalette palette = gallery->palette();
    palette.setColor(QPalette::Window, QColor(0x2a, 0x2d, 0x32));
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe8, 0xeb));
    gallery->setPalette(palette);
    gallery->setAutoFillBackground(true);
    QFont font = gallery->font();
    font.setPointSize(10);
    gallery->setFont(font);

    const struct
    {
        const char *caption;
        std::function<VelPlotWidget *()> make;
    } panels[] = {
        { "Lines", linesPlot },
        { "Bars: spaced, explicit, negative", barsPlot },
        { "Point styles", pointStylesPlot },
        { "Labels clear of data and each other", labelsPlot },
        { "Time of day, secondary axes", timeOfDayPlot },
        { "Light theme with grid", lightThemePlot },
        { "Antialiasing off", [] { return lissajousPlot(false); } },
        { "Antialiasing on", [] { return lissajousPlot(true); } },
        { "Custom colours with grid", customColoursPlot },
        { "Legend, and only the labels that fit", legendPlot },
        { "Logarithmic axes; dropouts at 0 break the line", logarithmicPlot },
        { "Dates, fitted ticks and paddings, a title", dateAxisPlot },
    };

    constexpr int Columns = 3;
    auto *grid = new QGridLayout(gallery.get());
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(12);
    int i = 0;
    for (const auto &p : panels) {
        grid->addWidget(captioned(QString::fromUtf8(p.caption), p.make()), i / Columns,
                        i % Columns);
        ++i;
    }
    // A long recording after the other panels, wide when a row is free for it, and beside
    // it a few minutes of it, where each pixel column holds a handful of points and only
    // those in view are handed over.
    int row = i / Columns;
    int column = i % Columns;
    if (column == Columns - 1) { // no room for both beside the last panel
        ++row;
        column = 0;
    }
    const int span = Columns - 1 - column;
    grid->addWidget(captioned(QStringLiteral("A million points, reduced per pixel column"),
                              millionPointsPlot(0.0, 24.0)),
                    row, column, 1, span);
    grid->addWidget(captioned(QStringLiteral("The same, zoomed in on a burst: 3.6 minutes"),
                              millionPointsPlot(2.31, 2.37)),
                    row, Columns - 1);
    for (int c = 0; c < Columns; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 1);
    return gallery;
}

void makeInteractive(QWidget &gallery)
{
    auto *grid = qobject_cast<QGridLayout *>(gallery.layout());
    if (!grid)
        return;

    // U+2212 and U+00B7: a true minus and a middle dot, which read better than - and |.
    auto *help = new QLabel(QString::fromUtf8(
            "Wheel: zoom (Shift: x, Ctrl: y) \u00b7 drag: pan \u00b7 right-drag: zoom to box "
            "\u00b7 double-click: fit \u00b7 Home, Backspace: back \u00b7 click, then + \u2212 "
            "arrows"));
    QPalette muted = help->palette();
    muted.setColor(QPalette::WindowText, QColor(0xa8, 0xae, 0xb5));
    help->setPalette(muted);
    // The status text changes as the cursor moves: it takes what room is left, so that
    // the layout stays put.
    auto *status = new QLabel;
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *line = new QHBoxLayout;
    line->setSpacing(24);
    line->addWidget(help);
    line->addWidget(status, 1);
    grid->addLayout(line, grid->rowCount(), 0, 1, grid->columnCount());

    // The point under the cursor, else the last one clicked.
    struct Shown
    {
        QString hovered;
        QString picked;
    };
    auto shown = std::make_shared<Shown>();
    const auto update = [status, shown] {
        status->setText(shown->hovered.isEmpty() ? shown->picked : shown->hovered);
    };
    for (VelPlotWidget *plot : gallery.findChildren<VelPlotWidget *>()) {
        new VelPlotNavigator(plot);
        auto *picker = new VelPlotPicker(plot);
        QObject::connect(picker, &VelPlotPicker::pointHovered, status,
                         [plot, shown, update](VelPlotObject *object, qsizetype index) {
                             shown->hovered
                                     = object ? describePoint(plot, object, index) : QString();
                             update();
                         });
        QObject::connect(picker, &VelPlotPicker::pointClicked, status,
                         [plot, shown, update](VelPlotObject *object, qsizetype index) {
                             shown->picked = QStringLiteral("Picked: ")
                                     + describePoint(plot, object, index);
                             update();
                         });
    }
}
