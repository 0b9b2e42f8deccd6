#pragma once

// Ticks and texts that fit: how many major ticks an axis of a given length in pixels takes
// so that no two of its labels meet, the rectangles those labels are drawn in, how far the
// labels and titles reach beyond the plot area, and where the titles go then.

#include "VelPlotAxis_p.h"
#include "VelPlotWidget.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QFontMetricsF>

#include <functional>

namespace VelPlotInternal {

// Major ticks at 1, 2 or 5 times a power of ten, the minor ones at a fifth, a quarter and
// a fifth of that.
class NumberTickScale : public TickScale
{
public:
    NumberTickScale(double start, double length) : m_start(start), m_length(length) { }

    int levelFor(double intervals) const override;
    int sparsestLevel() const override;
    AxisTicks ticks(int level, bool withMinors) const override;

private:
    double m_start;
    double m_length;
};

// The ticks of scale over the range from start over length at the densest level whose
// labels, as writeLabels() writes them, keep clear of each other along fit.pixels.
AxisTicks fitTicks(const TickScale &scale, const TickFit &fit, double start, double length,
                   const std::function<void(AxisTicks &)> &writeLabels);

// The logarithmic ticks of [low, high], as many as fit.pixels holds with the labels that
// writeLabels() writes keeping clear of each other.
AxisTicks fitLogTicks(double low, double high, const TickFit &fit,
                      const std::function<void(AxisTicks &)> &writeLabels);

// The size of a tick label's text, all its lines.
QSizeF labelSize(const QFontMetricsF &metrics, const QString &text);
// The rectangle a tick label of size is drawn in, as large as its text, beside the tick
// at position at on axis type of a plot area w by h.
QRectF fittedLabelRect(VelPlotWidget::Axis type, double at, const QSizeF &size,
                       const QFontMetricsF &metrics, int w, int h);
// The union of the fitted rectangles of the tick labels of axis that are drawn, ticks
// placed by the data rectangle range (of logarithms on a logarithmic axis); null when
// none is.
QRectF labelBounds(VelPlotWidget::Axis type, const VelPlotAxis &axis, const QRectF &range,
                   const QFontMetricsF &metrics, int w, int h, bool logarithmic = false);
// How far bounds reach outward from the line of axis type; 0 for null bounds.
double labelDepth(VelPlotWidget::Axis type, const QRectF &bounds, int w, int h);

// A title placed beyond the tick labels: its text, elided to what the contents hold, and
// its rectangle; a turned title is drawn in rect after the painter is moved to turnOrigin
// and turned by -90 degrees.
struct FittedTitle
{
    QString text;
    QRectF rect;
    bool turned = false;
    QPointF turnOrigin;
};
// The title of axis type beyond labels that reach depth pixels out, centred on the plot
// area w by h and kept within contents (in plot-area coordinates) along the axis.
FittedTitle fittedTitle(VelPlotWidget::Axis type, const QString &title, double depth,
                        const QFontMetricsF &metrics, const QRectF &contents, int w, int h);
// How far beyond the line of axis type a title over labels that reach depth pixels out
// goes.
double fittedTitleReach(double depth, const QFontMetricsF &metrics);
// A text centred above the plot area w wide, within contents, its top at top.
FittedTitle plotTitle(const QString &title, double top, const QFontMetricsF &metrics,
                      const QRectF &contents, int w);

// How far the drawn texts reach beyond each edge of the plot area.
struct TextReach
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};
// Adds to reach what axis type draws beyond the plot area w by h: its tick labels, which
// also reach past the ends of the axis, and its title.
void addTextReach(TextReach &reach, VelPlotWidget::Axis type, const VelPlotAxis &axis,
                  const QRectF &range, const QFontMetricsF &metrics, int w, int h,
                  bool logarithmic = false);

} // namespace VelPlotInternal
