#pragma once
// The desktop's font dialog on a chart font, for the set-up dialogs.
//
// A chart font keeps only a family name, a size and bold/italic flags, while
// the dialog thinks in the styles a family really has ("Book", "Oblique",
// "Bold Oblique" ...). The dialog is therefore opened on the style that
// matches the font, and its answer is compared with what it showed when it
// opened: only what the user changed is taken into the font, so a family
// the machine lacks, or one without a style called "Regular", never changes
// the font behind the user's back.

#include <QFont>

#include <functional>

#include "chart/look/chart_font.h"

class QFontDialog;
class QWidget;

namespace halvex {

// The font the dialog opens on: the family the machine draws for Font, in
// the style of that family nearest to Font's weight and slant, at its size.
QFont FontForDialog(const TChartFont& font);

// Takes into Font what differs between Shown (the dialog's state when it
// opened) and Chosen (its state on OK): family, size, weight, slant,
// underline and strike-out each only when the user changed it.
void TakeFontChoice(TChartFont& font, const QFont& shown, const QFont& chosen);

// Shows the dialog on Font; on OK takes the user's changes into it (true).
// Run shows the dialog and tells whether it was accepted; tests replace it.
using FontDialogRunner = std::function<bool(QFontDialog& dialog)>;
bool RunFontDialog(QWidget* parent, TChartFont& font, const FontDialogRunner& run);
// The same, shown modally to the user.
bool EditWithFontDialog(QWidget* parent, TChartFont& font);

}  // namespace halvex
