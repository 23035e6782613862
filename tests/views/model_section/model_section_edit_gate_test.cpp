// The one gate of the section's edits: every menu item, key and mouse tool
// that changes the mesh or the model asks its owner first; refused, it
// changes nothing now and is carried out whole when the owner runs it
// later. What only selects, moves the cursor or changes the look never asks.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "views/model_section/cell_setup_dialog.h"
#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

// What an edit may change.
struct SectionState {
  ararofdoubleM values;
  arofdoubleM x;
  arofdoubleM z;
  ararofboolM fixed;
  ararofcomplexM limits;
  friend bool operator==(const SectionState&, const SectionState&) = default;
};

// Three uneven columns and rows on flat ground, half-space value 2, every
// cell 10 but cell (0, 0), which holds the half-space value; cells (1, 1)
// and (2, 1) selected. The gate refuses every edit and keeps it.
class SectionEditGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.resize(700, 460);
    section.InitModel(Nodes({0, 60, 200, 300}), Nodes({0, 30, 100, 150}), 2.0, arofcomplexM{});
    section.SetScale(1, 0.0, 100.0, 0.0);
    for (auto& column : section.FLayers[0]) {
      for (double& v : column) v = 10.0;
    }
    section.FLayers[0][0][0] = 2.0;
    section.FSelected[1][1] = section.FSelected[2][1] = 1;
    section.FCursorValue = 40.0;
    section.InputBox = [this](QWidget*, const QString&, const QString&, QString& value) {
      if (answers.empty()) return false;
      value = answers.front();
      answers.pop_front();
      return true;
    };
    dialogs = 0;
    answers.clear();
    section.ModalRunner = [this](QDialog&) { ++dialogs; };
    section.OnModelMenuPopup = nullptr;
    // A drag's moves only ask (no edit to keep): they are not counted.
    section.EditGate = [this](HeldEdit later) {
      if (!later.Make) return false;
      ++asked;
      kept.push_back(std::move(later.Make));
      return false;
    };
    section.show();
    RenderSection(section);
  }

  SectionState State() const {
    return {section.FLayers[0], section.FXNodes, section.FZNodes, section.FFixed, section.FLimits};
  }

  QPoint At(double x, double z) const {
    return QPoint(section.FModelImageSeries->CalcXPos(x), section.FModelImageSeries->CalcYPos(z));
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods = {}) {
    QMouseEvent event(type, QPointF(p), QPointF(section.mapToGlobal(p)), button, buttons, mods);
    QApplication::sendEvent(&section, &event);
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, mods);
    Send(QEvent::MouseButtonPress, from, button, button, mods);
    Send(QEvent::MouseMove, to, Qt::NoButton, button, mods);
    Send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
  }
  void Key(std::uint16_t key, int ix = 1, int iz = 1) {
    section.FCursorIX = ix;
    section.FCursorIZ = iz;
    section.KeyDown(&section, key, {});
  }
  // Carries out what the gate kept, in order, with the gate open.
  void CarryOutKept() {
    section.EditGate = nullptr;
    for (const auto& edit : kept) edit();
    kept.clear();
  }
  void Item(QMenu* menu, int item) { menu->actions().at(item)->trigger(); }

  TTModelSection2d section;
  std::deque<QString> answers;
  int dialogs = 0;
  int asked = 0;
  std::vector<std::function<void()>> kept;
};

