#pragma once

// Places point labels where they cover the least of what is already drawn: measures them,
// searches the plot mask for their places, marks them there and draws them, one after the
// other, since every label avoids the labels before it.

#include "VelPlotThreads_p.h"

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace VelPlotInternal {

class PlotMask;

// How a label's text is laid out in its rectangle.
inline constexpr int LabelTextFlags = Qt::AlignCenter | Qt::TextSingleLine;

// Label rectangles by text, for one font on devices of one resolution. Repainting the
// same labels is the common case, and laying out a short label to measure it costs about
// as much as drawing it. A label's rectangle about any point is its rectangle about
// (0, 0) moved there, to the bit: the layout adds the rectangle's corner last.
class LabelMeasures
{
public:
    // Measures with metrics made for this font and device from now on.
    void use(const QFont &font, const QPaintDevice *device);
    // Also when the fonts that a family resolves to may have changed, or the texts will.
    void clear()
    {
        rects = QHash<QString, QRectF>();
        bytes = 0;
    }
    QRectF about(const QFontMetricsF &metrics, const QPointF &p, const QString &text);

private:
    // Texts are kept by value, so that a text changed since stays alive here: the memory
    // they hold is bounded, and a full table starts again.
    static constexpr qsizetype MaxBytes = 4 << 20;
    QHash<QString, QRectF> rects;
    qsizetype bytes = 0;
    QFont measuredFont;
    int measuredDpiX = -1;
    int measuredDpiY = -1;
};

// The costs one label's search has worked out, by pixel rectangle. The mask does not
// change during a search, and a search comes back to the same rectangles often (after
// every restart, and when a move is undone by the next): about half its costings.
class SearchCosts
{
public:
    // Forgets the costs of the search before.
    void begin();
    // The cost of rect, from memory or else from the mask.
    float of(const QRectF &rect, PlotMask &mask);

private:
    static constexpr size_t Slots = 256;
    struct Entry
    {
        QRect rect;
        float cost;
    };
    std::array<Entry, Slots> entries;
    std::array<quint32, Slots> stamps {};
    quint32 generation = 0;
    size_t count = 0;
};

// Where a label goes: measured on the painter's thread, found and marked possibly on a
// helper thread, then drawn on the painter's thread.
struct LabelPlace
{
    QString text;
    QPointF point; // the mapped point
    bool placed = false; // false: outside the plot area or left out, nothing to draw or mark
    QRectF rect; // measured centred on the point, then moved to its place
    bool framed = false;
    QPointF anchor; // where the line to the point starts, when framed
};

class LabelPlacer
{
public:
    explicit LabelPlacer(PlotMask &mask) : mask(mask) { }
    Q_DISABLE_COPY_MOVE(LabelPlacer)

    // Measures, places, marks and draws one label of a point mapped to point, with the
    // painter's font and pen; nothing for a point outside plotArea.
    void placeOne(QPainter *painter, const QPointF &point, const QString &text, const QRect &plotArea);

    // Many labels, in order: begin() on the painter's thread, then queue() each label
    // there while search() finds their places on one other thread, if any, and finish()
    // draws each label once found, searching itself for those the other thread has not.
    void begin(QPainter *painter, const QRect &plotArea, qsizetype capacity);
    void queue(const QPointF &point, const QString &text);
    void search();
    void finish(QPainter *painter, bool searcherStarted);

    // Leaves out every label whose cheapest place still costs more than share times its
    // area in pixels; infinity leaves out none. Set between paints.
    void setCoverageLimit(double share) { coverageLimit = share; }

    // Keeps the queue's room between paints only for as many labels as a data set has.
    void keepRoomFor(qsizetype labelCount);
    // Forgets the measures, for when the fonts that a family resolves to may have changed.
    void forgetMeasures() { measures.clear(); }
    // Forgets everything kept for labels that have gone.
    void release()
    {
        forgetMeasures();
        keepRoomFor(0);
    }

private:
    void measure(const QFontMetricsF &metrics, const QPointF &point, const QString &text,
                 LabelPlace &place);
    struct Place
    {
        QRectF rect;
        float cost;
    };
    Place cheapestPlace(const QRectF &start);
    bool coveredTooMuch(const Place &place) const;
    void find(LabelPlace &place);
    static void draw(QPainter *painter, const LabelPlace &place);

    PlotMask &mask;
    QRect plotArea;
    double coverageLimit = std::numeric_limits<double>::infinity();
    LabelMeasures measures; // painter's thread only
    SearchCosts costs; // one search at a time

    // The labels measured so far in this paint's queue; blocks are kept between paints.
    struct Queue
    {
        static constexpr size_t Block = 512;
        LabelPlace &at(size_t i) { return blocks[i / Block][i % Block]; }

        std::vector<std::unique_ptr<LabelPlace[]>> blocks;
        std::optional<QFontMetricsF> metrics;
        size_t queued = 0; // by the painter's thread
        std::atomic<size_t> measured { 0 };
        std::atomic<size_t> found { 0 };
        std::atomic<bool> closed { false }; // no label follows
        std::atomic<bool> searcherGone { false };
        Handoff handoff;
    };
    Queue labels;
};

} // namespace VelPlotInternal
