#include "VelPlotWidget.h"

#include "VelPlotWidget_p.h"

#include "VelPlotAxis.h"
#include "VelPlotAxisLayout_p.h"
#include "VelPlotAxis_p.h"
#include "VelPlotDataSetPainter_p.h"
#include "VelPlotFit_p.h"
#include "VelPlotHairlineRuns_p.h"
#include "VelPlotInteraction_p.h"
#include "VelPlotLegend_p.h"
#include "VelPlotObject.h"
#include "VelPlotObject_p.h"
#include "VelPlotPoint.h"
#include "VelPlotTickFit_p.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace VelPlotInternal;

namespace {

// Fitted paddings keep this much room beyond the farthest text, in pixels.
constexpr int FittedMargin = 4;
// Titles keep this far from the edges of the contents, in pixels.
constexpr double TextEdgeMargin = 2.0;
// The plot title keeps this much room above and below it, in pixels.
constexpr int PlotTitleMargin = 4;
// Rounds of the fitted layout: the first ones settle it, the later ones only let the
// paddings grow, so that labels that change with the plot area's size cannot make it
// swing back and forth.
constexpr int LayoutRounds = 2;
constexpr int GrowingLayoutRounds = 3;

constexpr Axis Axes[] = { VelPlotWidget::LeftAxis, VelPlotWidget::BottomAxis,
                          VelPlotWidget::RightAxis, VelPlotWidget::TopAxis };

bool isHorizontal(Axis type)
{
    return type == VelPlotWidget::BottomAxis || type == VelPlotWidget::TopAxis;
}

// Orders a pair of limits and widens equal ones to a span of 1, so that no span is zero.
void normaliseLimits(double a, double b, double &low, double &high)
{
    low = a > b ? b : a;
    high = a > b ? a : b;
    if (high == low) {
        high = low + 1.0;
        // From 2^53 on, adding 1 changes nothing; the next double up still gives a span.
        if (high == low)
            high = std::nextafter(low, std::numeric_limits<double>::infinity());
    }
}

QRectF normalisedRect(double x1, double x2, double y1, double y2)
{
    double xLow, xHigh, yLow, yHigh;
    normaliseLimits(x1, x2, xLow, xHigh);
    normaliseLimits(y1, y2, yLow, yHigh);
    return QRectF(xLow, yLow, xHigh - xLow, yHigh - yLow);
}

// Known to QMetaType by name from the start, so that generic code can create a plot
// through QMetaType::fromName("VelPlotWidget").create().
[[maybe_unused]] const int metaTypeId = qRegisterMetaType<VelPlotWidget>();

// Labels are data, drawn as plain text on the plot: the tool tip shows them the same
// way, so that markup in a label can neither format the tip nor load images.
QString plainToolTip(const QString &label)
{
    return Qt::mightBeRichText(label) ? Qt::convertFromPlainText(label, Qt::WhiteSpaceNoWrap)
                                      : label;
}

} // namespace

void VelPlotWidget::Private::updateDataRect(double x1, double x2, double y1, double y2)
{
    dataRect = normalisedRect(x1, x2, y1, y2);
    setAxisTickMarks(LeftAxis, dataRect);
    setAxisTickMarks(BottomAxis, dataRect);
    if (secondaryDataRect.isNull())
        setSecondaryTickMarks(dataRect);
}

void VelPlotWidget::Private::setSecondaryTickMarks(const QRectF &rect)
{
    setAxisTickMarks(RightAxis, rect);
    setAxisTickMarks(TopAxis, rect);
}

// Logarithmic ticks depend on the axis's length as well; before the first resize the
// plot area has none, and they are laid out for a default one.
void VelPlotWidget::Private::setAxisTickMarks(Axis type, const QRectF &range, bool onlyLogarithmic)
{
    VelPlotAxis *a = q->axis(type);
    const bool horizontal = type == BottomAxis || type == TopAxis;
    const double low = horizontal ? range.x() : range.y();
    const double span = horizontal ? range.width() : range.height();
    if (logApplies(horizontal ? logarithmic.x : logarithmic.y, low, span))
        a->setLogTickMarks(low, low + span, horizontal ? pixRect.width() : pixRect.height());
    else if (!onlyLogarithmic)
        a->setTickMarks(low, span);
}

