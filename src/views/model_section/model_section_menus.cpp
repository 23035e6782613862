// The menus a double click opens on the model section: the view menu
// (outside the plot), the depth-axis and distance-axis menus (left of and
// below the plot) and the colour-bar menu. Each menu's items call one
// handler, which acts by the item's place in its menu.

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <utility>

#include "chartext/two_chart_preview.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/model_section/cell_setup_dialog.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

QMenu* BuildMenu(QWidget* owner, std::initializer_list<const char*> captions,
                 void (TTModelSection2d::*handler)(QAction*), TTModelSection2d* section) {
  auto* menu = new QMenu(owner);
  for (const char* caption : captions) {
    const QString text = QString::fromUtf8(caption);
    if (text == QStringLiteral("-")) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, section,
                     [section, handler, action] { (section->*handler)(action); });
  }
  return menu;
}

int ItemIndex(const QMenu* menu, const QAction* item) {
  return static_cast<int>(menu->actions().indexOf(const_cast<QAction*>(item)));
}

void SetCheckable(QMenu* menu, std::initializer_list<int> items) {
  for (int i : items) menu->actions().at(i)->setCheckable(true);
}

}  // namespace

void TTModelSection2d::CreateMenus() {
  // "&&" shows as one ampersand; no other caption gets an accelerator.
  FViewMenu = BuildMenu(this,
                        {"Display model mesh", "Display objects border", "Setup", "Display color bar",
                         "Zoom&&Scroll", "Print preview"},
                        &TTModelSection2d::ViewMenuClick, this);
  SetCheckable(FViewMenu, {0, 1, 3, 4});

  FDepthMenu = BuildMenu(this, {"Set maximum", "-", "Redivide", "-", "Thick mesh", "Thin mesh"},
                         &TTModelSection2d::DepthAxisMenuClick, this);
  FDistanceMenu = BuildMenu(this, {"Redivide", "-", "Thick mesh", "Thin mesh"},
                            &TTModelSection2d::DistanceAxisMenuClick, this);

  FColorBarMenu = BuildMenu(this,
                            {"Set minimum", "Set maximum", "Set incremental factor", "Automatic", "-",
                             "Log scale", "-", "Set half-space value", "Set cursor value"},
                            &TTModelSection2d::ColorBarMenuClick, this);
  SetCheckable(FColorBarMenu, {5});

  FModelMenu = BuildMenu(this,
                         {"Display cell setup", "Cell to cursor value", "Edit mode", "-", "Selection",
                          "Mesh options", "-", "Clear model"},
                         &TTModelSection2d::ModelMenuClick, this);
  FSelectionMenu = BuildMenu(this,
                             {"Free-form selection", "Rectangular selection", "Elliptical selection",
                              "MagicWand", "-", "Remove selection"},
                             &TTModelSection2d::SelectionMenuClick, this);
  FMeshOptionsMenu = BuildMenu(this, {"Add column/row", "Remove column/row", "Resize column/row"},
                               &TTModelSection2d::MeshOptionsMenuClick, this);
  FModelMenu->actions().at(4)->setMenu(FSelectionMenu);
  FModelMenu->actions().at(5)->setMenu(FMeshOptionsMenu);
  SetCheckable(FModelMenu, {2});
  SetCheckable(FSelectionMenu, {0, 1, 2, 3});
  SetCheckable(FMeshOptionsMenu, {0, 1, 2});
  OnModelMenuPopup = [this](const QPoint& globalPos) {
    SetModelMenuTicks();
    FModelMenu->popup(globalPos);
  };
}

void TTModelSection2d::SetModelMenuTicks() {
  FModelMenu->actions().at(2)->setChecked(FTool == 1);
  const int selectionTools[] = {2, 5, 4, 3};
  for (int i = 0; i < 4; ++i) FSelectionMenu->actions().at(i)->setChecked(FTool == selectionTools[i]);
  for (int i = 0; i < 3; ++i) FMeshOptionsMenu->actions().at(i)->setChecked(FTool == 7 + i);
}

