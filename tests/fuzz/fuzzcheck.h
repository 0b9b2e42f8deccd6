// What a broken promise of the API does to a fuzzing run, and the comparisons the checks
// make: NaN equals NaN here, since a getter that returns what was set returns NaN for NaN.
#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>

namespace VelPlotFuzz {

// Prints the check and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char *what, const char *file, int line);

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::VelPlotFuzz::fail(#condition, __FILE__, __LINE__);                                   \
    } while (false)

inline bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

inline bool same(const QPointF &a, const QPointF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

// QRectF's own comparison is fuzzy: this one tells every change.
inline bool same(const QRectF &a, const QRectF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width())
            && same(a.height(), b.height());
}

// Equal limits that no widening can part: there is no double beyond an infinity.
inline bool unwidened(double a, double b)
{
    return a == b && std::isinf(a);
}

// QList's own comparison hands memcmp() a null pointer for some empty lists (Qt 6.4).
template<class T>
bool sameList(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

inline bool isSingle(double v)
{
    return std::isnan(v) || double(float(v)) == v;
}

} // namespace VelPlotFuzz
