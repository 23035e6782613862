#include "app/widgets/status_room.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace halvex {
namespace {

// Takes up to Deficit pixels from Widths, none below Floors, each from the
// panel with the most to spare (the first of equals), so the panels that
// give end with equal room to spare; returns what is still missing.
int TakeFromTheRoomiest(std::vector<int>& widths, const std::vector<int>& floors, const std::vector<bool>& from,
                        int deficit) {
  for (; deficit > 0; --deficit) {
    std::size_t roomiest = widths.size();
    for (std::size_t i = 0; i < widths.size(); ++i) {
      if (!from[i] || widths[i] <= floors[i]) continue;
      if (roomiest == widths.size() || widths[i] - floors[i] > widths[roomiest] - floors[roomiest]) roomiest = i;
    }
    if (roomiest == widths.size()) break;
    --widths[roomiest];
  }
  return deficit;
}

}  // namespace

std::vector<int> SharePanelRoom(const std::vector<PanelNeeds>& panels, int room) {
  const std::size_t n = panels.size();
  std::vector<int> widths(n);
  std::vector<int> textFloors(n);
  std::vector<int> leastFloors(n);
  std::vector<bool> readouts(n);
  std::vector<bool> quiet(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PanelNeeds& p = panels[i];
    leastFloors[i] = p.least;
    textFloors[i] = std::max(p.text, p.least);
    widths[i] = p.stretches ? textFloors[i] : std::max(p.nominal, p.least);
    readouts[i] = p.givesWay && !p.stretches;
    // A panel that shows nothing, or less than its usual width, beside
    // the read-outs: its spare room goes too, never its text.
    quiet[i] = !p.givesWay && !p.stretches;
  }
  int deficit = std::accumulate(widths.begin(), widths.end(), 0) - room;
  if (deficit > 0) deficit = TakeFromTheRoomiest(widths, textFloors, readouts, deficit);
  if (deficit > 0) deficit = TakeFromTheRoomiest(widths, textFloors, quiet, deficit);
  if (deficit > 0) deficit = TakeFromTheRoomiest(widths, leastFloors, readouts, deficit);
  if (deficit < 0) {
    // What is left goes to the panel that stretches.
    for (std::size_t i = 0; i < n; ++i) {
      if (panels[i].stretches) {
        widths[i] -= deficit;
        break;
      }
    }
  }
  return widths;
}

}  // namespace halvex
