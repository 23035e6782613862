#include "app/window/status_panel.h"

#include <algorithm>

namespace halvex {
namespace {

// What a squeezed read-out keeps: its frame and a few characters' room.
constexpr int kLeastReadoutWidth = 12;

}  // namespace

StatusPanel::StatusPanel(int width, bool stretches, QWidget* parent)
    : QLabel(parent), width_(width), stretches_(stretches) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setTextFormat(Qt::PlainText);
  setSizePolicy(stretches ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (!stretches) setMaximumWidth(width_);
}

void StatusPanel::Widen(int width) {
  if (width > width_) {
    width_ = width;
    if (!stretches_) setMaximumWidth(width_);
  }
  // The run's panel asks for room for each new text.
  updateGeometry();
}

QSize StatusPanel::sizeHint() const { return {width_, QLabel::sizeHint().height()}; }

QSize StatusPanel::minimumSizeHint() const {
  const int height = QLabel::minimumSizeHint().height();
  if (!stretches_) return {std::min(width_, kLeastReadoutWidth), height};
  // The text it shows now, whole: the read-outs give way for it.
  const int text = fontMetrics().horizontalAdvance(this->text()) + 2 * frameWidth() + 2 * margin() + 8;
  return {std::min(width_, text), height};
}

}  // namespace halvex