void VelPlotWidget::Private::updateAllTickMarks(bool onlyLogarithmic)
{
    const QRectF &secondary = secondaryDataRect.isNull() ? dataRect : secondaryDataRect;
    setAxisTickMarks(LeftAxis, dataRect, onlyLogarithmic);
    setAxisTickMarks(BottomAxis, dataRect, onlyLogarithmic);
    setAxisTickMarks(RightAxis, secondary, onlyLogarithmic);
    setAxisTickMarks(TopAxis, secondary, onlyLogarithmic);
}

// The flag is read now, at the drop, not when the objects were added.
void VelPlotWidget::Private::dropPlotObjects()
{
    // Out of the list first: a data set being deleted may take itself out.
    const QList<VelPlotObject *> dropped = std::exchange(plotObjects, {});
    if (autoDeletePlotObjects)
        qDeleteAll(dropped);
    hitTester.clear();
    labels.release();
    mask.releaseSums();
}

void VelPlotWidget::Private::takePlotObject(const VelPlotObject *object)
{
    if (plotObjects.removeAll(object) > 0)
        q->update();
}

int VelPlotWidget::Private::effectivePadding(int padding, Axis side) const
{
    if (padding >= 0)
        return padding;
    if (paddingsFitted)
        return fittedPaddings[side];
    return automaticPadding(q->axis(side)) + (side == TopAxis ? plotTitleSpace() : 0);
}

QRectF VelPlotWidget::Private::axisRange(Axis type) const
{
    return type == LeftAxis || type == BottomAxis ? dataRect
                                                  : secondaryRange(dataRect, secondaryDataRect);
}

bool VelPlotWidget::Private::axisLogarithmic(Axis type, const QRectF &range) const
{
    const LogDirections log = effectiveLog(logarithmic, range);
    return isHorizontal(type) ? log.x : log.y;
}

void VelPlotWidget::Private::fitAxisTicks()
{
    const QFont font = axisFont(q->font());
    for (Axis type : Axes) {
        const int pixels = isHorizontal(type) ? pixRect.width() : pixRect.height();
        std::optional<TickFit> fit;
        if (ticksFitted && pixels > 0)
            fit = TickFit { font, pixels, isHorizontal(type) };
        VelPlotAxis::Private::get(q->axis(type))->setFit(fit);
    }
}

std::array<int, 4> VelPlotWidget::Private::measuredPaddings() const
{
    const QFontMetricsF metrics(axisFont(q->font()));
    TextReach reach;
    for (Axis type : Axes) {
        const QRectF range = axisRange(type);
        const bool logarithmic = axisLogarithmic(type, range);
        addTextReach(reach, type, *q->axis(type),
                     logarithmic ? scaledLimits(range, effectiveLog(this->logarithmic, range)) : range,
                     metrics, pixRect.width(), pixRect.height(), logarithmic);
    }
    // Whole pixels that hold the texts: up, as a partly covered pixel is drawn on.
    const auto padding = [](double extent) {
        return int(std::ceil(std::clamp(extent, 0.0, 1e6))) + FittedMargin;
    };
    std::array<int, 4> paddings;
    paddings[LeftAxis] = padding(reach.left);
    paddings[BottomAxis] = padding(reach.bottom);
    paddings[RightAxis] = padding(reach.right);
    paddings[TopAxis] = padding(reach.top) + plotTitleSpace();
    return paddings;
}

void VelPlotWidget::Private::layOut()
{
    const QRect contents = q->contentsRect();
    const auto place = [&] {
        pixRect = plotArea(contents, q->leftPadding(), q->rightPadding(), q->topPadding(),
                           q->bottomPadding());
        fitAxisTicks();
    };
    if (paddingsFitted) {
        for (int round = 0; round < LayoutRounds + GrowingLayoutRounds; ++round) {
            place();
            const std::array<int, 4> needed = measuredPaddings();
            if (needed == fittedPaddings)
                return;
            for (int side = 0; side < 4; ++side)
                fittedPaddings[side] = round < LayoutRounds ? needed[side]
                                                            : std::max(needed[side], fittedPaddings[side]);
        }
    }
    place();
}

