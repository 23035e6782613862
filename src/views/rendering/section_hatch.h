#pragma once
// The dotted hatch of selected and fixed cells: an 8 x 8 tile of the cell's
// colour with eight dots in the hatch colour, tiled from the bitmap's origin
// so the dots of neighbouring cells line up.

#include <QColor>
#include <QImage>

namespace halvex {

// The colour halfway between two colours, each channel rounded to the
// nearest integer with halves to even (white and black give 128 grey).
QColor MixColors(const QColor& a, const QColor& b);

// The hatch colour of a cell, or an invalid colour when it has no hatch.
QColor HatchColorOf(bool selected, bool fixed, const QColor& selectionColor,
                    const QColor& fixedColor);

// Fills Tile (made 8 x 8 on first use) with Cell and sets the eight dots to
// Hatch.
void FillHatchTile(QImage& tile, const QColor& cell, const QColor& hatch);

}  // namespace halvex
