/*
 * Keeps one section colour and shows it as a 32 by 12 swatch with a black border on a fixed 48 by
 * 22 button. A click opens a menu just below the button. The menu holds the default choice when
 * SetDefaultChoice gave one, and "Other...". An accepted colour from the dialog is converted from
 * QColor back into the section's value before SetColor stores it and redraws the swatch.
 */
#include "views/controls/color_button.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "views/rendering/section_color.h"

namespace halvex {

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
  setFixedSize(48, 22);
  connect(this, &QPushButton::clicked, this, [this] { ShowChoices(); });
  UpdateSwatch();
}

void ColorButton::SetColor(ModelSectionData::Color color) {
  color_ = color;
  UpdateSwatch();
}

void ColorButton::SetDefaultChoice(const QString& caption, ModelSectionData::Color color) {
  defaultCaption_ = caption;
  defaultColor_ = color;
}

void ColorButton::ChooseDefault() {
  // Does nothing until SetDefaultChoice has been called at least once.
  if (defaultColor_) SetColor(*defaultColor_);
}

void ColorButton::ShowChoices() {
  QMenu menu(this);
  if (defaultColor_) menu.addAction(defaultCaption_, this, [this] { ChooseDefault(); });
  menu.addAction(QStringLiteral("Other..."), this, [this] {
    const QColor chosen = QColorDialog::getColor(SectionQColor(color_), this);
    if (chosen.isValid()) SetColor(FromTColor(FromQColor(chosen)));
  });
  menu.exec(mapToGlobal(QPoint(0, height())));
}

void ColorButton::UpdateSwatch() {
  QPixmap swatch(32, 12);
  swatch.fill(SectionQColor(color_));
  QPainter painter(&swatch);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
  painter.end();
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
}

}  // namespace halvex
