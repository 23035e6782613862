#pragma once
// The pictures of the manual, drawn by the program itself: the main window
// with the example project after an inversion, the block, smooth and
// contour presentations of its model and the program set-up dialog.

#include <QImage>
#include <QMap>
#include <QString>

namespace halvex {

// Figure names ("main_window", "block_section", "smooth_section",
// "contour_section", "program_setup") and their pictures. Errors (the
// project cannot be read, a command fails) end in a std::runtime_error.
QMap<QString, QImage> RenderManualFigures(const QString& projectFile);

}  // namespace halvex
