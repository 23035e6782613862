// Mesh, relief drape, model installation, node moves and searches, hits.

#include <gtest/gtest.h>

#include <cmath>

#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

TEST(ModelSectionDrape, FlatGroundLeavesMeshDepthsForEveryStretch) {
  for (double stretch : {0.0, 1.0, 2.5}) {
    ModelSectionData s;
    s.FReliefStretch = stretch;
    s.InitModel(Nodes({0, 10, 20}), Nodes({0, 5, 10}), 0.0,
                arofcomplexM{{0.0, 40.0}, {20.0, 40.0}});
    EXPECT_TRUE(s.FHasRelief);
    EXPECT_EQ(s.FReliefMax, 0.0);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_EQ(s.NodeDepth(i, j), s.FZNodes[j]) << stretch;
    }
  }
}

TEST(ModelSectionDrape, RowsHangUnderTheSlopedGround) {
  ModelSectionData s;
  InstallSlopedModel(s);
  EXPECT_EQ(s.FReliefShift, Nodes({0, 10, 20, 30}));
  // The ground drops 30 from the first node to the last. With FZBottom at 50, zLast is 50 − 30 =
  // 20.
  EXPECT_EQ(s.FReliefMax, 30.0);
  EXPECT_EQ(s.FZBottom, 50.0);
  // Stretch 1: the deepest row lies flat at M + zLast under every node.
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(s.NodeDepth(i, 3), 50.0);
  // Highest ground (S = 0): z (1 + M / zLast); lowest ground (S = M): M + z.
  EXPECT_DOUBLE_EQ(s.NodeDepth(0, 1), 5.0 * 2.5);
  // Node 3 has S = M = 30, so row 1 (z = 5) is shown at 30 + 5.
  EXPECT_DOUBLE_EQ(s.NodeDepth(3, 1), 35.0);
  // Stretch 2: rows deeper than zLast / 2 are capped at M + z.
  s.FReliefStretch = 2.0;
  // Stretch 2 doubles the added term: 5 · (1 + 2 · 30 / 20) = 20, which is still under the cap 30
  // + 5 = 35.
  EXPECT_DOUBLE_EQ(s.NodeDepth(0, 1), 5.0 * 4.0);
  // At z = 10 both forms give 40: 10 · (1 + 2 · 30 / 20) and 30 + 10. The row sits exactly at
  // zLast / 2, where the cap begins.
  EXPECT_DOUBLE_EQ(s.NodeDepth(0, 2), 40.0);
}

TEST(ModelSectionDrape, DepthToNodeInvertsTheDrape) {
  for (double stretch : {0.0, 0.5, 1.0, 2.0, 3.0}) {
    ModelSectionData s;
    s.FReliefStretch = stretch;
    InstallSlopedModel(s);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // Each displayed depth must map back to its mesh depth, within rounding, for every
        // stretch, including 0 and stretches above 2.
        EXPECT_NEAR(s.DepthToNode(i, s.NodeDepth(i, j)), s.FZNodes[j], 1e-12)
            << "stretch " << stretch << " node " << i << "," << j;
      }
    }
  }
  ModelSectionData flat;
  InstallFlatModel(flat);
  // Without relief, DepthToNode returns the depth unchanged, even between nodes.
  EXPECT_EQ(flat.DepthToNode(1, 7.25), 7.25);
}

// Only a model installed into an empty section sets the colour scale: a positive half-space value
// v gives v / 10 to v · 10. A later install keeps that scale.
TEST(ModelSectionInstall, FirstModelSetsTheScaleFromTheHalfSpaceValue) {
  struct Case {
    const char* name;
    double first;
    double second;
    double min, max, halfSpace;
  };
  // The second install either replaces the half-space value or, when it is 0, leaves the earlier
  // one. A non-positive first value leaves the default −100 to 100.
  const Case cases[] = {
      {"positive then kept", 0.01, 5.0, 0.001, 0.1, 5.0},
      {"zero keeps the old half-space", 0.01, 0.0, 0.001, 0.1, 0.01},
      {"zero leaves the default scale", 0.0, 0.0, -100.0, 100.0, 0.0},
      {"negative leaves the default scale", -3.0, -3.0, -100.0, 100.0, -3.0},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    InstallFlatModel(s, c.first);
    InstallFlatModel(s, c.second);
    EXPECT_DOUBLE_EQ(s.FScaleMin, c.min) << c.name;
    EXPECT_DOUBLE_EQ(s.FScaleMax, c.max) << c.name;
    EXPECT_EQ(s.FHalfSpaceValue, c.halfSpace) << c.name;
    EXPECT_EQ(s.FCursorValue, c.halfSpace) << c.name;
    // The half-space value fills the cells of the new layer and becomes the cursor value.
    EXPECT_EQ(s.FLayers[0][1][1], c.halfSpace) << c.name;
  }
}

