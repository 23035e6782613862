#include "app/dialogs/preview_placement.h"

#include <algorithm>

namespace halvex {

namespace {

// Top-left inside Screen as near to Wanted as the size allows.
QPoint KeptOnScreen(const QRect& screen, QPoint wanted, QSize size) {
  const int x = std::clamp(wanted.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
  const int y = std::clamp(wanted.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

}  // namespace

QPoint PreviewPosition(const QRect& screen, const QRect& mainFrame, int clearTop, QSize frameSize, int index) {
  const int w = frameSize.width();
  const int h = frameSize.height();
  // Previews of one import stack downwards; when the column is full they
  // start again at the top, shifted so each title bar stays visible.
  const int rows = std::max(1, (screen.height() - std::max(0, clearTop - screen.top())) / std::max(1, h));
  const int row = index % rows;
  const int shift = (index / rows) * 24;
  const int top = std::max(screen.top(), std::min(clearTop, mainFrame.top())) + row * h + shift;
  const QPoint beside[2] = {{mainFrame.right() + 1 + shift, top}, {mainFrame.left() - w - shift, top}};
  for (const QPoint& p : beside) {
    if (screen.contains(QRect(p, frameSize))) return p;
  }
  // No room beside it: over the main window's lower right part, below its
  // menu and tool bar.
  const int lower = std::max(clearTop, screen.top()) + row * h + shift;
  return KeptOnScreen(screen, QPoint(std::min(mainFrame.right(), screen.right()) + 1 - w - shift, lower), frameSize);
}

}  // namespace halvex
