#include "VelPlotSeries.h"

#include "VelPlotFit_p.h"
#include "VelPlotObject.h"
#include "VelPlotObject_p.h"
#include "VelPlotPaintContext_p.h"
#include "VelPlotPoint.h"
#include "VelPlotPoint_p.h"
#include "VelPlotSeriesReducer_p.h"
#include "VelPlotSeriesStore_p.h"
#include "VelPlotWidget.h"
#include "VelPlotWidget_p.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace VelPlotInternal;

namespace {

// Bitwise for NaN: a view of NaN limits is the same view again.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// How one direction of the data lies on the device: the painter's scale and offset, the
// limits mapped linearly, and the plot area's pixels.
struct Placement
{
    double scale = 0.0;
    double offset = 0.0;
    double data = 0.0;
    double span = 0.0;
    int plotStart = 0;
    int plotLength = 0;
    bool logarithmic = false;

    bool operator==(const Placement &o) const
    {
        return same(scale, o.scale) && same(offset, o.offset) && same(data, o.data) && same(span, o.span)
                && plotStart == o.plotStart && plotLength == o.plotLength && logarithmic == o.logarithmic;
    }
};

// How a device column is split into parts reduced apart: count alike, or, with a split,
// two, the second from that share of the pixel on.
struct Parts
{
    double count = 1.0;
    double shift = 0.0; // where the first starts, in device pixels
    double split = 0.0;

    bool operator==(const Parts &o) const { return count == o.count && shift == o.shift && split == o.split; }
};

// What a data set was last filled for: the series as it was and the device columns, and,
// where the pixels the segments light decide what is kept, the rows too.
struct View
{
    quint64 revision = 0;
    Placement x;
    Placement y;
    double reach = 0.0;
    int stroke = AliasedPen::Other; // what decides which pixels the segments light
    double strokeWidth = 0.0;
    bool caps = false;
    Parts parts; // of a device column, each reduced on its own

    bool operator==(const View &o) const
    {
        return revision == o.revision && x == o.x && y == o.y && same(reach, o.reach) && stroke == o.stroke
                && same(strokeWidth, o.strokeWidth) && caps == o.caps && parts == o.parts;
    }
};

// Antialiased, each segment's coverage of the pixels beside it depends on where it lies,
// and the many overlapping segments of a dense column blend into a band its few extremes
// do not fill: eighths follow it. A pen wider than a device pixel, as on a HiDPI screen,
// blends over more device columns, each costing its points: quarters, but for pixel-exact.
constexpr Parts AntialiasedParts { 8.0, 0.0, 0.0 };
constexpr Parts WideAntialiasedParts { 4.0, 0.0, 0.0 };
// Up to this many points in view for each device column, a wide pen's series keeps every
// one: its parts would keep most of them anyway.
constexpr double FewPerColumn = 8.0;

// A pen wider than a device pixel paints around each point: a steep segment lights the
// columns whose centres lie within half its width, and lights others as its x passes a
// centre plus or minus half the width. Parts that start at those two places in each pixel
// light the same columns wherever in them the extremes lie: one part a pixel for a pen of
// whole device pixels, as a pen of one pixel is at ratios 2 and 3, two for others.
// Pixel-exact keeps halves for the first, since its straight segments between kept points
// then span fewer of the series' own, and quarters for the others, from one of the places.
Parts wideParts(double width, bool pixelExact)
{
    if (!std::isfinite(width))
        return { 4.0, 0.0, 0.0 };
    const auto fraction = [](double v) { return v - std::floor(v); };
    const double right = fraction(0.5 + width * 0.5), left = fraction(0.5 - width * 0.5);
    const bool whole = std::abs(right - left) < 1e-9 || std::abs(std::abs(right - left) - 1.0) < 1e-9;
    if (pixelExact) {
        const double count = whole ? 2.0 : 4.0;
        return { count, fraction(right * count) / count, 0.0 };
    }
    if (whole)
        return { 1.0, right, 0.0 };
    return { 1.0, std::min(left, right), std::abs(right - left) };
}

// A pen's width on the device; one of width 0 is a hairline, one pixel wide.
double penWidthInDevice(const QPen &pen, double scale)
{
    const double width = std::max(pen.widthF(), 0.0);
    if (!std::isfinite(width) || width == 0.0)
        return 1.0;
    return pen.isCosmetic() ? width : width * scale;
}

// How far beyond the plot area, in device pixels, a segment of the pen can still leave ink.
double reachOf(const QPen &pen, double scale)
{
    return lineReach(penWidthInDevice(pen, scale));
}

} // namespace

class Q_DECL_HIDDEN VelPlotSeries::Private final : public DataSetObserver, public DataSetSource
{
public:
    explicit Private(VelPlotSeries *qq) : q(qq)
    {
        adopt(new VelPlotObject(Qt::white, VelPlotObject::Lines));
    }

