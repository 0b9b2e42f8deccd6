#include "VelPlotSeriesStore_p.h"

#include "VelPlotSimd_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace VelPlotInternal {

namespace {

// The size of a huge page: 2 MiB on x86-64 and on most ARM64 kernels.
constexpr size_t HugePage = size_t(1) << 21;

// Maps bytes, a whole number of huge pages, starting at a huge page, and asks the system
// to back them with huge pages; null where it cannot map them so.
char *mapHugePages(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Mapped a huge page longer, so that a start on one lies inside; the rest goes back.
    void *mapped = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char *const begin = static_cast<char *>(mapped);
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    const size_t head = size_t(((at + HugePage - 1) & ~std::uintptr_t(HugePage - 1)) - at);
    char *const room = begin + head;
    if (head > 0)
        munmap(begin, head);
    munmap(room + bytes, HugePage - head);
    madvise(room, bytes, MADV_HUGEPAGE); // a hint: without it the room is as good
    return room;
#else
    (void)bytes;
    return nullptr;
#endif
}

} // namespace

void *SeriesStore::Slabs::take(qsizetype held)
{
    // Chunks hold numbers only, so that the room of one can be handed out again as it is.
    static_assert(std::is_trivially_destructible_v<Chunk>);
    if (!spare.empty()) {
        char *room = spare.back();
        spare.pop_back();
        for (Slab &slab : slabs) {
            if (room >= slab.room && room < slab.room + slab.bytes) {
                ++slab.live;
                break;
            }
        }
        return room;
    }
    if (slabs.empty() || slabs.back().used == slabs.back().count) {
        slabs.reserve(slabs.size() + 1); // nothing to undo if this throws
        // The whole huge pages of an eighth of what is held, if any: at most that much room
        // waits unused, and takes memory only as its huge pages are first written to.
        const size_t bytes = size_t(held / 8) * sizeof(Chunk) / HugePage * HugePage;
        char *mapped = bytes > 0 ? mapHugePages(bytes) : nullptr;
        if (mapped)
            slabs.push_back({ mapped, bytes, qsizetype(bytes / sizeof(Chunk)), 0, 0, true });
        else
            slabs.push_back({ static_cast<char *>(::operator new(sizeof(Chunk))), sizeof(Chunk), 1, 0, 0, false });
    }
    Slab &slab = slabs.back();
    ++slab.live;
    return slab.room + slab.used++ * qsizetype(sizeof(Chunk));
}

void SeriesStore::Slabs::give(void *given)
{
    char *const room = static_cast<char *>(given);
    for (auto slab = slabs.begin(); slab != slabs.end(); ++slab) {
        if (room < slab->room || room >= slab->room + slab->bytes)
            continue;
        if (--slab->live > 0) {
            spare.push_back(room);
            return;
        }
        const char *const first = slab->room, *const end = slab->room + slab->bytes;
        spare.erase(std::remove_if(spare.begin(), spare.end(), [&](char *r) { return r >= first && r < end; }),
                    spare.end());
        release(*slab);
        slabs.erase(slab);
        return;
    }
}

void SeriesStore::Slabs::clear()
{
    for (const Slab &slab : slabs)
        release(slab);
    slabs.clear();
    spare.clear();
}

void SeriesStore::Slabs::release(const Slab &slab)
{
#if defined(__linux__)
    if (slab.mapped) {
        munmap(slab.room, slab.bytes);
        return;
    }
#endif
    ::operator delete(slab.room);
}

void SeriesStore::include(Summary &s, double v, int offset)
{
    if (std::isnan(v)) {
        s.hasNaN = true;
        return;
    }
    const auto at = quint16(offset);
    if (!s.any) {
        s = { v, v, at, at, true, s.hasNaN };
        return;
    }
    // Strictly: of equal values, the first stays.
    if (v < s.low) {
        s.low = v;
        s.lowAt = at;
    }
    if (v > s.high) {
        s.high = v;
        s.highAt = at;
    }
}

namespace {

constexpr double Largest = std::numeric_limits<float>::max();
constexpr double Smallest = std::numeric_limits<float>::denorm_min();
// The bytes of a cache line, and the x or y it holds.
constexpr size_t CacheLine = 64;
constexpr qsizetype PerLine = CacheLine / sizeof(double);

} // namespace

