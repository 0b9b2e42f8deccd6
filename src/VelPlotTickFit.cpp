#include "VelPlotTickFit_p.h"

#include "VelPlotAxisLayout_p.h"
#include "VelPlotLogTicks_p.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace VelPlotInternal {

namespace {

// Neighbouring labels keep at least this much apart, and ticks at least this far, in
// heights of the labels' font: across the axis a label is read as a word among words,
// along a vertical one as a line among lines.
constexpr double HorizontalLabelGap = 0.75;
constexpr double HorizontalTickPitch = 3.0;
constexpr double VerticalLabelGap = 0.5;
constexpr double VerticalTickPitch = 1.5;

// Labels sit this far from a horizontal axis' line at least, and this far from a vertical
// one, in pixels; the first line of a label beside a horizontal axis is centred where the
// default rectangles centre it.
constexpr double LabelOffset = 3.0;
constexpr double DefaultLabelCentre = 15.0;
constexpr double VerticalLabelOffset = 4.0;
// A title keeps this far from the labels, in pixels.
constexpr double TitleGap = 4.0;

// Doubles hold every integer up to here; above it tick indexes no longer count ticks.
constexpr double ExactIntegers = 9007199254740992.0;

constexpr double Mantissas[] = { 1.0, 2.0, 5.0 };

// mantissa times ten to the exponent, rounded once where the power of ten is exact, so
// that 3 times 0.1 reads 0.3.
double decimal(double mantissa, int exponent)
{
    if (exponent < 0 && exponent >= -22)
        return mantissa / std::pow(10.0, -exponent);
    return mantissa * std::pow(10.0, exponent);
}

int floorDiv3(int level)
{
    return level >= 0 ? level / 3 : -((-level + 2) / 3);
}

double stepOf(int level, int &parts)
{
    const int exponent = floorDiv3(level);
    const int index = level - 3 * exponent;
    parts = index == 1 ? 4 : 5;
    return decimal(Mantissas[index], exponent);
}

// The multiples of step (index times step, as decimal() rounds it) from start to end, but
// for every skip-th one, at most most of them.
QList<double> multiples(double start, double end, int mantissa, int exponent, double step,
                        int skip, int most)
{
    QList<double> values;
    const double first = std::ceil(start / step);
    const double last = std::floor(end / step);
    if (!(first <= last) || std::abs(first) > ExactIntegers || std::abs(last) > ExactIntegers)
        return values;
    for (double i = first; i <= last && values.size() < most; ++i) {
        if (skip > 0 && std::fmod(i, skip) == 0.0)
            continue;
        const double value = decimal(i * mantissa, exponent);
        // Beyond the exact integers two indexes may give one value; never list it twice.
        if (value >= start && value <= end && (values.isEmpty() || value > values.last()))
            values.append(value);
    }
    return values;
}

struct Spacing
{
    double gap;
    double pitch;
};

Spacing spacingOf(const QFontMetricsF &metrics, bool horizontal)
{
    const double height = metrics.height();
    return horizontal ? Spacing { HorizontalLabelGap * height, HorizontalTickPitch * height }
                      : Spacing { VerticalLabelGap * height, VerticalTickPitch * height };
}

// Whether the labels of the majors inside the axis keep clear of each other.
// Label sizes by text, for one fit: the levels a fit tries share many labels, and a
// formatter may write the same text at every tick.
class LabelSizes
{
public:
    explicit LabelSizes(const QFontMetricsF &metrics) : metrics(metrics) { }
    QSizeF of(const QString &text)
    {
        const auto known = sizes.constFind(text);
        if (known != sizes.cend())
            return *known;
        const QSizeF size = labelSize(metrics, text);
        sizes.insert(text, size);
        return size;
    }

private:
    const QFontMetricsF &metrics;
    QHash<QString, QSizeF> sizes;
};

bool labelsFit(const AxisTicks &ticks, const TickFit &fit, const QFontMetricsF &metrics,
               double start, double length, LabelSizes &sizes)
{
    const Spacing spacing = spacingOf(metrics, fit.horizontal);
    double lastAt = 0.0;
    double lastHalf = 0.0;
    bool any = false;
    for (qsizetype i = 0; i < ticks.majors.size(); ++i) {
        const double at = (ticks.majors.at(i) - start) * fit.pixels / length;
        if (!(at > 0.0 && at < fit.pixels))
            continue;
        const QSizeF size = sizes.of(ticks.labels.value(i));
        const double half = (fit.horizontal ? size.width() : size.height()) / 2.0;
        if (any && (at - lastAt < spacing.pitch || at - lastAt < lastHalf + half + spacing.gap))
            return false;
        lastAt = at;
        lastHalf = half;
        any = true;
    }
    return true;
}

bool isHorizontal(VelPlotWidget::Axis type)
{
    return type == VelPlotWidget::BottomAxis || type == VelPlotWidget::TopAxis;
}

// The stretch along an axis that a text of length needs, centred on the stretch from 0
// to extent, moved within the stretch from low to high and, when longer, cut to it.
void placeAlong(double length, double extent, double low, double high, double &from, double &span)
{
    span = std::max(length, double(extent));
    if (high - low > 0.0)
        span = std::min(span, high - low);
    from = (extent - span) / 2.0;
    if (high - low > 0.0)
        from = std::clamp(from, low, high - span);
}

} // namespace

