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

} // namespace VelPlotInternal
