#include "VelPlotWidget.h"

#include "VelPlotAxis.h"
#include "VelPlotObject.h"
#include "VelPlotPoint.h"
#include "pixelrounding_p.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace VelPlotPixels;

namespace {

constexpr int LabelFlags = Qt::AlignCenter | Qt::TextSingleLine;
constexpr float OutsideCost = 10000.0f;

// Orders a pair of limits and widens equal ones to a span of 1, so that no span is zero.
void normaliseLimits(double a, double b, double &low, double &high)
{
    low = a > b ? b : a;
    high = a > b ? a : b;
    if (high == low)
        high = low + 1.0;
}

QRectF normalisedRect(double x1, double x2, double y1, double y2)
{
    double xLow, xHigh, yLow, yHigh;
    normaliseLimits(x1, x2, xLow, xHigh);
    normaliseLimits(y1, y2, yLow, yHigh);
    return QRectF(xLow, yLow, xHigh - xLow, yHigh - yLow);
}

// 4x4 Bayer matrix. The red count holds whole units, so a weight's fractional part adds
// one unit on an evenly spread share of the pixels equal to that fraction, fixed by
// plot-area position: a bar's 0.25 then costs a quarter of a line per pixel on average.
constexpr int Bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

// A mask weight split into the units every pixel gets and the share of the 16 Bayer
// cells that get one more.
struct MaskWeight
{
    explicit MaskWeight(float weight)
    {
        // Anything beyond 255 saturates anyway; NaN marks nothing.
        valid = !std::isnan(weight);
        const double w = valid ? std::clamp(double(weight), -255.0, 255.0) : 0.0;
        whole = int(std::floor(w));
        share = int(std::lround((w - whole) * 16.0));
    }
    int at(int x, int y) const { return whole + (Bayer[y & 3][x & 3] < share ? 1 : 0); }

    bool valid;
    int whole;
    int share;
};

// Adds to the red count of one ARGB32 mask pixel, keeping it within 0 to 255.
inline void addToRed(QRgb &pixel, int amount)
{
    const int red = std::clamp(int((pixel >> 16) & 0xff) + amount, 0, 255);
    pixel = (pixel & 0xff00ffffu) | (QRgb(red) << 16);
}

} // namespace

class VelPlotWidget::Private
{
public:
    explicit Private(VelPlotWidget *qq) : q(qq) { }

    void updateDataRect(double x1, double x2, double y1, double y2);
    void setSecondaryTickMarks(const QRectF &rect);
    void dropPlotObjects();
    int effectivePadding(int padding, Axis side) const;
    float rectCost(const QRectF &rect) const;
    // Mask pixels that may be written: the plot area, and never beyond the image, which
    // only follows the plot area at resetPlotMask().
    QRect markableArea() const { return pixRect & plotMask.rect(); }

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
    QImage plotMask;
};

void VelPlotWidget::Private::updateDataRect(double x1, double x2, double y1, double y2)
{
    dataRect = normalisedRect(x1, x2, y1, y2);
    q->axis(LeftAxis)->setTickMarks(dataRect.y(), dataRect.height());
    q->axis(BottomAxis)->setTickMarks(dataRect.x(), dataRect.width());
    if (secondaryDataRect.isNull())
        setSecondaryTickMarks(dataRect);
}

void VelPlotWidget::Private::setSecondaryTickMarks(const QRectF &rect)
{
    q->axis(RightAxis)->setTickMarks(rect.y(), rect.height());
    q->axis(TopAxis)->setTickMarks(rect.x(), rect.width());
}

// The flag is read now, at the drop, not when the objects were added.
void VelPlotWidget::Private::dropPlotObjects()
{
    if (autoDeletePlotObjects)
        qDeleteAll(plotObjects);
    plotObjects.clear();
}

int VelPlotWidget::Private::effectivePadding(int padding, Axis side) const
{
    if (padding >= 0)
        return padding;
    const VelPlotAxis *a = q->axis(side);
    if (!a || !a->isVisible() || !a->areTickLabelsShown())
        return 20;
    return a->label().isEmpty() ? 40 : 60;
}

