// Mesh edits: columns and rows inserted and removed, thin, thick and
// redivide, with every per-cell array kept in step.

#include <gtest/gtest.h>

#include <vector>

#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

// Columns at 0, 10, ... (one per value) and Rows rows of 5; layer 0 holds
// the column's value in every row, an overlay holds ten times it, the
// inactive mode a hundred times; each column has its own limits.
void InstallColumns(ModelSectionData& s, const std::vector<double>& values, int rows = 1) {
  arofdoubleM x{0.0};
  for (std::size_t i = 0; i < values.size(); ++i) x.push_back(10.0 * (i + 1));
  arofdoubleM z{0.0};
  for (int j = 0; j < rows; ++j) z.push_back(5.0 * (j + 1));
  s.FHasOther = true;
  s.InitModel(x, z, 0.5, arofcomplexM{});
  s.AddLayer();
  for (int i = 0; i <= s.FColHigh; ++i) {
    for (int j = 0; j <= s.FRowHigh; ++j) {
      const double v = values[static_cast<std::size_t>(i)];
      s.FLayers[0][i][j] = v;
      s.FLayers[1][i][j] = 10 * v;
      s.FOtherValues[i][j] = 100 * v;
      s.FLimits[i][j] = TComplexD{v - 1, v + 1};
      s.FOtherLimits[i][j] = TComplexD{v - 2, v + 2};
      s.FFixed[i][j] = i % 2;
      s.FSelected[i][j] = i == 1;
    }
  }
}

// Column i of every per-cell array, row Row.
struct ColumnData {
  double model, overlay, other, limitMin, otherLimitMin;
  int fixed, selected;
  friend bool operator==(const ColumnData&, const ColumnData&) = default;
};

ColumnData Column(const ModelSectionData& s, int i, int row = 0) {
  return ColumnData{s.FLayers[0][i][row], s.FLayers[1][i][row],       s.FOtherValues[i][row],
                    s.FLimits[i][row].re, s.FOtherLimits[i][row].re, s.FFixed[i][row],
                    s.FSelected[i][row]};
}

// Every per-cell array has exactly one entry per cell of the mesh.
void ExpectArraysFitMesh(const ModelSectionData& s) {
  const std::size_t columns = static_cast<std::size_t>(s.FColHigh + 1);
  const std::size_t rows = static_cast<std::size_t>(s.FRowHigh + 1);
  EXPECT_EQ(s.FXNodes.size(), columns + 1);
  EXPECT_EQ(s.FXNodeLocked.size(), columns + 1);
  EXPECT_EQ(s.FReliefShift.size(), columns + 1);
  EXPECT_EQ(s.FZNodes.size(), rows + 1);
  EXPECT_EQ(s.FCellCount, static_cast<int>(columns * rows));
  auto fits = [&](const auto& grid, const char* name) {
    ASSERT_EQ(grid.size(), columns) << name;
    for (const auto& column : grid) ASSERT_EQ(column.size(), rows) << name;
  };
  for (const auto& layer : s.FLayers) fits(layer, "layer");
  fits(s.FSelected, "selected");
  fits(s.FFixed, "fixed");
  fits(s.FLimits, "limits");
  if (!s.FHasOther) return;
  fits(s.FOtherValues, "other values");
  fits(s.FOtherLimits, "other limits");
}

TEST(ModelSectionMeshEdits, RemovingAColumnAveragesValuesAndKeepsTheLeftColumnsData) {
  ModelSectionData s;
  InstallColumns(s, {1, 3, 5, 7}, 2);
  const ColumnData left = Column(s, 1);
  s.RemoveXNode(2, false);
  ExpectArraysFitMesh(s);
  EXPECT_EQ(s.FXNodes, Nodes({0, 10, 30, 40}));
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(s.FLayers[0][0][row], 1);
    EXPECT_EQ(s.FLayers[0][1][row], 4);
    EXPECT_EQ(s.FLayers[0][2][row], 7);
    EXPECT_EQ(s.FLayers[1][1][row], 40) << "overlays are averaged too";
  }
  // Flags, limits and the inactive mode's data of old column 1 stay with
  // the merged column: no mean of the other mode's values.
  ColumnData expected = left;
  expected.model = 4;
  expected.overlay = 40;
  EXPECT_EQ(Column(s, 1), expected);
  EXPECT_EQ(Column(s, 2).other, 700);
}

