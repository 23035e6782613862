#pragma once
// Charts of the kinds the program draws, for rendering tests and for
// looking at the pictures (set HALVEX_RENDER_DIR to keep them as PNG).

#include <QImage>
#include <QString>

#include <memory>

#include "chart/chart.h"

namespace halvex::testing {

// Line, point and map series on linear axes, with a legend and titles.
std::unique_ptr<TChart> MixedSeriesChart();

// A LinLog left axis over data from -500 to 2000 and a horizontal line at
// y = 100.
std::unique_ptr<TChart> LinLogChart();

// Writes the image to $HALVEX_RENDER_DIR/Name.png when that is set.
void KeepPicture(const QImage& image, const QString& name);

}  // namespace halvex::testing
