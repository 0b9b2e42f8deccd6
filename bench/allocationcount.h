#pragma once

#include <cstddef>

// Counts the heap allocations made on the constructing thread while it is alive: every
// call of malloc, calloc, realloc and the aligned allocators, which operator new and Qt's
// containers end in. The executable interposes those functions, so this sees the library,
// Qt and the C++ runtime alike.
class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount &) = delete;
    AllocationCount &operator=(const AllocationCount &) = delete;

    // Whether the allocators are interposed at all; sanitizer builds keep their own.
    static bool isAvailable();

    std::size_t count() const { return m_count; }

private:
    std::size_t m_count = 0;
    std::size_t *m_outer;
};