TEST(ModelSectionMeshEdits, RemovalLimits) {
  struct Case {
    std::vector<double> columns;
    int node;
    int columnsAfter;
  };
  const Case cases[] = {
      {{1, 2, 3}, 1, 2},     // three columns leave two
      {{1, 2}, 1, 2},        // two columns stay
      {{1, 2, 3, 4}, 0, 4},  // the first node is never removed
      {{1, 2, 3, 4}, 4, 4},  // nor the last
      {{1, 2, 3, 4}, -1, 4},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    InstallColumns(s, c.columns, 3);
    s.RemoveXNode(c.node, false);
    EXPECT_EQ(s.FColHigh + 1, c.columnsAfter) << "node " << c.node;
    ExpectArraysFitMesh(s);
  }
  ModelSectionData rows;
  InstallColumns(rows, {1, 2}, 2);
  rows.RemoveZNode(1, false);
  EXPECT_EQ(rows.FRowHigh, 1) << "two rows stay";
}

TEST(ModelSectionMeshEdits, RemovingARowAveragesItIntoTheRowAbove) {
  ModelSectionData s;
  InstallColumns(s, {1, 2}, 3);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j) s.FLayers[0][i][j] = 10 * j + i;
  }
  s.FFixed[0][1] = 1;
  s.FFixed[0][2] = 0;
  s.FLimits[0][2] = TComplexD{-9, 9};
  s.RemoveZNode(2, false);
  ExpectArraysFitMesh(s);
  EXPECT_EQ(s.FZNodes, Nodes({0, 5, 15}));
  EXPECT_EQ(s.FLayers[0][0][1], 15);
  EXPECT_EQ(s.FLayers[0][1][1], 16);
  EXPECT_EQ(s.FFixed[0][1], 1);
  EXPECT_EQ(s.FLimits[0][1].re, 0.0) << "the lower row's limits go";
}

TEST(ModelSectionMeshEdits, InsertingAColumnSplitsItIntoTwoCopies) {
  struct Case {
    double x;
    arofdoubleM nodes;  // empty: nothing changes
    int copiedColumn;
  };
  const Case cases[] = {
      {15, Nodes({0, 10, 15, 20, 30}), 1},
      {10, Nodes({0, 10, 10, 20, 30}), 0},  // on an interior node: zero-width copy of the left
      {30, Nodes({0, 10, 20, 30, 30}), 2},  // exactly at the last node: zero-width last column
      {0, arofdoubleM{}, -1},               // at the first node
      {-5, arofdoubleM{}, -1},
      {30.5, arofdoubleM{}, -1},  // beyond the last node
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    InstallColumns(s, {1, 3, 5}, 2);
    s.FXNodeLocked[1] = 1;
    s.InsertXNode(false, c.x);
    ExpectArraysFitMesh(s);
    if (c.nodes.empty()) {
      EXPECT_EQ(s.FXNodes, Nodes({0, 10, 20, 30})) << c.x;
      continue;
    }
    EXPECT_EQ(s.FXNodes, c.nodes) << c.x;
    EXPECT_EQ(Column(s, c.copiedColumn), Column(s, c.copiedColumn + 1)) << c.x;
    EXPECT_EQ(Column(s, c.copiedColumn, 1), Column(s, c.copiedColumn + 1, 1)) << c.x;
    EXPECT_EQ(s.FXNodeLocked[c.copiedColumn + 1], 0) << "a new node is unlocked";
    EXPECT_EQ(s.FLayers[0][s.FColHigh][0], 5) << c.x;
  }
}

