// How a narrow status bar's width is shared: empty room first, the
// read-outs' texts last, the other texts never.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/widgets/status_room.h"

namespace halvex {
namespace {

// The window's six panels: a blank one, the position read-out, "Cell
// parameters", the value read-out, a blank one and the run's panel.
std::vector<PanelNeeds> WindowPanels(int positionText, int valueText, int runText) {
  return {
      {20, 0, 12, false, false},
      {290, positionText, 12, true, false},
      {105, 105, 105, false, false},
      {370, valueText, 12, true, false},
      {18, 0, 12, false, false},
      {330, runText, runText, false, true},
  };
}

TEST(StatusRoom, ANarrowBarTakesEmptyRoomBeforeAnyText) {
  struct Case {
    const char* what;
    int room;
    int positionText, valueText, runText;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"room for every usual width: the run's panel takes the rest", 1200, 200, 60, 60,
       {20, 290, 105, 370, 18, 397}},
      {"the roomiest read-out gives first, till both keep as much to spare", 560, 200, 60, 60,
       {20, 248, 105, 109, 18, 60}},
      {"then the blank panels' room", 449, 200, 60, 60, {12, 200, 105, 60, 12, 60}},
      {"last, the read-outs' texts, the longest first", 380, 200, 60, 60, {12, 131, 105, 60, 12, 60}},
      {"below the least widths every panel has its least", 100, 200, 60, 60, {12, 12, 105, 12, 12, 60}},
  };
  for (const Case& c : cases) {
    const std::vector<int> widths = SharePanelRoom(WindowPanels(c.positionText, c.valueText, c.runText), c.room);
    EXPECT_EQ(widths, c.widths) << c.what;
  }
}

TEST(StatusRoom, TheWidthsFillTheBarExactly) {
  for (int room = 324; room < 1400; room += 7) {
    const std::vector<int> widths = SharePanelRoom(WindowPanels(213, 97, 141), room);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), room) << room;
    EXPECT_GE(widths[2], 105) << room;
    EXPECT_GE(widths[5], 141) << room;
  }
}

}  // namespace
}  // namespace halvex
