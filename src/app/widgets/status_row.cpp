/*
 * Lays out the status bar's panels by hand rather than through a layout: each panel reports its
 * needs, SharePanelRoom divides the row's width less the gaps between panels, and LayOut places
 * the panels left to right at those widths over the row's full height. A panel reports a change
 * through its NeedsChanged hook into PanelChanged, which asks the parent for a new size and lays
 * out again only when some text is wider than its panel.
 */
#include "app/widgets/status_row.h"

#include <algorithm>
#include <cstddef>

#include "app/widgets/status_panel.h"
#include "app/widgets/status_room.h"

namespace halvex {

StatusRow::StatusRow(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatusRow::AddPanel(StatusPanel* panel) {
  if (panel->parentWidget() != this) panel->setParent(this);
  // The row takes over the panel's hook, replacing any callback set on it before.
  panel->NeedsChanged = [this] { PanelChanged(); };
  panels_.push_back(panel);
  updateGeometry();
  LayOut();
}

int StatusRow::Spacings() const {
  return panels_.empty() ? 0 : kSpacing * static_cast<int>(panels_.size() - 1);
}

QSize StatusRow::sizeHint() const { return RowSize(false); }

QSize StatusRow::minimumSizeHint() const { return RowSize(true); }

QSize StatusRow::RowSize(bool least) const {
  int width = Spacings();
  int height = 0;
  for (const StatusPanel* panel : panels_) {
    width += least ? panel->Needs().least : panel->Needs().nominal;
    height = std::max(height, least ? panel->minimumSizeHint().height() : panel->sizeHint().height());
  }
  return {width, height};
}

bool StatusRow::EveryTextFits() const {
  return std::all_of(panels_.begin(), panels_.end(),
                     [](const StatusPanel* panel) { return panel->Needs().text <= panel->width(); });
}

void StatusRow::PanelChanged() {
  // A longer text may ask for more than the bar's least width.
  updateGeometry();
  // Widths that still fit stay as they are; an empty text asks for 0 and so always fits.
  if (!EveryTextFits()) LayOut();
}

void StatusRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void StatusRow::LayOut() {
  std::vector<PanelNeeds> needs;
  needs.reserve(panels_.size());
  for (const StatusPanel* panel : panels_) needs.push_back(panel->Needs());
  // For example, three panels in a 300-pixel row share 300 - 2 * 6 = 288 pixels, and each next
  // panel starts 6 pixels after the previous one ends.
  const std::vector<int> widths = SharePanelRoom(needs, width() - Spacings());
  int x = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    panels_[i]->setGeometry(x, 0, widths[i], height());
    x += widths[i] + kSpacing;
  }
}

}  // namespace halvex