float VelPlotWidget::Private::rectCost(const QRectF &rect) const
{
    const std::optional<QRect> pixels = toPixels(rect);
    if (!pixels || !plotMask.rect().contains(*pixels))
        return OutsideCost;
    const QRect r = pixels->normalized();
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(plotMask.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            sum += (line[x] >> 16) & 0xff;
    }
    return float(sum);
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

    d->updateDataRect(0.0, 1.0, 0.0, 1.0);
}

VelPlotWidget::~VelPlotWidget()
{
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
    if (d->autoDeletePlotObjects)
        delete old;
    d->plotObjects[i] = object;
    update();
}

void VelPlotWidget::resetPlot()
{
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

void VelPlotWidget::setPixRect()
{
    const QRect contents = contentsRect();
    // Paddings may be as large as int allows: subtract in 64 bits, and keep the size
    // where QRect's own arithmetic cannot overflow. Zero or negative is an empty area.
    const auto extent = [](qint64 size) {
        return int(std::clamp<qint64>(size, -qint64(FarAway), qint64(FarAway)));
    };
    const int w = extent(qint64(contents.width()) - leftPadding() - rightPadding());
    const int h = extent(qint64(contents.height()) - topPadding() - bottomPadding());
    d->pixRect = QRect(0, 0, w, h);
}

QRect VelPlotWidget::pixRect() const
{
    return d->pixRect;
}

QPointF VelPlotWidget::mapToWidget(const QPointF &p) const
{
    const QRectF &data = d->dataRect;
    const QRect &pix = d->pixRect;
    const double pw = double(pix.right() - pix.left() + 1);
    const double ph = double(pix.bottom() - pix.top() + 1);
    // Operands in this order: difference, times pixels, divided by the data span, plus offset.
    const double px = (p.x() - data.x()) * pw / data.width() + pix.left();
    const double py = (data.y() + data.height() - p.y()) * ph / data.height() + pix.top();
    // Callers see single-precision positions, the hit test among them.
    return QPointF(toSingle(px), toSingle(py));
}

void VelPlotWidget::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    setPixRect();
    resetPlotMask();
}

void VelPlotWidget::maskRect(const QRectF &rect, float weight)
{
    const std::optional<QRect> pixels = toPixels(rect);
    const MaskWeight amount(weight);
    if (!pixels || !amount.valid)
        return;
    // The rectangle's last column and row stay unmarked.
    const QRect area = *pixels & d->markableArea();
    for (int y = area.top(); y < area.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(d->plotMask.scanLine(y));
        for (int x = area.left(); x < area.right(); ++x)
            addToRed(line[x], amount.at(x, y));
    }
}

void VelPlotWidget::maskAlongLine(const QPointF &from, const QPointF &to, float weight)
{
    if (std::isnan(from.x()) || std::isnan(from.y()) || std::isnan(to.x()) || std::isnan(to.y()))
        return;
    if (!containsRounded(d->pixRect, from) && !containsRounded(d->pixRect, to))
        return;
    const MaskWeight amount(weight);
    if (!amount.valid)
        return;

    const QRect area = d->markableArea();
    const double m = (to.y() - from.y()) / (to.x() - from.x());
    const double c = from.y() - m * from.x();
    const bool vertical = from.x() == to.x() && from.y() != to.y();
    const bool byRows = m > 1.0 || m < -1.0 || vertical;
    const bool zeroLength = from.x() == to.x() && from.y() == to.y(); // exact, not fuzzy

    // Walk the major axis between the truncated ends, both included, but only where it
    // overlaps the plot area: steps outside it would mark nothing, and far-away ends
    // would take for ever.
    const double a = std::trunc(byRows ? from.y() : from.x());
    const double b = std::trunc(byRows ? to.y() : to.x());
    const double first = std::max(std::min(a, b), double(byRows ? area.top() : area.left()));
    const double last = std::min(std::max(a, b), double(byRows ? area.bottom() : area.right()));
    if (!(first <= last))
        return;
    const double minorLow = byRows ? area.left() : area.top();
    const double minorHigh = byRows ? area.right() : area.bottom();
    uchar *const bits = d->plotMask.bits();
    const qsizetype stride = d->plotMask.bytesPerLine();
    for (int i = int(first); i <= int(last); ++i) {
        double minor;
        if (byRows)
            minor = vertical ? std::trunc(from.x()) : std::trunc((i - c) / m);
        else
            minor = zeroLength ? std::trunc(from.y()) : std::trunc(m * i + c);
        if (!(minor >= minorLow && minor <= minorHigh))
            continue;
        const int x = byRows ? int(minor) : i;
        const int y = byRows ? i : int(minor);
        addToRed(reinterpret_cast<QRgb *>(bits + y * stride)[x], amount.at(x, y));
    }
}

