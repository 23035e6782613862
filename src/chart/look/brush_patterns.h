#pragma once
// The 49 pattern bitmaps of the chart library's brush collection, numbered
// 1..49: 8 x 8 one-bit tiles (dots, lines, grids, bricks, waves, ...). The
// bits set are drawn in the brush colour, the others are left clear.

#include <QBrush>
#include <QColor>

#include <array>
#include <cstdint>

namespace halvex {

inline constexpr int BrushPatternCount = 49;

// The eight rows of pattern Index (1..49); bit 7 is the leftmost pixel.
// An index outside the range gives an all-clear tile.
std::array<std::uint8_t, 8> BrushPatternRows(int index);

// A brush that tiles pattern Index in Color over a transparent ground.
QBrush PatternBrush(int index, const QColor& color);

}  // namespace halvex
