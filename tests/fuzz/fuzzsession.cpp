// What the session knows besides the plot: who owns each data set, how much work the
// input has spent, and the checks that follow from both.
#include "fuzzoperations.h"

#include "fuzzcheck.h"
#include "fuzzlimits.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtCore/QSize>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace VelPlotFuzz {

void Session::droppedAll(const VelPlotObject *theSeries)
{
    dropped(std::exchange(inPlot, {}), theSeries);
}

void Session::dropped(QList<VelPlotObject *> objects, const VelPlotObject *theSeries)
{
    if (autoDelete)
        return; // deleted by the plot
    for (VelPlotObject *object : objects) {
        if (object != theSeries && !inPlot.contains(object) && !own.contains(object))
            own.append(object);
    }
}

void Session::dropped(QList<VelPlotObject *> objects)
{
    dropped(std::move(objects), seriesObject());
}

void Session::dropPlot()
{
    // A series that is the plot's child goes with it, and its data set too.
    const VelPlotObject *theSeries = seriesObject();
    delete plot;
    plot = nullptr;
    droppedAll(theSeries);
}

bool Session::hasDuplicates() const
{
    for (qsizetype i = 0; i < inPlot.size(); ++i) {
        if (inPlot.indexOf(inPlot.at(i), i + 1) >= 0)
            return true;
    }
    return false;
}

VelPlotObject *Session::anyObject()
{
    const qsizetype n = own.size() + inPlot.size();
    if (n == 0)
        return nullptr;
    const int i = in.index(n);
    return i < own.size() ? own.at(i) : inPlot.at(i - own.size());
}

VelPlotPoint *Session::anyPoint()
{
    if (in.flag() && !ownPoints.isEmpty())
        return ownPoints.at(in.index(ownPoints.size()));
    VelPlotObject *object = anyObject();
    if (!object || object->points().isEmpty())
        return nullptr;
    return object->points().at(in.index(object->points().size()));
}

VelPlotObject *Session::takeOwn()
{
    if (own.isEmpty() || in.byte() % 8 == 0)
        return nullptr;
    return own.takeAt(in.index(own.size()));
}

bool Session::mayWork(qint64 pixels)
{
    pixelWork += std::max<qint64>(pixels, 1);
    return pixelWork <= MaxPixelWork;
}

qint64 Session::area(const QSize &size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

qint64 Session::plotArea() const
{
    return area(plot->pixRect().size());
}

// What one paint marks and fills at most: the whole widget a few times, and every
// symbol's square and every bar, each at most the plot area. Huge symbols on
// thousands of points are slow by sheer size, not a hang.
qint64 Session::paintArea() const
{
    qint64 pixels = 3 * area(plot->size());
    // The paint lays out the plot area afresh, at most the widget.
    const qint64 plotPixels = std::max<qint64>(area(plot->size()), 1);
    for (const VelPlotObject *o : plot->plotObjects()) {
        const double side = 2.0 * std::abs(o->size()) + 2.0;
        const qint64 symbol = side < 65536.0 ? std::min(plotPixels, qint64(side * side)) : plotPixels;
        qint64 each = 0;
        if (o->plotTypes() & VelPlotObject::Points)
            each += symbol;
        if (o->plotTypes() & VelPlotObject::Bars)
            each += plotPixels;
        // A series refills its data set before the paint, with all its points at most.
        const qsizetype count = o == seriesObject() ? std::max(o->points().size(), series->size())
                                                    : o->points().size();
        pixels += each * count;
        // A label's search sums the mask under it for a few dozen rectangles.
        for (const VelPlotPoint *p : o->points()) {
            const QString label = p->label();
            if (!label.isEmpty()) {
                const qint64 lines = label.count(QLatin1Char('\n')) + 1;
                const qint64 text = std::min(plotPixels, 10 * label.size() * 16 * lines);
                pixels += 32 * text;
            }
        }
    }
    return pixels;
}

void Session::checkPlotObjects() const
{
    FUZZ_CHECK(sameList(plot->plotObjects(), inPlot));
}

void Session::checkPaddings() const
{
    const int explicitPaddings[] = { left, bottom, right, top };
    const int paddings[] = { plot->leftPadding(), plot->bottomPadding(), plot->rightPadding(),
                             plot->topPadding() };
    for (int i = 0; i < 4; ++i) {
        const VelPlotAxis *a = std::as_const(*plot).axis(VelPlotWidget::Axis(i));
        const int automatic = !a->isVisible() || !a->areTickLabelsShown() ? 20
                : a->label().isEmpty()                                  ? 40
                                                                        : 60;
        if (explicitPaddings[i] >= 0) {
            FUZZ_CHECK(paddings[i] == explicitPaddings[i]);
        } else if (plot->arePaddingsFitted()) {
            FUZZ_CHECK(paddings[i] >= 0); // what the measured texts need
        } else if (VelPlotWidget::Axis(i) == VelPlotWidget::TopAxis && !plot->plotTitle().isEmpty()) {
            FUZZ_CHECK(paddings[i] > automatic); // and the title's room
        } else {
            FUZZ_CHECK(paddings[i] == automatic);
        }
    }
}

void Session::checkPixRect() const
{
    const QRect r = plot->pixRect();
    FUZZ_CHECK(r.left() == 0 && r.top() == 0);
    const QRect contents = plot->contentsRect();
    const qint64 w = qint64(contents.width()) - plot->leftPadding() - plot->rightPadding();
    const qint64 h = qint64(contents.height()) - plot->topPadding() - plot->bottomPadding();
    // Beyond 2^29 pixels only the sign is promised: the area is kept where QRect's
    // arithmetic cannot overflow.
    const auto agrees = [](qint64 want, int got) {
        return std::abs(want) < (1 << 29) ? want == got : (want > 0) == (got > 0);
    };
    FUZZ_CHECK(agrees(w, r.width()) && agrees(h, r.height()));
}

} // namespace VelPlotFuzz