TEST_F(SectionEditGateTest, EveryEditWaitsAtTheGateAndIsCarriedOutWholeLater) {
  struct Case {
    const char* what;
    std::function<void()> press;
    std::function<void()> checkAfter;
  };
  const Case cases[] = {
      {"depth axis: Set maximum", [&] { answers = {QStringLiteral("200")}; Item(section.FDepthMenu, 0); },
       [&] { EXPECT_EQ(section.FZNodes[3], 200.0); }},
      {"depth axis: Redivide", [&] { Item(section.FDepthMenu, 2); },
       [&] { EXPECT_EQ(section.FZNodes, Nodes({0, 50, 100, 150})); }},
      {"depth axis: Thick mesh", [&] { Item(section.FDepthMenu, 4); }, [&] { EXPECT_LT(section.FRowHigh, 2); }},
      {"depth axis: Thin mesh", [&] { Item(section.FDepthMenu, 5); }, [&] { EXPECT_EQ(section.FRowHigh, 5); }},
      {"distance axis: Redivide", [&] { Item(section.FDistanceMenu, 0); },
       [&] { EXPECT_EQ(section.FXNodes, Nodes({0, 100, 200, 300})); }},
      {"distance axis: Thick mesh", [&] { Item(section.FDistanceMenu, 2); }, [&] { EXPECT_LT(section.FColHigh, 2); }},
      {"distance axis: Thin mesh", [&] { Item(section.FDistanceMenu, 3); }, [&] { EXPECT_EQ(section.FColHigh, 5); }},
      {"model menu: Display cell setup",
       [&] {
         section.FCursorIX = 1;
         section.FCursorIZ = 1;
         Item(section.FModelMenu, 0);
       },
       [&] { EXPECT_EQ(dialogs, 1); }},
      {"model menu: Clear model", [&] { Item(section.FModelMenu, 7); },
       [&] { EXPECT_EQ(section.FLayers[0][2][2], 2.0); }},
      {"colour bar: Set half-space value", [&] { answers = {QStringLiteral("5")}; Item(section.FColorBarMenu, 7); },
       [&] { EXPECT_EQ(section.FLayers[0][0][0], 5.0); }},
      {"key Insert", [&] { Key(45); }, [&] { EXPECT_EQ(section.FLayers[0][2][1], 40.0); }},
      {"key Delete", [&] { Key(46); }, [&] { EXPECT_EQ(section.FLayers[0][1][1], 2.0); }},
      {"key F", [&] { Key('F'); }, [&] { EXPECT_EQ(section.FFixed[1][1], 1); }},
      {"Editing tool: a stroke", [&] { Drag(At(30, 15), At(30, 15)); },
       [&] { EXPECT_EQ(section.FLayers[0][0][0], 40.0); }},
      {"Add column/row", [&] { section.SetTool(Tool::AddColRow); Drag(At(130, 30), At(130, 30)); },
       [&] { EXPECT_EQ(section.FColHigh, 3); }},
      {"Remove column/row", [&] { section.SetTool(Tool::RemoveColRow); Drag(At(200, 60), At(200, 60)); },
       [&] { EXPECT_EQ(section.FColHigh, 1); }},
      {"Resize column/row", [&] {
         section.SetTool(Tool::ResizeColRow);
         Drag(At(200, 60), At(250, 60));
       },
       [&] { EXPECT_NEAR(section.FXNodes[2], 250.0, 2.0); }},
      {"Ctrl+drag of the selection", [&] { Drag(At(130, 65), At(130, 125), Qt::LeftButton, Qt::ControlModifier); },
       [&] { EXPECT_EQ(section.FLayers[0][1][1], 2.0) << "cut from its place"; }},
  };
  for (const Case& c : cases) {
    SetUp();
    asked = 0;
    kept.clear();
    const SectionState before = State();
    c.press();
    EXPECT_EQ(asked, 1) << c.what;
    EXPECT_TRUE(State() == before) << c.what << ": changed before the gate let it";
    ASSERT_EQ(kept.size(), 1u) << c.what;
    section.EditGate = nullptr;
    kept.front()();
    c.checkAfter();
  }
}

TEST_F(SectionEditGateTest, WhatOnlySelectsMovesTheCursorOrChangesTheLookNeverAsks) {
  const std::function<void()> presses[] = {
      [&] { section.SetTool(Tool::RectSelection); Drag(At(30, 15), At(250, 125)); },
      [&] { section.SetTool(Tool::MagicWand); Drag(At(130, 65), At(130, 65)); },
      [&] { Drag(At(130, 65), At(130, 65), Qt::RightButton); },  // the model menu
      [&] { Key('S'); Key('V'); Key('X'); Key('Z'); Key(37); Key(40); },
      [&] { Item(section.FModelMenu, 1); Item(section.FModelMenu, 2); Item(section.FSelectionMenu, 5); },
      [&] { Item(section.FMeshOptionsMenu, 0); Item(section.FSelectionMenu, 1); },
      [&] { answers = {QStringLiteral("1")}; Item(section.FColorBarMenu, 0); Item(section.FColorBarMenu, 5); },
  };
  for (const auto& press : presses) press();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(kept.empty());
}

