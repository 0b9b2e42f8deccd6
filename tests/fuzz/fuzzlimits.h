// The bounds every input runs within, so that an input that times out or runs out of
// memory does so for a reason of the library's, not by asking for more work.
#pragma once

#include <QtCore/QtGlobal>

namespace VelPlotFuzz {

// Widgets up to this size paint in well under a second even with sanitizers, which keeps
// slow inputs meaningful under -timeout=5; beyond it a paint only costs more memory and
// time, it reaches no code that smaller sizes do not.
constexpr int MaxWidgetSide = 4000;
// Texts this long already overflow every label and tool tip.
constexpr int MaxText = 2000;
constexpr int MaxOperations = 256;
// Paints, masks and mask marking cost time in proportion to their pixels: an input may
// spend this many, about four paints at the largest size, so that an input that times
// out is slow for a reason of the library's, not by repeating an expensive operation.
constexpr qint64 MaxPixelWork = 32'000'000;
constexpr int MaxObjects = 64;
constexpr int MaxPoints = 5000;

} // namespace VelPlotFuzz
