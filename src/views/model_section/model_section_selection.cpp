// Cell selections of the section widget (free-form, rectangle, ellipse,
// magic wand) and the moving of a selection through an overlay layer.

#include "views/rendering/cell_raster.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

namespace SelectMode {
inline constexpr int Wand = 0;
inline constexpr int FreeForm = 3;
inline constexpr int Rect = 4;
inline constexpr int Ellipse = 5;
inline constexpr int WandAdded = 6;
}  // namespace SelectMode

}  // namespace

void TTModelSection2d::SelectRegion(int IX, int IZ, double Tolerance, int Mode) {
  SelectRegion(IX, IZ, CellIndex{IX, IZ}, CellIndex{IX, IZ}, DynArray<CellIndex>{}, Tolerance, Mode);
}

void TTModelSection2d::SelectRegion(int IX, int IZ, CellIndex A, CellIndex B,
                                    const DynArray<CellIndex>& Outline, double Tolerance,
                                    int Mode) {
  // A cell off the mesh leaves the selection, the mask image and any pending move buffer exactly
  // as they were.
  if (!CellInMesh(IX, IZ)) return;
  // Any new selection drops the entries of an earlier move.
  FMoveBuffer.clear();
  const int columns = FColHigh + 1;
  const int rows = FRowHigh + 1;
  CellMask mask(columns, rows);
  // The mouse code passes 0 on a wand press and 3, 4 or 5 while dragging a free-form, rectangle or
  // ellipse selection.
  switch (Mode) {
    case SelectMode::FreeForm: FillCellPolygon(mask, Outline); break;
    case SelectMode::Rect: FillCellRect(mask, A, B); break;
    case SelectMode::Ellipse: FillCellEllipse(mask, A, B); break;
    case SelectMode::Wand:
    case SelectMode::WandAdded: {
      // The wand compares the current layer itself, not what an overlay shows.
      const ararofdoubleM& layer = FLayers[FCurrentLayer];
      const double seed = layer[IX][IZ];
      CellMask near(columns, rows);
      for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
          const double v = layer[i][j];
          // The equality test keeps cells equal to the seed even at tolerance 0, so such a wand
          // still picks the seed's connected run of equal values.
          near.Set(i, j, v == seed || ScaleDistancePercent(v, seed) < Tolerance);
        }
      }
      // Only cells reachable from the seed through near cells are selected; a matching cell cut
      // off from the seed stays out.
      mask = ConnectedCells(near, CellIndex{IX, IZ});
      break;
    }
    // An unknown mode returns before the mask image or any flag changes.
    default: return;
  }
  // One pixel per cell, red where the new mask covers it.
  FSelectMask = QImage(columns, rows, QImage::Format_RGB32);
  FSelectMask.fill(Qt::white);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const bool inside = mask.At(i, j);
      if (inside) FSelectMask.setPixel(i, j, qRgb(255, 0, 0));
      const bool was = FSelected[i][j] != 0;
      // Only WandAdded keeps earlier selected cells; the other modes replace the selection, so a
      // cell selected before and outside a new rectangle is cleared. Only cells whose flag changes
      // are redrawn.
      const bool now = inside || (was && Mode == SelectMode::WandAdded);
      if (now == was) continue;
      FSelected[i][j] = now ? 1 : 0;
      RedrawCellChecked(i, j);
    }
  }
}

void TTModelSection2d::ClearSelectionNoRedraw() {
  FPolygon.clear();
  ClearSelectionFlags();
}

void TTModelSection2d::ClearPolygon() { FPolygon.clear(); }

bool TTModelSection2d::AddPolygonPoint(CellIndex P) {
  // Consecutive repeats of one cell are skipped; the result says whether the point was added.
  if (!FPolygon.empty() && FPolygon.back() == P) return false;
  FPolygon.push_back(P);
  return true;
}

// An overlay still pending from an earlier move is folded in first, so the
// values it holds can never be dropped with it.
void TTModelSection2d::StartMoveSelection(int Cut, bool AddOverlay) {
  if (FLayers.Length() > 1) MergeLayers();
  FAnchorCell = CellIndex{FCursorIX, FCursorIZ};
  FLastCell = FAnchorCell;
  FMoveBuffer.clear();
  ararofdoubleM& layer = FLayers[FCurrentLayer];
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) {
      if (!FSelected[i][j]) continue;
      FMoveBuffer.push_back(MoveBufferEntry{i, j, layer[i][j]});
      // With Cut 1 (Ctrl and left button) the source cells are emptied to the half-space value;
      // Cut 0 (Ctrl and right) copies.
      if (Cut == 1) {
        layer[i][j] = FHalfSpaceValue;
        RedrawCell(i, j);
      }
    }
  }
  if (AddOverlay) AddLayer();
}

// Entries whose target lies off the mesh stay in the buffer unseen, so
// moving back brings them back.
void TTModelSection2d::MoveSelection(CellIndex& Start, CellIndex& Current) {
  // Offset from the anchor cell: anchor (2,3) and pointer (4,3) give dx 2, dz 0, so each entry
  // lands two columns right.
  const int dx = Current.IX - Start.IX;
  const int dz = Current.IZ - Start.IZ;
  CellMask targets(FColHigh + 1, FRowHigh + 1);
  for (const MoveBufferEntry& e : FMoveBuffer) targets.Set(e.IX + dx, e.IZ + dz);
  ararofdoubleM& layer = FLayers[FCurrentLayer];
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) {
      // Vacated cells are cleared before the targets are written, so a cell that is both vacated
      // and a target ends up holding its moved value.
      if (!FSelected[i][j] || targets.At(i, j)) continue;
      layer[i][j] = FHalfSpaceValue;
      FSelected[i][j] = 0;
      RedrawCell(i, j);
    }
  }
  for (const MoveBufferEntry& e : FMoveBuffer) {
    const int i = e.IX + dx;
    const int j = e.IZ + dz;
    if (!targets.At(i, j)) continue;
    FSelected[i][j] = 1;
    layer[i][j] = e.Value;
    RedrawCell(i, j);
  }
}

void TTModelSection2d::MergeLayers() {
  if (FLayers.empty()) return;
  ararofdoubleM merged;
  // GetModelGrid fills merged, which then becomes the single layer at index 0 with the layer order
  // reset to it.
  GetModelGrid(merged);
  FLayers.vector().resize(1);
  FLayers[0] = std::move(merged);
  FCurrentLayer = 0;
  FLayerOrder = arofintM{0};
  Fire(OnAfterChangingParameter);
}

}  // namespace halvex
