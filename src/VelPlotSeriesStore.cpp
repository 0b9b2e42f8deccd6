#include "VelPlotSeriesStore_p.h"

#include <algorithm>
#include <cmath>

namespace VelPlotInternal {

void SeriesStore::include(Summary &s, const double *ys, int base, int offset)
{
    const double v = ys[offset];
    if (std::isnan(v)) {
        s.hasNaN = true;
        return;
    }
    const auto at = quint16(offset - base);
    if (!s.any) {
        s = { at, at, true, s.hasNaN };
        return;
    }
    // Strictly: of equal values, the first stays.
    if (v < ys[base + s.lowest])
        s.lowest = at;
    if (v > ys[base + s.highest])
        s.highest = at;
}

void SeriesStore::append(const double *xs, const double *ys, qsizetype count)
{
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = endIndex;
        const int offset = int(i & (ChunkSize - 1));
        if (offset == 0) {
            if (chunks.empty())
                firstChunk = i >> ChunkBits;
            chunks.push_back(std::unique_ptr<Chunk>(new Chunk)); // the values are written as they come
        }
        Chunk &c = chunkOf(i);
        const double x = xs[k];
        // A run starts at the first point, where x falls, at a NaN x and after one.
        if (i == firstIndex || !(x >= this->x(i - 1)) || std::isnan(this->x(i - 1)))
            runStarts.push_back(i);
        c.x[offset] = x;
        c.y[offset] = ys[k];
        const int block = offset / int(BlockSize);
        if (offset % BlockSize == 0)
            c.blocks[block] = Summary();
        if (offset == 0)
            c.whole = Summary();
        include(c.blocks[block], c.y, block * int(BlockSize), offset);
        include(c.whole, c.y, 0, offset);
        nanYs += std::isnan(ys[k]) ? 1 : 0;
        ++endIndex;
    }
}

void SeriesStore::clear()
{
    chunks.clear();
    firstChunk = 0;
    firstIndex = 0;
    endIndex = 0;
    runStarts.clear();
    nanYs = 0;
}

void SeriesStore::dropBefore(qsizetype i)
{
    i = std::clamp(i, firstIndex, endIndex);
    for (qsizetype k = firstIndex; k < i; ++k)
        nanYs -= std::isnan(y(k)) ? 1 : 0;
    firstIndex = i;
    while (!chunks.empty() && ((firstChunk + 1) << ChunkBits) <= firstIndex) {
        chunks.pop_front();
        ++firstChunk;
    }
    const auto kept = std::upper_bound(runStarts.begin(), runStarts.end(), firstIndex);
    runStarts.erase(runStarts.begin(), kept);
    if (firstIndex < endIndex && (runStarts.empty() || runStarts.front() != firstIndex))
        runStarts.insert(runStarts.begin(), firstIndex);
}

qsizetype SeriesStore::runStart(qsizetype i) const
{
    const auto next = std::upper_bound(runStarts.begin(), runStarts.end(), i);
    return next == runStarts.begin() ? firstIndex : std::max(*(next - 1), firstIndex);
}

qsizetype SeriesStore::runEnd(qsizetype i) const
{
    const auto next = std::upper_bound(runStarts.begin(), runStarts.end(), i);
    return next == runStarts.end() ? endIndex : *next;
}

void SeriesStore::consider(const Summary &s, qsizetype base, Search &e) const
{
    if (!s.any)
        return;
    const Chunk &c = chunkOf(base);
    const qsizetype start = base & ~(ChunkSize - 1);
    take(e, base + s.lowest, c.y[base + s.lowest - start]);
    if (s.highest != s.lowest)
        take(e, base + s.highest, c.y[base + s.highest - start]);
}

void SeriesStore::take(Search &e, qsizetype i, double v)
{
    if (e.lowest < 0) {
        e = { i, i, v, v };
        return;
    }
    // Strictly: of equal values the first, met first, stays.
    if (v < e.low) {
        e.lowest = i;
        e.low = v;
    }
    if (v > e.high) {
        e.highest = i;
        e.high = v;
    }
}

void SeriesStore::scan(qsizetype a, qsizetype b, Search &e) const
{
    const Chunk &c = chunkOf(a);
    const qsizetype start = a & ~(ChunkSize - 1);
    for (qsizetype i = a; i < b; ++i) {
        const double v = c.y[i - start];
        if (!std::isnan(v))
            take(e, i, v);
    }
}

SeriesStore::Extremes SeriesStore::extremes(qsizetype a, qsizetype b) const
{
    Search e;
    qsizetype i = a;
    while (i < b) {
        if ((i & (ChunkSize - 1)) == 0 && i + ChunkSize <= b) {
            consider(chunkOf(i).whole, i, e);
            i += ChunkSize;
        } else if ((i & (BlockSize - 1)) == 0 && i + BlockSize <= b) {
            consider(chunkOf(i).blocks[(i & (ChunkSize - 1)) / BlockSize], i, e);
            i += BlockSize;
        } else {
            const qsizetype j = std::min(b, (i | (BlockSize - 1)) + 1);
            scan(i, j, e);
            i = j;
        }
    }
    if (e.lowest < 0)
        return { b, b };
    return { e.lowest, e.highest };
}

qsizetype SeriesStore::nextNaNY(qsizetype a, qsizetype b) const
{
    qsizetype i = a;
    while (i < b) {
        const Chunk &c = chunkOf(i);
        if ((i & (ChunkSize - 1)) == 0 && i + ChunkSize <= b && !c.whole.hasNaN) {
            i += ChunkSize;
        } else if ((i & (BlockSize - 1)) == 0 && i + BlockSize <= b
                   && !c.blocks[(i & (ChunkSize - 1)) / BlockSize].hasNaN) {
            i += BlockSize;
        } else {
            if (std::isnan(y(i)))
                return i;
            ++i;
        }
    }
    return b;
}

} // namespace VelPlotInternal
