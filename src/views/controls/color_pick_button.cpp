/*
 * Holds one TColor and shows it as the tool button's icon. The menu pops up on any click and lists
 * kPalette as unlabelled 24 by 12 swatches, followed by "&Other". Picking a swatch passes that
 * colour to SetColor. "&Other" goes through AskOtherColor, which defaults to Qt's colour dialog;
 * when it returns false, the colour stays as it was.
 */
#include "views/controls/color_pick_button.h"

#include <QColorDialog>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace halvex {

namespace {

QIcon Swatch(TColor color, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

bool AskWithColorDialog(QWidget* parent, TColor initial, TColor& chosen) {
  const QColor color = QColorDialog::getColor(ToQColor(initial), parent);
  if (!color.isValid()) return false;
  chosen = FromQColor(color);
  return true;
}

}  // namespace

const TColor ColorPickButton::kPalette[20] = {
    clBlack,  clMaroon, clGreen, clOlive,  clNavy,   clPurple, clTeal,
    clGray,   clSilver, clRed,   clLime,   clYellow, clBlue,   clFuchsia,
    clAqua,   clWhite,  0xC0DCC0 /* money green */, 0xF0CAA6 /* sky blue */,
    0xF0FBFF /* cream */, 0xA4A0A0 /* medium grey */};

ColorPickButton::ColorPickButton(QWidget* parent) : QToolButton(parent) {
  AskOtherColor = AskWithColorDialog;
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(48, 12));
  auto* menu = new QMenu(this);
  for (const TColor color : kPalette) {
    QAction* action = menu->addAction(Swatch(color, QSize(24, 12)), QString());
    connect(action, &QAction::triggered, this, [this, color] { SetColor(color); });
  }
  menu->addSeparator();
  connect(menu->addAction(tr("&Other")), &QAction::triggered, this, [this] { ChooseOther(); });
  setMenu(menu);
  // Gives the icon a first swatch, so the button never shows empty before its owner sets a colour.
  SetColor(clBlack);
}

void ColorPickButton::SetColor(TColor color) {
  color_ = color;
  setIcon(Swatch(color, iconSize()));
}

void ColorPickButton::ChooseOther() {
  TColor chosen = color_;
  // Chosen starts as the current colour, so an answer that returns true without writing it keeps
  // the colour unchanged.
  if (AskOtherColor && AskOtherColor(this, color_, chosen)) SetColor(chosen);
}

}  // namespace halvex
