// The keyboard commands of the section widget, the pointer shape, the three
// status texts, and the cell edits the keys share with the mouse tools.

#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

constexpr std::uint16_t kKeyLeft = 37;
constexpr std::uint16_t kKeyUp = 38;
constexpr std::uint16_t kKeyRight = 39;
constexpr std::uint16_t kKeyDown = 40;
constexpr std::uint16_t kKeyInsert = 45;
constexpr std::uint16_t kKeyDelete = 46;
constexpr std::uint16_t kKeyF = 70;
constexpr std::uint16_t kKeyS = 83;
constexpr std::uint16_t kKeyV = 86;
constexpr std::uint16_t kKeyX = 88;
constexpr std::uint16_t kKeyZ = 90;

// The names the status line shows for the tools 1..9, empty otherwise.
const char* ToolStatusName(std::uint8_t tool) {
  static const char* const kNames[] = {"Editing",        "Free-form selection", "MagicWand",
                                       "Elliptic selection", "Rect selection",  "Moving selection",
                                       "Add col/row",    "Remove col/row",      "Resize col/row"};
  return tool >= 1 && tool <= 9 ? kNames[tool - 1] : "";
}

bool ActsOnCursorCell(std::uint16_t key) {
  switch (key) {
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
    case kKeyInsert:
    case kKeyDelete:
    case kKeyF:
    case kKeyS:
    case kKeyX:
    case kKeyZ: return true;
    default: return false;
  }
}

std::string F(double x) { return FloatToStrAuto(0, true, x); }

}  // namespace

void TTModelSection2d::UpdateCursorShape() {
  if (FPreviewMode) return;
  if (FHitArea != HitArea::ModelPicture) {
    SetPointerShape(PointerShape::Arrow);
    return;
  }
  switch (FTool) {
    case halvex::Tool::Editing: SetPointerShape(PointerShape::Cross); break;
    case halvex::Tool::FreeFormSelection:
    case halvex::Tool::MagicWand:
    case halvex::Tool::EllipticSelection:
    case halvex::Tool::RectSelection: SetPointerShape(PointerShape::Hand); break;
    case halvex::Tool::MovingSelection: SetPointerShape(PointerShape::SizeAll); break;
    default: break;  // the node tools keep the shape their line search chose
  }
}

void TTModelSection2d::BuildStatusText() {
  if (FCursorIX == -1 || FCursorIZ == -1) return;
  // The cursor cell's value is read afresh: the cell may have been edited,
  // or set by a full redraw, since it was last drawn.
  if (CellInMesh(FCursorIX, FCursorIZ)) FCursorCellValue = CellValue(FCursorIX, FCursorIZ);
  // The read-out names the cell under the pointer now, or nothing: with
  // "Zoom&Scroll" the cursor cell stays put, and beside the mesh the
  // pointer's position is clamped onto the mesh's edge.
  // Before the pointer was ever tracked it is the cursor cell.
  const bool tracked = readoutIX_ != kReadoutFollowsCursor;
  const int ix = tracked ? readoutIX_ : FCursorIX;
  const int iz = tracked ? readoutIZ_ : FCursorIZ;
  if (CellInMesh(ix, iz)) {
    FStatusPos = "X:" + F(FPointerX) + " Z:" + F(FPointerZ) + " cellX:" + std::to_string(ix + 1) +
                 " cellZ:" + std::to_string(iz + 1);
    FStatusValue = "Value:" + F(CellValue(ix, iz));
    if (FSelected[ix][iz]) FStatusValue += ", selected";
    if (FFixed[ix][iz]) FStatusValue += ", fixed ";
    const TComplexD& limits = FLimits[ix][iz];
    if (limits.re < limits.im) {
      FStatusValue += "(Min:" + F(limits.re) + ", Max:" + F(limits.im) + ")";
    }
  } else {
    FStatusPos.clear();
    FStatusValue.clear();
  }
  if (!FPreviewMode) {
    const std::string name = ToolStatusName(FTool);
    if (!name.empty()) FStatusTool = name;
  }
}