int VelPlotWidget::Private::plotTitleSpace() const
{
    if (plotTitle.isEmpty())
        return 0;
    return int(std::ceil(QFontMetricsF(plotTitleFont()).height())) + 2 * PlotTitleMargin;
}

QFont VelPlotWidget::Private::plotTitleFont() const
{
    QFont font = q->font();
    font.setBold(true);
    return font;
}

PaintContext VelPlotWidget::Private::paintContext(QPainter *painter)
{
    return { painter, mapping(dataRect), pixRect, &mask, &labels };
}

namespace {

// Draws line as painter draws it, a level or upright one straight into the image where
// hairline allows: an axis, its ticks and a grid are drawn at every paint, and the engine
// spends a call on each of their pixels.
template<class Line>
void drawLine(QPainter *painter, const Line &line, const HairlineDevice *hairline)
{
    QLineF segment(line);
    if (!hairline || drawHairlineRuns(painter, &segment, 1, *hairline) > 0)
        painter->drawLine(line);
}

} // namespace

// Draws one axis in plot-area coordinates, its ticks placed by the data rectangle range.
void VelPlotWidget::Private::drawAxis(QPainter *painter, Axis type, const QRectF &range,
                                      const HairlineDevice *hairline) const
{
    const VelPlotAxis *a = q->axis(type);
    if (!a || !a->isVisible())
        return;
    const int w = pixRect.width();
    const int h = pixRect.height();
    drawLine(painter, axisLine(type, w, h), hairline);
    // Date labels can hold two lines: they get rectangles of their own size, as fitted
    // ones do.
    const bool fittedLabels = isFitted() || a->isDateTimeAxis();
    const QFontMetricsF metrics(painter->font());
    const QStringList labels = a->majorTickLabels();
    const bool labelled = a->areTickLabelsShown();
    const int flags = tickLabelFlags(type);
    // On a logarithmic axis ticks are placed among the logarithms of the limits.
    const bool logarithmic = axisLogarithmic(type, range);
    const QRectF placed = logarithmic ? scaledLimits(range, effectiveLog(this->logarithmic, range)) : range;
    forEachMajorTick(type, *a, placed, w, h, [&](double at, qsizetype i, double) {
        drawLine(painter, tickLine(type, at, MajorTickLength, w, h), hairline);
        if (!labelled)
            return;
        const QString text = labels.value(i);
        if (fittedLabels)
            painter->drawText(fittedLabelRect(type, at, labelSize(metrics, text), metrics, w, h),
                              flags, text);
        else
            painter->drawText(tickLabelRect(type, at, w, h), flags, text);
    }, logarithmic);
    for (double value : a->minorTickMarks()) {
        const double at = tickPosition(type, value, placed, w, h, logarithmic);
        if (insideAxis(type, at, w, h))
            drawLine(painter, tickLine(type, at, MinorTickLength, w, h), hairline);
    }

    const QString title = a->label();
    if (title.isEmpty())
        return;
    if (paddingsFitted) {
        // Beyond the labels, along the whole widget if need be, never cut.
        const QRectF contents = contentsInPlotArea();
        const double depth = labelDepth(type, labelBounds(type, *a, placed, metrics, w, h, logarithmic), w, h);
        const FittedTitle place = fittedTitle(type, title, depth, metrics, contents, w, h);
        painter->save();
        if (place.turned) {
            painter->translate(place.turnOrigin);
            painter->rotate(-90.0);
        }
        painter->drawText(place.rect, Qt::AlignCenter, place.text);
        painter->restore();
        return;
    }
    // Titles are clipped to their bands.
    const TitlePlace place = titlePlace(type, w, h);
    if (!place.turned) {
        painter->drawText(place.rect, Qt::AlignCenter, title);
        return;
    }
    painter->save();
    painter->translate(place.turnOrigin);
    painter->rotate(-90.0);
    painter->drawText(place.rect, Qt::AlignCenter, title);
    painter->restore();
}

