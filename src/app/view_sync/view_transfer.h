#pragma once
// Switching the lower pane between the model view and the contour view
// carries the look across, so the user sees the same model in the same
// colours on the same axes: axes, margins, colour-scale limits and colours
// go to the contour view; axes and colours come back.

namespace halvex {

class TChart;
class TPseudoSection2d;
class TTModelSection2d;

// The four axes of From given to To as a stored look would be: every
// setting except placement and limits, then each axis made automatic.
void CopyAxesLook(const TChart& from, TChart& to);

// Axes, margins, the colour-scale limits as the contour view's user limits,
// the colours (the model lists its middle colours from the maximum down, the
// contour view from the minimum up) and a logarithmic scale for either of
// the model's logarithmic scales.
void Copymodeltopseudo(const TTModelSection2d& model, TPseudoSection2d& contour);

// Axes and colours back; a logarithmic contour scale makes the model's scale
// logarithmic, a linear one leaves it as it was. Margins and scale limits
// stay the model's own.
void Copypseudotomodel(const TPseudoSection2d& contour, TTModelSection2d& model);

}  // namespace halvex
