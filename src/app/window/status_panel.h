#pragma once
// One panel of the main window's status bar. A read-out panel keeps one
// width whatever it shows, so the bar does not jump as the pointer moves;
// when the window is too narrow for every panel, the read-outs give way
// first and the run's panel keeps room for its whole text.

#include <QLabel>

namespace halvex {

class StatusPanel : public QLabel {
 public:
  // A read-out panel Width pixels wide where the bar has room; the run's
  // panel (Stretches) takes the rest of the bar.
  StatusPanel(int width, bool stretches, QWidget* parent);

  // Widens the panel to Width where it was narrower; it never shrinks.
  // Called after each new text.
  void Widen(int width);
  int NominalWidth() const { return width_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int width_;
  bool stretches_;
};

}  // namespace halvex