bool VelPlotWidget::Private::paintWithLegend(QPainter *painter, const PaintContext &context,
                                            bool labelled)
{
    VelPlotLegend::Private *shown = VelPlotLegend::Private::get(legend);
    if (!shown->begin(painter, plotObjects))
        return false;
    const bool marksNeeded = labelled || shown->readsMask();
    for (VelPlotObject *object : std::as_const(plotObjects))
        drawDataSet(context, *VelPlotObject::Private::get(object), marksNeeded);
    shown->place(mask, pixRect, q->rightPadding(), q->bottomPadding());
    for (VelPlotObject *object : std::as_const(plotObjects))
        placeDataSetLabels(context, *VelPlotObject::Private::get(object));
    shown->draw(painter, foregroundColor, backgroundColor, painter->clipBoundingRect());
    return true;
}

QRectF VelPlotWidget::Private::contentsInPlotArea() const
{
    const double left = q->leftPadding();
    const double top = q->topPadding();
    return QRectF(-left, -top, left + pixRect.width() + q->rightPadding(),
                  top + pixRect.height() + q->bottomPadding())
            .adjusted(TextEdgeMargin, TextEdgeMargin, -TextEdgeMargin, -TextEdgeMargin);
}

void VelPlotWidget::Private::drawPlotTitle(QPainter *painter) const
{
    const int w = pixRect.width();
    const QRectF contents = contentsInPlotArea();
    const QFont font = plotTitleFont();
    const FittedTitle place = VelPlotInternal::plotTitle(plotTitle, contents.top() + PlotTitleMargin,
                                                         QFontMetricsF(font), contents, w);
    painter->setFont(font);
    painter->setPen(foregroundColor);
    painter->drawText(place.rect, Qt::AlignCenter, place.text);
}

VelPlotWidget::VelPlotWidget(QWidget *parent)
    : QFrame(parent), d(std::make_unique<Private>(this))
{
    for (Axis type : { LeftAxis, BottomAxis, RightAxis, TopAxis }) {
        auto *axis = new VelPlotAxis(QString());
        if (type == LeftAxis || type == BottomAxis)
            axis->setTickLabelsShown(true);
        d->axes.insert(type, axis);
    }

    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { d->labels.forgetMeasures(); });

    d->updateDataRect(0.0, 1.0, 0.0, 1.0);
}

VelPlotWidget::~VelPlotWidget()
{
    // Navigators and pickers stop using the widget before it is half gone.
    delete Interaction::of(this, false);
    if (d->legend)
        VelPlotLegend::Private::get(d->legend)->widgetDestroyed();
    // Nothing will read the mask again: the data sets need not make their marks.
    d->mask.reset(QRect());
    d->dropPlotObjects();
    qDeleteAll(d->axes);
}

QSize VelPlotWidget::minimumSizeHint() const
{
    return QSize(150, 150);
}

QSize VelPlotWidget::sizeHint() const
{
    return size();
}

void VelPlotWidget::setLimits(double x1, double x2, double y1, double y2)
{
    d->updateDataRect(x1, x2, y1, y2);
    update();
}

void VelPlotWidget::setSecondaryLimits(double x1, double x2, double y1, double y2)
{
    d->secondaryDataRect = normalisedRect(x1, x2, y1, y2);
    d->setSecondaryTickMarks(d->secondaryDataRect);
    update();
}

void VelPlotWidget::clearSecondaryLimits()
{
    d->secondaryDataRect = QRectF();
    d->setSecondaryTickMarks(d->dataRect);
    update();
}

void VelPlotWidget::setLogarithmic(Qt::Orientation orientation, bool logarithmic)
{
    if (orientation == Qt::Horizontal)
        d->logarithmic.x = logarithmic;
    else if (orientation == Qt::Vertical)
        d->logarithmic.y = logarithmic;
    else
        return;
    d->updateAllTickMarks();
    update();
}

bool VelPlotWidget::isLogarithmic(Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal)
        return d->logarithmic.x;
    return orientation == Qt::Vertical && d->logarithmic.y;
}

QRectF VelPlotWidget::dataRect() const
{
    return d->dataRect;
}

QRectF VelPlotWidget::secondaryDataRect() const
{
    return d->secondaryDataRect;
}

VelPlotAxis *VelPlotWidget::axis(Axis type)
{
    return d->axes.value(type, nullptr);
}

const VelPlotAxis *VelPlotWidget::axis(Axis type) const
{
    return d->axes.value(type, nullptr);
}

