#pragma once
// One panel of the main window's status bar. A read-out panel keeps one
// width whatever it shows, so the bar does not jump as the pointer moves;
// when the window is too narrow for every panel, the read-outs that follow
// the pointer give way first: their empty room, then their texts, shown
// shortened with an ellipsis; every other panel keeps its text whole.

#include <QLabel>

#include <functional>

#include "app/widgets/status_room.h"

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
  // A read-out that follows the pointer: on a narrow window it gives way
  // and shortens its text with an ellipsis rather than cut it.
  void SetGivesWay(bool givesWay);

  // What it asks of the bar's width (status_row.h shares it out).
  PanelNeeds Needs() const;
  // Told after each new text.
  std::function<void()> NeedsChanged;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int WholeTextWidth() const;
  QRect TextRoom() const;

  int width_;
  bool stretches_;
  bool givesWay_ = false;
};

}  // namespace halvex
