#pragma once

// Registers the benchmarks of the work outside painting: hit testing, tick marks, tick labels.
void registerNonPaintBenchmarks();
