#pragma once
// A drop-down colour picker: a button showing its colour, with a menu of
// twenty colours and "&Other" for the desktop's colour dialog.

#include <QToolButton>

#include <functional>

#include "chart/look/tcolor.h"

namespace halvex {

class ColorPickButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ColorPickButton(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // The twenty colours of the menu, in menu order.
  static const TColor kPalette[20];

  // Asks for another colour starting at Initial; false when cancelled.
  // Tests replace it.
  std::function<bool(QWidget* parent, TColor initial, TColor& chosen)> AskOtherColor;

 private:
  void ChooseOther();

  TColor color_ = clBlack;
};

}  // namespace halvex
