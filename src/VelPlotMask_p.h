#pragma once

// The plot mask: how much has been drawn on each pixel of the plot area, which the label
// search reads to find the least covered place for a label.
//
// One thread at a time uses a mask: the painter's thread, or the one helper it handed the
// mask to until it waits for that helper again. Debug builds assert it.

#include "VelPlotMapping_p.h"
#include "VelPlotObject_p.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <atomic>
#include <memory>
#include <vector>

namespace VelPlotInternal {

// What a rectangle reaching beyond the mask costs: more than any place inside.
constexpr float OutsideCost = 10000.0f;

// A mark's weight split into the units every pixel gets and the share of the 16 cells of
// a 4x4 Bayer pattern that get one more: the red count holds whole units, so a bar's 0.25
// costs a quarter of a line per pixel on average, spread evenly by plot-area position.
struct MaskWeight
{
    explicit MaskWeight(float weight);
    int at(int x, int y) const
    {
        static constexpr int Bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 },
                                             { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
        return whole + (Bayer[y & 3][x & 3] < share ? 1 : 0);
    }
    bool isUniform() const { return share == 0; }

    bool valid; // NaN marks nothing
    int whole;
    int share;
};

// What one paint drew of a data set and would have marked: kept instead of the marks,
// which are made only when something reads the mask.
struct DeferredMarks
{
    const VelPlotObject::Private *set = nullptr;
    qsizetype count = 0; // the points drawn: points appended since leave these alone
    Mapping mapping;
    QRect plotArea;
    double symbolSize = 0.0;
    bool bars = false;
    bool lines = false;
    bool symbols = false;
};

// The points of a data set as they were drawn, copied when the data set changes while
// its marks are still deferred.
struct DrawnPoints
{
    std::vector<QPointF> positions;
    std::vector<double> barWidths; // only when bars were drawn
};

class PlotMask final : public DataSetObserver
{
public:
    // Writes marks into the mask for as long as it lives: the mask's storage read once for
    // many marks. Marks stay within plotArea and within the mask.
    class Writer
    {
    public:
        void markRect(const QRectF &rect, const MaskWeight &weight) const;
        void markLine(const QPointF &from, const QPointF &to, const MaskWeight &weight) const;

    private:
        friend class PlotMask;
        Writer(PlotMask &mask, const QRect &plotArea);
        void staleSums(int top, int bottom, int left) const;

        uchar *bits;
        qsizetype stride;
        QRect plotArea;
        QRect area; // the pixels that may be written; starts at (0, 0) unless empty
        int *sumsValid; // see PlotMask::sumsValid; null while there are no sums
    };

    PlotMask() = default;
    ~PlotMask();
    Q_DISABLE_COPY_MOVE(PlotMask)

    // Clears the mask, at the size of plotArea when it has pixels, else of none, and
    // forgets the marks deferred so far.
    void reset(const QRect &plotArea);
    QSize size() const { return maskSize; }
    // The mask as an image whose red channel holds the counts.
    QImage image();

    Writer writer(const QRect &plotArea);
    void markRect(const QRectF &rect, float weight, const QRect &plotArea);
    void markLine(const QPointF &from, const QPointF &to, float weight, const QRect &plotArea);
    // The sum of the counts under pixels, or OutsideCost when they reach beyond the mask.
    float cost(const QRect &pixels);
    // Frees what costing keeps for the next search, for when no label is left to search.
    void releaseSums()
    {
        rowSums = std::vector<quint32>();
        sumsValid = std::vector<int>();
    }

    // Keeps what a data set's drawing would mark, to be marked when the mask is read.
    // Painter's thread only.
    void defer(const DeferredMarks &marks);
    // Makes the deferred marks; every read and write of the mask does so first.
    void applyDeferred()
    {
        if (!deferred.empty())
            applyAllDeferred();
    }

    void dataSetChanging(const VelPlotObject::Private &set) override;
    void dataSetDeleting(const VelPlotObject::Private &set) override;

private:
    struct Deferred
    {
        DeferredMarks marks;
        std::unique_ptr<DrawnPoints> drawn; // null while the data set is as it was drawn
    };

    void applyAllDeferred();
    Writer writerAsIs(const QRect &plotArea);
    void forgetDeferred();
    QRect maskRectangle() const { return QRect(QPoint(0, 0), maskSize); }
    float summedCost(const QRect &r);

    // The counts, row by row, a byte each: a quarter of the memory of an image, so that
    // marking and costing touch less. An empty size means the mask has no pixels.
    std::vector<uchar> counts;
    QSize maskSize = QSize(0, 0);
    // Set when the counts are all 0 but not yet cleared: the first marks clear them, on
    // whichever thread makes them, so that the mask sits in that core's cache.
    bool clearPending = false;
    // Running sums along each row, for cost(), made at its first use for a mask size:
    // rows of w + 1 entries, and up to which column each row's still hold.
    std::vector<quint32> rowSums;
    std::vector<int> sumsValid;

    std::vector<Deferred> deferred;
    std::vector<const VelPlotObject::Private *> observed; // data sets this mask observes

#if !defined(QT_NO_DEBUG)
    // The thread using the mask, to catch a second one.
    class Use
    {
    public:
        explicit Use(const PlotMask &mask);
        ~Use();
        Q_DISABLE_COPY_MOVE(Use)

    private:
        const PlotMask &mask;
        bool nested = false;
    };
    mutable std::atomic<Qt::HANDLE> user { nullptr };
#endif
};

} // namespace VelPlotInternal