void TTModelSection2d::RefreshReadout() {
  BuildStatusText();
  if (FOnStatusChange) FOnStatusChange();
}

void TTModelSection2d::MoveCursorTo(int IX, int IZ) {
  if (IX == FCursorIX && IZ == FCursorIZ) return;
  RedrawCell(FCursorIX, FCursorIZ);
  FCursorIX = IX;
  FCursorIZ = IZ;
  cursorPutByRedraw_ = false;
  DrawCursorCell(IX, IZ);
}

// The keys act on the cursor cell, which follows the pointer and the arrow
// keys. A full redraw (each iteration of a run, a resize) puts it on the
// first cell, under the pointer or not: the keys then take the cell under
// the pointer again, found where the pointer is now, and none while it is
// off the cells. Before the pointer was ever seen the cursor cell is
// theirs, as it is the read-out's.
bool TTModelSection2d::KeyCell() {
  const bool putByRedraw = cursorPutByRedraw_ && FCursorIX == 0 && FCursorIZ == 0;
  if (!putByRedraw || !pointerSeen_) return CellInMesh(FCursorIX, FCursorIZ);
  if (!pointerOnScreen_) return false;
  const QPoint p = mapFromGlobal(*pointerOnScreen_);
  TrackPointer(p.x(), p.y());
  if (!CellInMesh(readoutIX_, readoutIZ_)) return false;
  // The redraw left the first cell without its frame.
  RedrawCell(FCursorIX, FCursorIZ);
  FCursorIX = readoutIX_;
  FCursorIZ = readoutIZ_;
  cursorPutByRedraw_ = false;
  DrawCursorCell(FCursorIX, FCursorIZ);
  return true;
}

TTModelSection2d::ModelPlace TTModelSection2d::AimAt(int IX, int IZ) const {
  int px = -1;
  int pz = -1;
  if (CellHolding(px, pz, FPointerX, FPointerZ) && px == IX && pz == IZ) return {FPointerX, FPointerZ};
  // The edges between the nodes are straight: the mean of the four corners
  // lies inside the cell.
  const double z =
      (NodeDepth(IX, IZ) + NodeDepth(IX + 1, IZ) + NodeDepth(IX, IZ + 1) + NodeDepth(IX + 1, IZ + 1)) / 4;
  return {(FXNodes[IX] + FXNodes[IX + 1]) / 2, z};
}

// Held back, the edit keeps the place it was aimed at, as a press does: a
// mesh edit held before it may have moved the cells, and the cell of the
// same index is then another place of the model.
void TTModelSection2d::GatedCellEdit(CellIndex Cell, ModelPlace Aim,
                                     const std::function<void(int, int)>& Edit, bool Asks) {
  const auto atItsPlace = [this, Aim, Edit] {
    int ix = -1;
    int iz = -1;
    if (CellHolding(ix, iz, Aim.X, Aim.Z)) Edit(ix, iz);
  };
  if (MayEditNow(atItsPlace, Asks)) Edit(Cell.IX, Cell.IZ);
}

void TTModelSection2d::InsertCursorValue(int IX, int IZ) {
  if (CellInMesh(IX, IZ) && FSelected[IX][IZ]) {
    ApplyToSelection(0, FAlterPercent, FHalfSpaceValue);
  } else {
    EditCell(IX, IZ, 0, FAlterPercent);
  }
}

void TTModelSection2d::KeyEditCell(std::uint16_t Key, int IX, int IZ) {
  if (!CellInMesh(IX, IZ)) return;
  switch (Key) {
    case kKeyInsert:
      InsertCursorValue(IX, IZ);
      ShowEditsInSmoothPicture();
      PushUndo(FUndo);
      Fire(OnAfterChangingParameter);
      break;
    case kKeyDelete: {
      // The value the cell held: the cursor cell's, or, made later, that of
      // the cell at the place it was aimed at.
      const double remembered = CellValue(IX, IZ);
      FCursorValue = FHalfSpaceValue;
      InsertCursorValue(IX, IZ);
      ShowEditsInSmoothPicture();
      PushUndo(FUndo);
      FCursorValue = remembered;
      Fire(OnAfterChangingParameter);
      break;
    }
    case kKeyF:
      FFixed[IX][IZ] = FFixed[IX][IZ] ? 0 : 1;
      RedrawCellChecked(IX, IZ);
      break;
    default: return;
  }
  RefreshReadout();
}