void VelPlotWidget::addPlotObject(VelPlotObject *object)
{
    if (!object)
        return;
    d->plotObjects.append(object);
    update();
}

void VelPlotWidget::addPlotObjects(const QList<VelPlotObject *> &objects)
{
    bool added = false;
    for (VelPlotObject *object : objects) {
        if (object) {
            d->plotObjects.append(object);
            added = true;
        }
    }
    if (added)
        update();
}

QList<VelPlotObject *> VelPlotWidget::plotObjects() const
{
    return d->plotObjects;
}

void VelPlotWidget::setAutoDeletePlotObjects(bool autoDelete)
{
    d->autoDeletePlotObjects = autoDelete;
}

void VelPlotWidget::removeAllPlotObjects()
{
    if (d->plotObjects.isEmpty())
        return;
    d->dropPlotObjects();
    update();
}

void VelPlotWidget::replacePlotObject(int i, VelPlotObject *object)
{
    if (i < 0 || !object || i >= d->plotObjects.size())
        return;
    VelPlotObject *old = d->plotObjects.at(i);
    if (old == object)
        return;
    d->plotObjects[i] = object; // before the deletion, which may look at the list
    if (d->autoDeletePlotObjects)
        delete old;
    update();
}

void VelPlotWidget::resetPlot()
{
    resetPlotMask(); // before the drop, which would make the marks the reset clears
    d->dropPlotObjects();
    clearSecondaryLimits();
    d->updateDataRect(0.0, 1.0, 0.0, 1.0);
    for (Axis type : { RightAxis, TopAxis }) {
        axis(type)->setLabel(QString());
        axis(type)->setTickLabelsShown(false);
    }
    axis(LeftAxis)->setLabel(QString());
    axis(BottomAxis)->setLabel(QString());
    resetPlotMask();
}

QColor VelPlotWidget::backgroundColor() const
{
    return d->backgroundColor;
}

void VelPlotWidget::setBackgroundColor(const QColor &bg)
{
    d->backgroundColor = bg;
    update();
}

QColor VelPlotWidget::foregroundColor() const
{
    return d->foregroundColor;
}

void VelPlotWidget::setForegroundColor(const QColor &fg)
{
    d->foregroundColor = fg;
    update();
}

QColor VelPlotWidget::gridColor() const
{
    return d->gridColor;
}

void VelPlotWidget::setGridColor(const QColor &gc)
{
    d->gridColor = gc;
    update();
}

bool VelPlotWidget::isGridShown() const
{
    return d->gridShown;
}

void VelPlotWidget::setShowGrid(bool show)
{
    d->gridShown = show;
    update();
}

bool VelPlotWidget::antialiasing() const
{
    return d->antialiasing;
}

void VelPlotWidget::setAntialiasing(bool b)
{
    d->antialiasing = b;
    update();
}

bool VelPlotWidget::isObjectToolTipShown() const
{
    return d->objectToolTipShown;
}

void VelPlotWidget::setObjectToolTipShown(bool show)
{
    d->objectToolTipShown = show;
}

int VelPlotWidget::leftPadding() const
{
    return d->effectivePadding(d->leftPadding, LeftAxis);
}

int VelPlotWidget::rightPadding() const
{
    return d->effectivePadding(d->rightPadding, RightAxis);
}

int VelPlotWidget::topPadding() const
{
    return d->effectivePadding(d->topPadding, TopAxis);
}

int VelPlotWidget::bottomPadding() const
{
    return d->effectivePadding(d->bottomPadding, BottomAxis);
}

void VelPlotWidget::setLeftPadding(int padding)
{
    d->leftPadding = padding;
}

void VelPlotWidget::setRightPadding(int padding)
{
    d->rightPadding = padding;
}

void VelPlotWidget::setTopPadding(int padding)
{
    d->topPadding = padding;
}

void VelPlotWidget::setBottomPadding(int padding)
{
    d->bottomPadding = padding;
}

void VelPlotWidget::setDefaultPaddings()
{
    d->leftPadding = -1;
    d->rightPadding = -1;
    d->topPadding = -1;
    d->bottomPadding = -1;
}