// The segment from point i to (x, y) starts in i's block. Rounded outwards to floats, so
// that a block's bounds hold for each of its segments.
void SeriesStore::includeSegment(qsizetype i, double x, double y)
{
    const double dx = std::abs(x - this->x(i));
    const double dy = std::abs(y - this->y(i));
    if (std::isnan(dx) || std::isnan(dy))
        return;
    Chunk &c = chunkOf(i);
    const int block = int(i & (ChunkSize - 1)) >> BlockBits;
    // Each rounded outwards, by moving it out by more than half a float's step first, the
    // smallest step too; beyond the largest float a cast is undefined. Infinite ends are
    // never drawn, so that they end up at the largest does not matter.
    const auto up = [](double v) {
        return static_cast<float>(std::clamp(v + std::abs(v) * 0x1p-22 + Smallest, -Largest, Largest));
    };
    const auto down = [](double v) {
        return static_cast<float>(std::clamp(v - std::abs(v) * 0x1p-22 - Smallest, -Largest, Largest));
    };
    Slants &slants = c.slants[block];
    slants.low = std::min({ slants.low, down(y), down(this->y(i)) });
    slants.high = std::max({ slants.high, up(y), up(this->y(i)) });
    slants.largestDx = std::max(slants.largestDx, up(dx));
    const float flat = down(dy);
    if (flat < slants.flattestDy) {
        slants.smallestDy = slants.flattestDy;
        slants.flattestDy = flat;
        slants.flattest = quint8(i & (BlockSize - 1));
    } else {
        slants.smallestDy = std::min(slants.smallestDy, flat);
    }
}

void SeriesStore::append(const double *xs, const double *ys, qsizetype count)
{
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = endIndex;
        const int offset = int(i & (ChunkSize - 1));
        if (offset == 0) {
            if (chunks.empty())
                firstChunk = i >> ChunkBits;
            void *room = slabs.take(qsizetype(chunks.size()));
            try {
                chunks.push_back(new (room) Chunk); // the values are written as they come
            } catch (...) {
                slabs.give(room);
                throw;
            }
        }
        Chunk &c = chunkOf(i);
        const double x = xs[k];
        // A run starts at the first point, where x falls, at a NaN x and after one.
        if (i == firstIndex || !(x >= this->x(i - 1)) || std::isnan(this->x(i - 1)))
            runStarts.push_back(i);
        c.x[offset] = x;
        c.y[offset] = ys[k];
        const int block = offset >> BlockBits;
        const int group = offset >> GroupBits;
        if (offset % BlockSize == 0) {
            c.blocks[block] = Summary();
            c.blockX[block] = x;
            c.slants[block] = Slants();
        }
        if (i > firstIndex)
            includeSegment(i - 1, x, ys[k]);
        if (offset % GroupSize == 0)
            c.groups[group] = Summary();
        if (offset == 0)
            c.whole = Summary();
        const double v = ys[k];
        include(c.blocks[block], v, offset & int(BlockSize - 1));
        include(c.groups[group], v, offset & int(GroupSize - 1));
        include(c.whole, v, offset);
        nanYs += std::isnan(ys[k]) ? 1 : 0;
        ++endIndex;
    }
}

