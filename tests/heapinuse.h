#pragma once

// The bytes the process's heap has in use, where glibc tells (else 0): small blocks in its
// arenas and large ones mapped on their own.

#include <QtCore/QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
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