TEST(ModelSectionInstall, SizesEveryPerCellArrayAndKeepsOldFlags) {
  ModelSectionData s;
  s.FHasOther = true;
  s.FOtherDefault = 2.5;
  InstallFlatModel(s);
  s.FFixed[1][0] = 1;
  s.FSelected[0][0] = 1;
  // Four nodes on each axis give three cells per axis, so both high indices are 2 and there are 9
  // cells.
  s.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 5, 10, 15}), 0.0, arofcomplexM{});
  EXPECT_EQ(s.FColHigh, 2);
  EXPECT_EQ(s.FRowHigh, 2);
  EXPECT_EQ(s.FCellCount, 9);
  EXPECT_EQ(s.FLayers.Length(), 1);
  EXPECT_EQ(s.FLayerOrder, arofintM{0});
  for (const auto* grid : {&s.FSelected, &s.FFixed}) {
    ASSERT_EQ(grid->Length(), 3);
    for (const auto& column : *grid) EXPECT_EQ(column.Length(), 3);
  }
  // The 3 × 3 install reuses the flags of the old 2 × 2 cells for FFixed but clears FSelected.
  EXPECT_EQ(s.FFixed[1][0], 1) << "flags inside the old size stay";
  EXPECT_EQ(s.FSelected[0][0], 0) << "a replaced model loses its selection";
  // New cells take FOtherDefault because FHasOther was set before the install. Their limits stay
  // default-constructed.
  EXPECT_EQ(s.FOtherValues[2][2], 2.5);
  EXPECT_EQ(s.FOtherLimits[2][2], TComplexD{});
  EXPECT_EQ(s.FXNodeLocked.Length(), 4);
  EXPECT_DOUBLE_EQ(s.FSymLogC, 0.1);
  // An empty node list throws IndexError before any field is touched.
  EXPECT_THROW(s.InitModel(arofdoubleM{}, Nodes({0, 1}), 0.0, arofcomplexM{}), IndexError);
  EXPECT_EQ(s.FColHigh, 2) << "a rejected model changes nothing";
}

TEST(ModelSectionMesh, RedivideSpacesNodesBetweenKeptNodes) {
  ModelSectionData s;
  s.InitModel(Nodes({0, 1, 3, 6, 10}), Nodes({0, 1, 7, 9, 20}), 0.0, arofcomplexM{});
  int gridEvents = 0;
  s.OnChangingGrid = [&] { ++gridEvents; };
  // The new nodes are spaced evenly between the end nodes: 10 / 4 = 2.5. The grid event fires once
  // for the whole change.
  s.SetXNodes(5, arofdoubleM{});
  EXPECT_EQ(s.FXNodes, Nodes({0, 2.5, 5, 7.5, 10}));
  EXPECT_EQ(gridEvents, 1);

  s.InitModel(Nodes({0, 1, 3, 6, 10}), Nodes({0, 1, 7, 9, 20}), 0.0, arofcomplexM{});
  s.FXNodeLocked[2] = 1;
  s.SetXNodes(5, arofdoubleM{});
  // The locked node at 3 splits the span into 0..3 and 3..10, and each part is divided evenly.
  EXPECT_EQ(s.FXNodes, Nodes({0, 1.5, 3, 6.5, 10}));

  s.SetZNodes(5, arofdoubleM{});
  EXPECT_EQ(s.FZNodes, Nodes({0, 5, 10, 15, 20}));
}

TEST(ModelSectionMesh, RedivideOfDepthsStopsAboveTheReliefShift) {
  ModelSectionData s;
  InstallSlopedModel(s);
  s.SetZNodes(3, arofdoubleM{});
  // With relief, depths are divided only down to zLast = 20, not to FZBottom. Three nodes leave
  // two rows, so FRowHigh is 1.
  EXPECT_EQ(s.FZNodes, Nodes({0, 10, 20}));
  EXPECT_EQ(s.FRowHigh, 1);
  // The depth range of the picture still reaches FZBottom.
  EXPECT_EQ(s.FZRange, 50.0);
}