    void adopt(VelPlotObject *o)
    {
        object = o;
        VelPlotObject::Private *set = VelPlotObject::Private::get(object);
        set->addObserver(this);
        set->source = this;
    }
    void release()
    {
        VelPlotObject::Private *set = VelPlotObject::Private::get(object);
        set->removeObserver(this);
        set->source = nullptr;
    }
    void dataSetChanging(const VelPlotObject::Private &) override { }
    void dataSetDeleting(const VelPlotObject::Private &set) override;
    void prepare(const PaintContext &context) override;
    void addBounds(DataBounds &bounds) const override
    {
        if (!bounds.log.x && !bounds.log.y) {
            store.finiteBounds(bounds.left, bounds.right, bounds.bottom, bounds.top);
            return;
        }
        // Only positive values count on a logarithmic direction: each point is looked at.
        for (qsizetype i = store.first(); i < store.end(); ++i) {
            bounds.includeX(store.x(i));
            bounds.includeY(store.y(i));
        }
    }
    VelPlotWidget *attachedWidget() const;
    void dataChanged();
    void fill(const std::vector<qsizetype> &indices);
    void fillWhole();

    VelPlotSeries *q;
    SeriesStore store;
    quint64 revision = 1; // changes with the data
    qsizetype capacity = 0;
    double window = 0.0;
    bool followsNewest = false;
    bool pixelExact = false;
    VelPlotObject *object = nullptr;
    // As a QObject: while the widget's base destructors run, it is no VelPlotWidget.
    QPointer<QObject> widget;
    bool reduced = false;
    bool filled = false;
    View filledFor;
    std::vector<qsizetype> kept; // reused between refills
    std::vector<IndexRange> reaching;
};

// The widget deletes the data set when it drops it with auto-deletion on, and so may the
// application: a successor that looks the same takes its place.
void VelPlotSeries::Private::dataSetDeleting(const VelPlotObject::Private &set)
{
    const VelPlotObject *old = set.q;
    auto *next = new VelPlotObject(Qt::white, old->plotTypes(), old->size(), old->pointStyle());
    next->setPen(old->pen());
    next->setLinePen(old->linePen());
    next->setBarPen(old->barPen());
    next->setLabelPen(old->labelPen());
    next->setBrush(old->brush());
    next->setBarBrush(old->barBrush());
    adopt(next);
    filled = false;
    reduced = false;
    // The widget no longer holds it, so there is nothing more to fill for that widget; an
    // application that deleted it leaves it to the series to take it out of the widget.
    if (VelPlotWidget *w = attachedWidget())
        VelPlotWidget::Private::get(w)->takePlotObject(old);
    if (widget)
        widget->removeEventFilter(q);
    widget = nullptr;
}

VelPlotWidget *VelPlotSeries::Private::attachedWidget() const
{
    return qobject_cast<VelPlotWidget *>(widget.data());
}

// Drops what the capacity and the window leave out, and lets the view follow.
void VelPlotSeries::Private::dataChanged()
{
    if (capacity > 0 && store.size() > capacity)
        store.dropBefore(store.end() - capacity);
    // The oldest points farther from the newest than the span go, and so does an oldest NaN
    // x, or one left ahead of the newest when x fell back: else nothing would go again. A
    // newest NaN x drops nothing.
    const double newest = store.size() > 0 ? store.x(store.end() - 1) : std::numeric_limits<double>::quiet_NaN();
    if (window > 0.0 && std::isfinite(window) && !std::isnan(newest)) {
        qsizetype first = store.first();
        while (first < store.end() - 1 && !(std::abs(store.x(first) - newest) <= window))
            ++first;
        store.dropBefore(first);
    }
    ++revision;
    // Like a change to any data set, it shows at the widget's next paint.
    if (VelPlotWidget *w = attachedWidget()) {
        w->update();
        if (followsNewest && std::isfinite(newest)) {
            const QRectF limits = w->dataRect();
            const double span = window > 0.0 && std::isfinite(window) ? window : limits.width();
            w->setLimits(newest - span, newest, limits.top(), limits.bottom());
        }
    }
}

