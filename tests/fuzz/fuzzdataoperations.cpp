// The operations on limits, data sets, loose points and the plot's list of data sets.
#include "fuzzoperations.h"

#include "fuzzcheck.h"
#include "fuzzlimits.h"

#include <VelPlotAxis.h>
#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <algorithm>
#include <cmath>

namespace VelPlotFuzz {

// Limits may come in either order: 5 and 2 must give a left edge of 2, and equal limits 3 and 3
// must still start at 3. NaN is left out because it has no order for std::min() to go by.
void Session::setLimits()
{
    const double x1 = in.real(), x2 = in.real(), y1 = in.real(), y2 = in.real();
    plot->setLimits(x1, x2, y1, y2);
    const QRectF r = plot->dataRect();
    if (!std::isnan(x1) && !std::isnan(x2) && !std::isnan(y1) && !std::isnan(y2))
        FUZZ_CHECK(r.x() == std::min(x1, x2) && r.y() == std::min(y1, y2));
}

void Session::setSecondaryLimits()
{
    const double x1 = in.real(), x2 = in.real(), y1 = in.real(), y2 = in.real();
    plot->setSecondaryLimits(x1, x2, y1, y2);
    // Equal limits are widened, so that secondary limits, once set, count as set.
    FUZZ_CHECK(!plot->secondaryDataRect().isNull() || (unwidened(x1, x2) && unwidened(y1, y2)));
}

void Session::clearSecondaryLimits()
{
    plot->clearSecondaryLimits();
    FUZZ_CHECK(plot->secondaryDataRect().isNull());
}

// Reads the arguments before testing the limit and whichever constructor is chosen, so unused ones
// take their input too. The counter also rises on refused calls. A new object belongs to the
// harness, in own, until the plot takes it.
void Session::newObject()
{
    const QColor color = in.color();
    const auto types = VelPlotObject::PlotTypes::fromInt(in.integer());
    const double size = in.real();
    const auto style = VelPlotObject::PointStyle(in.integer());
    if (objects++ >= MaxObjects)
        return;
    VelPlotObject *object = nullptr;
    switch (in.byte() % 4) {
    case 0: object = new VelPlotObject; break;
    case 1: object = new VelPlotObject(color); break;
    case 2: object = new VelPlotObject(color, types); break;
    default: object = new VelPlotObject(color, types, size, style); break;
    }
    FUZZ_CHECK(object->points().isEmpty());
    own.append(object);
}

// Deletes only objects the harness still owns, never one in the plot; taking it from the list
// first leaves no dangling entry.
void Session::deleteObject()
{
    if (!own.isEmpty())
        delete own.takeAt(in.index(own.size()));
}

void Session::newPoint()
{
    const double x = in.real(), y = in.real(), width = in.real();
    const QString label = in.text();
    if (points++ >= MaxPoints)
        return;
    VelPlotPoint *point = nullptr;
    switch (in.byte() % 5) {
    case 0: point = new VelPlotPoint; break;
    case 1: point = new VelPlotPoint(x, y); break;
    case 2: point = new VelPlotPoint(x, y, label, width); break;
    case 3: point = new VelPlotPoint(QPointF(x, y)); break;
    default: point = new VelPlotPoint(QPointF(x, y), label, width); break;
    }
    ownPoints.append(point);
}

void Session::deletePoint()
{
    if (!ownPoints.isEmpty())
        delete ownPoints.takeAt(in.index(ownPoints.size()));
}

// The object may be null, which the plot must ignore: inPlot, the harness's copy of the plot's
// list, then stays as it was.
void Session::addPlotObject()
{
    VelPlotObject *object = takeOwn();
    // The same object twice only while no drop can delete it.
    if (!object && !autoDelete && !inPlot.isEmpty() && in.flag())
        object = inPlot.at(in.index(inPlot.size()));
    plot->addPlotObject(object);
    if (object)
        inPlot.append(object);
    checkPlotObjects();
}

// Adds up to five entries at once. Nulls among them are passed on but skipped in inPlot, so the
// order of the others has to hold.
void Session::addPlotObjects()
{
    QList<VelPlotObject *> list;
    const int n = in.byte() % 6;
    for (int i = 0; i < n; ++i)
        list.append(takeOwn());
    plot->addPlotObjects(list);
    for (VelPlotObject *object : std::as_const(list)) {
        if (object)
            inPlot.append(object);
    }
    checkPlotObjects();
}

void Session::replacePlotObject()
{
    const uint8_t s = in.byte();
    // Mostly 0 up to the list's size, the last being one past the end: with three objects, 7 % 4
    // gives 3. From 224 on it is any integer, unless the list is empty, when it is 0 and still out
    // of range.
    const int index = s < 224 || inPlot.isEmpty() ? int(s % (inPlot.size() + 1)) : in.integer();
    VelPlotObject *object = nullptr;
    const bool valid = index >= 0 && index < inPlot.size();
    switch (in.byte() % 4) {
    case 0: break; // null
    case 1: // the object already there
        if (valid)
            object = inPlot.at(index);
        break;
    case 2: // one that stands elsewhere, only while no drop can delete it twice
        if (!autoDelete && !inPlot.isEmpty())
            object = inPlot.at(in.index(inPlot.size()));
        break;
    default:
        if (!own.isEmpty())
            object = own.at(in.index(own.size()));
        break;
    }
    plot->replacePlotObject(index, object);
    // A bad index, a null or the object already there must change nothing. Otherwise the new
    // object leaves own, where one already in the plot isn't found, and the old one counts as
    // dropped.
    if (valid && object && inPlot.at(index) != object) {
        VelPlotObject *old = inPlot.at(index);
        inPlot[index] = object;
        own.removeOne(object);
        dropped({ old });
    }
    checkPlotObjects();
}

void Session::removeAllPlotObjects()
{
    plot->removeAllPlotObjects();
    droppedAll();
    checkPlotObjects();
}

// Turning it on is refused while an object is listed twice; the adding and replacing operations
// make duplicates only while it is off. Together they keep each object listed once whenever drops
// delete.
void Session::setAutoDelete()
{
    const bool on = in.flag();
    if (on && hasDuplicates())
        return; // a drop would delete an object twice
    plot->setAutoDeletePlotObjects(on);
    autoDelete = on;
}

// Drops all data sets and must bring back the unit limits, empty axis labels and hidden tick
// labels at the right and top. Unlike recreate(), it leaves autoDelete as it was.
void Session::resetPlot()
{
    if (!mayWork(plotArea())) // it recreates the mask
        return;
    plot->resetPlot();
    droppedAll();
    checkPlotObjects();
    FUZZ_CHECK(plot->secondaryDataRect().isNull());
    FUZZ_CHECK(plot->dataRect() == QRectF(0, 0, 1, 1));
    for (int i = 0; i < 4; ++i)
        FUZZ_CHECK(plot->axis(VelPlotWidget::Axis(i))->label().isEmpty());
    FUZZ_CHECK(!plot->axis(VelPlotWidget::RightAxis)->areTickLabelsShown());
    FUZZ_CHECK(!plot->axis(VelPlotWidget::TopAxis)->areTickLabelsShown());
    checkPaddings();
}

void Session::recreate()
{
    // The old plot has to go before its pointer is overwritten. The counters of objects and points
    // run on, so their limits span all plots of the session.
    dropPlot();
    plot = new FuzzPlot;
    autoDelete = true;
    left = bottom = right = top = -1;
}

} // namespace VelPlotFuzz
