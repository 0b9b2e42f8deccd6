#pragma once

// The bytes the process's heap has in use, where glibc tells (else 0): small blocks in its
// arenas and large ones mapped on their own; and the bytes of the process in memory.

#include <QtCore/QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <cstdio>
#include <unistd.h>
#endif

inline qint64 heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// The bytes of the process in memory, where Linux tells (else -1): the heap's and what is
// mapped apart, as a large series' chunks are.
inline qint64 residentInUse()
{
#if defined(__linux__)
    long long pages = 0, resident = -1;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident < 0 ? -1 : qint64(resident) * qint64(sysconf(_SC_PAGESIZE));
#else
    return -1;
#endif
}