// Reduces the series for the device the painter paints: the columns are its pixels, found
// through its transform, and so follow a screen's or an image's pixel ratio.
void VelPlotSeries::Private::prepare(const PaintContext &context)
{
    const QTransform device = context.painter->deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || !(scale > 0.0)) {
        // Turned or sheared, the pixel columns are no columns of the data.
        View whole;
        whole.revision = revision;
        whole.x.scale = std::numeric_limits<double>::quiet_NaN();
        if (!(filled && filledFor == whole))
            fillWhole();
        filled = true;
        filledFor = whole;
        return;
    }
    const QRect &area = context.plotArea;
    View view;
    view.revision = revision;
    view.x = { scale, device.dx(), context.mapping.dataLeft(), context.mapping.dataWidth(),
               area.left(), area.width(), context.mapping.isLogarithmicX() };
    // The y direction matters only where the pixels decide; its kind of scale always does.
    view.y.logarithmic = context.mapping.isLogarithmicY();
    view.reach = reachOf(object->linePen(), scale);
    const double width = penWidthInDevice(object->linePen(), scale);
    // Antialiased, each segment is blended in by its coverage of a pixel; so is one of a pen
    // thinner than a device pixel, drawn lighter, or of a colour that is not opaque: a dense
    // band's shade then follows how many segments cross each pixel.
    const bool blends = context.painter->testRenderHint(QPainter::Antialiasing) || width < 1.0
            || !object->linePen().brush().isOpaque();
    // Blended, coverage changes with every shift of a segment: no split places then.
    const bool aligned = width > 1.0 && !blends;
    const Parts parts = blends ? (pixelExact || width <= 1.0 ? AntialiasedParts : WideAntialiasedParts)
            : aligned ? wideParts(width, pixelExact)
            : Parts();
    view.parts = parts;
    // Without antialiasing the pixels each segment lights are known exactly, and those the
    // kept points miss can be found when asked for; the y mapping then matters too.
    const AliasedPen stroke = !pixelExact || blends
            ? AliasedPen()
            : aliasedPen(object->linePen(), device);
    if (stroke.kind != AliasedPen::Other) {
        view.y = { device.m22(), device.dy(), context.mapping.dataTop(), context.mapping.dataHeight(),
                   area.top(), area.height(), view.y.logarithmic };
        view.stroke = stroke.kind;
        view.strokeWidth = stroke.width;
        view.caps = stroke.caps;
    }
    if (filled && filledFor == view)
        return;
    filled = true;
    filledFor = view;

    // The plot area's pixels, centred on whole plot-area coordinates, in device columns.
    const double first = std::floor(scale * (area.left() - 0.5) + view.x.offset) - std::ceil(view.reach);
    const double last = std::ceil(scale * (area.left() + area.width() - 0.5) + view.x.offset)
            + std::ceil(view.reach);
    kept.clear();
    reaching.clear();
    // Parts from the one holding the first column's start to the one holding the last's end.
    const double partScale = scale * parts.count;
    const double partOffset = (view.x.offset - parts.shift) * parts.count;
    double firstPart = std::floor((first - parts.shift) * parts.count);
    double lastPart = std::ceil((last + 1.0 - parts.shift) * parts.count) - 1.0;
    if (parts.split != 0.0) {
        // Two parts a pixel: the one the first column starts in, the one the last ends in.
        firstPart = 2.0 * firstPart + (first - parts.shift - firstPart >= parts.split ? 1.0 : 0.0);
        lastPart = 2.0 * lastPart + (last + 1.0 - parts.shift - lastPart > parts.split ? 1.0 : 0.0);
    }
    // Blended, the pixels at a gap's edge are shaded by the segments within half the
    // pen's width and a pixel of it: the parts that far on each side keep more points.
    const double shading = std::min(std::ceil(width * 0.5 + 0.5), 8.0);
    reduceSeries(store, DeviceColumns { context.mapping, partScale, partOffset, parts.split }, firstPart, lastPart,
                 kept, reaching, blends ? int(parts.count * shading) : 0);
    if (stroke.kind != AliasedPen::Other) {
        const DeviceScale toDevice { scale, device.dx(), device.m22(), device.dy() };
        const QPointF topLeft = toDevice.map(QPointF(area.left() - 0.5, area.top() - 0.5));
        const QPointF bottomRight = toDevice.map(QPointF(area.left() + area.width() - 0.5,
                                                         area.top() + area.height() - 0.5));
        // A pixel more on each side than the clip shows: a few spare points at most.
        const QRectF shown = QRectF(topLeft, bottomRight).normalized();
        if (shown.width() < LinePixelsReach && shown.height() < LinePixelsReach
            && std::abs(shown.left()) < LinePixelsReach && std::abs(shown.top()) < LinePixelsReach) {
            const QRect pixels(QPoint(int(std::floor(shown.left())) - 1, int(std::floor(shown.top())) - 1),
                               QPoint(int(std::ceil(shown.right())) + 1, int(std::ceil(shown.bottom())) + 1));
            completeSeries(store, DeviceLines { context.mapping, toDevice, stroke, pixels }, reaching, kept);
        }
    } else if (aligned) {
        // Few points a column turn the line in several places inside a column; all are drawn.
        const double few = FewPerColumn * std::ceil(scale * area.width());
        const qsizetype most = few >= 1e15 ? qsizetype(1e15) : few > 0.0 ? qsizetype(few) : 0; // NaN: none
        keepAllIfFew(reaching, most, kept);
    }
    reduced = qsizetype(kept.size()) < store.size();
    fill(kept);
}

