#pragma once

class QString;

namespace VelPlotFuzz {

// Writes the seed corpus into folder, one file per seed, named after what it exercises.
void writeSeeds(const QString &folder);

} // namespace VelPlotFuzz
