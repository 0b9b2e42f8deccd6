#pragma once

// Where the grid and the four axes go around a plot area W by H pixels, in plot-area
// coordinates: the axis lines, the tick marks and their labels, the titles, the grid lines
// and the automatic paddings. The widget draws by these rules, and so do the benchmark's
// raw-QPainter floors, which compile it in.

#include "VelPlotAxis.h"
#include "VelPlotLogScale_p.h"
#include "VelPlotWidget.h"

#include <QtCore/QLine>
#include <QtCore/QLineF>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtGui/QFont>

namespace VelPlotInternal {

using Axis = VelPlotWidget::Axis;

constexpr double MajorTickLength = 10.0;
constexpr double MinorTickLength = 4.0;

// Automatic paddings: for a hidden axis or one without tick labels, for tick labels,
// and for tick labels and a title.
constexpr int BarePadding = 20;
constexpr int TickLabelPadding = 40;
constexpr int TitledPadding = 60;

inline int automaticPadding(const VelPlotAxis *axis)
{
    if (!axis || !axis->isVisible() || !axis->areTickLabelsShown())
        return BarePadding;
    return axis->label().isEmpty() ? TickLabelPadding : TitledPadding;
}

// Where a tick value falls, in plot-area pixels: x across a plot area w wide, y down one
// h high, by the data rectangle r.
inline double tickX(double x, const QRectF &r, int w)
{
    return ((x - r.x()) * w) / r.width();
}

inline double tickY(double y, const QRectF &r, int h)
{
    return (1.0 - (y - r.y()) / r.height()) * h;
}

// The range the top and right axes show: the secondary one when it has an area, else the
// primary one. NaN spans fail the test.
inline QRectF secondaryRange(const QRectF &primary, const QRectF &secondary)
{
    return secondary.width() > 0.0 && secondary.height() > 0.0 ? secondary : primary;
}

// The axes' font: 2 points, or for a font sized in pixels 2 pixels, smaller than the
// painter's, unless that leaves nothing; a size that is not positive makes Qt warn.
inline QFont axisFont(QFont font)
{
    if (font.pointSizeF() > 2.0)
        font.setPointSizeF(font.pointSizeF() - 2.0);
    else if (font.pixelSize() > 2)
        font.setPixelSize(font.pixelSize() - 2);
    return font;
}

inline QLine axisLine(Axis type, int w, int h)
{
    switch (type) {
    case VelPlotWidget::BottomAxis: return QLine(0, h, w, h);
    case VelPlotWidget::LeftAxis: return QLine(0, 0, 0, h);
    case VelPlotWidget::TopAxis: return QLine(0, 0, w, 0);
    case VelPlotWidget::RightAxis: break;
    }
    return QLine(w, 0, w, h);
}
// The tick mark at position at along the axis, length pixels into the plot area.
inline QLineF tickLine(Axis type, double at, double length, int w, int h)
{
    switch (type) {
    case VelPlotWidget::BottomAxis: return QLineF(at, h, at, h - length);
    case VelPlotWidget::LeftAxis: return QLineF(0, at, length, at);
    case VelPlotWidget::TopAxis: return QLineF(at, 0, at, length);
    case VelPlotWidget::RightAxis: break;
    }
    return QLineF(w, at, w - length, at);
}
inline QRect tickLabelRect(Axis type, double at, int w, int h)
{
    const int whole = int(at); // positive for a tick inside the axis, so this is the floor
    switch (type) {
    case VelPlotWidget::BottomAxis: return QRect(whole - 10, h + 10, 20, 10);
    case VelPlotWidget::LeftAxis: return QRect(-24, whole - 4, 20, 8);
    case VelPlotWidget::TopAxis: return QRect(whole - 10, -10, 20, 10);
    case VelPlotWidget::RightAxis: break;
    }
    return QRect(w + 4, whole - 4, 20, 8);
}
// Tick labels sit beside the left axis, right-aligned, and the right one, left-aligned,
// and are centred on the ticks of the others; none is clipped.
inline int tickLabelFlags(Axis type)
{
    const int alignment = type == VelPlotWidget::LeftAxis ? Qt::AlignRight | Qt::AlignVCenter
            : type == VelPlotWidget::RightAxis            ? Qt::AlignLeft | Qt::AlignVCenter
                                                          : Qt::AlignCenter;
    return alignment | Qt::TextDontClip;
}

// A title's rectangle; the left and right titles read upwards, drawn in rect after the
// painter is moved to turnOrigin and turned by -90 degrees.
struct TitlePlace
{
    QRect rect;
    bool turned = false;
    QPoint turnOrigin;
};
inline TitlePlace titlePlace(Axis type, int w, int h)
{
    switch (type) {
    case VelPlotWidget::BottomAxis: return { QRect(0, h + 40, w, 20), false, QPoint() };
    case VelPlotWidget::TopAxis: return { QRect(0, -60, w, 20), false, QPoint() };
    case VelPlotWidget::LeftAxis: return { QRect(0, 0, h, 20), true, QPoint(-60, h) };
    case VelPlotWidget::RightAxis: break;
    }
    return { QRect(0, 0, h, 20), true, QPoint(w + 40, h) };
}

// Where tick value falls along axis type, in plot-area pixels; on a logarithmic direction
// range holds the logarithms of the limits.
inline double tickPosition(Axis type, double value, const QRectF &range, int w, int h, bool logarithmic)
{
    const double v = logarithmic ? logOf(value) : value;
    const bool horizontal = type == VelPlotWidget::BottomAxis || type == VelPlotWidget::TopAxis;
    return horizontal ? tickX(v, range, w) : tickY(v, range, h);
}

// Whether a tick at position at lies strictly inside axis type: a tick on an edge of the
// plot area gets no mark and no label, and NaN positions fail the test too.
inline bool insideAxis(Axis type, double at, int w, int h)
{
    const bool horizontal = type == VelPlotWidget::BottomAxis || type == VelPlotWidget::TopAxis;
    return at > 0.0 && at < (horizontal ? w : h);
}

// Calls major(position, index, value) for every major tick of axis strictly inside the
// axis, in list order, with its position along the axis in plot-area pixels and its index
// in the list.
template<typename Major>
void forEachMajorTick(Axis type, const VelPlotAxis &axis, const QRectF &range, int w, int h,
                      Major &&major, bool logarithmic = false)
{
    const QList<double> ticks = axis.majorTickMarks();
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        const double value = ticks.at(i);
        const double at = tickPosition(type, value, range, w, h, logarithmic);
        if (insideAxis(type, at, w, h))
            major(at, i, value);
    }
}

