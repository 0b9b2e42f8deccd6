/*
 * Writes a failed condition with its line and bare file name to stderr, then aborts the process.
 */
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VelPlotFuzz {

void fail(const char *what, const char *file, int line)
{
    const char *slash = std::strrchr(file, '/');
    std::fprintf(stderr, "velplot-fuzz: check failed at %s:%d: %s\n", slash ? slash + 1 : file,
                 line, what);
    std::abort();
}

} // namespace VelPlotFuzz