void TTModelSection2d::KeyDown(QObject* /*Sender*/, std::uint16_t& Key,
                               Qt::KeyboardModifiers /*Shift*/) {
  if (FPreviewMode || !isVisible() || Key < 37 || Key > 90) return;
  // Commands on the cursor cell need one; the arrows only move inside the mesh.
  const bool onCell = ActsOnCursorCell(Key) && KeyCell();
  const int ix = FCursorIX;
  const int iz = FCursorIZ;
  switch (Key) {
    case kKeyLeft:
      if (onCell && ix >= 1) MoveCursorTo(ix - 1, iz);
      break;
    case kKeyRight:
      if (onCell && ix < FColHigh) MoveCursorTo(ix + 1, iz);
      break;
    case kKeyUp:
    case kKeyDown: {
      const bool up = Key == kKeyUp;
      if (FHitArea == HitArea::ModelPicture) {
        if (onCell && up && iz >= 1) MoveCursorTo(ix, iz - 1);
        if (onCell && !up && iz < FRowHigh) MoveCursorTo(ix, iz + 1);
      } else if (FHitArea == HitArea::ColorBar) {
        FCursorValue = up ? FCursorValue * 1.1 : FCursorValue / 1.1;
        DrawColorBarMarker(FCursorValue);
      }
      break;
    }
    case kKeyInsert:
    case kKeyDelete:
    case kKeyF:
      // Edits of the cell the cursor is on now; held back, of the cell
      // at its place.
      if (onCell) {
        GatedCellEdit(CellIndex{ix, iz}, AimAt(ix, iz),
                      [this, Key](int IX, int IZ) { KeyEditCell(Key, IX, IZ); });
      }
      break;
    case kKeyS:
      if (!onCell) break;
      FSelected[ix][iz] = FSelected[ix][iz] ? 0 : 1;
      RedrawCellAt(ix, iz);
      break;
    case kKeyV:
      ClearSelection();
      break;
    case kKeyX:
      if (onCell) SelectRegion(ix, iz, FWandPercent, 6);
      break;
    case kKeyZ:
      if (!onCell) break;
      FCursorValue = FCursorCellValue;
      DrawColorBarMarker(FCursorValue);
      break;
    default:
      return;
  }
  // Insert, Delete, F and S change the cell the read-out may name.
  RefreshReadout();
}

// ---- Cell edits

bool TTModelSection2d::EditCell(int IX, int IZ, int Mode, int Percent) {
  if (!CellInMesh(IX, IZ)) return false;
  const double v = CellValue(IX, IZ);
  double value = v;
  switch (Mode) {
    case 0: value = FCursorValue; break;
    case 1: value = v + Percent * v / 100.0; break;
    case 2: value = v - Percent * v / 100.0; break;
    default: return false;
  }
  if (!SetCellValue(IX, IZ, value)) return false;
  RedrawCellChecked(IX, IZ);
  RedrawCellChecked(IX - 1, IZ);
  RedrawCellChecked(IX, IZ + 1);
  RedrawCellChecked(IX + 1, IZ);
  RedrawCellChecked(IX, IZ - 1);
  return true;
}

void TTModelSection2d::ApplyToSelection(int Mode, int Percent, double Skip) {
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) {
      if (FSelected[i][j] && CellValue(i, j) != Skip) EditCell(i, j, Mode, Percent);
    }
  }
}

void TTModelSection2d::ClearSelection() {
  FPolygon.clear();
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) {
      if (!FSelected[i][j]) continue;
      FSelected[i][j] = 0;
      RedrawCellChecked(i, j);
    }
  }
}

}  // namespace halvex