// A press held back is made again where it was pressed: a drag that goes on
// meanwhile edits nothing, and one released meanwhile is made again from
// where it was pressed to where it was released, as one undo step.
TEST_F(SectionEditGateTest, AHeldBackDragEditsNothingUntilItIsMadeAgain) {
  const QPoint from = At(30, 15);
  const QPoint to = At(250, 125);
  Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(section.FLayers[0][2][2], 10.0) << "painted while the press waited";
  Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(kept.size(), 1u);
  section.EditGate = nullptr;
  const int stamp = *std::max_element(section.FUndo.stamps.begin(), section.FUndo.stamps.end());
  kept.front()();
  EXPECT_EQ(section.FLayers[0][0][0], 40.0);
  EXPECT_EQ(section.FLayers[0][2][2], 40.0);
  EXPECT_EQ(*std::max_element(section.FUndo.stamps.begin(), section.FUndo.stamps.end()), stamp + 1);
  // Later strokes paint at once again.
  const QPoint later = At(250, 15);
  Send(QEvent::MouseButtonPress, later, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, later, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(section.FLayers[0][2][0], 40.0);
}

// What an edit is made with besides its cells (the cursor value, the
// selection, the tool) and the view it was aimed in change at once while it
// waits: it is made with those of its press, at the place of the model it
// was aimed at, and what the user set meanwhile is theirs afterwards.
TEST_F(SectionEditGateTest, AHeldBackEditIsMadeWithWhatItWasPressedWith) {
  constexpr std::uint16_t kInsert = 45;
  struct Case {
    const char* what;
    std::function<void()> pressAndChange;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Insert, then another cursor value and Insert elsewhere",
       [&] {
         section.FCursorValue = 4.25;
         Key(kInsert, 1, 1);
         section.FCursorValue = -3.5;
         Key(kInsert, 0, 0);
       },
       [&] {
         EXPECT_EQ(section.FLayers[0][1][1], 4.25);
         EXPECT_EQ(section.FLayers[0][0][0], -3.5);
         EXPECT_EQ(section.FCursorValue, -3.5);
       }},
      {"Insert on an unselected cell, then S on it and on another",
       [&] {
         section.FCursorValue = 4.25;
         Key(kInsert, 1, 1);
         Key('S', 1, 1);
         Key('S', 1, 0);
       },
       [&] {
         EXPECT_EQ(section.FLayers[0][1][1], 4.25);
         EXPECT_EQ(section.FLayers[0][1][0], 10.0) << "a cell never edited took the value";
         EXPECT_EQ(section.FSelected[1][0], 1) << "the user's selection was not given back";
         EXPECT_EQ(section.FSelected[1][1], 1);
       }},
      {"Editing click, then a zoom, a smaller window and another tool",
       [&] {
         section.SetTool(Tool::Editing);
         section.FCursorValue = 4.25;
         Drag(At(250, 125), At(250, 125));
         section.resize(420, 300);
         RenderSection(section);
         section.BottomAxis().SetMinMax(0.0, 100.0);
         section.LeftAxis().SetMinMax(0.0, 40.0);
         RenderSection(section);
         section.SetTool(Tool::RectSelection);
       },
       [&] {
         EXPECT_EQ(section.FLayers[0][2][2], 4.25) << "the click was not made on its cell";
         for (int ix = 0; ix < 3; ++ix) {
           for (int iz = 0; iz < 3; ++iz) {
             if (ix == 2 && iz == 2) continue;
             EXPECT_EQ(section.FLayers[0][ix][iz], ix == 0 && iz == 0 ? 2.0 : 10.0) << ix << ", " << iz;
           }
         }
         EXPECT_EQ(section.FTool, Tool::RectSelection);
       }},
      {"Editing drag released, then a pan",
       [&] {
         section.SetTool(Tool::Editing);
         section.FCursorValue = 4.25;
         Drag(At(30, 15), At(250, 15));
         section.BottomAxis().SetMinMax(200.0, 300.0);
         RenderSection(section);
       },
       [&] {
         for (int ix = 0; ix < 3; ++ix) EXPECT_EQ(section.FLayers[0][ix][0], 4.25) << ix;
         EXPECT_EQ(section.FLayers[0][1][1], 10.0);
       }},
  };
  for (const Case& c : cases) {
    // Each case starts on the whole model, unzoomed.
    section.BottomAxis().SetAutomatic(true);
    section.LeftAxis().SetAutomatic(true);
    SetUp();
    section.ClearSelection();
    c.pressAndChange();
    EXPECT_EQ(section.FLayers[0][1][1], 10.0) << c.what << ": edited before the gate let it";
    CarryOutKept();
    SCOPED_TRACE(c.what);
    c.check();
  }
}

