#pragma once

// A series' points, x and y apart, in chunks: appending never moves the points there are,
// and the oldest go a chunk at a time. For every block of 64 points, group of 512 and chunk
// of 4096 it keeps the first lowest and the first highest y (NaN left out) and whether a NaN
// y is among them, so that the extremes of many points cost a few looks. It also keeps
// where the series' runs start: stretches whose x is a number and never falls.
//
// Indices are absolute, counted from the first point ever stored, so that dropping the
// oldest points leaves the others' indices as they are.
//
// Each chunk is made on its own until an eighth of those held fills a huge page. Then, on
// Linux, chunks come in slabs of whole huge pages, at most that eighth, mapped apart, and
// the system is asked to back them with huge pages: a dense view reads a few points from
// each of many chunks, and in small pages looking up where so many lie costs more than
// reading them.

#include "VelPlotSimd_p.h"

#include <QtCore/QtGlobal>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace VelPlotInternal {

class SeriesStore
{
public:
    static constexpr int BlockBits = 6;
    static constexpr int GroupBits = 9;
    static constexpr int ChunkBits = 12;
    static constexpr qsizetype BlockSize = qsizetype(1) << BlockBits;
    static constexpr qsizetype GroupSize = qsizetype(1) << GroupBits;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;

    qsizetype first() const { return firstIndex; }
    qsizetype end() const { return endIndex; }
    qsizetype size() const { return endIndex - firstIndex; }
    double x(qsizetype i) const { return chunkOf(i).x[i & (ChunkSize - 1)]; }
    // The x of the first point of block b, the block of index b * BlockSize: kept apart, so
    // that a search over blocks touches little memory.
    double blockX(qsizetype b) const { return chunkOf(b << BlockBits).blockX[b & (ChunkSize / BlockSize - 1)]; }
    double y(qsizetype i) const { return chunkOf(i).y[i & (ChunkSize - 1)]; }
    // Where x(i) and y(i) are kept: the points up to the end of i's chunk follow them.
    const double *xs(qsizetype i) const { return &chunkOf(i).x[i & (ChunkSize - 1)]; }
    const double *ys(qsizetype i) const { return &chunkOf(i).y[i & (ChunkSize - 1)]; }

    void append(const double *xs, const double *ys, qsizetype count);
    void clear();
    // Drops the points before index i.
    void dropBefore(qsizetype i);
    // The start of the run holding i: after a point whose x is larger or NaN, or at a NaN x.
    qsizetype runStart(qsizetype i) const;
    // The end of the run holding i: the start of the next, or end().
    qsizetype runEnd(qsizetype i) const;
    // One run of numbers: a lone point of a NaN x is a run of its own, but no number.
    bool isMonotonic() const
    {
        return runStarts.size() <= 1 && !(endIndex - firstIndex == 1 && std::isnan(x(firstIndex)));
    }
    bool hasNaNY() const { return nanYs > 0; }

