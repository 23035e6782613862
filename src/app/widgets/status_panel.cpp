#include "app/widgets/status_panel.h"

#include <QPainter>
#include <QStyle>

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
  if (NeedsChanged) NeedsChanged();
}

QSize StatusPanel::sizeHint() const { return {width_, QLabel::sizeHint().height()}; }

void StatusPanel::SetGivesWay(bool givesWay) {
  givesWay_ = givesWay;
  updateGeometry();
}

int StatusPanel::WholeTextWidth() const {
  return fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 2 * margin() + 8;
}

PanelNeeds StatusPanel::Needs() const {
  PanelNeeds needs;
  needs.nominal = width_;
  needs.text = text().isEmpty() ? 0 : WholeTextWidth();
  needs.givesWay = givesWay_;
  needs.stretches = stretches_;
  // The text it shows now stays whole: the read-outs give way for it.
  needs.least = givesWay_ || text().isEmpty() ? std::min(width_, kLeastReadoutWidth)
                                              : std::min(width_, needs.text);
  return needs;
}

QSize StatusPanel::minimumSizeHint() const { return {Needs().least, QLabel::minimumSizeHint().height()}; }

QRect StatusPanel::TextRoom() const {
  // Where a label with a frame puts its text: half an "x" in from each side.
  const int indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  return contentsRect().adjusted(indent + margin(), 0, -indent - margin(), 0);
}

void StatusPanel::paintEvent(QPaintEvent* event) {
  const QRect room = TextRoom();
  if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
    QLabel::paintEvent(event);
    return;
  }
  // Squeezed: the text is shortened where a person sees it is, never cut.
  QPainter painter(this);
  drawFrame(&painter);
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shown, foregroundRole());
}

}  // namespace halvex
