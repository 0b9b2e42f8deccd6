// The operations on the widget as a widget: paddings, colours, flags, frame and size,
// showing, events, tool tips, hit tests and the meta-object.
#include "fuzzoperations.h"

#include "fuzzcheck.h"
#include "fuzzlimits.h"

#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VelPlotFuzz {

// Each operation draws its choices and values from the session's byte stream, applies them to the
// shared plot and, in most cases, checks at once what the plot reports back. The order of the
// reads decides what an input means, so moving or adding a read changes what stored inputs do. The
// padding operations also keep the session's own copy of the four paddings, which has to be up to
// date before checkPaddings runs. Resizing a visible plot, showing it and processing events ask
// mayWork first and are skipped when it refuses.
void Session::setPadding()
{
    const int side = in.byte() % 4;
    const int padding = in.integer();
    switch (side) {
    case 0: plot->setLeftPadding(left = padding); break;
    case 1: plot->setBottomPadding(bottom = padding); break;
    case 2: plot->setRightPadding(right = padding); break;
    default: plot->setTopPadding(top = padding); break;
    }
    checkPaddings();
}

void Session::setDefaultPaddings()
{
    plot->setDefaultPaddings();
    // The session's copies go back to -1 together with the widget; otherwise checkPaddings would
    // run with the values of an earlier setPadding.
    left = bottom = right = top = -1;
    checkPaddings();
}

void Session::setColors()
{
    const QColor c = in.color();
    switch (in.byte() % 3) {
    case 0:
        plot->setBackgroundColor(c);
        // QColor's == compares the colour model as well as the components, so the getter has to
        // return the colour as it was given, not converted to another model.
        FUZZ_CHECK(plot->backgroundColor() == c);
        break;
    case 1:
        plot->setForegroundColor(c);
        FUZZ_CHECK(plot->foregroundColor() == c);
        break;
    default:
        plot->setGridColor(c);
        FUZZ_CHECK(plot->gridColor() == c);
        break;
    }
}

void Session::setFlags()
{
    const bool on = in.flag();
    switch (in.byte() % 3) {
    case 0:
        plot->setShowGrid(on);
        FUZZ_CHECK(plot->isGridShown() == on);
        break;
    case 1:
        plot->setAntialiasing(on);
        FUZZ_CHECK(plot->antialiasing() == on);
        break;
    default:
        plot->setObjectToolTipShown(on);
        FUZZ_CHECK(plot->isObjectToolTipShown() == on);
        break;
    }
}

void Session::setFrame()
{
    switch (in.byte() % 4) {
    case 0: plot->setFrameStyle(in.byte()); break;
    case 1: plot->setLineWidth(in.byte() % 16); break;
    case 2: plot->setMidLineWidth(in.byte() % 16); break;
    default: {
        // Margins run from -8 to 39: byte 0 gives -8, byte 47 gives 47 - 8 = 39, and byte 48 wraps
        // round to -8.
        const auto margin = [this] { return int(in.byte() % 48) - 8; };
        // Declarators are evaluated from left to right, so the bytes are read in this order; calls
        // to margin() placed directly in the argument list would have no fixed order.
        const int l = margin(), t = margin(), r = margin(), b = margin();
        plot->setContentsMargins(l, t, r, b);
        break;
    }
    }
    checkPaddings();
}

void Session::resize()
{
    // Any int, negative too, but no side beyond MaxWidgetSide.
    const int w = std::min(in.integer(), MaxWidgetSide);
    const int h = std::min(in.integer(), MaxWidgetSide);
    // A shown widget handles the resize at once.
    if (plot->isVisible() && !mayWork(area(QSize(w, h))))
        return;
    // QWidget keeps the size within its minimum and maximum, so the checks below compare with
    // plot->size() and not with w and h.
    plot->resize(w, h);
    FUZZ_CHECK(plot->sizeHint() == plot->size());
    FUZZ_CHECK(plot->minimumSizeHint() == QSize(150, 150));
}

void Session::showHide()
{
    if (!in.flag())
        plot->hide();
    else if (mayWork(paintArea()))
        plot->show();
}

void Session::processEvents()
{
    // A hidden plot is charged 0 for painting, but mayWork is asked all the same.
    if (mayWork(plot->isVisible() ? paintArea() : 0)) {
        QCoreApplication::processEvents();
        checkPlotObjects();
    }
}

