// The ten-slot undo ring: order, wrap, the last snapshot, independence.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

// A state is told apart by the value of cell (0, 0).
void Mark(ModelSectionData& s, double value) { s.FLayers[0][0][0] = value; }
// Shown reads the cell Mark writes, so every test compares states by that one number.
double Shown(const ModelSectionData& s) { return s.FLayers[0][0][0]; }

// Each test starts from a flat model whose install has already pushed a snapshot with cell value 0
// and stamp 0.
class UndoRing : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFlatModel(s);  // pushes the first snapshot, value 0
  }
  void PushState(double value) {
    Mark(s, value);
    s.PushUndo(s.FUndo);
  }
  // A stamp of -1 marks an empty slot, so this counts the slots that hold a snapshot.
  int UsedSlots() const {
    return static_cast<int>(std::count_if(s.FUndo.stamps.begin(), s.FUndo.stamps.end(),
                                          [](int stamp) { return stamp != -1; }));
  }
  RecordingSection s;
};

TEST_F(UndoRing, StepsBackAndKeepsTheLastSnapshot) {
  s.ClearUndo(s.FUndo);
  PushState(1);  // A
  PushState(2);  // B
  PushState(3);  // C
  Mark(s, 99);   // an edit not yet pushed
  // The unpushed 99 is lost: Undo restores B, the snapshot before the newest one, not the current
  // state.
  s.Undo(s.FUndo);
  EXPECT_EQ(Shown(s), 2);
  s.Undo(s.FUndo);
  EXPECT_EQ(Shown(s), 1);
  s.Undo(s.FUndo);
  EXPECT_EQ(Shown(s), 1) << "the last snapshot stays";
  // After three Undos over three pushes, two slots still hold a stamp, and the restores made the
  // section redraw.
  EXPECT_EQ(UsedSlots(), 2);
  EXPECT_GT(s.redrawsAfterRestore, 0);
}

TEST_F(UndoRing, TenSlotsThenTheOldestIsOverwritten) {
  for (int i = 1; i <= 9; ++i) PushState(i);
  EXPECT_EQ(UsedSlots(), 10);
  // With the SetUp snapshot, nine pushes fill all ten slots, and the stamps 0..9 match the slot
  // indices.
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(s.FUndo.stamps[slot], slot);
  // The eleventh push goes to the slot with the smallest stamp, slot 0, which gets stamp 10 and
  // value 10.
  PushState(10);
  EXPECT_EQ(s.FUndo.stamps[0], 10) << "slot 0 held the smallest stamp";
  EXPECT_EQ(s.FUndo.units[0].Layers[0][0][0], 10);
  // Undo walks back through the nine older states, never to the dropped one.
  for (int expected = 9; expected >= 1; --expected) {
    s.Undo(s.FUndo);
    EXPECT_EQ(Shown(s), expected);
  }
  // Once the nine older states have been walked back, only the state pushed as 1 remains, and a
  // further Undo keeps showing it.
  s.Undo(s.FUndo);
  EXPECT_EQ(Shown(s), 1);
}

TEST_F(UndoRing, EmptyRingDoesNothing) {
  s.ClearUndo(s.FUndo);
  Mark(s, 5);
  s.Undo(s.FUndo);
  EXPECT_EQ(Shown(s), 5);
  // On an empty ring, Undo leaves the value, the pushed flag and every stamp as they were.
  EXPECT_FALSE(s.FUndo.pushed);
  EXPECT_EQ(UsedSlots(), 0);
}