TEST(ModelSectionMesh, MoveXNodeStaysStrictlyBetweenNeighbours) {
  ModelSectionData s;
  InstallSlopedModel(s);
  // Both neighbours are excluded: 0 and 20 are rejected, and so is index 4, which is past the last
  // node.
  EXPECT_FALSE(s.MoveXNode(1, 0.0));
  EXPECT_FALSE(s.MoveXNode(1, 20.0));
  EXPECT_FALSE(s.MoveXNode(4, 40.0));
  EXPECT_EQ(s.FXNodes, Nodes({0, 10, 20, 30}));
  EXPECT_TRUE(s.MoveXNode(1, 15.0));
  EXPECT_EQ(s.FXNodes, Nodes({0, 15, 20, 30}));
  // On this slope the shift equals x, so moving the node to 15 sets its shift to 15.
  EXPECT_DOUBLE_EQ(s.FReliefShift[1], 15.0) << "the relief follows the moved node";
  EXPECT_TRUE(s.MoveXNode(3, 35.0));
  EXPECT_EQ(s.FColHigh, 2);
  // The last node may move past FXMax without widening the displayed range.
  EXPECT_EQ(s.FXMax, 30.0) << "the picture range stays";
}

TEST(ModelSectionMesh, MoveZNodeTakesADisplayedDepthAtThePointer) {
  ModelSectionData s;
  InstallSlopedModel(s);
  s.FCursorIX = 0;
  s.FPointerX = 0.0;
  // Under the highest ground a mesh depth z is shown at 2.5 z.
  EXPECT_TRUE(s.MoveZNode(1, 10.0));
  EXPECT_DOUBLE_EQ(s.FZNodes[1], 4.0);
  // Displayed 25 maps to mesh depth 10, which is where node 2 lies, so the move is refused.
  EXPECT_FALSE(s.MoveZNode(1, 25.0)) << "would reach the node below";
  EXPECT_FALSE(s.MoveZNode(3, 49.0)) << "the last node does not move";
  EXPECT_DOUBLE_EQ(s.FZNodes[1], 4.0);
}

// A line is picked only when it is nearer than the other axis's line. For example, at (11, 15) the
// column line x = 10 is 1 away and the nearest row line is 5 away.
TEST(ModelSectionMesh, FindNearMeshLinePicksTheClearlyNearerLine) {
  struct Case {
    double x, z;
    std::uint8_t tool;
    int kind, result;
    PointerShape shape;
  };
  const Case cases[] = {
      {12, 12, Tool::ResizeColRow, -1, -1, PointerShape::Arrow},  // a crossing
      {11, 15, Tool::ResizeColRow, 0, 1, PointerShape::SplitHorizontal},
      {15, 11, Tool::ResizeColRow, 1, 1, PointerShape::SplitVertical},
      {11, 15, Tool::AddColRow, 0, 1, PointerShape::SizeWestEast},
      {15, 11, Tool::AddColRow, 1, 1, PointerShape::SizeNorthSouth},
      {15, 11, Tool::RemoveColRow, 1, 1, PointerShape::Cross},
      {15, 15, Tool::ResizeColRow, -1, -1, PointerShape::Arrow},  // 5 pixels from both
  };
  for (const Case& c : cases) {
    RecordingSection s;
    s.InitModel(Nodes({0, 10, 20}), Nodes({0, 10, 20}), 0.0, arofcomplexM{});
    s.FTool = c.tool;
    s.FCursorIX = 1;
    s.FPointerX = c.x;
    // kind starts at 7 so that the test can see it is overwritten, with −1 when no line is picked.
    int kind = 7;
    EXPECT_EQ(s.FindNearMeshLine(kind, c.x, c.z), c.result) << c.x << "," << c.z;
    EXPECT_EQ(kind, c.kind) << c.x << "," << c.z;
    EXPECT_EQ(s.shapes.back(), c.shape) << c.x << "," << c.z;
  }
}

