#pragma once
// How the status bar's width is shared among its panels when it is too
// narrow for each panel's usual width: first the room the read-outs keep
// beyond their texts, then the room of the panels that show nothing, and
// only then the read-outs' texts, which are shortened; the texts of the
// other panels stay whole. So a short value beside a long position gives
// its empty room to the position before either is shortened.

#include <vector>

namespace halvex {

struct PanelNeeds {
  // The width it has where the bar has room for every panel.
  int nominal = 0;
  // The width its text needs whole (0 for no text).
  int text = 0;
  // The least it keeps however narrow the bar.
  int least = 0;
  // A read-out that may shorten its text.
  bool givesWay = false;
  // Takes whatever is left of the bar; asks only for its text.
  bool stretches = false;
};

// The width of each panel in Room pixels (spacing already taken off).
// Below the sum of the least widths every panel has its least width.
std::vector<int> SharePanelRoom(const std::vector<PanelNeeds>& panels, int room);

}  // namespace halvex