TEST_F(UndoRing, SnapshotsAreIndependentOfLaterEdits) {
  s.FSelected[1][1] = 1;
  s.FLimits[0][1] = {1, 2};
  s.FScaleMax = 50;
  s.PushUndo(s.FUndo);
  s.FSelected[1][1] = 0;
  s.FLimits[0][1] = {3, 4};
  s.FScaleMax = 70;
  s.FXNodes[1] = 11;
  s.PushUndo(s.FUndo);
  // Each snapshot keeps the selection, limits, scale maximum and nodes as they were when pushed,
  // so later edits don't reach it. FXNodes[1] returns to the flat model's 10.
  s.Undo(s.FUndo);
  EXPECT_EQ(s.FSelected[1][1], 1);
  EXPECT_EQ(s.FLimits[0][1], (TComplexD{1, 2}));
  EXPECT_EQ(s.FScaleMax, 50);
  EXPECT_EQ(s.FXNodes[1], 10);
}

TEST_F(UndoRing, UndoPastAnAddedLayerKeepsTheCurrentLayerValid) {
  s.AddLayer();
  s.FLayers[1][0][0] = 7;
  s.PushUndo(s.FUndo);
  // Undo goes back to the SetUp snapshot with one layer. The current layer and layer order are
  // reset to fit it, so CellValue reads layer 0.
  s.Undo(s.FUndo);
  EXPECT_EQ(s.FLayers.Length(), 1);
  EXPECT_EQ(s.FCurrentLayer, 0);
  EXPECT_EQ(s.FLayerOrder, arofintM{0});
  EXPECT_EQ(s.CellValue(0, 0), 0);
}

TEST_F(UndoRing, UndoOfAMeshChangeKeepsOtherModeCellsInStep) {
  s.FHasOther = true;
  s.FOtherDefault = 4;
  // Reinstalling after setting FHasOther gives the 2 x 2 model its other-mode arrays and pushes
  // their snapshot.
  InstallFlatModel(s);  // 2 x 2 cells
  s.FOtherValues[0][0] = 8;
  s.PushUndo(s.FUndo);
  // A third column, as a mesh edit would make it.
  s.SetXNodes(0, Nodes({0, 10, 20, 30}));
  s.UpdateRelief();
  // Every per-cell array gets a third column by hand, so the pushed state is consistent with three
  // columns.
  for (auto* grid : {&s.FLayers[0], &s.FOtherValues}) grid->push_back(arofdoubleM(2, 0.0));
  s.FSelected.push_back(arofboolM(2, 0));
  s.FFixed.push_back(arofboolM(2, 0));
  s.FLimits.push_back(arofcomplexM(2));
  s.FOtherLimits.push_back(arofcomplexM(2));
  s.PushUndo(s.FUndo);
  s.Undo(s.FUndo);
  // Undo brings back two columns (FColHigh 1, four cells), and the other-mode arrays shrink with
  // them.
  EXPECT_EQ(s.FColHigh, 1);
  EXPECT_EQ(s.FCellCount, 4);
  EXPECT_EQ(s.FOtherValues.Length(), 2);
  EXPECT_EQ(s.FOtherLimits.Length(), 2);
  EXPECT_EQ(s.FOtherValues[0][0], 8) << "cells of both meshes keep their data";
}

TEST_F(UndoRing, RestoreBringsTheReliefMaximumBack) {
  InstallSlopedModel(s);
  ASSERT_EQ(s.FReliefMax, 30);
  // Moving x node 3 to 25 lowers FReliefMax from 30 to 25. Undo must restore the node, the maximum
  // and the depth of node (0, 3).
  ASSERT_TRUE(s.MoveXNode(3, 25));
  ASSERT_EQ(s.FReliefMax, 25);
  s.PushUndo(s.FUndo);
  s.Undo(s.FUndo);
  EXPECT_EQ(s.FXNodes[3], 30);
  EXPECT_EQ(s.FReliefMax, 30);
  EXPECT_DOUBLE_EQ(s.NodeDepth(0, 3), s.FZBottom);
}


// Every mesh edit keeps both field modes' cells in step with the mesh; its
// undo must bring both models back as they were, bit for bit.
struct BothModes {
  // The defaulted == compares every listed array element by element. Of the layers, only layer 0
  // is included.
  arofdoubleM XNodes, ZNodes;
  ararofdoubleM Values, OtherValues;
  ararofboolM Fixed, Selected;
  ararofcomplexM Limits, OtherLimits;
  arofboolM XNodeLocked;
  double ZBottom;
  bool operator==(const BothModes&) const = default;
};

