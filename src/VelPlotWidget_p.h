#pragma once

#include "VelPlotWidget.h"

#include "VelPlotHitTester_p.h"
#include "VelPlotLabelPlacer_p.h"
#include "VelPlotMask_p.h"
#include "VelPlotPaintContext_p.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <array>

#include <limits>

class VelPlotLegend;

namespace VelPlotInternal {
struct HairlineDevice;
}

class Q_DECL_HIDDEN VelPlotWidget::Private
{
public:
    static Private *get(VelPlotWidget *widget) { return widget->d.get(); }

    explicit Private(VelPlotWidget *qq) : q(qq) { }

    void updateDataRect(double x1, double x2, double y1, double y2);
    void setSecondaryTickMarks(const QRectF &rect);
    // Ticks of one axis over range, logarithmic ones where that direction is; with
    // onlyLogarithmic, linear ones are left as they are.
    void setAxisTickMarks(Axis type, const QRectF &range, bool onlyLogarithmic = false);
    void updateAllTickMarks(bool onlyLogarithmic = false);
    VelPlotInternal::Mapping mapping(const QRectF &limits) const { return VelPlotInternal::Mapping(limits, pixRect, logarithmic); }
    void dropPlotObjects();
    // Drops object without deleting it.
    void takePlotObject(const VelPlotObject *object);
    int effectivePadding(int padding, Axis side) const;
    // What a data set draws into on this widget, with painter.
    VelPlotInternal::PaintContext paintContext(QPainter *painter);
    // Its line and ticks drawn as runs on hairline, where that is not null.
    void drawAxis(QPainter *painter, Axis type, const QRectF &range,
                  const VelPlotInternal::HairlineDevice *hairline) const;
    // Draws every data set, then places the legend, then the labels, then draws the
    // legend; false, having drawn nothing, when the legend lists nothing.
    bool paintWithLegend(QPainter *painter, const VelPlotInternal::PaintContext &context,
                         bool labelled);
    void drawPlotTitle(QPainter *painter) const;
    // The contents rectangle in plot-area coordinates, less a margin that texts keep.
    QRectF contentsInPlotArea() const;

    // The data range axis type shows.
    QRectF axisRange(Axis type) const;
    // Whether axis type lays its ticks logarithmically over range.
    bool axisLogarithmic(Axis type, const QRectF &range) const;
    // Whether ticks or paddings follow what the texts measure.
    bool isFitted() const { return ticksFitted || paddingsFitted; }
    // Lays out the plot area with fitted paddings and ticks: the paddings depend on the
    // labels, which depend on the ticks, which depend on the plot area.
    void layOut();
    // Hands each axis its length and the axes' font to fit its ticks to, or nothing.
    void fitAxisTicks();
    // The automatic paddings that the texts around the present plot area need.
    std::array<int, 4> measuredPaddings() const;
    // The room the plot title takes from the top padding; 0 without a title.
    int plotTitleSpace() const;
    QFont plotTitleFont() const;

    VelPlotWidget *q;
    QColor backgroundColor = Qt::black;
    QColor foregroundColor = Qt::white;
    QColor gridColor = Qt::gray;
    bool gridShown = false;
    bool objectToolTipShown = true;
    bool antialiasing = false;
    bool autoDeletePlotObjects = true;
    int leftPadding = -1;
    int rightPadding = -1;
    int topPadding = -1;
    int bottomPadding = -1;
    QHash<Axis, VelPlotAxis *> axes;
    QList<VelPlotObject *> plotObjects;
    QRectF dataRect = QRectF(0.0, 0.0, 1.0, 1.0);
    QRectF secondaryDataRect; // null: no secondary limits
    QRect pixRect;
    VelPlotInternal::LogDirections logarithmic; // as asked: they apply only over positive limits
    bool ticksFitted = false;
    bool paddingsFitted = false;
    QString plotTitle;
    // The fitted automatic paddings by side (an Axis), from the last layout.
    std::array<int, 4> fittedPaddings { { 40, 40, 20, 20 } };

    // Reading the mask makes the marks deferred until then, so reads count as const.
    mutable VelPlotInternal::PlotMask mask;
    VelPlotInternal::LabelPlacer labels { mask };
    mutable VelPlotInternal::HitTester hitTester;
    VelPlotLegend *legend = nullptr; // the attached legend, which keeps this up to date
    double labelCoverageLimit = std::numeric_limits<double>::infinity();
};
