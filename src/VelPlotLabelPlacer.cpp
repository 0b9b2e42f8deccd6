#include "VelPlotLabelPlacer_p.h"

#include "VelPlotMapping_p.h"
#include "VelPlotMask_p.h"
#include "VelPlotSimd_p.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace VelPlotInternal {

void LabelMeasures::use(const QFont &font, const QPaintDevice *device)
{
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    if (font == measuredFont && dpiX == measuredDpiX && dpiY == measuredDpiY)
        return;
    clear();
    measuredFont = font;
    measuredDpiX = dpiX;
    measuredDpiY = dpiY;
}

QRectF LabelMeasures::about(const QFontMetricsF &metrics, const QPointF &p, const QString &text)
{
    auto known = rects.constFind(text);
    if (known == rects.cend()) {
        // A text's characters, and about what an entry of the table takes besides.
        const qsizetype size = text.capacity() * qsizetype(sizeof(QChar)) + 64;
        if (bytes + size > MaxBytes)
            clear();
        bytes += size;
        known = rects.insert(text, metrics.boundingRect(QRectF(0.0, 0.0, 1.0, 1.0), LabelTextFlags, text));
    }
    const QRectF &r = *known;
    return QRectF(p.x() + r.x(), p.y() + r.y(), r.width(), r.height());
}

void SearchCosts::begin()
{
    if (++generation == 0) {
        stamps.fill(0);
        generation = 1;
    }
    count = 0;
}

float SearchCosts::of(const QRectF &rect, PlotMask &mask)
{
    const std::optional<QRect> pixels = toPixels(rect);
    if (!pixels)
        return OutsideCost;
    const QRect &r = *pixels;
    size_t slot = (uint(r.left()) * 0x9E3779B1u ^ uint(r.top()) * 0x85EBCA77u) >> 24;
    for (size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) % Slots) {
        if (stamps[slot] != generation) {
            const float c = mask.cost(r);
            if (count < Slots * 3 / 4) {
                stamps[slot] = generation;
                entries[slot] = { r, c };
                ++count;
            }
            return c;
        }
        if (entries[slot].rect == r)
            return entries[slot].cost;
    }
    return mask.cost(r);
}

// Measures the label of a mapped point; fonts are best left to the painter's thread.
void LabelPlacer::measure(const QFontMetricsF &metrics, const QPointF &point, const QString &text,
                          LabelPlace &place)
{
    place.point = point;
    place.placed = containsRounded(plotArea, point);
    if (!place.placed)
        return;
    place.text = text;
    place.rect = measures.about(metrics, point, text);
}

// From the rectangle centred on the point, moves half the label's size at a time to the
// cheapest neighbour, and starts again from the centre in a direction not yet tried
// whenever no neighbour is cheaper, until the cost is low enough or every direction has
// been tried; then the cheapest rectangle found wins.
LabelPlacer::Place LabelPlacer::cheapestPlace(const QRectF &start)
{
    const double w = start.width();
    const double h = start.height();
    // Held in single precision, through toSingle() so that no optimiser drops the rounding.
    const float threshold = float(toSingle((w * 0.05) * h));
    const double hStep = toSingle(w * 0.5);
    const double vStep = toSingle(h * 0.5);
    // Down, up, left, right: the order of evaluation and of ties.
    const std::array<QPointF, 4> moves = { QPointF(0.0, vStep), QPointF(0.0, -vStep),
                                           QPointF(-hStep, 0.0), QPointF(hStep, 0.0) };

    costs.begin();
    const float startCost = costs.of(start, mask);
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
        std::array<float, 4> moved;
        int chosen = -1;
        for (int i = 0; i < 4; ++i) {
            if (firstStep && tried[i])
                continue;
            moved[i] = costs.of(current.translated(moves[i]), mask);
            if (!(moved[i] < cost)) {
                if (firstStep)
                    tried[i] = true;
                continue;
            }
            if (chosen < 0 || moved[i] < moved[chosen])
                chosen = i;
        }

        if (chosen >= 0) {
            if (firstStep)
                tried[chosen] = true;
            current.translate(moves[chosen]);
            cost = moved[chosen];
            firstStep = false;
            continue;
        }

        if (!haveBest || cost < bestCost) {
            best = current;
            bestCost = cost;
            haveBest = true;
        }
        if (std::all_of(tried.begin(), tried.end(), [](bool t) { return t; }))
            return { best, bestCost };
        current = start;
        cost = startCost;
        firstStep = true;
    }
    return { current, cost };
}

// The share is the cost per pixel of the rounded rectangle: the mean count over it, so a
// label lying wholly on one line's or one other label's marks has a share of 1.
bool LabelPlacer::coveredTooMuch(const Place &place) const
{
    const std::optional<QRect> pixels = toPixels(place.rect);
    const double area = pixels ? double(pixels->width()) * double(pixels->height()) : 0.0;
    // Not wholly inside the plot area: a label that cannot be read whole.
    if (!pixels || !(area > 0.0) || !plotArea.contains(*pixels))
        return true;
    return double(place.cost) > coverageLimit * area;
}