BothModes ModelsOf(const ModelSectionData& s) {
  return {s.FXNodes,      s.FZNodes, s.FLayers[0], s.FOtherValues, s.FFixed,
          s.FSelected,    s.FLimits, s.FOtherLimits, s.FXNodeLocked, s.FZBottom};
}

TEST(UndoOfMeshEdits, BringsBackBothFieldModesExactly) {
  struct Case {
    const char* name;
    std::function<void(ModelSectionData&)> edit;
  };
  const Case cases[] = {
      {"insert column", [](ModelSectionData& s) { s.InsertXNode(false, 13.3); }},
      {"remove column", [](ModelSectionData& s) { s.RemoveXNode(2, false); }},
      {"insert row", [](ModelSectionData& s) { s.InsertZNode(false, 7.1); }},
      {"remove row", [](ModelSectionData& s) { s.RemoveZNode(2, false); }},
      {"thin columns", [](ModelSectionData& s) { s.ThinX(); }},
      {"thin rows", [](ModelSectionData& s) { s.ThinZ(); }},
      {"thick columns", [](ModelSectionData& s) { s.ThickX(); }},
      {"thick rows", [](ModelSectionData& s) { s.ThickZ(); }},
      {"redivide columns", [](ModelSectionData& s) { s.RedivideX(); }},
      {"redivide rows", [](ModelSectionData& s) { s.RedivideZ(); }},
      {"move column line", [](ModelSectionData& s) { s.MoveXNode(2, 27.5); }},
      {"move row line", [](ModelSectionData& s) {
         s.FCursorIX = 1;
         s.FPointerX = 15;
         s.MoveZNode(2, 26.0);
       }},
      {"new mesh", [](ModelSectionData& s) {
         // FUndo is saved before InitModel and put back after it, so the ring still holds the
         // snapshot pushed before the edit.
         const undo steps = s.FUndo;
         s.InitModel(Nodes({0, 50, 100}), Nodes({0, 40}), 0.0, arofcomplexM{});
         s.FUndo = steps;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSection s;
    s.FHasOther = true;
    s.FOtherDefault = -1;
    s.InitModel(Nodes({0, 10, 20, 30, 45, 50}), Nodes({0, 5, 10, 15, 20, 30}), 0.0,
                SlopingGround());
    // Both modes fitted: every cell its own value, flag and limits.
    for (int i = 0; i <= s.FColHigh; ++i) {
      for (int j = 0; j <= s.FRowHigh; ++j) {
        // Every cell gets a distinct value, flag and limits in both modes, so a cell restored to
        // the wrong place or from the wrong mode breaks equality.
        s.FLayers[0][i][j] = 0.001 * (1 + i) + 1e-7 * j;
        s.FOtherValues[i][j] = 2.5 + 0.1 * i - 0.01 * j;
        s.FFixed[i][j] = (i + j) % 3 == 0;
        s.FLimits[i][j] = {-0.1 * j, 0.2 * i};
        s.FOtherLimits[i][j] = {2.0 - 0.1 * i, 3.0 + j};
      }
    }
    // A locked node makes the locked flags part of what Undo must bring back.
    s.FXNodeLocked[3] = true;
    s.PushUndo(s.FUndo);
    const BothModes before = ModelsOf(s);

    c.edit(s);
    s.PushUndo(s.FUndo);
    // This guards against an edit that does nothing, which would let the undo check pass without
    // testing anything.
    ASSERT_NE(ModelsOf(s), before) << c.name << " changed nothing";
    s.Undo(s.FUndo);
    EXPECT_TRUE(ModelsOf(s) == before) << c.name;
    // The other-mode values must have one column for each model column again.
    EXPECT_EQ(s.FOtherValues.Length(), s.FColHigh + 1) << c.name;
  }
}

}  // namespace
}  // namespace halvex::test
