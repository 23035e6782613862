#pragma once
// The row of panels on the main window's status bar, laid out by their
// needs (status_room.h): on a narrow window the read-outs give up their
// empty room before any text is shortened. The panels keep their widths
// while their texts fit, so the bar does not jump as the pointer moves;
// a text that no longer fits has the room shared out again.

#include <QWidget>

#include <vector>

namespace halvex {

class StatusPanel;

class StatusRow : public QWidget {
 public:
  explicit StatusRow(QWidget* parent);

  // Panel becomes the next panel of the row (its child).
  void AddPanel(StatusPanel* panel);
  // After a panel's text or width changed.
  void PanelChanged();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The gap the status bar itself leaves between its items.
  static constexpr int kSpacing = 6;
  bool EveryTextFits() const;
  int Spacings() const;
  // The row at every panel's nominal size, or at the least each needs.
  QSize RowSize(bool least) const;
  void LayOut();

  std::vector<StatusPanel*> panels_;
};

}  // namespace halvex