int NumberTickScale::levelFor(double intervals) const
{
    const double spacing = m_length / intervals;
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        return sparsestLevel();
    const int exponent = int(std::floor(std::log10(spacing)));
    const double mantissa = spacing / std::pow(10.0, exponent);
    int level = 3 * exponent;
    // The smallest mantissa at or above the spacing's; 10 is the next decade's 1.
    for (double m : Mantissas) {
        if (m >= mantissa * (1.0 - 1e-12))
            return level;
        ++level;
    }
    return level;
}

int NumberTickScale::sparsestLevel() const
{
    if (!(m_length > 0.0) || !std::isfinite(m_length))
        return 0;
    // The least spacing at or above the whole length: at most two majors.
    const int exponent = int(std::floor(std::log10(m_length)));
    const double mantissa = m_length / std::pow(10.0, exponent);
    int level = 3 * exponent;
    for (double m : Mantissas) {
        if (m >= mantissa)
            return level;
        ++level;
    }
    return level;
}

AxisTicks NumberTickScale::ticks(int level, bool withMinors) const
{
    AxisTicks result;
    int parts = 5;
    const double step = stepOf(level, parts);
    if (!(step > 0.0) || !std::isfinite(step))
        return result;
    const int exponent = floorDiv3(level);
    const int mantissa = int(Mantissas[level - 3 * exponent]);
    const double end = m_start + m_length;
    result.step = step;
    result.level = level;
    result.majors = multiples(m_start, end, mantissa, exponent, step, 0, MaxMajorTicks);
    if (!withMinors)
        return result;
    // The minor spacing is a 1, 2 or 5 too: a fifth of 1 is 2 of the decade below, a
    // quarter of 2 is 5 of it, and a fifth of 5 is 1 of the same decade.
    const int minorMantissa = mantissa == 1 ? 2 : (mantissa == 2 ? 5 : 1);
    const int minorExponent = mantissa == 5 ? exponent : exponent - 1;
    result.minors = multiples(m_start, end, minorMantissa, minorExponent,
                              decimal(minorMantissa, minorExponent), parts, MaxMinorTicks);
    return result;
}

AxisTicks fitTicks(const TickScale &scale, const TickFit &fit, double start, double length,
                   const std::function<void(AxisTicks &)> &writeLabels)
{
    const QFontMetricsF metrics(fit.font);
    LabelSizes sizes(metrics);
    const Spacing spacing = spacingOf(metrics, fit.horizontal);
    // No level denser than the least tick pitch allows can fit, nor one that lays more
    // ticks than any scale makes; but on a short axis a spacing of a third of the range,
    // which may leave a single tick inside it and so nothing to meet, can.
    const double intervals = std::clamp(fit.pixels / spacing.pitch, 3.0, MaxMajorTicks / 2.0);
    const int sparsest = scale.sparsestLevel();
    int level = std::min(scale.levelFor(intervals), sparsest);
    AxisTicks majors;
    for (; level < sparsest; ++level) {
        majors = scale.ticks(level, false);
        writeLabels(majors);
        if (labelsFit(majors, fit, metrics, start, length, sizes))
            break;
    }
    AxisTicks ticks = scale.ticks(level, true);
    // The level that fits has its labels written already.
    if (majors.level == level && majors.majors == ticks.majors && majors.labels.size() == ticks.majors.size())
        ticks.labels = majors.labels;
    else
        writeLabels(ticks);
    return ticks;
}

AxisTicks fitLogTicks(double low, double high, const TickFit &fit,
                      const std::function<void(AxisTicks &)> &writeLabels)
{
    const QFontMetricsF metrics(fit.font);
    LabelSizes sizes(metrics);
    // Fewer pixels make the generator space its majors further apart: thin them until the
    // labels, placed among the logarithms, keep clear.
    AxisTicks ticks;
    // Below a pixel the generator would fall back to its default length.
    for (double pixels = fit.pixels; pixels >= 1.0; pixels *= 0.8) {
        LogTicks laid = logTicks(low, high, pixels);
        ticks = AxisTicks();
        ticks.majors = std::move(laid.majors);
        ticks.minors = std::move(laid.minors);
        if (ticks.majors.size() >= 2)
            ticks.step = ticks.majors.at(1) - ticks.majors.at(0);
        writeLabels(ticks);
        AxisTicks placed = ticks;
        for (double &value : placed.majors)
            value = std::log10(value);
        if (ticks.majors.size() < 2
            || labelsFit(placed, fit, metrics, std::log10(low), std::log10(high) - std::log10(low), sizes))
            break;
    }
    return ticks;
}

QSizeF labelSize(const QFontMetricsF &metrics, const QString &text)
{
    // A rectangle larger than any label: the size is then that of the text itself.
    constexpr double Room = 1e6;
    return metrics.boundingRect(QRectF(0.0, 0.0, Room, Room), Qt::AlignLeft | Qt::AlignTop, text)
            .size();
}