void SeriesStore::clear()
{
    chunks.clear();
    slabs.clear();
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
        slabs.give(chunks.front());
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

void SeriesStore::consider(const Summary &s, qsizetype start, Search &e)
{
    e.hasNaN |= s.hasNaN;
    if (!s.any)
        return;
    if (s.lowAt <= s.highAt) {
        take(e, start + s.lowAt, s.low);
        take(e, start + s.highAt, s.high);
    } else {
        take(e, start + s.highAt, s.high);
        take(e, start + s.lowAt, s.low);
    }
}

void SeriesStore::scan(qsizetype a, qsizetype b, Search &e) const
{
    const Chunk &c = chunkOf(a);
    const qsizetype start = a & ~(ChunkSize - 1);
    for (qsizetype i = a; i < b; ++i) {
        const double v = c.y[i - start];
        if (std::isnan(v))
            e.hasNaN = true;
        else
            take(e, i, v);
    }
}

const SeriesStore::Summary *SeriesStore::summaryAt(qsizetype i, qsizetype b, qsizetype &size) const
{
    const Chunk &c = chunkOf(i);
    const qsizetype offset = i & (ChunkSize - 1);
    if (offset == 0 && i + ChunkSize <= b) {
        size = ChunkSize;
        return &c.whole;
    }
    if ((offset & (GroupSize - 1)) == 0 && i + GroupSize <= b) {
        size = GroupSize;
        return &c.groups[offset >> GroupBits];
    }
    if ((offset & (BlockSize - 1)) == 0 && i + BlockSize <= b) {
        size = BlockSize;
        return &c.blocks[offset >> BlockBits];
    }
    return nullptr;
}

void SeriesStore::prefetchPoints(qsizetype a, qsizetype b) const
{
    b = std::min(b, endIndex);
    for (qsizetype i = std::max(a, firstIndex); i < b;) {
        // Up to the end of i's chunk, a line at a time, and the last point's line.
        const qsizetype chunkEnd = std::min(b, (i | (ChunkSize - 1)) + 1);
        const Chunk &c = chunkOf(i);
        for (qsizetype k = i; k < chunkEnd; k += PerLine) {
            prefetch(&c.x[k & (ChunkSize - 1)]);
            prefetch(&c.y[k & (ChunkSize - 1)]);
        }
        prefetch(&c.x[(chunkEnd - 1) & (ChunkSize - 1)]);
        prefetch(&c.y[(chunkEnd - 1) & (ChunkSize - 1)]);
        i = chunkEnd;
    }
}

void SeriesStore::prefetchColumn(qsizetype start, qsizetype end) const
{
    start = std::max(start, firstIndex);
    end = std::min(end, endIndex - 1);
    if (start > end)
        return;
    // Near the end: the x and y of its block, read by the search and by the extremes of the
    // columns on either side, its summary and its first x.
    const qsizetype block = end & ~(BlockSize - 1);
    prefetchPoints(block, block + BlockSize);
    const Chunk &c = chunkOf(end);
    const qsizetype offset = block & (ChunkSize - 1);
    prefetch(&c.blocks[offset >> BlockBits]);
    prefetch(&c.blockX[offset >> BlockBits]);
    // A column of whole groups, of points too many to stay in the caches, also reads the
    // first x of many blocks, and the summaries of the blocks and groups around its ends.
    if (end - start < GroupSize)
        return;
    for (qsizetype b = start >> BlockBits; b < end >> BlockBits; b += PerLine)
        prefetch(&chunkOf(b << BlockBits).blockX[b & (ChunkSize / BlockSize - 1)]);
    const auto lines = [](const void *from, size_t bytes) {
        for (size_t k = 0; k < bytes; k += CacheLine)
            prefetch(static_cast<const char *>(from) + k);
        prefetch(static_cast<const char *>(from) + bytes - 1);
    };
    constexpr qsizetype BlocksPerGroup = GroupSize / BlockSize;
    lines(&c.blocks[(offset >> BlockBits) & ~(BlocksPerGroup - 1)], sizeof(Summary) * BlocksPerGroup);
    lines(&c.groups[0], sizeof(Summary) * (ChunkSize / GroupSize + 1)); // and whole, which follows
}

SeriesStore::Extremes SeriesStore::extremes(qsizetype a, qsizetype b, double *low, double *high) const
{
    Search e;
    qsizetype i = a;
    while (i < b) {
        qsizetype size = 0;
        if (const Summary *s = summaryAt(i, b, size)) {
            consider(*s, i, e);
            i += size;
        } else {
            const qsizetype j = std::min(b, (i | (BlockSize - 1)) + 1);
            scan(i, j, e);
            i = j;
        }
    }
    if (low && high) {
        *low = e.lowest < 0 ? std::numeric_limits<double>::quiet_NaN() : e.low;
        *high = e.lowest < 0 ? std::numeric_limits<double>::quiet_NaN() : e.high;
    }
    if (e.lowest < 0)
        return { b, b, e.hasNaN };
    return { e.lowest, e.highest, e.hasNaN };
}

qsizetype SeriesStore::nextNaNY(qsizetype a, qsizetype b) const
{
    qsizetype i = a;
    while (i < b) {
        qsizetype size = 0;
        const Summary *s = summaryAt(i, b, size);
        if (s && !s->hasNaN) {
            i += size;
        } else if (!s && !chunkOf(i).blocks[(i & (ChunkSize - 1)) >> BlockBits].hasNaN) {
            // Inside a block without a NaN, or at its start with fewer points asked for.
            i = std::min(b, (i | (BlockSize - 1)) + 1);
        } else if (std::isnan(y(i))) {
            return i;
        } else {
            ++i;
        }
    }
    return b;
}

void SeriesStore::finiteBounds(double &left, double &right, double &bottom, double &top) const
{
    const auto take = [](double v, double &low, double &high) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    // Within a run x never falls: its first and last finite x bound it.
    for (size_t r = 0; r < runStarts.size(); ++r) {
        const qsizetype start = std::max(runStarts[r], firstIndex);
        const qsizetype end = r + 1 < runStarts.size() ? runStarts[r + 1] : endIndex;
        qsizetype i = start;
        while (i < end && !std::isfinite(x(i)))
            ++i;
        qsizetype j = end - 1;
        while (j > i && !std::isfinite(x(j)))
            --j;
        if (i < end) {
            take(x(i), left, right);
            take(x(j), left, right);
        }
    }
    // A chunk's extremes serve where they are finite and it holds no dropped point.
    for (qsizetype i = firstIndex; i < endIndex;) {
        const Chunk &c = chunkOf(i);
        const qsizetype start = i & ~(ChunkSize - 1);
        const qsizetype end = std::min(endIndex, start + ChunkSize);
        if (i == start && end == start + ChunkSize && c.whole.any && std::isfinite(c.whole.low)
            && std::isfinite(c.whole.high)) {
            take(c.whole.low, bottom, top);
            take(c.whole.high, bottom, top);
        } else {
            for (qsizetype k = i; k < end; ++k)
                take(c.y[k - start], bottom, top);
        }
        i = end;
    }
}

} // namespace VelPlotInternal
