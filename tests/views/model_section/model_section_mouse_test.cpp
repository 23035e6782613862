// The mouse tools of the section widget, driven by mouse events on an
// offscreen section: editing, selections, selection moves, node tools,
// pointer tracking and the gates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <set>
#include <utility>

#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Six columns and four rows of 100 m on flat ground, every cell 10, on a
// linear scale 0..100 with half-space value 1.
class SectionMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Table cases install the model again; handlers of the last case go.
    section.OnAfterChangingParameter = nullptr;
    section.OnChangingGrid = nullptr;
    section.FOnStatusChange = nullptr;
    section.resize(700, 460);
    section.InitModel(Nodes({0, 100, 200, 300, 400, 500, 600}), Nodes({0, 100, 200, 300, 400}),
                      1.0, arofcomplexM{});
    section.SetScale(1, 0.0, 100.0, 0.0);
    for (auto& column : section.FLayers[0]) {
      for (double& v : column) v = 10.0;
    }
    section.ClearUndo(section.FUndo);
    section.PushUndo(section.FUndo);
    RenderSection(section);
  }

  // Chart pixel of model point (x, displayed depth z).
  QPoint At(double x, double z) const {
    return QPoint(section.FModelImageSeries->CalcXPos(x), section.FModelImageSeries->CalcYPos(z));
  }
  QPoint Cell(int IX, int IZ) const { return At(100 * IX + 50, 100 * IZ + 50); }

  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods) {
    QMouseEvent event(type, QPointF(p), QPointF(section.mapToGlobal(p)), button, buttons, mods);
    QApplication::sendEvent(&section, &event);
  }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseButtonPress, p, b, b, m);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
  }
  void DragTo(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Send(QEvent::MouseMove, p, Qt::NoButton, held, m);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Press(p, b, m);
    Release(p, b, m);
  }

  int UndoSnapshots() const {
    return static_cast<int>(std::count_if(section.FUndo.stamps.begin(), section.FUndo.stamps.end(),
                                          [](std::int32_t s) { return s != -1; }));
  }
  Cells Selected() const {
    Cells cells;
    for (int i = 0; i <= section.FColHigh; ++i) {
      for (int j = 0; j <= section.FRowHigh; ++j) {
        if (section.FSelected[i][j]) cells.insert({i, j});
      }
    }
    return cells;
  }
  void Select(const Cells& cells) {
    for (const auto& [i, j] : cells) section.FSelected[i][j] = 1;
  }
  double V(int IX, int IZ) const { return section.FLayers[0][IX][IZ]; }

  TTModelSection2d section;
};

TEST_F(SectionMouseTest, EditingClicksPaintRaiseAndLower) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    double start;
    bool onSelection;
    double expected;
  };
  // A raise or lower on an unselected cell acts in the press and again in
  // the move every press ends with; on a selection it acts once.
  const Case cases[] = {
      {"paint", Qt::LeftButton, {}, 10, false, 30},
      {"paint selection", Qt::LeftButton, {}, 10, true, 30},
      {"raise", Qt::LeftButton, Qt::ShiftModifier, 10, false, 12.1},
      {"raise selection", Qt::LeftButton, Qt::ShiftModifier, 10, true, 11},
      {"lower", Qt::RightButton, Qt::ShiftModifier, 10, false, 8.1},
      {"lower selection", Qt::RightButton, Qt::ShiftModifier, 10, true, 9},
      {"raise negative", Qt::LeftButton, Qt::ShiftModifier, -10, false, -12.1},
      {"raise zero", Qt::LeftButton, Qt::ShiftModifier, 0, false, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    section.FCursorValue = 30;
    section.FLayers[0][2][1] = c.start;
    section.FLayers[0][4][3] = c.start;
    if (c.onSelection) Select({{2, 1}, {4, 3}});
    section.PushUndo(section.FUndo);
    const int snapshots = UndoSnapshots();
    int events = 0;
    section.OnAfterChangingParameter = [&] { ++events; };
    Click(Cell(2, 1), c.button, c.mods);
    EXPECT_NEAR(V(2, 1), c.expected, 1e-12) << c.name;
    EXPECT_NEAR(V(4, 3), c.onSelection ? c.expected : c.start, 1e-12) << c.name;
    EXPECT_EQ(V(0, 0), 10) << c.name;
    EXPECT_EQ(UndoSnapshots(), snapshots + 1) << c.name;
    EXPECT_EQ(events, 1) << c.name;
    section.Undo(section.FUndo);
    EXPECT_EQ(V(2, 1), c.start) << c.name << ": one undo step";
  }
}

