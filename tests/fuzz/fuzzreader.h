// How an input's bytes become the values its operations take. Changing what a byte means
// changes what every seed and every collected input does: the seed writer
// (fuzzwriter.h) and tests/fuzz/corpus depend on this encoding.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

class QGradient;

namespace VelPlotFuzz {

// Reads an input as a stream of values; past its end every read gives zeros.
class ByteReader
{
public:
    ByteReader(const uint8_t *data, size_t size) : begin(data), p(data), end(data + size) { }

    bool atEnd() const { return p == end; }
    uint8_t byte() { return p == end ? 0 : *p++; }
    bool flag() { return byte() & 1; }
    uint16_t u16() { return raw<uint16_t>(); }
    uint32_t u32() { return raw<uint32_t>(); }
    // An index into a list of the given size, which must not be empty.
    int index(qsizetype count) { return int((count > 256 ? u16() : byte()) % count); }
    // One of count choices, as operations and edits are picked. Under normalising, the
    // byte read is rewritten to the choice itself, so that an input keeps its meaning when
    // choices are added at the end.
    uint8_t choice(uint8_t count)
    {
        const bool inside = p != end;
        const uint8_t chosen = byte() % count;
        if (normalised && inside)
            (*normalised)[qsizetype(p - 1 - begin)] = char(chosen);
        return chosen;
    }
    // The copy of the input that choice() rewrites; null: none.
    QByteArray *normalised = nullptr;

    // Below 64 a table entry, below 192 a quarter from -16 to 15.75, else 8 raw bytes,
    // so that NaN payloads, infinities and subnormals all turn up.
    double real();
    // Below 32 a table entry, below 224 a number from -32 to 159, else 4 raw bytes.
    int integer();
    // Any text up to MaxText units: null, empty, blanks, long runs, lone surrogates,
    // markup, raw UTF-16 and a few that shaping finds hard, or two of them joined.
    QString text(int depth = 0);
    QColor color();
    QBrush brush();
    QPen pen();

private:
    template<class T>
    T raw()
    {
        T value {};
        const size_t n = std::min(sizeof(T), size_t(end - p));
        std::memcpy(&value, p, n);
        p += n;
        return value;
    }

    void addStops(QGradient &g);

    const uint8_t *const begin;
    const uint8_t *p;
    const uint8_t *const end;
};

} // namespace VelPlotFuzz