TEST(ModelSectionMeshEdits, InsertingARowCopiesItAndFollowsTheRelief) {
  ModelSectionData s;
  InstallColumns(s, {1, 2}, 2);
  s.FFixed[1][1] = 1;
  s.InsertZNode(false, 7.5);
  ExpectArraysFitMesh(s);
  EXPECT_EQ(s.FZNodes, Nodes({0, 5, 7.5, 10}));
  EXPECT_EQ(s.FFixed[1][2], 1);
  EXPECT_EQ(s.FLayers[0][1][2], 2);

  // At the pointer the displayed depth is turned into a mesh depth under
  // the sloped ground; with no cursor column nothing is inserted.
  RecordingSection sloped;
  InstallSlopedModel(sloped);
  sloped.FCursorIX = -1;
  sloped.InsertZNodeAtPointer(false, 30);
  EXPECT_EQ(sloped.FZNodes.size(), 4u);
  sloped.FCursorIX = 1;
  sloped.FPointerX = 15;
  const double displayed = (sloped.NodeDepth(1, 1) + sloped.NodeDepth(2, 1)) / 2 + 1.0;
  sloped.InsertZNodeAtPointer(false, displayed);
  ASSERT_EQ(sloped.FZNodes.size(), 5u);
  const double expected = (sloped.DepthToNode(1, displayed) + sloped.DepthToNode(2, displayed)) / 2;
  EXPECT_DOUBLE_EQ(sloped.FZNodes[2], expected);
}

TEST(ModelSectionMeshEdits, ThinAndThickMesh) {
  struct Case {
    int lastNode;
    int locked;  // -1 none
    arofdoubleM kept;
  };
  const Case cases[] = {
      {10, -1, Nodes({0, 2, 4, 6, 8, 10})},
      {9, -1, Nodes({0, 2, 4, 6, 8, 9})},
      {10, 3, Nodes({0, 2, 3, 5, 7, 9, 10})},
      {10, 1, Nodes({0, 1, 3, 5, 7, 9, 10})},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    arofdoubleM x;
    for (int i = 0; i <= c.lastNode; ++i) x.push_back(i);
    s.InitModel(x, Nodes({0, 1, 2}), 0.0, arofcomplexM{});
    if (c.locked >= 0) s.FXNodeLocked[c.locked] = 1;
    s.ThickX();
    EXPECT_EQ(s.FXNodes, c.kept) << c.lastNode << " locked " << c.locked;
    ExpectArraysFitMesh(s);
  }
  ModelSectionData z;
  z.InitModel(Nodes({0, 1, 2}), Nodes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0.0, arofcomplexM{});
  z.ThickZ();
  EXPECT_EQ(z.FZNodes, Nodes({0, 2, 4, 6, 8, 10}));

  ModelSectionData thin;
  InstallColumns(thin, {1, 3, 5}, 2);
  thin.ThinX();
  thin.ThinZ();
  EXPECT_EQ(thin.FXNodes, Nodes({0, 5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(thin.FZNodes, Nodes({0, 2.5, 5, 7.5, 10}));
  ExpectArraysFitMesh(thin);
  EXPECT_EQ(thin.FLayers[0][3][3], 3);
}

TEST(ModelSectionMeshEdits, EventsFireAfterTheArraysChanged) {
  ModelSectionData s;
  InstallColumns(s, {1, 3, 5, 7}, 2);
  int grid = 0;
  int parameter = 0;
  bool consistent = true;
  s.OnChangingGrid = [&] { ++grid; };
  s.OnAfterChangingParameter = [&] {
    ++parameter;
    consistent = consistent && s.FLayers[0].Length() == s.FColHigh + 1;
  };
  s.RemoveXNode(1, false);
  EXPECT_EQ(grid, 1);
  EXPECT_EQ(parameter, 1);
  grid = parameter = 0;
  s.ThinX();  // three columns: three insertions and the closing event
  EXPECT_EQ(grid, 3);
  EXPECT_EQ(parameter, 4);
  EXPECT_TRUE(consistent);
}

TEST(ModelSectionMeshEdits, RedivideSpacesNodesEvenlyAndKeepsCells) {
  ModelSectionData s;
  s.InitModel(Nodes({0, 1, 7, 8, 20}), Nodes({0, 1, 9, 10}), 0.0, arofcomplexM{});
  s.FXNodeLocked[2] = 1;
  s.FLayers[0][3][2] = 42;
  s.RedivideX();
  s.RedivideZ();
  EXPECT_EQ(s.FXNodes, Nodes({0, 3.5, 7, 13.5, 20}));
  EXPECT_EQ(s.FZNodes, Nodes({0, 10.0 / 3, 20.0 / 3, 10}));
  EXPECT_EQ(s.FLayers[0][3][2], 42);
}

}  // namespace
}  // namespace halvex::test