void VelPlotWidget::setPaddingsFitted(bool fitted)
{
    d->paddingsFitted = fitted;
    setPixRect();
    update();
}

bool VelPlotWidget::arePaddingsFitted() const
{
    return d->paddingsFitted;
}

void VelPlotWidget::setTicksFitted(bool fitted)
{
    d->ticksFitted = fitted;
    setPixRect();
    d->fitAxisTicks(); // also when nothing is fitted any more, which leaves them by the rule
    update();
}

bool VelPlotWidget::areTicksFitted() const
{
    return d->ticksFitted;
}

void VelPlotWidget::setPlotTitle(const QString &title)
{
    d->plotTitle = title;
    if (d->isFitted())
        setPixRect();
    update();
}

QString VelPlotWidget::plotTitle() const
{
    return d->plotTitle;
}

void VelPlotWidget::setPixRect()
{
    const QSize before = d->pixRect.size();
    if (d->isFitted())
        d->layOut();
    else
        d->pixRect = plotArea(contentsRect(), leftPadding(), rightPadding(), topPadding(), bottomPadding());
    // Logarithmic ticks are spread by the axes' lengths.
    if ((d->logarithmic.x || d->logarithmic.y) && d->pixRect.size() != before)
        d->updateAllTickMarks(true);
}

QRect VelPlotWidget::pixRect() const
{
    return d->pixRect;
}

QPointF VelPlotWidget::mapToWidget(const QPointF &p) const
{
    return d->mapping(d->dataRect).map(p);
}

QPointF VelPlotWidget::mapFromWidget(const QPointF &p) const
{
    return d->mapping(d->dataRect).unmap(p);
}

QPointF VelPlotWidget::mapFromWidgetToSecondary(const QPointF &p) const
{
    const QRectF &s = d->secondaryDataRect;
    return d->mapping(s.isNull() ? d->dataRect : s).unmap(p);
}

QPointF VelPlotWidget::plotAreaPosition(const QPointF &widgetPosition) const
{
    const QRect contents = contentsRect();
    return QPointF(widgetPosition.x() - leftPadding() - contents.left(),
                   widgetPosition.y() - topPadding() - contents.top());
}

void VelPlotWidget::fitToData(double margin)
{
    fitToData(d->plotObjects, margin);
}

void VelPlotWidget::fitToData(const QList<VelPlotObject *> &objects, double margin)
{
    DataBounds bounds(d->logarithmic);
    for (const VelPlotObject *object : objects) {
        if (object)
            addDataBounds(*object, bounds);
    }
    if (!bounds.hasX() && !bounds.hasY())
        return;
    const QRectF before = d->dataRect;
    const QRectF limits = fittedLimits(bounds, margin, before);
    setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    if (!d->secondaryDataRect.isNull()) {
        const QRectF s = followed(before, d->dataRect, d->secondaryDataRect, d->logarithmic);
        setSecondaryLimits(s.left(), s.right(), s.top(), s.bottom());
    }
}

QList<VelPlotPoint *> VelPlotWidget::pointsUnderPoint(const QPoint &p) const
{
    return d->hitTester.pointsNear(p, d->plotObjects, d->mapping(d->dataRect), d->pixRect);
}

bool VelPlotWidget::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QFrame::event(e);
    // A bare QEvent of this type carries no position.
    const auto *help = dynamic_cast<QHelpEvent *>(e);
    if (d->objectToolTipShown && help) {
        const QRect contents = contentsRect();
        const auto plotCoordinate = [](qint64 v) {
            return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
        };
        const QPoint at(plotCoordinate(qint64(help->pos().x()) - leftPadding() - contents.left()),
                        plotCoordinate(qint64(help->pos().y()) - topPadding() - contents.top()));
        const QList<VelPlotPoint *> hits = pointsUnderPoint(at);
        if (!hits.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(hits.first()->label()), this,
                               QRect(), -1);
    }
    e->accept();
    return true;
}

