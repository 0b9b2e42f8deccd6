/*
 * Replaces the executable's allocation functions with wrappers that add one to the calling
 * thread's counter and hand the request to glibc. The constructor points the thread-local pointer
 * at its own count and the destructor puts back the one it found, so objects nest like a stack and
 * only the innermost is charged. In sanitizer builds the wrappers are left out and a count stays
 * at 0.
 */
#include "allocationcount.h"

#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELPLOT_BENCH_INTERPOSE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELPLOT_BENCH_INTERPOSE 0
#endif
#endif
#if !defined(VELPLOT_BENCH_INTERPOSE)
#define VELPLOT_BENCH_INTERPOSE 1
#endif

namespace {

// Static TLS of the executable: reading it allocates nothing, even from inside malloc.
thread_local std::size_t *activeCount = nullptr;

} // namespace

AllocationCount::AllocationCount() : m_outer(activeCount)
{
    activeCount = &m_count;
}

AllocationCount::~AllocationCount()
{
    // Objects must go in reverse order of construction, on the thread that made them.
    activeCount = m_outer;
}

bool AllocationCount::isAvailable()
{
    return VELPLOT_BENCH_INTERPOSE != 0;
}

#if VELPLOT_BENCH_INTERPOSE

namespace {

inline void counted()
{
    if (activeCount)
        ++*activeCount;
}

} // namespace

// glibc's own entry points, which its malloc and friends are aliases of.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);

void *malloc(std::size_t size) noexcept
{
    counted();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    counted();
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size) noexcept
{
    counted();
    return __libc_realloc(pointer, size);
}

void free(void *pointer) noexcept
{
    // Not counted, yet replaced with the others so that a block goes back to the allocator it came
    // from.
    __libc_free(pointer);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    counted();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    counted();
    return __libc_memalign(alignment, size);
}

// On failure *result is left alone. With 8-byte pointers an alignment of 24 passes the multiple
// test, but 24 & 23 is 16, so it is refused.
int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    // The checks posix_memalign makes and memalign does not.
    if (alignment == 0 || alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    counted();
    void *pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}
}

#endif