void Session::toolTip()
{
    const uint8_t kind = in.byte() % 4;
    const QPoint at { in.integer(), in.integer() };
    // Only the global position is clamped: an x of 2000000 stays as it is in at and becomes 100000
    // in global.
    const auto onScreen = [](int v) { return std::clamp(v, -100000, 100000); };
    const QPoint global(onScreen(at.x()), onScreen(at.y()));
    if (kind == 0) {
        // A bare event of the type carries no position.
        QEvent e(QEvent::ToolTip);
        // Events start out accepted, so without ignore() the check on isAccepted() would pass even
        // if no handler touched the event.
        e.ignore();
        FUZZ_CHECK(QCoreApplication::sendEvent(plot, &e) && e.isAccepted());
        return;
    }
    QHelpEvent e(QEvent::ToolTip, at, global);
    e.ignore();
    FUZZ_CHECK(QCoreApplication::sendEvent(plot, &e) && e.isAccepted());
    if (kind == 1)
        QToolTip::hideText();
}

void Session::otherEvent()
{
    static const QEvent::Type types[] = { QEvent::StyleChange, QEvent::FontChange,
                                          QEvent::PaletteChange, QEvent::LayoutRequest,
                                          QEvent::ContentsRectChange };
    // The modulus follows the length of the list: byte 7 now gives 7 % 5 = 2, PaletteChange, but
    // with a sixth type it would give 1, FontChange.
    QEvent e(types[in.byte() % std::size(types)]);
    QCoreApplication::sendEvent(plot, &e);
}

void Session::pointsUnderPoint()
{
    const QPoint at { in.integer(), in.integer() };
    const QList<VelPlotPoint *> hits = plot->pointsUnderPoint(at);
    // Within 4 pixels, Manhattan, of the rounded mapped position, halves away from zero.
    QList<VelPlotPoint *> expected;
    for (const VelPlotObject *object : std::as_const(inPlot)) {
        for (VelPlotPoint *point : object->points()) {
            const QPointF m = plot->mapToWidget(point->position());
            // A point mapped to (10.5, 20.4) rounds to (11, 20): from (13, 22) it is 2 + 2 = 4
            // away and counts, from (14, 22) it is 5 away and does not. The sums are in double, so
            // extreme values of at cannot overflow, and a NaN position compares false and is left
            // out.
            if (std::abs(std::round(m.x()) - at.x()) + std::abs(std::round(m.y()) - at.y()) <= 4.0)
                expected.append(point);
        }
    }
    FUZZ_CHECK(sameList(hits, expected));
}

void Session::mapToWidget()
{
    const QPointF m = plot->mapToWidget(QPointF { in.real(), in.real() });
    FUZZ_CHECK(isSingle(m.x()) && isSingle(m.y()));
}

void Session::metaObject()
{
    switch (in.byte() % 5) {
    case 0: { // the writable properties, with their own types
        static const char *const colors[] = { "backgroundColor", "foregroundColor", "gridColor" };
        const char *name = colors[in.byte() % 3];
        const QColor c = in.color();
        // setProperty returns false for a name that is not a declared property but still stores
        // the value as a dynamic one, so reading it back would not reveal a renamed property; the
        // return value does.
        FUZZ_CHECK(plot->setProperty(name, c));
        FUZZ_CHECK(plot->property(name).value<QColor>() == c);
        break;
    }
    case 1: {
        const char *name = in.flag() ? "grid" : "objectToolTip";
        const bool on = in.flag();
        FUZZ_CHECK(plot->setProperty(name, on));
        FUZZ_CHECK(plot->property(name).toBool() == on);
        break;
    }
    case 2: { // the paddings read as their getters do
        FUZZ_CHECK(plot->property("leftPadding").toInt() == plot->leftPadding());
        FUZZ_CHECK(plot->property("rightPadding").toInt() == plot->rightPadding());
        FUZZ_CHECK(plot->property("topPadding").toInt() == plot->topPadding());
        FUZZ_CHECK(plot->property("bottomPadding").toInt() == plot->bottomPadding());
        break;
    }
    case 3: {
        const bool on = in.flag();
        if (in.flag()) {
            // The plot lives in the calling thread, so the call is made directly and the getter
            // can be checked straight after.
            FUZZ_CHECK(QMetaObject::invokeMethod(plot, "setShowGrid", Q_ARG(bool, on)));
            FUZZ_CHECK(plot->isGridShown() == on);
        } else {
            FUZZ_CHECK(QMetaObject::invokeMethod(plot, "setObjectToolTipShown", Q_ARG(bool, on)));
            FUZZ_CHECK(plot->isObjectToolTipShown() == on);
        }
        break;
    }
    default: { // generic construction, as Designer and scripts do it
        const QMetaType type = QMetaType::fromName("VelPlotWidget");
        FUZZ_CHECK(type.isValid());
        void *made = type.create();
        FUZZ_CHECK(made && qobject_cast<VelPlotWidget *>(static_cast<QObject *>(made)));
        // destroy() both destructs the widget and frees its memory, which create() left to the
        // caller.
        type.destroy(made);
        break;
    }
    }
}

} // namespace VelPlotFuzz
