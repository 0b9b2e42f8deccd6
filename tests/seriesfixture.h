#pragma once

// Series of every kind the reduction meets, and plots to draw them on.

#include <VelPlotObject.h>
#include <VelPlotWidget.h>

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QPen>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace SeriesFixture {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

enum Kind { NoisySine, RandomWalk, Spikes, FlatRuns, Steps, NaNGaps };

inline QList<QPointF> series(Kind kind, int count)
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    QList<QPointF> points;
    points.reserve(count);
    double walk = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = double(i) / count * 100.0;
        double y = 0.0;
        switch (kind) {
        case NoisySine: y = 40.0 * std::sin(x / 8.0) + 6.0 * noise(random); break;
        case RandomWalk: y = walk += noise(random); break;
        case Spikes: y = i % 4999 == 0 ? 45.0 : i % 7919 == 0 ? -45.0 : 0.5 * noise(random); break;
        case FlatRuns: y = 10.0 * std::floor(i / double(count / 37 + 1)) - 180.0; break;
        case Steps: y = 15.0 * std::floor(4.0 * std::sin(x / 5.0)) + 0.2 * noise(random); break;
        case NaNGaps:
            y = i % 10007 == 0 || (i > count / 3 && i < count / 3 + count / 200)
                    ? NaN
                    : 40.0 * std::sin(x / 8.0) + 6.0 * noise(random);
            break;
        }
        points.append(QPointF(x, y));
    }
    return points;
}

// A plot of 800 by 600 like an application's, without antialiasing.
inline std::unique_ptr<VelPlotWidget> plot(const QRectF &limits)
{
    auto w = std::make_unique<VelPlotWidget>();
    w->resize(800, 600);
    w->setLimits(limits.left(), limits.right(), limits.top(), limits.bottom());
    w->setAntialiasing(false);
    return w;
}

// Adds the whole series to w as one data set of lines drawn with pen: what a reduced one
// is held to.
inline void addWhole(VelPlotWidget &w, const QList<QPointF> &data, const QPen &pen)
{
    auto *object = new VelPlotObject(Qt::white, VelPlotObject::Lines);
    object->setLinePen(pen);
    for (const QPointF &p : data)
        object->addPoint(p);
    w.addPlotObject(object);
}

// The widget's picture in an image of ratio device pixels per widget pixel.
inline QImage render(QWidget &w, double ratio = 1.0)
{
    QImage image(w.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

inline const QPen LinePen(QColor(0, 255, 0), 1);

} // namespace SeriesFixture
