#pragma once

#include <memory>

class QWidget;

/// Builds the gallery: one captioned plot per feature of VelPlot, laid out in a grid.
std::unique_ptr<QWidget> createGallery();

/// Lets every plot of \a gallery be zoomed, panned and picked in, and adds a line below
/// the grid that tells how and what the cursor is on. For the window only: the rendered
/// picture shows the plots alone.
void makeInteractive(QWidget &gallery);
