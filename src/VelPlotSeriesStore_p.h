#pragma once

// A series' points, x and y apart, in chunks: appending never moves the points there are,
// and the oldest go a chunk at a time. For every block of points, and for every chunk, it
// keeps where the first lowest and the first highest y are (NaN left out) and whether a NaN
// y is among them, so that the extremes of many points cost a look per block or chunk. It
// also keeps where the series' runs start: stretches whose x is a number and never falls.
//
// Indices are absolute, counted from the first point ever stored, so that dropping the
// oldest points leaves the others' indices as they are.

#include <QtCore/QtGlobal>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace VelPlotInternal {

class SeriesStore
{
public:
    static constexpr int BlockBits = 6;
    static constexpr int ChunkBits = 12;
    static constexpr qsizetype BlockSize = qsizetype(1) << BlockBits;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;

    qsizetype first() const { return firstIndex; }
    qsizetype end() const { return endIndex; }
    qsizetype size() const { return endIndex - firstIndex; }
    double x(qsizetype i) const { return chunkOf(i).x[i & (ChunkSize - 1)]; }
    double y(qsizetype i) const { return chunkOf(i).y[i & (ChunkSize - 1)]; }

    void append(const double *xs, const double *ys, qsizetype count);
    void clear();
    // Drops the points before index i.
    void dropBefore(qsizetype i);
    // The start of the run holding i: after a point whose x is larger or NaN, or at a NaN x.
    qsizetype runStart(qsizetype i) const;
    // The end of the run holding i: the start of the next, or end().
    qsizetype runEnd(qsizetype i) const;
    bool isMonotonic() const { return runStarts.size() <= 1; }
    bool hasNaNY() const { return nanYs > 0; }

    // Where the first lowest and the first highest y from a up to before b are, NaN left
    // out; both b when every y is NaN.
    struct Extremes
    {
        qsizetype lowest;
        qsizetype highest;
    };
    Extremes extremes(qsizetype a, qsizetype b) const;
    // The first NaN y from a up to before b, or b.
    qsizetype nextNaNY(qsizetype a, qsizetype b) const;

private:
    struct Summary
    {
        quint16 lowest = 0; // offsets of the first lowest and highest y, NaN left out
        quint16 highest = 0;
        bool any = false; // a y that is a number
        bool hasNaN = false;
    };
    struct Chunk
    {
        double x[ChunkSize];
        double y[ChunkSize];
        Summary blocks[ChunkSize / BlockSize];
        Summary whole;
    };

    const Chunk &chunkOf(qsizetype i) const { return *chunks[size_t((i >> ChunkBits) - firstChunk)]; }
    Chunk &chunkOf(qsizetype i) { return *chunks[size_t((i >> ChunkBits) - firstChunk)]; }
    // The extremes found so far, and their values.
    struct Search
    {
        qsizetype lowest = -1;
        qsizetype highest = -1;
        double low = 0.0;
        double high = 0.0;
    };

    // Takes y at offset into summary s, whose range starts at offset base of the chunk.
    static void include(Summary &s, const double *ys, int base, int offset);
    static void take(Search &e, qsizetype i, double v);
    void scan(qsizetype a, qsizetype b, Search &e) const;
    void consider(const Summary &s, qsizetype base, Search &e) const;

    std::deque<std::unique_ptr<Chunk>> chunks;
    qsizetype firstChunk = 0; // absolute number of chunks.front()
    qsizetype firstIndex = 0;
    qsizetype endIndex = 0;
    std::vector<qsizetype> runStarts; // ascending; the first may lie before firstIndex
    qsizetype nanYs = 0; // NaN y among the points kept
};

} // namespace VelPlotInternal