void TTModelSection2d::ModelMenuClick(QAction* Sender) {
  const int item = ItemIndex(FModelMenu, Sender);
  // The items act on the cell of the right press that opened the menu
  // (while the menu was up, a redraw may have put the cursor cell on the
  // first cell); the menu's items triggered without it, on the cursor cell.
  const std::optional<ModelPlace> opened = std::exchange(modelMenuPlace_, std::nullopt);
  CellIndex cell{FCursorIX, FCursorIZ};
  if (opened) CellHolding(cell.IX, cell.IZ, opened->X, opened->Z);
  const bool onCell = CellInMesh(cell.IX, cell.IZ);
  if (FPreviewMode && (item == 0 || item == 1 || item == 2 || item == 7)) {
    FMouseDown = false;
    return;
  }
  switch (item) {
    case 0:
      // Held back, the set-up is made on the cell at the place it was
      // opened on.
      if (onCell) {
        GatedCellEdit(cell, opened.value_or(AimAt(cell.IX, cell.IZ)),
                      [this](int IX, int IZ) { ShowCellSetup(IX, IZ); }, true);
      }
      break;
    case 1: {
      if (!onCell) break;
      const double value = opened ? CellValue(cell.IX, cell.IZ) : FCursorCellValue;
      if (FCursorValue != value) {
        FCursorValue = value;
        DrawColorBarMarker(FCursorValue);
      }
      break;
    }
    case 2: SetTool(1); break;
    case 7: GatedEdit([this] { ClearModel(); }); break;
    default: break;
  }
  FMouseDown = false;
}

void TTModelSection2d::ShowCellSetup(int IX, int IZ) {
  // Only a cell under the pointer can be set up.
  if (!CellInMesh(IX, IZ)) return;
  TCellSetup& dialog = TCellSetup::Shared();
  dialog.Section = this;
  dialog.IX = IX;
  dialog.IZ = IZ;
  dialog.LoadCell();
  if (ModalRunner) {
    ModalRunner(dialog);
  } else {
    dialog.exec();
  }
  RedrawModel();
  PushUndo(FUndo);
}

void TTModelSection2d::SelectionMenuClick(QAction* Sender) {
  const int tools[] = {2, 5, 4, 3};
  const int item = ItemIndex(FSelectionMenu, Sender);
  if (item >= 0 && item < 4) SetTool(static_cast<std::uint8_t>(tools[item]));
  if (item == 5) ClearSelection();
  FMouseDown = false;
}

void TTModelSection2d::MeshOptionsMenuClick(QAction* Sender) {
  const int item = ItemIndex(FMeshOptionsMenu, Sender);
  if (item >= 0 && item < 3) SetTool(static_cast<std::uint8_t>(7 + item));
  FMouseDown = false;
}

// Every cell of the model back to the half-space, free, unselected and
// without limits; overlays and the other field mode keep theirs.
void TTModelSection2d::ClearModel() {
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) {
      FLayers[0][i][j] = FHalfSpaceValue;
      FFixed[i][j] = 0;
      FSelected[i][j] = 0;
      FLimits[i][j] = TComplexD{0.0, 0.0};
    }
  }
  ClearAndRedraw();
  PushUndo(FUndo);
}

void TTModelSection2d::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  HitTest(p.x(), p.y());
  TChart::mouseDoubleClickEvent(event);
}

QMenu* TTModelSection2d::DoubleClickMenu() {
  if (FColHigh < 1 || FRowHigh < 1) return nullptr;
  switch (FHitArea) {
    case HitArea::Other:
      FViewMenu->actions().at(0)->setChecked(FShowMesh);
      FViewMenu->actions().at(1)->setChecked(FShowObjectBorders);
      FViewMenu->actions().at(3)->setChecked(FShowColorBar);
      FViewMenu->actions().at(4)->setChecked(AllowZoom);
      return FViewMenu;
    case HitArea::DepthAxis: return FDepthMenu;
    case HitArea::DistanceAxis: return FDistanceMenu;
    case HitArea::ColorBar:
      FColorBarMenu->actions().at(5)->setChecked(FScaleMode != ScaleMode::Linear);
      return FColorBarMenu;
    default: return nullptr;
  }
}

void TTModelSection2d::SectionDblClick() {
  // The chart must not take the double click as the start of a zoom.
  CancelMouse();
  if (QMenu* menu = DoubleClickMenu()) menu->popup(QCursor::pos());
  FMouseDown = false;
}

void TTModelSection2d::ViewMenuClick(QAction* Sender) {
  // Checkable items already show the opposite of the tick they opened
  // with, which is the new state.
  switch (ItemIndex(FViewMenu, Sender)) {
    case 0: FShowMesh = Sender->isChecked(); break;
    case 1: FShowObjectBorders = Sender->isChecked(); break;
    case 2: {
      TSetupfrm& dialog = TSetupfrm::Shared();
      dialog.LoadFromSection(this);
      if (ModalRunner) {
        ModalRunner(dialog);
      } else {
        dialog.exec();
      }
      if (FSmoothRendering) BuildPaletteTexture();
      break;
    }
    case 3:
      FShowColorBar = Sender->isChecked();
      ClearAndRedraw();
      break;
    case 4:
      AllowZoom = Sender->isChecked();
      AllowPanning = AllowZoom ? TPanningMode::Both : TPanningMode::None;
      // The owner's read-outs say whether the mouse edits or zooms.
      RefreshReadout();
      break;
    case 5: {
      const CursorFrameHidden noCursor(this);
      PreviewChart(this, *this, ModalRunner);
      break;
    }
    default: break;
  }
  RedrawModel();
}

