#pragma once
// A push button that shows a colour and lets the user choose another: a
// menu with the button's default colour (when it has one, under its own
// caption) and "Other...", which opens the desktop's colour dialog.
// Colours are the section's values, red in the lowest byte.

#include <QPushButton>
#include <QString>

#include <optional>

#include "views/section_data/model_section_data.h"

namespace halvex {

class ColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColorButton(QWidget* parent = nullptr);

  ModelSectionData::Color Color() const { return color_; }
  void SetColor(ModelSectionData::Color color);

  // A choice offered first in the menu, such as "Inverted" in white.
  void SetDefaultChoice(const QString& caption, ModelSectionData::Color color);
  std::optional<ModelSectionData::Color> DefaultColor() const { return defaultColor_; }
  // Shows the default colour.
  void ChooseDefault();

 private:
  void ShowChoices();
  void UpdateSwatch();

  ModelSectionData::Color color_ = 0;
  std::optional<ModelSectionData::Color> defaultColor_;
  QString defaultCaption_;
};

}  // namespace halvex