TEST_F(SectionMouseTest, PaintDragSetsEveryCellCrossedAsOneUndoStep) {
  section.FCursorValue = 50;
  const int snapshots = UndoSnapshots();
  Press(Cell(0, 2));
  DragTo(Cell(1, 2));
  DragTo(Cell(2, 2));
  DragTo(Cell(2, 3));
  // Released off the picture the strokes still end as one edit.
  Release(QPoint(2, 2));
  EXPECT_EQ(V(0, 2), 50);
  EXPECT_EQ(V(1, 2), 50);
  EXPECT_EQ(V(2, 3), 50);
  EXPECT_EQ(V(3, 2), 10);
  EXPECT_EQ(UndoSnapshots(), snapshots + 1);
  section.Undo(section.FUndo);
  EXPECT_EQ(V(1, 2), 10);
}

TEST_F(SectionMouseTest, AFastPaintDragLeavesNoGaps) {
  // One move event from corner to corner of the mesh, and a short one back
  // across: every cell under either stroke is painted, no other.
  section.FCursorValue = 50;
  const QPointF a(30, 40), b(575, 370), c(330, 60);
  Press(At(a.x(), a.y()));
  DragTo(At(b.x(), b.y()));
  DragTo(At(c.x(), c.y()));
  Release(At(c.x(), c.y()));
  // Cells under the straight strokes, found by walking them in fine steps.
  Cells expected;
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}}) {
    for (int k = 0; k <= 100000; ++k) {
      const QPointF p = from + (to - from) * (k / 100000.0);
      expected.insert({static_cast<int>(p.x() / 100), static_cast<int>(p.y() / 100)});
    }
  }
  Cells painted;
  for (int i = 0; i <= section.FColHigh; ++i) {
    for (int j = 0; j <= section.FRowHigh; ++j) {
      if (V(i, j) == 50) painted.insert({i, j});
    }
  }
  EXPECT_GE(expected.size(), 10u);
  EXPECT_EQ(painted, expected);
}

TEST_F(SectionMouseTest, SmoothPictureReadsTheValueUnderThePointerAndShowsEditsOnRelease) {
  section.FLayers[0][1][1] = 55.8;
  section.FLayers[0][4][2] = 0.0;
  DragTo(Cell(1, 1), Qt::NoButton);
  EXPECT_EQ(section.FStatusValue, "Value:55.8");
  section.FSmoothRendering = true;
  section.EnableSmoothRendering();
  DragTo(Cell(4, 2), Qt::NoButton);
  EXPECT_EQ(section.FStatusValue, "Value:0");
  EXPECT_DOUBLE_EQ(section.FCursorCellValue, 0.0);

  section.FCursorValue = 90;
  Press(Cell(2, 2));
  DragTo(Cell(3, 2));
  Release(Cell(3, 2));
  EXPECT_EQ(V(2, 2), 90);
  EXPECT_EQ(section.FStatusValue, "Value:90");
  // The picture after the release is the one a full redraw gives.
  const QImage shown = section.ModelBitmap().copy();
  section.RedrawModel();
  EXPECT_EQ(shown, section.ModelBitmap());
}