    // Where the first lowest and the first highest y from a up to before b are, NaN left
    // out, both b when every y is NaN, and whether a NaN y is among them.
    struct Extremes
    {
        qsizetype lowest;
        qsizetype highest;
        bool hasNaN;
    };
    // With low and high, also their values, NaN where every y is.
    Extremes extremes(qsizetype a, qsizetype b, double *low = nullptr, double *high = nullptr) const;
    // The extremes found so far, and their values, point by point: of equal values the
    // first, met first, stays.
    struct Search
    {
        qsizetype lowest = -1;
        qsizetype highest = -1;
        double low = 0.0;
        double high = 0.0;
        bool hasNaN = false;
    };
    // Takes the number v at index i.
    static void take(Search &e, qsizetype i, double v)
    {
        if (e.lowest < 0) {
            e.lowest = e.highest = i;
            e.low = e.high = v;
            return;
        }
        // Selected, not branched to: in noisy data new extremes come unforeseeably.
        const bool lower = v < e.low;
        const bool higher = v > e.high;
        e.lowest = lower ? i : e.lowest;
        e.low = lower ? v : e.low;
        e.highest = higher ? i : e.highest;
        e.high = higher ? v : e.high;
    }
    // The lowest and highest y of the block b, the block of index b * BlockSize, NaN left
    // out, if it holds a number and no NaN: a block's segments lie within them.
    bool blockRange(qsizetype b, double &low, double &high) const
    {
        const Summary &s = chunkOf(b << BlockBits).blocks[b & (ChunkSize / BlockSize - 1)];
        low = s.low;
        high = s.high;
        return s.any && !s.hasNaN;
    }
    // Of the segments that start in block b, NaN left out: the lowest and highest y of
    // their ends, the largest |dx|, and the smallest |dy| of all but the flattest one, which
    // starts at flattest (an offset into the block): where they lie and how far from upright
    // they may be, without reading their points.
    struct Slants
    {
        float low = std::numeric_limits<float>::infinity();
        float high = -std::numeric_limits<float>::infinity();
        float largestDx = 0.0f;
        float smallestDy = std::numeric_limits<float>::infinity(); // but the flattest's
        float flattestDy = std::numeric_limits<float>::infinity();
        quint8 flattest = 0;
    };
    const Slants &blockSlants(qsizetype b) const { return chunkOf(b << BlockBits).slants[b & (ChunkSize / BlockSize - 1)]; }
    // The first NaN y from a up to before b, or b.
    qsizetype nextNaNY(qsizetype a, qsizetype b) const;
    // The smallest and largest finite x and y, each pair left as it is where there is none.
    void finiteBounds(double &left, double &right, double &bottom, double &top) const;
    // Asks for what the search for the end of a column from start that ends about at end,
    // and the extremes of the columns around that end, read.
    void prefetchColumn(qsizetype start, qsizetype end) const;
    // Asks for the x and y of the stored points from a up to before b.
    void prefetchPoints(qsizetype a, qsizetype b) const;
    // Asks for the x and y of the stored point i, one a search over summaries found.
    void prefetchPoint(qsizetype i) const
    {
        const Chunk &c = chunkOf(i);
        prefetch(&c.x[i & (ChunkSize - 1)]);
        prefetch(&c.y[i & (ChunkSize - 1)]);
    }

private:
    // Of a block, a group or a chunk.
    struct Summary
    {
        double low = 0.0; // the first lowest and highest y, NaN left out
        double high = 0.0;
        quint16 lowAt = 0; // their offsets from the start
        quint16 highAt = 0;
        bool any = false; // a y that is a number
        bool hasNaN = false;
    };
    struct Chunk
    {
        double x[ChunkSize];
        double y[ChunkSize];
        Summary blocks[ChunkSize / BlockSize];
        Summary groups[ChunkSize / GroupSize];
        Summary whole;
        double blockX[ChunkSize / BlockSize];
        Slants slants[ChunkSize / BlockSize];
    };

    // Room for chunks, in slabs of one chunk or of whole huge pages: a slab hands out its
    // room in order, and takes back what was given back to it until none of it is in use,
    // when it goes.
    class Slabs
    {
    public:
        Slabs() = default;
        ~Slabs() { clear(); }
        Q_DISABLE_COPY_MOVE(Slabs)

        // Room for a chunk, while held chunks are in use.
        void *take(qsizetype held);
        void give(void *room);
        void clear();

    private:
        struct Slab
        {
            char *room;
            size_t bytes;
            qsizetype count; // of chunks it has room for
            qsizetype used;  // handed out in order
            qsizetype live;  // in use
            bool mapped;     // apart, else on the heap
        };
        static void release(const Slab &slab);
        std::vector<Slab> slabs;
        std::vector<char *> spare; // given back to slabs still in use
    };

    const Chunk &chunkOf(qsizetype i) const { return *chunks[size_t((i >> ChunkBits) - firstChunk)]; }
    Chunk &chunkOf(qsizetype i) { return *chunks[size_t((i >> ChunkBits) - firstChunk)]; }
    // Takes v, at offset from the start of what s sums up.
    static void include(Summary &s, double v, int offset);
    void includeSegment(qsizetype i, double x, double y);
    void scan(qsizetype a, qsizetype b, Search &e) const;
    static void consider(const Summary &s, qsizetype start, Search &e);
    // The summary of the block, group or chunk that starts at i and ends by b, if any.
    const Summary *summaryAt(qsizetype i, qsizetype b, qsizetype &size) const;

    Slabs slabs;
    std::deque<Chunk *> chunks; // in slabs
    qsizetype firstChunk = 0; // absolute number of chunks.front()
    qsizetype firstIndex = 0;
    qsizetype endIndex = 0;
    std::vector<qsizetype> runStarts; // ascending; the first may lie before firstIndex
    qsizetype nanYs = 0; // NaN y among the points kept
};

} // namespace VelPlotInternal
