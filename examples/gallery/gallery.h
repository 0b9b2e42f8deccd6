#pragma once

#include <memory>

class QWidget;

/// Builds the gallery: one captioned plot per feature of VelPlot, laid out in a grid.
std::unique_ptr<QWidget> createGallery();