TEST(ModelSectionMesh, NodeSearchesMeasureInPixelsAndSkipLockedNodes) {
  RecordingSection s;
  s.PixelsPerUnit = 4.0;
  s.InitModel(Nodes({0, 10, 20}), Nodes({0, 10, 20}), 0.0, arofcomplexM{});
  int dist = 0;
  EXPECT_EQ(s.NearestXNode(dist, 11.0), 1);
  // The pointer is 1 unit from x = 10, and at 4 pixels per unit that gives a distance of 4.
  EXPECT_EQ(dist, 4);
  s.FXNodeLocked[1] = 1;
  s.FTool = Tool::RemoveColRow;
  // The remove tool skips the locked node, and no other node lies within range, so the search
  // returns −1 with kNoDistance.
  EXPECT_EQ(s.NearestXNode(dist, 11.0), -1);
  EXPECT_EQ(dist, ModelSectionData::kNoDistance);
  s.FTool = Tool::AddColRow;
  EXPECT_EQ(s.NearestXNode(dist, 11.0), 1) << "adding beside a locked node is allowed";
}

TEST(ModelSectionHits, HitTestAreas) {
  const PixelRect plot{100, 10, 500, 300};
  const PixelRect picture{100, 20, 480, 290};
  struct Case {
    int x, y;
    bool colorBar;
    std::uint8_t area;
  };
  // The picture's left edge is excluded while its right and bottom edges are included. Points left
  // of or below the plot hit the axes. The colour bar counts from x = 515 to 525, and only while
  // it is shown.
  const Case cases[] = {
      {100, 50, true, HitArea::Other},        // on the plot's left edge
      {101, 50, true, HitArea::ModelPicture},
      {480, 290, true, HitArea::ModelPicture},
      {481, 50, true, HitArea::Other},         // right of the picture, inside the plot
      {50, 50, true, HitArea::DepthAxis},
      {300, 320, true, HitArea::DistanceAxis},
      {515, 100, true, HitArea::ColorBar},
      {525, 100, true, HitArea::ColorBar},
      {526, 100, true, HitArea::Other},
      {515, 100, false, HitArea::Other},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    s.FShowColorBar = c.colorBar;
    s.HitTest(c.x, c.y, plot, picture);
    EXPECT_EQ(s.FHitArea, c.area) << c.x << "," << c.y;
  }
}

TEST(ModelSectionHits, FindCellAtOnBoundariesAndOutside) {
  struct Case {
    double x, z;
    bool found;
    int ix, iz;
  };
  // A point on a boundary falls to the left and upper cell. A point beside the mesh still reports
  // true but clears both indices. A point below the last row reports false and keeps the column.
  const Case cases[] = {
      {10, 5, true, 0, 0},     // on a column and a row boundary: left, upper
      {0, 0, true, 0, 0},
      {20, 10, true, 1, 1},
      {15, 7, true, 1, 1},
      {-1, 5, true, -1, -1},   // beside the mesh: no cursor cell
      {15, 11, false, 1, -1},  // below every row
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    InstallFlatModel(s);
    s.FHitArea = HitArea::ModelPicture;
    // The indices start at 9 so that the test can see which outputs the call writes.
    int ix = 9;
    int iz = 9;
    EXPECT_EQ(s.FindCellAt(ix, iz, c.x, c.z), c.found) << c.x << "," << c.z;
    EXPECT_EQ(ix, c.ix) << c.x << "," << c.z;
    EXPECT_EQ(iz, c.iz) << c.x << "," << c.z;
  }
}

TEST(ModelSectionHits, FindCellAtFollowsTheDrapeAndNeedsThePicture) {
  ModelSectionData s;
  InstallSlopedModel(s);
  s.FHitArea = HitArea::ModelPicture;
  int ix = 9;
  int iz = 9;
  // At x = 5 the ground (top of row 0) lies at depth 5.
  EXPECT_FALSE(s.FindCellAt(ix, iz, 5.0, 4.0));
  EXPECT_TRUE(s.FindCellAt(ix, iz, 5.0, 6.0));
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iz, 0);

  s.FHitArea = HitArea::ColorBar;
  ix = iz = 9;
  // Outside the model picture the call returns false and leaves ix and iz untouched.
  EXPECT_FALSE(s.FindCellAt(ix, iz, 5.0, 6.0));
  EXPECT_EQ(ix, 9);
  ModelSectionData single;
  single.InitModel(Nodes({0, 10}), Nodes({0, 5}), 0.0, arofcomplexM{});
  single.FHitArea = HitArea::ModelPicture;
  // A mesh of one column and one row gives no cell, even inside it.
  EXPECT_FALSE(single.FindCellAt(ix, iz, 5.0, 2.0));
}

}  // namespace
}  // namespace halvex::test