void VelPlotWidget::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, d->antialiasing);
    painter.fillRect(rect(), d->backgroundColor);
    // Fitted paddings follow the texts as they are now, before the painter is moved by them.
    if (d->isFitted())
        setPixRect();
    // Pixel centres: a 1-pixel line at a whole coordinate covers exactly one pixel row.
    const QRect contents = contentsRect();
    // In double: a padding near INT_MAX plus a frame overflows int.
    painter.translate(double(contents.left()) + leftPadding() + 0.5,
                      double(contents.top()) + topPadding() + 0.5);
    setPixRect();
    // The plot area's pixels are centred on whole coordinates here, so its clip starts
    // half a pixel before them; pixRect itself would round to one pixel further on. An
    // empty plot area, whatever the sign of its size, clips away every data set.
    const QRectF clip = d->pixRect.isEmpty()
            ? QRectF()
            : QRectF(d->pixRect).translated(-0.5, -0.5);
    painter.setClipRect(clip, Qt::ReplaceClip);
    painter.setClipping(true);
    resetPlotMask();
    // A label search reads the marks of everything drawn before it, and no one else
    // during the paint.
    qsizetype lastLabelled = -1;
    qsizetype mostLabels = 0;
    for (qsizetype i = 0; i < d->plotObjects.size(); ++i) {
        const qsizetype labelled = VelPlotObject::Private::get(d->plotObjects.at(i))->labelledCount;
        if (labelled > 0)
            lastLabelled = i;
        mostLabels = std::max(mostLabels, labelled);
    }
    const PaintContext context = d->paintContext(&painter);
    if (!d->legend || !d->paintWithLegend(&painter, context, lastLabelled >= 0)) {
        for (qsizetype i = 0; i < d->plotObjects.size(); ++i)
            paintDataSet(context, *VelPlotObject::Private::get(d->plotObjects.at(i)), i <= lastLabelled);
    }
    d->labels.keepRoomFor(mostLabels);
    painter.setClipping(false);
    drawAxes(&painter);
    if (!d->plotTitle.isEmpty())
        d->drawPlotTitle(&painter);
    painter.end();
}

void VelPlotWidget::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    setPixRect();
    resetPlotMask();
}

void VelPlotWidget::maskRect(const QRectF &rect, float weight)
{
    d->mask.markRect(rect, weight, d->pixRect);
}

void VelPlotWidget::maskAlongLine(const QPointF &from, const QPointF &to, float weight)
{
    d->mask.markLine(from, to, weight, d->pixRect);
}

void VelPlotWidget::placeLabel(QPainter *painter, VelPlotPoint *point)
{
    if (!painter || !point || !painter->isActive())
        return;
    d->labels.placeOne(painter, mapToWidget(point->position()), point->label(), d->pixRect);
}

void VelPlotWidget::drawAxes(QPainter *painter)
{
    if (!painter || !painter->isActive())
        return;
    if (d->gridShown) {
        painter->setPen(d->gridColor);
        const std::optional<HairlineDevice> hairline = hairlineDevice(painter);
        const HairlineDevice *runs = hairline ? &*hairline : nullptr;
        const LogDirections log = effectiveLog(d->logarithmic, d->dataRect);
        forEachGridLine(*axis(BottomAxis), *axis(LeftAxis), scaledLimits(d->dataRect, log), d->pixRect.width(),
                        d->pixRect.height(), [painter, runs](const QLineF &line) { drawLine(painter, line, runs); },
                        log);
    }

    painter->setPen(d->foregroundColor);
    painter->setBrush(Qt::NoBrush);
    painter->setFont(axisFont(painter->font()));
    const std::optional<HairlineDevice> hairline = hairlineDevice(painter);
    for (Axis type : { BottomAxis, LeftAxis, TopAxis, RightAxis })
        d->drawAxis(painter, type, d->axisRange(type), hairline ? &*hairline : nullptr);
}

QImage VelPlotWidget::plotMask() const
{
    return d->mask.image();
}

void VelPlotWidget::setLabelCoverageLimit(double share)
{
    // Negative and NaN shares make no sense as a limit: none is set.
    d->labelCoverageLimit = share >= 0.0 ? share : std::numeric_limits<double>::infinity();
    d->labels.setCoverageLimit(d->labelCoverageLimit);
    update();
}

double VelPlotWidget::labelCoverageLimit() const
{
    return d->labelCoverageLimit;
}

void VelPlotWidget::resetPlotMask()
{
    d->mask.reset(d->pixRect);
}
