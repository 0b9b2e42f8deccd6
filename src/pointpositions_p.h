#pragma once

// Tells copies of point positions whether they are still current.

#include <QtCore/QtGlobal>

namespace VelPlotPointPositions {

// A count that grows with every change of any point's position.
quint64 changes();

} // namespace VelPlotPointPositions
