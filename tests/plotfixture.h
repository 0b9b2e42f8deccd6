#pragma once

// A plot whose protected drawing operations tests may call, and an image to paint its
// plot area into, as the paint cycle does.

#include <VelPlotWidget.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>

class TestPlot : public VelPlotWidget
{
public:
    using VelPlotWidget::maskAlongLine;
    using VelPlotWidget::maskRect;
    using VelPlotWidget::placeLabel;
    using VelPlotWidget::plotMask;

    // A plot area of exactly width by height pixels (no frame, no paddings), with the
    // data limits 0 to width and 0 to height, so that data x is pixel x and data y is
    // height - pixel y.
    TestPlot(int width = 100, int height = 100)
    {
        setFrameStyle(QFrame::NoFrame);
        setLeftPadding(0);
        setRightPadding(0);
        setTopPadding(0);
        setBottomPadding(0);
        resize(width, height);
        setLimits(0, width, 0, height);
        setPixRect();
        resetPlotMask();
    }

    int red(int x, int y) const { return qRed(plotMask().pixel(x, y)); }

    // Pixels whose red count is not 0, and the sum of all red counts.
    int markedCount() const
    {
        const QImage mask = plotMask();
        int n = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                n += qRed(mask.pixel(x, y)) > 0 ? 1 : 0;
        return n;
    }
    qint64 redSum(const QRect &r) const
    {
        const QImage mask = plotMask();
        qint64 sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += qRed(mask.pixel(x, y));
        return sum;
    }
    qint64 redSum() const { return redSum(plotMask().rect()); }
};

// The plot area's picture: a black image of the plot area's size with an active painter
// whose origin is the plot area's top-left pixel, without antialiasing.
class PlotCanvas
{
public:
    explicit PlotCanvas(const TestPlot &plot)
        : image(plot.pixRect().size(), QImage::Format_ARGB32)
    {
        image.fill(Qt::black);
        painter.begin(&image);
    }

    // Ends painting and returns the picture.
    const QImage &finish()
    {
        if (painter.isActive())
            painter.end();
        return image;
    }

    // The smallest rectangle holding every pixel that is not black.
    QRect inkBounds()
    {
        finish();
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    // The number of pixels of colour c.
    int count(QColor c)
    {
        finish();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == c.rgb() ? 1 : 0;
        return n;
    }

    QImage image;
    QPainter painter;
};

// Whether any pixel within one pixel of p (rounded) is not black.
inline bool litNear(const QImage &image, const QPointF &p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixel(q) != qRgb(0, 0, 0))
                return true;
        }
    return false;
}

// How many pixels of two images of one size differ.
// Pixels of two images of one size that differ, or, given tolerance, that differ by more
// than that in a channel.
inline int differingPixels(const QImage &a, const QImage &b, int tolerance = -1)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (tolerance < 0) {
                n += p != q ? 1 : 0;
                continue;
            }
            const bool off = std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                    || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance;
            n += off ? 1 : 0;
        }
    }
    return n;
}

// A frameless widget of 440 by 300 pixels whose plot area is 380 by 240 at (40, 20), as
// the navigation and picking tests drive it.
inline void layOutForGestures(VelPlotWidget &widget)
{
    widget.setFrameStyle(QFrame::NoFrame);
    widget.setLeftPadding(40);
    widget.setRightPadding(20);
    widget.setTopPadding(20);
    widget.setBottomPadding(40);
    widget.resize(440, 300);
}