// Calls major(tick line, label rectangle or null, value) for every major tick of axis in
// range, then minor(tick line) for every minor one, both as forEachMajorTick() selects.
template<typename Major, typename Minor>
void forEachTick(Axis type, const VelPlotAxis &axis, const QRectF &range, int w, int h,
                 Major &&major, Minor &&minor, bool logarithmic = false)
{
    const bool labelled = axis.areTickLabelsShown();
    forEachMajorTick(type, axis, range, w, h, [&](double at, qsizetype, double value) {
        const QRect label = labelled ? tickLabelRect(type, at, w, h) : QRect();
        major(tickLine(type, at, MajorTickLength, w, h), labelled ? &label : nullptr, value);
    }, logarithmic);
    for (double value : axis.minorTickMarks()) {
        const double at = tickPosition(type, value, range, w, h, logarithmic);
        if (insideAxis(type, at, w, h))
            minor(tickLine(type, at, MinorTickLength, w, h));
    }
}

// Calls line(grid line) for every major tick of bottom, then of left, edges included. On a
// logarithmic direction data holds the logarithms of the limits.
template<typename Line>
void forEachGridLine(const VelPlotAxis &bottom, const VelPlotAxis &left, const QRectF &data,
                     int w, int h, Line &&line, const LogDirections &log = {})
{
    for (double x : bottom.majorTickMarks()) {
        const double px = tickX(log.x ? logOf(x) : x, data, w);
        line(QLineF(px, 0, px, h));
    }
    for (double y : left.majorTickMarks()) {
        const double py = tickY(log.y ? logOf(y) : y, data, h);
        line(QLineF(0, py, w, py));
    }
}

} // namespace VelPlotInternal