void TTModelSection2d::DepthAxisMenuClick(QAction* Sender) {
  // Every item changes the mesh.
  if (!FPreviewMode) {
    const int item = ItemIndex(FDepthMenu, Sender);
    GatedEdit([this, item] { DepthAxisMenuItem(item); }, item == 0);
  }
  FMouseDown = false;
}

void TTModelSection2d::DepthAxisMenuItem(int Item) {
  switch (Item) {
    case 0: AskMaxDepth(); break;
    case 2:
      SetZNodes(FZNodes.Length(), arofdoubleM{});
      ClearAndRedraw();
      PushUndo(FUndo);
      break;
    case 4:
      ThickZ();
      PushUndo(FUndo);
      break;
    case 5:
      ThinZ();
      PushUndo(FUndo);
      break;
    default: break;
  }
}

void TTModelSection2d::DistanceAxisMenuClick(QAction* Sender) {
  if (!FPreviewMode) {
    const int item = ItemIndex(FDistanceMenu, Sender);
    GatedEdit([this, item] { DistanceAxisMenuItem(item); });
  }
  FMouseDown = false;
}

void TTModelSection2d::DistanceAxisMenuItem(int Item) {
  if (Item == 0) RedivideX();
  if (Item == 2) ThickX();
  if (Item == 3) ThinX();
  if (Item == 0 || Item == 2 || Item == 3) PushUndo(FUndo);
}

void TTModelSection2d::ColorBarMenuClick(QAction* Sender) {
  switch (ItemIndex(FColorBarMenu, Sender)) {
    case 0: AskScaleMin(); break;
    case 1: AskScaleMax(); break;
    case 2: AskScaleFactor(); break;
    case 3: AutomaticScale(); break;
    case 5: ToggleLogScale(); break;
    case 7:
      // Every cell holding the old half-space value takes the new one.
      if (!FPreviewMode) GatedEdit([this] { AskHalfSpaceValue(); }, true);
      break;
    case 8:
      if (!FPreviewMode) AskCursorValue();
      break;
    default: break;
  }
}

bool TTModelSection2d::MayEditNow(std::function<void()> Later, bool Asks) {
  if (!EditGate) return true;
  if (!Later) return EditGate(HeldEdit{});
  return EditGate(HeldEdit{WithStateOfNow(std::move(Later)), Asks});
}

void TTModelSection2d::GatedEdit(const std::function<void()>& Edit, bool Asks) {
  if (MayEditNow(Edit, Asks)) Edit();
}

// The cursor value, the selection and the tool are not edits: they change
// at once while an edit waits. The edit is made with those of its press;
// each that the user changed since is given back afterwards, unless the
// edit changed the mesh under the selection.
std::function<void()> TTModelSection2d::WithStateOfNow(std::function<void()> Edit) {
  struct State {
    double CursorValue;
    ararofboolM Selected;
    std::uint8_t Tool;
  };
  auto pressed = std::make_shared<const State>(State{FCursorValue, FSelected, FTool});
  return [this, pressed, Edit = std::move(Edit)] {
    const State now{FCursorValue, FSelected, FTool};
    const bool otherValue = now.CursorValue != pressed->CursorValue;
    const bool sameMesh = now.Selected.Length() == pressed->Selected.Length() &&
                          (now.Selected.Length() == 0 ||
                           now.Selected[0].Length() == pressed->Selected[0].Length());
    const bool otherSelection = sameMesh && !(now.Selected == pressed->Selected);
    const bool otherTool = now.Tool != pressed->Tool;
    if (otherValue) FCursorValue = pressed->CursorValue;
    if (otherSelection) FSelected = pressed->Selected;
    if (otherTool) FTool = pressed->Tool;
    struct GiveBack {
      TTModelSection2d& view;
      const State& now;
      bool value, selection, tool;
      ~GiveBack() {
        if (value) view.FCursorValue = now.CursorValue;
        const bool meshKept = view.FSelected.Length() == now.Selected.Length() &&
                              (now.Selected.Length() == 0 ||
                               view.FSelected[0].Length() == now.Selected[0].Length());
        if (selection && meshKept) view.FSelected = now.Selected;
        // A drag it began goes on with its own tool.
        if (tool && !view.FMouseDown) view.FTool = now.Tool;
      }
    };
    {
      GiveBack giveBack{*this, now, otherValue, otherSelection, otherTool};
      Edit();
    }
    if (otherValue) DrawColorBarMarker(FCursorValue);
    if (otherSelection) RedrawModel();
  };
}

}  // namespace halvex
