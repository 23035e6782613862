// The mouse side of the section widget: the press, move and release steps
// that drive the editing tools, the node tools and the selection tools.

#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <utility>

#include "views/model_section/cells_along_segment.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

constexpr unsigned kLeft = ShiftState::Left;
constexpr unsigned kRight = ShiftState::Right;
constexpr unsigned kShiftLeft = ShiftState::Shift | ShiftState::Left;
constexpr unsigned kShiftRight = ShiftState::Shift | ShiftState::Right;
constexpr unsigned kCtrlLeft = ShiftState::Ctrl | ShiftState::Left;
constexpr unsigned kCtrlRight = ShiftState::Ctrl | ShiftState::Right;

bool ButtonOf(Qt::MouseButton button, MouseButton& result) {
  switch (button) {
    case Qt::LeftButton: result = MouseButton::Left; return true;
    case Qt::RightButton: result = MouseButton::Right; return true;
    case Qt::MiddleButton: result = MouseButton::Middle; return true;
    default: return false;
  }
}

bool IsSelectionTool(std::uint8_t tool) {
  return tool == Tool::FreeFormSelection || tool == Tool::RectSelection ||
         tool == Tool::EllipticSelection;
}

}  // namespace

ShiftState TTModelSection2d::ShiftStateOf(Qt::KeyboardModifiers Modifiers,
                                          Qt::MouseButtons Buttons) {
  ShiftState s;
  if (Modifiers & Qt::ShiftModifier) s.Flags |= ShiftState::Shift;
  if (Modifiers & Qt::AltModifier) s.Flags |= ShiftState::Alt;
  if (Modifiers & Qt::ControlModifier) s.Flags |= ShiftState::Ctrl;
  if (Buttons & Qt::LeftButton) s.Flags |= ShiftState::Left;
  if (Buttons & Qt::RightButton) s.Flags |= ShiftState::Right;
  if (Buttons & Qt::MiddleButton) s.Flags |= ShiftState::Middle;
  return s;
}

// ---- The widget's events

