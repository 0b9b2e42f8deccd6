// The operations that paint, lay out the plot area or mark its mask.
#include "fuzzoperations.h"

#include "fuzzcheck.h"
#include "fuzzlimits.h"

#include <VelPlotObject.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VelPlotFuzz {

namespace {

// Any byte is valid: there are seven formats, so 9 gives index 2, Format_RGB32.
QImage::Format renderFormat(uint8_t b)
{
    static const QImage::Format formats[] = {
        QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB32,
        QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_Grayscale8,
        QImage::Format_RGBA64_Premultiplied,
    };
    return formats[b % std::size(formats)];
}

} // namespace

void Session::render()
{
    // The result lies between 1 and the plot's width: at width 400 a value of 1000 gives 1 + 200 =
    // 201. The inner max keeps the modulo from dividing by zero when the plot has no width.
    const int w = std::max(1, 1 + in.u16() % std::max(1, plot->width()));
    const int h = std::max(1, 1 + in.u16() % std::max(1, plot->height()));
    const bool whole = in.flag();
    const QImage::Format format = renderFormat(in.byte());
    static const double ratios[] = { 1.0, 1.25, 2.0, 3.0 };
    const double ratio = ratios[in.byte() % std::size(ratios)];
    // Each coordinate runs from -16 to 15, so the plot can start outside the image or leave a
    // strip of it unpainted.
    const QPoint offset { int(in.byte() % 32) - 16, int(in.byte() % 32) - 16 };
    // The values 0 to 3 cover each combination of DrawWindowBackground and DrawChildren.
    const auto flags = QWidget::RenderFlags::fromInt(in.byte() % 4);
    // All values are read before this return, so the bytes that render() takes do not depend on
    // the plot's size or the work left.
    if (plot->width() <= 0 || plot->height() <= 0 || !mayWork(paintArea()))
        return;
    // The image is never larger than the widget, so the cap on sizes bounds it too.
    QImage image(whole ? plot->size() : QSize(w, h), format);
    // The ratio does not enlarge the image: 400 pixels at ratio 2 hold 200 logical units, so a
    // whole-size image then shows only part of the plot.
    image.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels, and without the background flag the plot may not
    // cover them all.
    image.fill(Qt::darkCyan);
    plot->render(&image, offset, QRegion(), flags);
    checkPlotObjects();
    checkPixRect();
}

void Session::setPixRect()
{
    plot->setPixRect();
    checkPixRect();
}

void Session::resetPlotMask()
{
    if (!mayWork(plotArea()))
        return;
    plot->resetPlotMask();
    const QRect r = plot->pixRect();
    const QImage mask = plot->plotMask();
    // For a plot area of 300 by 200 the mask must have that size and be black at both (0, 0) and
    // (299, 199). An empty area must give a null mask.
    if (r.width() > 0 && r.height() > 0) {
        FUZZ_CHECK(mask.size() == r.size());
        FUZZ_CHECK(mask.pixel(0, 0) == qRgb(0, 0, 0));
        FUZZ_CHECK(mask.pixel(r.width() - 1, r.height() - 1) == qRgb(0, 0, 0));
    } else {
        FUZZ_CHECK(mask.isNull());
    }
}

void Session::maskRect()
{
    // Braces fix the order of the four reads as x, y, width and height; call parentheses would
    // leave it open. The values may be negative, infinite or NaN.
    const QRectF r { in.real(), in.real(), in.real(), in.real() };
    const float weight = float(in.real());
    if (mayWork(plotArea()))
        plot->maskRect(r, weight);
}

void Session::maskAlongLine()
{
    const QPointF from { in.real(), in.real() };
    const QPointF to { in.real(), in.real() };
    plot->maskAlongLine(from, to, float(in.real()));
}

void Session::drawDirectly()
{
    const int w = 1 + in.u16() % MaxWidgetSide;
    const int h = 1 + in.u16() % MaxWidgetSide;
    const uint8_t what = in.byte() % 4;
    const uint8_t how = in.byte() % 4; // 0 with a painter that is not active, 1 with null
    const QPointF origin { in.real(), in.real() };
    const bool antialiased = in.flag();
    VelPlotObject *object = anyObject();
    VelPlotPoint *point = in.flag() ? anyPoint() : nullptr;
    // The work asked for is twice the plot area, as the image can be as large as that area and the
    // default case resets the mask as well.
    if (!mayWork(2 * plotArea()))
        return;
    // An image of the plot area's size (capped), as the paint cycle draws into.
    const QRect area = plot->pixRect();
    // An empty plot area still gives a 1 by 1 image, which a painter can open. As w and h are at
    // least 1, the bounds given to clamp are never reversed.
    QImage image(std::clamp(area.width(), 1, w), std::clamp(area.height(), 1, h),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter;
    if (how >= 2) {
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        // Only mode 3 moves the painter, and an origin with an infinite or NaN coordinate leaves
        // it where it is.
        if (how == 3 && std::isfinite(origin.x()) && std::isfinite(origin.y()))
            painter.translate(origin);
    }
    QPainter *const p = how == 1 ? nullptr : &painter;
    switch (what) {
    case 0:
        // The data set is drawn twice, with the plot and with no widget at all, and is skipped if
        // there was none to pick.
        if (object) {
            object->draw(p, plot);
            object->draw(p, nullptr);
        }
        break;
    case 1: plot->placeLabel(p, point); break;
    case 2: plot->drawAxes(p); break;
    default:
        // The mask is reset before the data sets are drawn and the axes come last. A data set
        // listed twice in inPlot is drawn twice.
        plot->resetPlotMask();
        for (VelPlotObject *o : std::as_const(inPlot))
            o->draw(p, plot);
        plot->drawAxes(p);
        break;
    }
    // The painter must finish before the image it draws on goes away, and ending one that was
    // never begun would make Qt warn.
    if (painter.isActive())
        painter.end();
}

} // namespace VelPlotFuzz
