#include "views/controls/font_dialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

#include <cstdlib>
#include <limits>

namespace halvex {

namespace {

// Weights at or above this count as bold, as the platform's bold flag does.
constexpr int kBoldWeight = QFont::DemiBold;

bool IsBold(const QFont& font) { return font.weight() >= kBoldWeight; }
bool IsSlanted(const QFont& font) { return font.style() != QFont::StyleNormal; }

// The style of Family nearest to the weight and slant asked for; among
// equally near ones the plainest name ("Book" before "Condensed").
QString NearestStyle(const QString& family, bool bold, bool italic) {
  const int weight = bold ? QFont::Bold : QFont::Normal;
  QString best;
  int bestScore = std::numeric_limits<int>::max();
  for (const QString& style : QFontDatabase::styles(family)) {
    // An "Oblique" style is slanted too, though not called italic.
    const bool slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
    const int score = std::abs(QFontDatabase::weight(family, style) - weight) +
                      (slanted == italic ? 0 : 10000);
    if (score < bestScore || (score == bestScore && style.size() < best.size())) {
      best = style;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

QFont FontForDialog(const TChartFont& font) {
  QFont opening = font.ToQFont();
  // A name the machine lacks is drawn in a substitute family; the dialog
  // opens on that one, which is what the user sees.
  const QString family = QFontInfo(opening).family();
  opening.setFamilies({family});
  const QString style = NearestStyle(family, font.Bold, font.Italic);
  if (!style.isEmpty()) opening.setStyleName(style);
  return opening;
}

void TakeFontChoice(TChartFont& font, const QFont& shown, const QFont& chosen) {
  if (chosen.family() != shown.family()) font.Name = chosen.family();
  if (chosen.pointSize() > 0 && chosen.pointSize() != shown.pointSize()) {
    font.SetSize(chosen.pointSize());
  }
  if (IsBold(chosen) != IsBold(shown)) font.Bold = IsBold(chosen);
  if (IsSlanted(chosen) != IsSlanted(shown)) font.Italic = IsSlanted(chosen);
  if (chosen.underline() != shown.underline()) font.Underline = chosen.underline();
  if (chosen.strikeOut() != shown.strikeOut()) font.StrikeOut = chosen.strikeOut();
}

bool RunFontDialog(QWidget* parent, TChartFont& font, const FontDialogRunner& run) {
  QFontDialog dialog(parent);
  // Qt's own dialog, so what it shows on opening can be read back and
  // compared with the answer.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setCurrentFont(FontForDialog(font));
  const QFont shown = dialog.currentFont();
  if (!run(dialog)) return false;
  TakeFontChoice(font, shown, dialog.currentFont());
  return true;
}

bool EditWithFontDialog(QWidget* parent, TChartFont& font) {
  return RunFontDialog(parent, font,
                       [](QFontDialog& dialog) { return dialog.exec() == QDialog::Accepted; });
}

}  // namespace halvex