QRectF fittedLabelRect(VelPlotWidget::Axis type, double at, const QSizeF &size,
                       const QFontMetricsF &metrics, int w, int h)
{
    const double offset = std::max(LabelOffset, DefaultLabelCentre - metrics.height() / 2.0);
    switch (type) {
    case VelPlotWidget::BottomAxis:
        return QRectF(at - size.width() / 2.0, h + offset, size.width(), size.height());
    case VelPlotWidget::TopAxis:
        return QRectF(at - size.width() / 2.0, -offset - size.height(), size.width(), size.height());
    case VelPlotWidget::LeftAxis:
        return QRectF(-VerticalLabelOffset - size.width(), at - size.height() / 2.0, size.width(),
                      size.height());
    case VelPlotWidget::RightAxis: break;
    }
    return QRectF(w + VerticalLabelOffset, at - size.height() / 2.0, size.width(), size.height());
}

QRectF labelBounds(VelPlotWidget::Axis type, const VelPlotAxis &axis, const QRectF &range,
                   const QFontMetricsF &metrics, int w, int h, bool logarithmic)
{
    QRectF bounds;
    if (!axis.isVisible() || !axis.areTickLabelsShown())
        return bounds;
    const QStringList labels = axis.majorTickLabels();
    forEachMajorTick(type, axis, range, w, h, [&](double at, qsizetype i, double) {
        const QRectF rect = fittedLabelRect(type, at, labelSize(metrics, labels.value(i)), metrics, w, h);
        bounds = bounds.isNull() ? rect : bounds.united(rect);
    }, logarithmic);
    return bounds;
}

double labelDepth(VelPlotWidget::Axis type, const QRectF &bounds, int w, int h)
{
    if (bounds.isNull())
        return 0.0;
    switch (type) {
    case VelPlotWidget::BottomAxis: return std::max(0.0, bounds.bottom() - h);
    case VelPlotWidget::TopAxis: return std::max(0.0, -bounds.top());
    case VelPlotWidget::LeftAxis: return std::max(0.0, -bounds.left());
    case VelPlotWidget::RightAxis: break;
    }
    return std::max(0.0, bounds.right() - w);
}

double fittedTitleReach(double depth, const QFontMetricsF &metrics)
{
    return depth + TitleGap + metrics.height();
}

FittedTitle fittedTitle(VelPlotWidget::Axis type, const QString &title, double depth,
                        const QFontMetricsF &metrics, const QRectF &contents, int w, int h)
{
    FittedTitle result;
    const double offset = depth + TitleGap;
    const double thickness = metrics.height();
    const double length = metrics.horizontalAdvance(title);
    double from = 0.0;
    double span = 0.0;
    if (isHorizontal(type)) {
        placeAlong(length, w, contents.left(), contents.right(), from, span);
        const double top = type == VelPlotWidget::BottomAxis ? h + offset : -offset - thickness;
        result.rect = QRectF(from, top, span, thickness);
    } else {
        // Along the turned axis, u grows upwards from the plot area's bottom edge.
        placeAlong(length, h, h - contents.bottom(), h - contents.top(), from, span);
        result.turned = true;
        result.turnOrigin = QPointF(type == VelPlotWidget::LeftAxis ? -offset - thickness : w + offset, h);
        result.rect = QRectF(from, 0.0, span, thickness);
    }
    result.text = metrics.elidedText(title, Qt::ElideRight, span);
    return result;
}

FittedTitle plotTitle(const QString &title, double top, const QFontMetricsF &metrics,
                      const QRectF &contents, int w)
{
    FittedTitle result;
    double from = 0.0;
    double span = 0.0;
    placeAlong(metrics.horizontalAdvance(title), w, contents.left(), contents.right(), from, span);
    result.rect = QRectF(from, top, span, metrics.height());
    result.text = metrics.elidedText(title, Qt::ElideRight, span);
    return result;
}

void addTextReach(TextReach &reach, VelPlotWidget::Axis type, const VelPlotAxis &axis,
                  const QRectF &range, const QFontMetricsF &metrics, int w, int h,
                  bool logarithmic)
{
    if (!axis.isVisible())
        return;
    const QRectF bounds = labelBounds(type, axis, range, metrics, w, h, logarithmic);
    if (!bounds.isNull()) {
        reach.left = std::max(reach.left, -bounds.left());
        reach.right = std::max(reach.right, bounds.right() - w);
        reach.top = std::max(reach.top, -bounds.top());
        reach.bottom = std::max(reach.bottom, bounds.bottom() - h);
    }
    if (axis.label().isEmpty())
        return;
    const double title = fittedTitleReach(labelDepth(type, bounds, w, h), metrics);
    switch (type) {
    case VelPlotWidget::BottomAxis: reach.bottom = std::max(reach.bottom, title); break;
    case VelPlotWidget::TopAxis: reach.top = std::max(reach.top, title); break;
    case VelPlotWidget::LeftAxis: reach.left = std::max(reach.left, title); break;
    case VelPlotWidget::RightAxis: reach.right = std::max(reach.right, title); break;
    }
}

} // namespace VelPlotInternal