TEST_F(SectionMouseTest, SelectionToolsFollowTheDrag) {
  struct Case {
    std::uint8_t tool;
    std::vector<std::pair<int, int>> path;  // press, moves, release
    Cells expected;
  };
  const Case cases[] = {
      {Tool::RectSelection, {{2, 3}, {1, 2}, {0, 1}}, {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2},
                                                       {2, 2}, {0, 3}, {1, 3}, {2, 3}}},
      {Tool::EllipticSelection, {{0, 0}, {3, 3}}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                   {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}}},
      {Tool::FreeFormSelection, {{1, 0}, {3, 0}, {3, 2}, {1, 2}}, {{1, 0}, {2, 0}, {3, 0}, {1, 1},
                                                                   {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SetUp();
    Select({{5, 3}});
    section.SetTool(c.tool);
    const int snapshots = UndoSnapshots();
    Press(Cell(c.path.front().first, c.path.front().second));
    for (const auto& [i, j] : c.path) DragTo(Cell(i, j));
    Release(Cell(c.path.back().first, c.path.back().second));
    EXPECT_EQ(Selected(), c.expected) << "tool " << int(c.tool);
    EXPECT_EQ(UndoSnapshots(), snapshots) << "selections push no snapshot";
    EXPECT_EQ(section.FTool, c.tool);
  }
}

TEST_F(SectionMouseTest, MagicWandTakesConnectedCellsOfSimilarValue) {
  // Scale 0..100, tolerance 10 %, seed 50 at (0,1). Row 1: 50 45 55 60 40
  // 50: 60 and 40 lie exactly 10 % away and stop the fill, so the last 50
  // is not reached; (1,0) = 58 joins through (1,1); (3,0) = 50 touches
  // the selection only across a corner.
  const double row[] = {50, 45, 55, 60, 40, 50};
  for (int i = 0; i < 6; ++i) section.FLayers[0][i][1] = row[i];
  section.FLayers[0][1][0] = 58;
  section.FLayers[0][3][0] = 50;
  section.SetTool(Tool::MagicWand);
  Click(Cell(0, 1));
  EXPECT_EQ(Selected(), (Cells{{0, 1}, {1, 1}, {2, 1}, {1, 0}}));
  EXPECT_EQ(section.FWandTolerance, 10);
  // The X key of a shown section adds the wand's cells to the selection.
  section.show();
  DragTo(Cell(5, 1), Qt::NoButton);
  std::uint16_t key = 88;
  section.KeyDown(&section, key, Qt::NoModifier);
  EXPECT_EQ(Selected(), (Cells{{0, 1}, {1, 1}, {2, 1}, {1, 0}, {5, 1}}));
  // Another tool forgets the tolerance.
  section.SetTool(Tool::RectSelection);
  Click(Cell(0, 0));
  EXPECT_EQ(section.FWandTolerance, -1);
}

TEST_F(SectionMouseTest, CtrlDragMovesOrCopiesTheSelectionAsOneEdit) {
  struct Case {
    Qt::MouseButton button;
    double leftBehind;
  };
  for (const Case c : {Case{Qt::LeftButton, 1.0}, Case{Qt::RightButton, 7.0}}) {
    SetUp();
    section.FLayers[0][1][1] = 7;
    section.FLayers[0][1][2] = 8;
    Select({{1, 1}, {1, 2}});
    section.SetTool(Tool::RectSelection);
    const int snapshots = UndoSnapshots();
    Press(Cell(1, 1), c.button, Qt::ControlModifier);
    EXPECT_EQ(section.FTool, Tool::MovingSelection);
    DragTo(Cell(2, 1), c.button, Qt::ControlModifier);
    DragTo(Cell(3, 1), c.button, Qt::ControlModifier);
    Release(Cell(3, 1), c.button, Qt::ControlModifier);
    EXPECT_EQ(V(3, 1), 7);
    EXPECT_EQ(V(3, 2), 8);
    EXPECT_EQ(V(1, 1), c.leftBehind);
    EXPECT_EQ(V(2, 1), 10) << "the cell passed over keeps its value";
    EXPECT_EQ(Selected(), (Cells{{3, 1}, {3, 2}}));
    EXPECT_EQ(section.FLayers.Length(), 1);
    EXPECT_EQ(UndoSnapshots(), snapshots + 1);
    EXPECT_EQ(section.FTool, Tool::RectSelection) << "Ctrl chose the tool for one press";
  }
}

TEST_F(SectionMouseTest, MoveOffTheMeshAndBackRestoresEveryCell) {
  section.FLayers[0][0][1] = 7;
  section.FLayers[0][1][1] = 8;
  Select({{0, 1}, {1, 1}});
  Press(Cell(0, 1), Qt::LeftButton, Qt::ControlModifier);
  DragTo(Cell(5, 1), Qt::LeftButton, Qt::ControlModifier);  // (1,1) would land on column 6
  EXPECT_EQ(Selected(), (Cells{{5, 1}}));
  DragTo(Cell(1, 1), Qt::LeftButton, Qt::ControlModifier);
  Release(Cell(1, 1), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(V(1, 1), 7);
  EXPECT_EQ(V(2, 1), 8);
  EXPECT_EQ(V(5, 1), 10);
  EXPECT_EQ(V(0, 1), 1);
}

TEST_F(SectionMouseTest, MoveReleasedOffThePictureKeepsTheMovedValues) {
  section.FLayers[0][1][1] = 7;
  Select({{1, 1}});
  Press(Cell(1, 1), Qt::LeftButton, Qt::ControlModifier);
  DragTo(Cell(3, 1), Qt::LeftButton, Qt::ControlModifier);
  Release(QPoint(2, 2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(section.FLayers.Length(), 1);
  EXPECT_EQ(V(3, 1), 7) << "the move lands where the pointer left the picture";
  // A second move starts from a model that holds the first one.
  Press(Cell(3, 1), Qt::LeftButton, Qt::ControlModifier);
  DragTo(Cell(3, 2), Qt::LeftButton, Qt::ControlModifier);
  Release(Cell(3, 2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(V(3, 2), 7);
  EXPECT_EQ(V(1, 1), 1);
  EXPECT_EQ(V(3, 1), 1);

  // An overlay left by anything else is folded in before a move lifts cells.
  section.AddLayer();
  section.FLayers[1][0][0] = 33;
  Press(Cell(3, 2), Qt::LeftButton, Qt::ControlModifier);
  DragTo(Cell(4, 2), Qt::LeftButton, Qt::ControlModifier);
  Release(Cell(4, 2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(V(0, 0), 33);
  EXPECT_EQ(V(4, 2), 7);
}

TEST_F(SectionMouseTest, CtrlPressOnAnUnselectedCellDoesNothing) {
  Select({{0, 0}});
  section.SetTool(Tool::FreeFormSelection);
  Press(Cell(2, 2), Qt::LeftButton, Qt::ControlModifier);
  DragTo(Cell(3, 2), Qt::LeftButton, Qt::ControlModifier);
  Release(Cell(3, 2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (Cells{{0, 0}}));
  EXPECT_EQ(section.FLayers.Length(), 1);
  EXPECT_EQ(section.FTool, Tool::FreeFormSelection);
}

TEST_F(SectionMouseTest, NodeToolsAddRemoveAndDragMeshLines) {
  int grids = 0;
  section.OnChangingGrid = [&] { ++grids; };
  const int snapshots = UndoSnapshots();

  section.SetTool(Tool::RemoveColRow);
  Click(At(200, 150));  // on the vertical line at x = 200
  EXPECT_EQ(section.FXNodes, Nodes({0, 100, 300, 400, 500, 600}));
  Click(At(300, 200));  // a crossing: both lines equally near
  EXPECT_EQ(section.FColHigh, 4);
  EXPECT_EQ(section.FRowHigh, 3);
  section.FXNodeLocked[2] = 1;  // x = 300
  Click(At(300, 150));
  EXPECT_EQ(section.FColHigh, 4) << "a locked line is never removed";
  Click(At(350, 100));  // the horizontal line at depth 100
  EXPECT_EQ(section.FZNodes, Nodes({0, 200, 300, 400}));
  EXPECT_EQ(UndoSnapshots(), snapshots + 2);

  section.SetTool(Tool::AddColRow);
  Click(At(450, 200));  // a horizontal line picked: a new column at the pointer
  ASSERT_EQ(section.FColHigh, 5);
  EXPECT_NEAR(section.FXNodes[4], 450, 2.0);
  Click(At(300, 250));  // the locked vertical line may be picked: a new row
  ASSERT_EQ(section.FRowHigh, 3);
  EXPECT_NEAR(section.FZNodes[2], 250, 2.0);

  section.SetTool(Tool::ResizeColRow);
  const int beforeDrag = UndoSnapshots();
  Press(At(100, 50));
  DragTo(At(150, 50));
  Release(At(150, 50));
  EXPECT_NEAR(section.FXNodes[1], 150, 2.0);
  EXPECT_EQ(UndoSnapshots(), std::min(beforeDrag + 1, kUndoSlots));
  EXPECT_GT(grids, 5);
}

TEST_F(SectionMouseTest, NodeToolsDoNothingWithoutACursorCell) {
  // The first line moved right leaves ground beside the mesh with no cell.
  ASSERT_TRUE(section.MoveXNode(0, 60));
  section.ClearAndRedraw();
  const arofdoubleM x = section.FXNodes;
  for (std::uint8_t tool : {Tool::AddColRow, Tool::RemoveColRow, Tool::ResizeColRow}) {
    section.SetTool(tool);
    Press(At(20, 100));
    DragTo(At(20, 150));
    Release(At(20, 150));
    EXPECT_EQ(section.FCursorIX, -1);
    EXPECT_EQ(section.FXNodes, x);
    EXPECT_EQ(section.FRowHigh, 3);
  }
}

TEST_F(SectionMouseTest, PointerFillsTheStatusTextsOfTheCellUnderIt) {
  int reports = 0;
  section.FOnStatusChange = [&] { ++reports; };
  section.FLayers[0][2][1] = 0.5;
  section.FFixed[2][1] = 1;
  DragTo(At(250, 150), Qt::NoButton);
  EXPECT_EQ(section.FCursorIX, 2);
  EXPECT_EQ(section.FCursorIZ, 1);
  EXPECT_NE(section.FStatusPos.find("cellX:3 cellZ:2"), std::string::npos) << section.FStatusPos;
  EXPECT_EQ(section.FStatusValue.rfind("Value:0.5, fixed", 0), 0u) << section.FStatusValue;
  EXPECT_EQ(section.FStatusTool, "Editing");
  EXPECT_GT(reports, 0);
  EXPECT_EQ(V(2, 1), 0.5) << "moving without a button edits nothing";
}

TEST_F(SectionMouseTest, GatesAndTemporaryTools) {
  section.FCursorValue = 30;
  section.AllowZoom = true;
  Click(Cell(1, 1));
  EXPECT_EQ(V(1, 1), 10) << "zooming on: no edit";
  section.AllowZoom = false;
  section.FPreviewMode = true;
  Click(Cell(1, 1));
  EXPECT_EQ(V(1, 1), 10) << "preview: no edit";
  section.FPreviewMode = false;

  // A right press alone opens the model menu and never edits.
  int menus = 0;
  section.OnModelMenuPopup = [&](const QPoint&) { ++menus; };
  Click(Cell(1, 1), Qt::RightButton);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(V(1, 1), 10);

  // Alt with the right button keeps the tool for the press.
  section.SetTool(Tool::RectSelection);
  Press(Cell(1, 1), Qt::RightButton, Qt::AltModifier);
  EXPECT_EQ(section.FTool, Tool::RectSelection);
  EXPECT_TRUE(section.FMouseDown);
  Release(Cell(1, 1), Qt::RightButton, Qt::AltModifier);
  EXPECT_FALSE(section.FMouseDown);
  EXPECT_EQ(section.FTool, Tool::RectSelection);
}

TEST_F(SectionMouseTest, RightPressOnTheColourBarPicksTheValueAndTheEditingTool) {
  section.SetTool(Tool::MagicWand);
  const QRect plot = section.ChartRect();
  const QPoint bar(plot.right() + section.FColorBarGap + section.FColorBarWidth / 2,
                   plot.top() + plot.height() / 4);
  Click(bar, Qt::RightButton);
  EXPECT_EQ(section.FTool, Tool::Editing);
  EXPECT_NEAR(section.FCursorValue, 75, 2.0);
}

}  // namespace
}  // namespace halvex::test
