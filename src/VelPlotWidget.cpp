#include "VelPlotWidget.h"

#include "VelPlotAxis.h"
#include "VelPlotObject.h"

#include <QtCore/QHash>
#include <QtGui/QImage>

namespace {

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

} // namespace

class VelPlotWidget::Private
{
public:
    explicit Private(VelPlotWidget *qq) : q(qq) { }

    void updateDataRect(double x1, double x2, double y1, double y2);
    void setSecondaryTickMarks(const QRectF &rect);
    void dropPlotObjects();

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

void VelPlotWidget::resetPlotMask()
{
    // Cleared means a red count of 0 everywhere: opaque black.
    d->plotMask = QImage(d->pixRect.width(), d->pixRect.height(), QImage::Format_ARGB32);
    d->plotMask.fill(QColor(Qt::black).rgba());
}