void VelPlotSeries::Private::fillWhole()
{
    kept.clear();
    for (qsizetype i = store.first(); i < store.end(); ++i)
        kept.push_back(i);
    reduced = false;
    fill(kept);
}

// Makes the data set's points those at indices, moving the points it has rather than making
// new ones.
void VelPlotSeries::Private::fill(const std::vector<qsizetype> &indices)
{
    VelPlotObject::Private *set = VelPlotObject::Private::get(object);
    const qsizetype count = qsizetype(indices.size());
    set->truncate(count);
    set->aboutToChange();
    const qsizetype have = set->points.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype k = indices[size_t(i)];
        const QPointF p(store.x(k), store.y(k));
        if (i < have)
            VelPlotPoint::Private::get(set->points.at(i))->position = p;
        else
            set->append(new VelPlotPoint(p));
    }
}

VelPlotSeries::VelPlotSeries(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) { }

VelPlotSeries::~VelPlotSeries()
{
    detach();
    d->release();
    delete d->object;
}

void VelPlotSeries::setData(const QList<QPointF> &points)
{
    d->store.clear();
    std::vector<double> xs, ys;
    constexpr qsizetype Batch = 4096;
    for (qsizetype i = 0; i < points.size(); i += Batch) {
        const qsizetype n = std::min(Batch, points.size() - i);
        xs.resize(size_t(n));
        ys.resize(size_t(n));
        for (qsizetype k = 0; k < n; ++k) {
            xs[size_t(k)] = points.at(i + k).x();
            ys[size_t(k)] = points.at(i + k).y();
        }
        d->store.append(xs.data(), ys.data(), n);
    }
    d->dataChanged();
}

void VelPlotSeries::setData(const double *x, const double *y, qsizetype count)
{
    d->store.clear();
    appendData(x, y, count);
}

void VelPlotSeries::appendData(const double *x, const double *y, qsizetype count)
{
    if (x && y && count > 0)
        d->store.append(x, y, count);
    d->dataChanged();
}

qsizetype VelPlotSeries::size() const
{
    return d->store.size();
}

QPointF VelPlotSeries::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return QPointF();
    const qsizetype k = d->store.first() + i;
    return QPointF(d->store.x(k), d->store.y(k));
}

bool VelPlotSeries::isMonotonic() const
{
    return d->store.isMonotonic();
}

bool VelPlotSeries::isReduced() const
{
    return d->reduced;
}

void VelPlotSeries::setCapacity(qsizetype points)
{
    d->capacity = std::max<qsizetype>(points, 0);
    d->dataChanged();
}

qsizetype VelPlotSeries::capacity() const
{
    return d->capacity;
}

void VelPlotSeries::setWindow(double span)
{
    d->window = span > 0.0 && std::isfinite(span) ? span : 0.0;
    d->dataChanged();
}

double VelPlotSeries::window() const
{
    return d->window;
}

void VelPlotSeries::setFollowingNewest(bool follow)
{
    d->followsNewest = follow;
    if (follow)
        d->dataChanged();
}

bool VelPlotSeries::isFollowingNewest() const
{
    return d->followsNewest;
}

void VelPlotSeries::setPixelExact(bool exact)
{
    if (d->pixelExact == exact)
        return;
    d->pixelExact = exact;
    if (VelPlotWidget *w = d->attachedWidget())
        w->update();
}

bool VelPlotSeries::isPixelExact() const
{
    return d->pixelExact;
}

VelPlotObject *VelPlotSeries::plotObject() const
{
    return d->object;
}

void VelPlotSeries::attach(VelPlotWidget *widget)
{
    if (widget && widget == d->attachedWidget() && widget->plotObjects().contains(d->object))
        return;
    detach();
    if (!widget)
        return;
    d->widget = widget;
    d->filled = false;
    widget->installEventFilter(this);
    widget->addPlotObject(d->object);
}

void VelPlotSeries::detach()
{
    // A widget whose own destructor has run already dropped its data sets.
    if (VelPlotWidget *w = d->attachedWidget()) {
        w->removeEventFilter(this);
        VelPlotWidget::Private::get(w)->takePlotObject(d->object);
    }
    d->widget = nullptr;
}

VelPlotWidget *VelPlotSeries::widget() const
{
    return d->attachedWidget();
}

bool VelPlotSeries::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == d->widget) {
        VelPlotWidget *w = d->attachedWidget();
        if (w && !w->plotObjects().contains(d->object)) {
            // Dropped without being deleted: the widget no longer shows it.
            w->removeEventFilter(this);
            d->widget = nullptr;
        }
    }
    return QObject::eventFilter(watched, event);
}
