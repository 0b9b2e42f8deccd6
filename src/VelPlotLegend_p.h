#pragma once

#include "VelPlotLegend.h"

#include "VelPlotLegendLayout_p.h"
#include "VelPlotObject_p.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSet>

#include <optional>

class QPainter;

// Lives in the widget's thread, the GUI thread; the widget's paint calls it there, while
// no helper thread holds the plot mask.
class Q_DECL_HIDDEN VelPlotLegend::Private final : public VelPlotInternal::DataSetObserver
{
public:
    static Private *get(VelPlotLegend *legend) { return legend->d.get(); }

    explicit Private(VelPlotLegend *qq) : q(qq) { }
    Q_DISABLE_COPY_MOVE(Private)

    // A paint's steps, in order: begin() lays out the rows for the painter's font, and
    // says whether there are any; then, once every data set is drawn, place() finds the
    // box's place and marks it in the mask; draw() comes after the labels.
    bool begin(QPainter *painter, const QList<VelPlotObject *> &sets);
    // Whether place() reads the marks of the data sets.
    bool readsMask() const;
    void place(VelPlotInternal::PlotMask &mask, const QRect &plotArea, int rightPadding,
               int bottomPadding);
    void draw(QPainter *painter, const QColor &foreground, const QColor &background,
              const QRectF &plotClip);
    // The widget is going away: nothing of it may be used from now on.
    void widgetDestroyed();

    void dataSetChanging(const VelPlotObject::Private &) override { }
    void dataSetDeleting(const VelPlotObject::Private &set) override { observed.remove(&set); }
    void dataSetRenamed(const VelPlotObject::Private &) override;

    // Follows the names of sets, and of no others.
    void observe(const QList<VelPlotObject *> &sets);
    void stopObserving();
    void repaint();

    VelPlotLegend *q;
    VelPlotWidget *widget = nullptr;
    Placement placement = BestPlace;
    QPointF position;
    VelPlotInternal::LegendLayout layout; // of the paint under way
    std::optional<QRect> box; // where it goes in the paint under way
    bool clipped = false; // to the plot area
    QRectF drawn;
    QSet<const VelPlotObject::Private *> observed;
};