void VelPlotWidget::placeLabel(QPainter *painter, VelPlotPoint *point)
{
    if (!painter || !point || !painter->isActive())
        return;
    const QPointF p = mapToWidget(point->position());
    if (!containsRounded(d->pixRect, p))
        return;

    const QString label = point->label();
    const QFontMetricsF metrics(painter->font(), painter->device());
    const QRectF start = metrics.boundingRect(QRectF(p.x(), p.y(), 1.0, 1.0), LabelFlags, label);
    const double w = start.width();
    const double h = start.height();
    // Held in single precision, through toSingle() so that no optimiser drops the rounding.
    const float threshold = float(toSingle((w * 0.05) * h));
    const double hStep = toSingle(w * 0.5);
    const double vStep = toSingle(h * 0.5);
    // Down, up, left, right: the order of evaluation and of ties.
    const std::array<QPointF, 4> moves = { QPointF(0.0, vStep), QPointF(0.0, -vStep),
                                           QPointF(-hStep, 0.0), QPointF(hStep, 0.0) };

    const float startCost = d->rectCost(start);
    QRectF current = start;
    float cost = startCost;
    std::array<bool, 4> tried = {};
    bool firstStep = true;
    bool haveBest = false;
    QRectF best;
    float bestCost = 0.0f;
    // Ends: every move lowers the cost strictly, and each first step from the start
    // rectangle rules out at least one more direction for the next.
    while (cost > threshold) {
        std::array<float, 4> costs;
        for (int i = 0; i < 4; ++i)
            costs[i] = d->rectCost(current.translated(moves[i]));

        int chosen = -1;
        for (int i = 0; i < 4; ++i) {
            if (firstStep && tried[i])
                continue;
            if (!(costs[i] < cost)) {
                if (firstStep)
                    tried[i] = true;
                continue;
            }
            if (chosen < 0 || costs[i] < costs[chosen])
                chosen = i;
        }

        if (chosen >= 0) {
            if (firstStep)
                tried[chosen] = true;
            current.translate(moves[chosen]);
            cost = costs[chosen];
            firstStep = false;
            continue;
        }

        if (!haveBest || cost < bestCost) {
            best = current;
            bestCost = cost;
            haveBest = true;
        }
        if (std::all_of(tried.begin(), tried.end(), [](bool t) { return t; })) {
            current = best;
            break;
        }
        current = start;
        cost = startCost;
        firstStep = true;
    }

    painter->drawText(current, LabelFlags, label);

    const float dx = float(toSingle(p.x() - (current.x() + w / 2)));
    const float dy = float(toSingle(p.y() - (current.y() + h / 2)));
    if (std::sqrt(dx * dx + dy * dy) > 20.0f) {
        painter->setBrush(QBrush());
        painter->drawRoundedRect(current, 25, 25, Qt::RelativeSize);
        // The corner or edge midpoint nearest to the point, or the centre when the point
        // lies within the label.
        const auto anchor = [](double p, double low, double size) {
            return toSingle(p > low + size ? low + size : p < low ? low : low + size / 2);
        };
        painter->drawLine(QLineF(QPointF(anchor(p.x(), current.x(), w),
                                         anchor(p.y(), current.y(), h)),
                                 p));
    }

    maskRect(current, 1.0f);
}

QImage VelPlotWidget::plotMask() const
{
    return d->plotMask;
}

void VelPlotWidget::resetPlotMask()
{
    // Cleared means a red count of 0 everywhere: opaque black.
    d->plotMask = QImage(d->pixRect.width(), d->pixRect.height(), QImage::Format_ARGB32);
    d->plotMask.fill(QColor(Qt::black).rgba());
}
