/*
 * Opens the desktop's font dialog on a chart font and, on OK, copies the family and style flags
 * back, and the size only when it is given in points.
 */
#include "views/dialogs/font_dialog.h"

#include <QFontDialog>

namespace halvex {

bool EditWithFontDialog(QWidget* parent, TChartFont& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), parent);
  if (!ok) return false;
  font.Name = chosen.family();
  if (chosen.pointSize() > 0) font.SetSize(chosen.pointSize());
  font.Bold = chosen.bold();
  font.Italic = chosen.italic();
  font.Underline = chosen.underline();
  font.StrikeOut = chosen.strikeOut();
  return true;
}

}  // namespace halvex