void TTModelSection2d::mousePressEvent(QMouseEvent* event) {
  TChart::mousePressEvent(event);
  MouseButton button = MouseButton::Left;
  if (!ButtonOf(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  SectionMouseDown(this, button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTModelSection2d::mouseMoveEvent(QMouseEvent* event) {
  TChart::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  SectionMouseMove(this, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTModelSection2d::mouseReleaseEvent(QMouseEvent* event) {
  TChart::mouseReleaseEvent(event);
  MouseButton button = MouseButton::Left;
  if (!ButtonOf(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  SectionMouseUp(this, button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTModelSection2d::SetTool(std::uint8_t NewTool) {
  FTool = NewTool;
  FToolIsTemporary = false;
  FMouseDown = false;
  BuildStatusText();
  if (FOnStatusChange) FOnStatusChange();
}

// ---- Pointer tracking

void TTModelSection2d::TrackPointer(int X, int Y) {
  const double x = PixelToX(X);
  const double z = PixelToZ(Y);
  FPointerX = std::clamp(x, FXMin, FXMax);
  FPointerZ = std::clamp(z, FZTop, FZBottom);
  HitTest(X, Y);
  // The read-out's cell is found at the pointer itself, not at the
  // clamped position, so beside the mesh there is none.
  int ix = -1;
  int iz = -1;
  const bool onMesh = x == FPointerX && z == FPointerZ && FindCellAt(ix, iz, x, z) && CellInMesh(ix, iz);
  readoutIX_ = onMesh ? ix : -1;
  readoutIZ_ = onMesh ? iz : -1;
  pointerOnScreen_ = mapToGlobal(QPoint(X, Y));
  pointerSeen_ = true;
  RefreshReadout();
}

void TTModelSection2d::leaveEvent(QEvent* event) {
  TChart::leaveEvent(event);
  pointerOnScreen_.reset();
  if (readoutIX_ == -1 && readoutIZ_ == -1) return;
  readoutIX_ = readoutIZ_ = -1;
  RefreshReadout();
}

void TTModelSection2d::TrackModelPoint(double X, double Z) {
  FPointerX = std::clamp(X, FXMin, FXMax);
  FPointerZ = std::clamp(Z, FZTop, FZBottom);
  FHitArea = HitArea::ModelPicture;
}

// The cell under the pointer becomes the cursor cell; true when it changed.
// A point beside the mesh gives no cell (-1, -1), which is never drawn.
bool TTModelSection2d::FollowPointerToCell() {
  UpdateCursorShape();
  int ix = -1;
  int iz = -1;
  if (!FindCellAt(ix, iz, FPointerX, FPointerZ)) return false;
  if (ix == FCursorIX && iz == FCursorIZ) return false;
  RedrawCell(FCursorIX, FCursorIZ);
  FCursorIX = ix;
  FCursorIZ = iz;
  cursorPutByRedraw_ = false;
  return true;
}

// The line search of the node tools needs the cursor column for the depth
// of the rows under the pointer; without one nothing is picked.
int TTModelSection2d::PickMeshLine() {
  FNodeKind = -1;
  FNodeIndex = -1;
  if (!CursorColumnInMesh()) return -1;
  FNodeIndex = FindNearMeshLine(FNodeKind, FPointerX, FPointerZ);
  return FNodeIndex;
}

// ---- Press

void TTModelSection2d::SectionMouseDown(QObject* /*Sender*/, MouseButton Button, ShiftState Shift,
                                        int X, int Y) {
  if (FColHigh < 1 || FRowHigh < 1) return;
  if (AllowZoom || FPreviewMode) return;
  // A press where no move was reported first still acts on the cell under it.
  TrackPointer(X, Y);
  if (FollowPointerToCell() && CellInMesh(FCursorIX, FCursorIZ)) DrawCursorCell(FCursorIX, FCursorIZ);
  if (FHitArea == HitArea::ModelPicture && !PassPressThroughGate(Button, Shift)) return;
  FMouseButton = Button;
  if (FHitArea == HitArea::ModelPicture) {
    if (!PressOnModel(Button, Shift)) return;
  } else if (FHitArea == HitArea::ColorBar && Button == MouseButton::Right) {
    ColorBarPickValue(Y);
    FTool = Tool::Editing;
  }
  MoveAtPointer(Shift);
}

// The press is made whatever the user switched of the view meanwhile:
// Zoom&Scroll turned on after it keeps no edit from being made.
void TTModelSection2d::MakeWaitingPress(const WaitingPress& Press) {
  if (FColHigh < 1 || FRowHigh < 1 || FPreviewMode) return;
  // A press held back after this one waits on: its own moves edit now.
  struct LaterPress {
    std::shared_ptr<WaitingPress>& slot;
    std::shared_ptr<WaitingPress> later;
    ~LaterPress() { if (!slot) slot = std::move(later); }
  } laterPress{waitingPress_, std::exchange(waitingPress_, nullptr)};
  TrackModelPoint(Press.X, Press.Z);
  if (FollowPointerToCell() && CellInMesh(FCursorIX, FCursorIZ)) DrawCursorCell(FCursorIX, FCursorIZ);
  FMouseButton = Press.Button;
  if (!PressOnModel(Press.Button, Press.Shift)) return;
  MoveAtPointer(Press.Shift, true);
  if (!Press.Released) return;
  if (Press.ReleasedOnPicture) {
    TrackModelPoint(Press.ReleaseX, Press.ReleaseZ);
    MoveAtPointer(Press.Shift, true);
  } else {
    FHitArea = HitArea::Other;
  }
  ReleaseAtPointer();
}

bool TTModelSection2d::PressEdits(ShiftState Shift) const {
  if (Shift.Is(kRight)) return false;            // the model menu
  if (Shift.Has(ShiftState::Ctrl)) return true;  // a selection move
  return FTool == Tool::Editing || FTool == Tool::MovingSelection || FTool == Tool::AddColRow ||
         FTool == Tool::RemoveColRow || FTool == Tool::ResizeColRow;
}

bool TTModelSection2d::ToolEditsOnMove() const {
  return FTool == Tool::Editing || FTool == Tool::MovingSelection || FTool == Tool::ResizeColRow;
}

bool TTModelSection2d::PassPressThroughGate(MouseButton Button, ShiftState Shift) {
  if (!PressEdits(Shift)) {
    // A press that was held back and is never made again (its owner
    // dropped it) must not keep later drags from editing.
    waitingPress_.reset();
    return true;
  }
  // Held back, the press is made again at the same place of the model
  // later, with the tool of now; a drag released meanwhile is made again
  // from there to where it was released (in one straight move), else the
  // drag goes on from there.
  auto press = std::make_shared<WaitingPress>();
  press->Button = Button;
  press->Shift = Shift;
  press->X = FPointerX;
  press->Z = FPointerZ;
  const bool now = MayEditNow([this, press] {
    if (waitingPress_ == press) waitingPress_.reset();
    MakeWaitingPress(*press);
  });
  waitingPress_ = now ? nullptr : press;
  return now;
}

// False when the press ends without the move that every press ends with.
bool TTModelSection2d::PressOnModel(MouseButton /*Button*/, ShiftState Shift) {
  if (Shift.Has(ShiftState::Alt) && Shift.Has(ShiftState::Right)) {
    FSavedTool = FTool;
    FMouseDown = true;
    FToolIsTemporary = true;
  }
  if (Shift.Has(ShiftState::Ctrl)) {
    if (!FToolIsTemporary) FSavedTool = FTool;
    FTool = Tool::MovingSelection;
    FToolIsTemporary = true;
  }
  if (FTool == Tool::MovingSelection) {
    if (!CellInMesh(FCursorIX, FCursorIZ) || !FSelected[FCursorIX][FCursorIZ]) return false;
    FMouseDown = true;
    if (Shift.Is(kCtrlRight)) {
      StartMoveSelection(0, true);
    } else if (Shift.Is(kCtrlLeft)) {
      StartMoveSelection(1, true);
    } else {
      FMouseDown = false;
    }
  }
  if (Shift.Is(kRight)) {
    modelMenuPlace_ = ModelPlace{FPointerX, FPointerZ};
    if (OnModelMenuPopup) OnModelMenuPopup(QCursor::pos());
    return false;
  }
  if (!PressNodeTool(Shift)) return false;
  if (FTool != Tool::MagicWand) FWandTolerance = -1.0;
  PressSelectionTool(Shift);
  if (FTool == Tool::Editing) {
    if (!CellInMesh(FCursorIX, FCursorIZ)) return false;
    PressEditingTool(Shift);
  }
  return true;
}

bool TTModelSection2d::PressNodeTool(ShiftState Shift) {
  if (FTool == Tool::ResizeColRow) {
    if (PickMeshLine() >= 0) FMouseDown = true;
  } else if (FTool == Tool::AddColRow && Shift.Is(kLeft)) {
    if (PickMeshLine() < 0) return true;
    FMouseDown = true;
    const int columns = FColHigh;
    const int rows = FRowHigh;
    // A horizontal line picked adds a vertical one at the pointer, and
    // the other way round.
    if (FNodeKind == 1) {
      InsertXNode(true, FPointerX);
    } else {
      InsertZNodeAtPointer(true, FPointerZ);
    }
    if (columns != FColHigh || rows != FRowHigh) PushUndo(FUndo);
  } else if (FTool == Tool::RemoveColRow && Shift.Is(kLeft)) {
    if (PickMeshLine() < 0) return true;
    FMouseDown = true;
    const int columns = FColHigh;
    const int rows = FRowHigh;
    if (FNodeKind == 0) {
      RemoveXNode(FNodeIndex, true);
    } else {
      RemoveZNode(FNodeIndex, true);
    }
    if (columns != FColHigh || rows != FRowHigh) PushUndo(FUndo);
  }
  return true;
}

void TTModelSection2d::PressSelectionTool(ShiftState Shift) {
  if (!Shift.Is(kLeft)) return;
  const CellIndex cursor{FCursorIX, FCursorIZ};
  if (IsSelectionTool(FTool)) {
    FMouseDown = true;
    ClearPolygon();
    FAnchorCell = cursor;
    if (FTool == Tool::FreeFormSelection) AddPolygonPoint(cursor);
    FLastCell = FAnchorCell;
  } else if (FTool == Tool::MagicWand) {
    FMouseDown = true;
    const bool keep = FWandTolerance != -1.0 && CellInMesh(FCursorIX, FCursorIZ) &&
                      FSelected[FCursorIX][FCursorIZ];
    if (!keep) FWandTolerance = FWandPercent;
    ClearPolygon();
    SelectRegion(FCursorIX, FCursorIZ, FAnchorCell, FAnchorCell, DynArray<CellIndex>{},
                 FWandTolerance, 0);
  }
}

void TTModelSection2d::PressEditingTool(ShiftState Shift) {
  FMouseDown = true;
  const bool selected = FSelected[FCursorIX][FCursorIZ] != 0;
  if (Shift.Is(kLeft)) {
    strokeStart_ = StrokePoint{FPointerX, FPointerZ};
    if (selected) {
      ApplyToSelection(0, FAlterPercent, FCursorValue);
    } else {
      EditCell(FCursorIX, FCursorIZ, 0, FAlterPercent);
    }
  } else if (Shift.Is(kShiftLeft)) {
    if (selected) {
      ApplyToSelection(1, FAlterPercent, 0.0);
    } else {
      EditCell(FCursorIX, FCursorIZ, 1, FAlterPercent);
    }
  } else if (Shift.Is(kShiftRight)) {
    if (selected) {
      ApplyToSelection(2, FAlterPercent, 0.0);
    } else {
      EditCell(FCursorIX, FCursorIZ, 2, FAlterPercent);
    }
  }
}

// ---- Move

void TTModelSection2d::SectionMouseMove(QObject* /*Sender*/, ShiftState Shift, int X, int Y) {
  if (FColHigh < 1 || FRowHigh < 1) return;
  TrackPointer(X, Y);
  MoveAtPointer(Shift);
}

void TTModelSection2d::FollowPointer(int X, int Y) {
  if (FColHigh < 1 || FRowHigh < 1) return;
  TrackPointer(X, Y);
  if (AllowZoom || FPreviewMode) return;
  if (FollowPointerToCell() && CellInMesh(FCursorIX, FCursorIZ)) {
    DrawCursorCell(FCursorIX, FCursorIZ);
    RefreshReadout();
  }
}

void TTModelSection2d::MoveAtPointer(ShiftState Shift, bool Held) {
  if ((AllowZoom && !Held) || FPreviewMode) return;
  const bool cursorMoved = FollowPointerToCell();
  if (FHitArea != HitArea::ModelPicture) {
    // Where the pointer went meanwhile is unknown: a stroke that comes back
    // starts afresh.
    strokeStart_.reset();
    return;
  }
  // While edits wait (a held-back press, a run that writes the model),
  // a drag changes nothing.
  const bool dragging = Shift.Has(ShiftState::Left) || Shift.Has(ShiftState::Right);
  const bool editsWait = waitingPress_ || (dragging && ToolEditsOnMove() && !MayEditNow(nullptr));
  const bool cursorEdited = !editsWait && MoveToolSteps(Shift);
  if ((cursorMoved || cursorEdited) && CellInMesh(FCursorIX, FCursorIZ)) {
    DrawCursorCell(FCursorIX, FCursorIZ);
  }
  // The texts were built before the move's edit: they show the value the
  // cell has now.
  if (cursorMoved || cursorEdited) RefreshReadout();
}

// True when the cursor cell was edited (and so redrawn without its frame).
bool TTModelSection2d::MoveToolSteps(ShiftState Shift) {
  const CellIndex cursor{FCursorIX, FCursorIZ};
  if ((FTool == Tool::AddColRow || FTool == Tool::RemoveColRow) && !FMouseDown) PickMeshLine();
  if (FTool == Tool::ResizeColRow) {
    if (!FMouseDown) {
      PickMeshLine();
    } else if (FNodeIndex >= 0 && FNodeKind == 0) {
      MoveXNode(FNodeIndex, FPointerX);
    } else if (FNodeIndex >= 0 && FNodeKind == 1 && CursorColumnInMesh()) {
      MoveZNode(FNodeIndex, FPointerZ);
    }
  }
  if (FTool == Tool::MovingSelection && FMouseDown && !(cursor == FLastCell)) {
    FLastCell = cursor;
    MoveSelection(FAnchorCell, FLastCell);
  }
  if (FMouseDown && IsSelectionTool(FTool)) {
    if (FTool == Tool::FreeFormSelection) AddPolygonPoint(cursor);
    FLastCell = cursor;
    const int mode = FTool == Tool::FreeFormSelection ? 3 : FTool == Tool::RectSelection ? 4 : 5;
    SelectRegion(FCursorIX, FCursorIZ, FLastCell, FAnchorCell, FPolygon, 0.0, mode);
  }
  if (FTool != Tool::Editing || !CellInMesh(FCursorIX, FCursorIZ)) return false;
  const bool selected = FSelected[FCursorIX][FCursorIZ] != 0;
  if (FMouseButton == MouseButton::Left) {
    if (Shift.Is(kLeft)) return PaintStroke();
    if (Shift.Is(kShiftLeft) && !selected) return EditCell(FCursorIX, FCursorIZ, 1, FAlterPercent);
  } else if (FMouseButton == MouseButton::Right) {
    if (Shift.Is(kShiftRight) && !selected) return EditCell(FCursorIX, FCursorIZ, 2, FAlterPercent);
    if (Shift.Is(kRight) && CellValue(FCursorIX, FCursorIZ) != FCursorValue) {
      FCursorValue = CellValue(FCursorIX, FCursorIZ);
      DrawColorBarMarker(FCursorValue);
    }
  }
  return false;
}

// Painting sets every cell the pointer passed over since the last event,
// however fast it moved; true when the cursor cell changed.
bool TTModelSection2d::PaintStroke() {
  const StrokePoint from = strokeStart_.value_or(StrokePoint{FPointerX, FPointerZ});
  strokeStart_ = StrokePoint{FPointerX, FPointerZ};
  if (from.X != FPointerX || from.Z != FPointerZ) {
    for (const CellIndex& cell : CellsAlongSegment(*this, from.X, from.Z, FPointerX, FPointerZ)) {
      if (!(cell == CellIndex{FCursorIX, FCursorIZ})) EditCell(cell.IX, cell.IZ, 0, FAlterPercent);
    }
  }
  return EditCell(FCursorIX, FCursorIZ, 0, FAlterPercent);
}

// ---- Release

void TTModelSection2d::SectionMouseUp(QObject* /*Sender*/, MouseButton /*Button*/,
                                      ShiftState Shift, int X, int Y) {
  if (FPreviewMode) return;
  if (waitingPress_ && !waitingPress_->Released) {
    TrackPointer(X, Y);
    waitingPress_->Released = true;
    waitingPress_->ReleaseShift = Shift;
    waitingPress_->ReleaseX = FPointerX;
    waitingPress_->ReleaseZ = FPointerZ;
    waitingPress_->ReleasedOnPicture = FHitArea == HitArea::ModelPicture;
  }
  if (FMouseDown) TrackPointer(X, Y);
  ReleaseAtPointer();
}

void TTModelSection2d::ReleaseAtPointer() {
  if (FMouseDown) {
    if (FHitArea == HitArea::ModelPicture) FollowPointerToCell();
    CompleteDrag();
  }
  if (FToolIsTemporary) {
    FTool = FSavedTool;
    FToolIsTemporary = false;
  }
  FMouseDown = false;
  strokeStart_.reset();
  UpdateCursorShape();
}

// A drag is completed wherever the button comes up: a move released off the
// picture lands where the pointer last was over it, and edits and resizes
// made during the drag get their event and undo snapshot all the same.
void TTModelSection2d::CompleteDrag() {
  if (FTool == Tool::MovingSelection) {
    if (FHitArea == HitArea::ModelPicture) {
      FLastCell = CellIndex{FCursorIX, FCursorIZ};
      MoveSelection(FAnchorCell, FLastCell);
    }
    MergeLayers();
    RedrawModel();
    PushUndo(FUndo);
    Fire(OnAfterChangingParameter);
  } else if (FTool == Tool::Editing) {
    ShowEditsInSmoothPicture();
    Fire(OnAfterChangingParameter);
    PushUndo(FUndo);
  } else if (FTool == Tool::ResizeColRow) {
    ShowEditsInSmoothPicture();
    Fire(OnChangingGrid);
    PushUndo(FUndo);
  }
}

}  // namespace halvex
