#pragma once

// Lets a test see whether the library deleted an object it handed over. Include it in
// exactly one source file of a test program: it replaces the global operator new and
// delete, which every shared library of the process then uses as well, or, under
// ThreadSanitizer, hooks into its allocator.

#include <atomic>
#include <cstdlib>
#include <new>

namespace DeletionWatch {

constexpr int Capacity = 256;

struct Entry {
    std::atomic<const void *> pointer { nullptr };
    std::atomic<bool> deleted { false };
};

inline Entry entries[Capacity];
inline std::atomic<int> used { 0 }; // entries ever taken; deletions look at no others

/// Starts watching \a p, forgetting any earlier object at the same address.
inline void watch(const void *p)
{
    for (int i = 0; i < Capacity; ++i) {
        Entry &e = entries[i];
        if (e.pointer.load() == p || e.pointer.load() == nullptr) {
            e.deleted = false;
            e.pointer = p;
            if (i >= used.load())
                used = i + 1;
            return;
        }
    }
    std::abort(); // more objects watched than a test should ever need
}

/// Returns whether \a p was deleted since watch(p).
inline bool isDeleted(const void *p)
{
    for (const Entry &e : entries) {
        if (e.pointer.load() == p)
            return e.deleted.load();
    }
    return false;
}

inline void noteDeleted(const void *p)
{
    if (!p)
        return;
    const int n = used.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        Entry &e = entries[i];
        if (e.pointer.load(std::memory_order_relaxed) == p) {
            e.deleted = true;
            return;
        }
    }
}

} // namespace DeletionWatch

#if defined(__SANITIZE_THREAD__)
#define DELETIONWATCH_HOOKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DELETIONWATCH_HOOKED 1
#endif
#endif

#if defined(DELETIONWATCH_HOOKED)
// ThreadSanitizer's runtime defines operator new and delete itself; it tells hooks instead.
#include <sanitizer/allocator_interface.h>

namespace DeletionWatch {

inline void noteAllocated(const volatile void *, size_t) { }

inline void noteFreed(const volatile void *p)
{
    noteDeleted(const_cast<const void *>(p));
}

// Both hooks are needed for either to be installed.
inline const int hooked = __sanitizer_install_malloc_and_free_hooks(&noteAllocated, &noteFreed);

} // namespace DeletionWatch
#else
void *operator new(std::size_t size)
{
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    DeletionWatch::noteDeleted(p);
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    DeletionWatch::noteDeleted(p);
    std::free(p);
}

// The standard library's temporary buffers come from here and go back through the
// operator delete above: both must be malloc's.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size ? size : 1);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    DeletionWatch::noteDeleted(p);
    std::free(p);
}
#endif
