// The rules of the row-group grid and the smoothness ellipse.

#include <gtest/gtest.h>

#include <vector>

#include "app/project/row_groups.h"

namespace halvex {
namespace {

Points Groups(const std::vector<int>& ids, int width = 1) {
  Points groups;
  for (int id : ids) groups.push_back(TIntPair{width, id});
  return groups;
}

std::vector<int> Ids(const Points& groups) {
  std::vector<int> ids;
  for (const TIntPair& g : groups) ids.push_back(g.B);
  return ids;
}

struct LayerIdCase {
  int row;
  int id;
  bool accepted;
  std::vector<int> ids;
};

TEST(RowGroupsTest, LayerIdKeepsIdsGaplessAndOrdered) {
  const std::vector<LayerIdCase> cases{
      {3, 3, true, {0, 1, 2, 3}},   // unchanged
      {2, 3, true, {0, 1, 2, 2}},   // the gap left behind is closed
      {1, 3, false, {0, 1, 2, 3}},  // the next row holds a smaller id
      {0, 1, false, {0, 1, 2, 3}},  // the first row's id is fixed
      {2, -1, false, {0, 1, 2, 3}},
      {2, 4, false, {0, 1, 2, 3}},  // past the last entry
      {4, 0, false, {0, 1, 2, 3}},  // no such row
      {2, 1, true, {0, 1, 1, 2}},   // joins the group above
      {2, 0, true, {0, 1, 0, 1}},   // back to a lower id: a new group for the engine
  };
  for (const LayerIdCase& c : cases) {
    Points groups = Groups({0, 1, 2, 3});
    EXPECT_EQ(SetLayerId(groups, c.row, c.id), c.accepted) << c.row << " " << c.id;
    EXPECT_EQ(Ids(groups), c.ids) << c.row << " " << c.id;
  }
}

// Ids and widths read from a file may lie anywhere: a move whose
// renumbering would leave the integer range is refused with nothing
// changed, and a width beyond the grid's offer is shared all the same.
TEST(RowGroupsTest, LayerIdOfGroupsFromAFileStaysInTheIntegerRange) {
  Points far = Groups({0, 2000000000, -2000000000, 2000000000, -2000000000});
  const Points before = far;
  EXPECT_FALSE(SetLayerId(far, 4, 0));
  EXPECT_EQ(far, before);

  Points wide = Groups({0, 1, 2}, 25);
  wide[2].A = 1;
  ASSERT_TRUE(SetLayerId(wide, 2, 1));
  EXPECT_EQ(Ids(wide), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(wide[1].A, 25);
  EXPECT_EQ(wide[2].A, 25);
}

// "Set heights" counts on from the clicked row's id, which a file may put
// at the top of the integer range: the ids are then renumbered first, the
// groups above kept as they are.
TEST(RowGroupsTest, SetHeightsOnIdsAtTheEndOfTheIntegerRangeStaysInRange) {
  Points far{{1, 0}, {2, 2147483646}, {3, 2147483647}, {4, 2147483647}};
  ASSERT_TRUE(SetHeightsFrom(far, 1, 1));
  EXPECT_EQ(Ids(far), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(far[0].A, 1);

  Points top{{1, 0}, {1, 2147483647}, {1, 2147483647}};
  ASSERT_TRUE(SetHeightsFrom(top, 1, 1));
  EXPECT_EQ(Ids(top), (std::vector<int>{0, 1, 2}));

  // Ids that fit are counted on as they stand.
  Points fits{{1, 0}, {1, 2147483646}, {1, 2147483646}};
  ASSERT_TRUE(SetHeightsFrom(fits, 1, 2));
  EXPECT_EQ(Ids(fits), (std::vector<int>{0, 2147483646, 2147483646}));
}

// A group is a run of rows of one id. A row that joins a group takes the
// group's width; a row that makes a group of its own keeps its width; no
// other group changes, whatever id it holds.
TEST(RowGroupsTest, MovedRowTakesTheWidthOfTheGroupItJoins) {
  struct Case {
    const char* what;
    std::vector<int> ids, widths;
    int row, id;
    std::vector<int> idsAfter, widthsAfter;
  } cases[] = {
      {"joins the group above", {0, 1, 2, 3}, {1, 5, 3, 1}, 2, 1, {0, 1, 1, 2}, {1, 5, 5, 1}},
      {"joins the group below", {0, 1, 2, 3}, {1, 1, 5, 1}, 1, 2, {0, 1, 1, 2}, {1, 5, 5, 1}},
      {"a group of its own", {0, 1, 1, 1}, {1, 4, 4, 6}, 3, 2, {0, 1, 1, 2}, {1, 4, 4, 6}},
      {"back to a lower id", {0, 1, 2, 3}, {1, 2, 3, 4}, 2, 0, {0, 1, 0, 1}, {1, 2, 3, 4}},
      {"ids repeat further down", {0, 1, 0, 1, 0, 1}, {1, 2, 3, 4, 6, 7}, 4, 1,
       {0, 1, 0, 1, 1, 1}, {1, 2, 3, 4, 4, 4}},
      {"the id it holds: nothing changes", {0, 0, 1}, {3, 2, 1}, 1, 0, {0, 0, 1}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    Points groups;
    for (std::size_t k = 0; k < c.ids.size(); ++k) groups.push_back(TIntPair{c.widths[k], c.ids[k]});
    ASSERT_TRUE(SetLayerId(groups, c.row, c.id)) << c.what;
    EXPECT_EQ(Ids(groups), c.idsAfter) << c.what;
    std::vector<int> widths;
    for (const TIntPair& g : groups) widths.push_back(g.A);
    EXPECT_EQ(widths, c.widthsAfter) << c.what;
  }
}

TEST(RowGroupsTest, WidthGoesToTheWholeGroupWithinItsRange) {
  Points groups = Groups({0, 1, 1, 2});
  EXPECT_TRUE(SetGroupWidth(groups, 2, 7));
  EXPECT_EQ(groups[1].A, 7);
  EXPECT_EQ(groups[2].A, 7);
  EXPECT_EQ(groups[0].A, 1);
  EXPECT_EQ(groups[3].A, 1);
  for (int width : {0, 20}) EXPECT_FALSE(SetGroupWidth(groups, 0, width)) << width;
  EXPECT_FALSE(SetGroupWidth(groups, 4, 3));
  EXPECT_EQ(groups[0].A, 1);

  // Ids that come back further down make groups of their own.
  Points repeated = Groups({0, 1, 0, 1});
  ASSERT_TRUE(SetGroupWidth(repeated, 2, 4));
  EXPECT_EQ(repeated, (Points{{1, 0}, {1, 1}, {4, 0}, {1, 1}}));
  ASSERT_TRUE(SetWidthsFrom(repeated, 3, 6));
  EXPECT_EQ(repeated, (Points{{1, 0}, {1, 1}, {4, 0}, {6, 1}}));
}

TEST(RowGroupsTest, SetWidthsAndHeightsActFromTheClickedRowDown) {
  Points heights = Groups({0, 1, 2, 3});
  ASSERT_TRUE(SetHeightsFrom(heights, 1, 2));
  EXPECT_EQ(Ids(heights), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_FALSE(SetHeightsFrom(heights, 1, 10));
  EXPECT_FALSE(SetHeightsFrom(heights, 1, 0));

  Points widths = Groups({0, 0, 1, 2});
  ASSERT_TRUE(SetWidthsFrom(widths, 1, 4));
  for (const TIntPair& g : widths) EXPECT_EQ(g.A, 4);  // row 0 shares the clicked row's group
  EXPECT_FALSE(SetWidthsFrom(widths, 2, 20));
}

TEST(RowGroupsTest, SetHeightsKeepsOneWidthPerGroup) {
  Points groups{{3, 0}, {5, 1}, {5, 2}, {7, 3}};
  ASSERT_TRUE(SetHeightsFrom(groups, 0, 2));
  EXPECT_EQ(Ids(groups), (std::vector<int>{0, 0, 1, 1}));
  for (int k = 0; k < groups.Length(); k += 2) {
    EXPECT_EQ(groups[k].A, groups[k + 1].A) << "group " << groups[k].B;
  }
  EXPECT_EQ(groups[0].A, 3) << "a group takes its first row's width, as its blocks do";
  EXPECT_EQ(groups[2].A, 5);

  // Rows above the clicked one stay in the clicked row's group.
  Points joined{{2, 0}, {4, 1}, {6, 2}};
  ASSERT_TRUE(SetHeightsFrom(joined, 1, 1));
  EXPECT_EQ(joined, (Points{{2, 0}, {4, 1}, {6, 2}}));
}

TEST(RowGroupsTest, InitGivesOneGroupPerRowUnlessTheCountFits) {
  Points groups;
  InitRowGroups(groups, 3);
  EXPECT_EQ(Ids(groups), (std::vector<int>{0, 1, 2}));
  groups[2].B = 1;
  InitRowGroups(groups, 3);
  EXPECT_EQ(Ids(groups), (std::vector<int>{0, 1, 1}));
  InitRowGroups(groups, 2);
  EXPECT_EQ(Ids(groups), (std::vector<int>{0, 1}));
}

TEST(RowGroupsTest, SmoothnessEllipseIsTwentyOnItsLongSide) {
  EXPECT_EQ(SmoothnessEllipseSize(2.0), QSize(20, 10));
  EXPECT_EQ(SmoothnessEllipseSize(0.5), QSize(10, 20));
  EXPECT_EQ(SmoothnessEllipseSize(1.0), QSize(20, 20));
  EXPECT_EQ(SmoothnessEllipseSize(100.0), QSize(20, 0));
  EXPECT_FALSE(SmoothnessEllipseSize(0.0005).has_value());
  EXPECT_FALSE(SmoothnessEllipseSize(101.0).has_value());
}

}  // namespace
}  // namespace halvex
