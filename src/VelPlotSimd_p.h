#pragma once

// Which vector instructions the library's hot loops may use, and a prefetch hint that
// compiles to nothing where the compiler has none. x86-64 always has SSE2; GCC and Clang
// say so with __SSE2__, MSVC with _M_X64 or _M_IX86_FP.

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VELPLOT_HAVE_SSE2 1
#include <emmintrin.h>
#endif

namespace VelPlotInternal {

inline void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#elif defined(VELPLOT_HAVE_SSE2)
    _mm_prefetch(static_cast<const char *>(address), _MM_HINT_T0);
#else
    (void)address;
#endif
}

// The same for data read once, such as the points of a long line while it is drawn: they
// come in without displacing what the drawing keeps in the caches.
inline void prefetchOnce(const void *address)
{
#if defined(VELPLOT_HAVE_SSE2)
    _mm_prefetch(static_cast<const char *>(address), _MM_HINT_NTA);
#else
    prefetch(address);
#endif
}

// Qt's drawing code may leave the upper halves of the AVX registers in use; SSE2 code run
// after it, in its older encoding, then waits to merge them at every instruction and runs
// several times slower. Clearing them first costs a cycle. Code built for AVX uses the
// newer encoding throughout and needs nothing.
inline void clearUpperVectorHalves()
{
#if !defined(__AVX__) && (defined(__GNUC__) || defined(__clang__)) \
        && (defined(__x86_64__) || defined(__i386__))
    static const bool haveAvx = __builtin_cpu_supports("avx");
    if (haveAvx)
        __asm__ __volatile__("vzeroupper"); // keeps the lower halves, all this code uses
#endif
}

} // namespace VelPlotInternal