// A key or menu edit held back is aimed at a place of the model, as a
// press is: a mesh edit held before it moves the cells, and the edit is made
// on the cell that holds its place then, not on the cell of the same index.
TEST_F(SectionEditGateTest, AHeldKeyOrMenuEditIsMadeOnTheCellAtItsPlace) {
  constexpr std::uint16_t kInsert = 45;
  constexpr std::uint16_t kDelete = 46;
  CellIndex setUp{-1, -1};
  const auto removeNodeAt60 = [&] {
    section.SetTool(Tool::RemoveColRow);
    Drag(At(60, 60), At(60, 60));
  };
  const auto addNodeAt130 = [&] {
    section.SetTool(Tool::AddColRow);
    Drag(At(130, 30), At(130, 30));
  };
  const auto keyAt = [&](std::uint16_t key, double x, double z) {
    Send(QEvent::MouseMove, At(x, z), Qt::NoButton, Qt::NoButton);
    section.KeyDown(&section, key, {});
  };
  struct Case {
    const char* what;
    std::function<void()> meshEdit;
    std::function<void()> edit;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Remove the node at 60, then Insert on 60..200", removeNodeAt60, [&] { keyAt(kInsert, 100, 60); },
       [&] {
         EXPECT_EQ(section.FLayers[0][0][1], 40.0);
         EXPECT_EQ(section.FLayers[0][1][1], 10.0) << "the cell of the same index took the value";
       }},
      {"Remove the node at 60, then Delete on 60..200", removeNodeAt60, [&] { keyAt(kDelete, 100, 60); },
       [&] {
         EXPECT_EQ(section.FLayers[0][0][1], 2.0);
         EXPECT_EQ(section.FLayers[0][1][1], 10.0);
       }},
      {"Remove the node at 60, then F on 60..200", removeNodeAt60, [&] { keyAt('F', 100, 60); },
       [&] {
         EXPECT_EQ(section.FFixed[0][1], 1);
         EXPECT_EQ(section.FFixed[1][1], 0);
       }},
      {"Add a node at 130, then Insert on 60..200 right of it", addNodeAt130,
       [&] { keyAt(kInsert, 170, 60); },
       [&] {
         EXPECT_EQ(section.FLayers[0][2][1], 40.0);
         EXPECT_EQ(section.FLayers[0][1][1], 10.0);
       }},
      {"Remove the node at 60, then Display cell setup on 60..200", removeNodeAt60,
       [&] {
         Drag(At(100, 60), At(100, 60), Qt::RightButton);
         Item(section.FModelMenu, 0);
       },
       [&] { EXPECT_TRUE(setUp == (CellIndex{0, 1})) << setUp.IX << ", " << setUp.IZ; }},
  };
  for (const Case& c : cases) {
    SetUp();
    section.ClearSelection();
    setUp = CellIndex{-1, -1};
    section.ModalRunner = [&](QDialog& dialog) {
      if (auto* cellSetUp = dynamic_cast<TCellSetup*>(&dialog)) {
        setUp = CellIndex{cellSetUp->IX, cellSetUp->IZ};
      }
    };
    c.meshEdit();
    c.edit();
    ASSERT_EQ(kept.size(), 2u) << c.what;
    CarryOutKept();
    SCOPED_TRACE(c.what);
    c.check();
  }
}

// The menu's cell is the one the right press opened it on, also when a
// redraw (an iteration of a run) put the cursor cell elsewhere meanwhile.
TEST_F(SectionEditGateTest, TheModelMenuActsOnTheCellItWasOpenedOn) {
  section.EditGate = nullptr;
  section.ClearSelection();
  CellIndex setUp{-1, -1};
  section.ModalRunner = [&](QDialog& dialog) {
    if (auto* cellSetUp = dynamic_cast<TCellSetup*>(&dialog)) setUp = CellIndex{cellSetUp->IX, cellSetUp->IZ};
  };
  section.FLayers[0][2][1] = 7.5;
  Drag(At(250, 60), At(250, 60), Qt::RightButton);
  section.RedrawModel();
  Item(section.FModelMenu, 0);
  EXPECT_TRUE(setUp == (CellIndex{2, 1})) << setUp.IX << ", " << setUp.IZ;
  Drag(At(250, 60), At(250, 60), Qt::RightButton);
  section.RedrawModel();
  Item(section.FModelMenu, 1);
  EXPECT_EQ(section.FCursorValue, 7.5) << "Cell to cursor value";
}

// A held press is made whatever the user switched of the view meanwhile:
// Zoom&Scroll on, the mesh lines or the colour bar.
TEST_F(SectionEditGateTest, AHeldPressIsMadeWhateverViewToggleChangedMeanwhile) {
  struct Toggle {
    const char* what;
    int item;
  };
  const Toggle toggles[] = {{"Zoom&Scroll", 4}, {"Display model mesh", 0}, {"Display color bar", 3}};
  for (const Toggle& t : toggles) {
    for (const bool drag : {false, true}) {
      SetUp();
      section.ClearSelection();
      section.SetTool(Tool::Editing);
      if (drag) {
        Drag(At(30, 15), At(250, 15));
      } else {
        Drag(At(250, 125), At(250, 125));
      }
      QAction* item = section.FViewMenu->actions().at(t.item);
      const bool shown[] = {section.FShowMesh, false, false, section.FShowColorBar, section.AllowZoom};
      item->setChecked(shown[t.item]);
      item->trigger();
      CarryOutKept();
      SCOPED_TRACE(std::string(t.what) + (drag ? ", a drag" : ", a click"));
      if (drag) {
        for (int ix = 0; ix < 3; ++ix) EXPECT_EQ(section.FLayers[0][ix][0], 40.0) << ix;
      } else {
        EXPECT_EQ(section.FLayers[0][2][2], 40.0);
      }
      item->trigger();  // back as it was
    }
  }
  EXPECT_FALSE(section.AllowZoom);
}

}  // namespace
}  // namespace halvex::test