// Searches the mask for the measured label's place and marks it there. A label that had
// to move far from its point is framed and tied to it by a line.
void LabelPlacer::find(LabelPlace &place)
{
    if (!place.placed)
        return;
    clearUpperVectorHalves(); // after the label before was drawn
    const QPointF p = place.point;
    const double w = place.rect.width();
    const double h = place.rect.height();
    const Place found = cheapestPlace(place.rect);
    if (coverageLimit < std::numeric_limits<double>::infinity() && coveredTooMuch(found)) {
        place.placed = false;
        return;
    }
    const QRectF current = found.rect;
    place.rect = current;
    const float dx = float(toSingle(p.x() - (current.x() + w / 2)));
    const float dy = float(toSingle(p.y() - (current.y() + h / 2)));
    place.framed = std::sqrt(dx * dx + dy * dy) > 20.0f;
    if (place.framed) {
        // The corner or edge midpoint nearest to the point, or the centre when the point
        // lies within the label.
        const auto anchor = [](double p, double low, double size) {
            return toSingle(p > low + size ? low + size : p < low ? low : low + size / 2);
        };
        place.anchor = QPointF(anchor(p.x(), current.x(), w), anchor(p.y(), current.y(), h));
    }
    mask.markRect(current, 1.0f, plotArea);
}

void LabelPlacer::draw(QPainter *painter, const LabelPlace &place)
{
    if (!place.placed)
        return;
    painter->drawText(place.rect, LabelTextFlags, place.text);
    if (place.framed) {
        painter->setBrush(QBrush());
        painter->drawRoundedRect(place.rect, 25, 25, Qt::RelativeSize);
        painter->drawLine(QLineF(place.anchor, place.point));
    }
}

void LabelPlacer::placeOne(QPainter *painter, const QPointF &point, const QString &text,
                           const QRect &area)
{
    plotArea = area;
    LabelPlace place;
    measures.use(painter->font(), painter->device());
    measure(QFontMetricsF(painter->font(), painter->device()), point, text, place);
    find(place);
    draw(painter, place);
}

void LabelPlacer::begin(QPainter *painter, const QRect &area, qsizetype capacity)
{
    plotArea = area;
    measures.use(painter->font(), painter->device());
    labels.metrics.emplace(painter->font(), painter->device());
    constexpr size_t block = Queue::Block;
    const size_t needed = (size_t(std::max<qsizetype>(capacity, 0)) + block - 1) / block;
    labels.blocks.resize(std::max(labels.blocks.size(), needed));
    labels.queued = 0;
    labels.measured.store(0, std::memory_order_relaxed);
    labels.found.store(0, std::memory_order_relaxed);
    labels.closed.store(false, std::memory_order_relaxed);
    labels.searcherGone.store(false, std::memory_order_relaxed);
}

void LabelPlacer::queue(const QPointF &point, const QString &text)
{
    const size_t i = labels.queued;
    const size_t b = i / Queue::Block;
    if (b >= labels.blocks.size())
        labels.blocks.resize(b + 1);
    std::unique_ptr<LabelPlace[]> &block = labels.blocks[b];
    if (!block)
        block = std::make_unique<LabelPlace[]>(Queue::Block);
    measure(*labels.metrics, point, text, labels.at(i));
    labels.queued = i + 1;
    labels.handoff.publish(labels.measured, i + 1);
}

void LabelPlacer::search()
{
    for (size_t i = 0;; ++i) {
        labels.handoff.waitFor([&] {
            return labels.measured.load(std::memory_order_acquire) > i
                    || labels.closed.load(std::memory_order_acquire);
        });
        if (labels.measured.load(std::memory_order_acquire) <= i)
            break;
        find(labels.at(i));
        labels.handoff.publish(labels.found, i + 1);
    }
    labels.handoff.publish(labels.searcherGone, true);
}

void LabelPlacer::finish(QPainter *painter, bool searcherStarted)
{
    labels.handoff.publish(labels.closed, true);
    for (size_t i = 0; i < labels.queued; ++i) {
        if (searcherStarted) {
            labels.handoff.waitFor([&] {
                return labels.found.load(std::memory_order_acquire) > i
                        || labels.searcherGone.load(std::memory_order_acquire);
            });
        }
        LabelPlace &place = labels.at(i);
        // A searcher that has left has made its last mark: the rest are searched here.
        if (!searcherStarted || labels.found.load(std::memory_order_acquire) <= i)
            find(place);
        draw(painter, place);
        place.text = QString(); // kept between paints, the place holds no text
    }
    labels.metrics.reset();
}

void LabelPlacer::keepRoomFor(qsizetype labelCount)
{
    const size_t blocks = (size_t(std::max<qsizetype>(labelCount, 0)) + Queue::Block - 1) / Queue::Block;
    if (labels.blocks.size() > blocks)
        labels.blocks.resize(blocks);
}

} // namespace VelPlotInternal
