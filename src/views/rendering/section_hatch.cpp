#include "views/rendering/section_hatch.h"

#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

int Halfway(int a, int b) { return RoundHalfEvenInt((a + b) / 2.0); }

// Dots at every fourth pixel of every second row, shifted by two on
// alternate rows: a light, even texture that keeps the cell colour readable.
constexpr int kDots[8][2] = {{0, 0}, {4, 0}, {2, 2}, {6, 2}, {0, 4}, {4, 4}, {2, 6}, {6, 6}};

}  // namespace

QColor MixColors(const QColor& a, const QColor& b) {
  return QColor(Halfway(a.red(), b.red()), Halfway(a.green(), b.green()),
                Halfway(a.blue(), b.blue()));
}

QColor HatchColorOf(bool selected, bool fixed, const QColor& selectionColor,
                    const QColor& fixedColor) {
  if (selected && fixed) return MixColors(selectionColor, fixedColor);
  if (selected) return selectionColor;
  if (fixed) return fixedColor;
  return QColor();
}

void FillHatchTile(QImage& tile, const QColor& cell, const QColor& hatch) {
  if (tile.size() != QSize(8, 8)) tile = QImage(8, 8, QImage::Format_RGB32);
  tile.fill(cell);
  for (const auto& dot : kDots) tile.setPixelColor(dot[0], dot[1], hatch);
}

}  // namespace halvex
