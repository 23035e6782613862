#pragma once
// The desktop's font dialog on a chart font, for the set-up dialogs.

#include "chart/chart_font.h"

class QWidget;

namespace halvex {

// Shows the dialog with Font; on OK takes family, size and style into it.
bool EditWithFontDialog(QWidget* parent, TChartFont& font);

}  // namespace halvex
