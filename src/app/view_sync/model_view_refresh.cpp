/*
 * Pushes a model section's current values into the views that draw them. The block or smooth view
 * takes the relief stretch and a title for the field mode. The contour view takes a node grid
 * built from layer 0's cells, along with the model's nodes, relief shift and mesh, and then
 * rebuilds its mesh and levels. A hidden contour view draws the other mode's cells as isolines
 * only, on axes copied from the visible view. A helper gives the depth offset from the highest
 * relief point.
 */
#include "app/view_sync/model_view_refresh.h"

#include <algorithm>

#include "app/project/node_grid.h"
#include "chartext/axis_settings_text.h"
#include "engine/forward/field_geometry.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// The other mode's cells have the shape of layer 0; a grid of another shape
// (a mode that never got a model) would not fit the mesh, so the overlay
// takes zeros where it has no cell.
ararofdoubleM CellsShapedLike(const ararofdoubleM& values, const ararofdoubleM& shape) {
  // There is one column per column of Shape, and each starts as zeros with Shape's row count, so
  // any column or row that Values lacks stays 0. For example, with Shape 3×4 and Values 2×5,
  // column 2 is all zeros and the fifth value of each Values column is dropped.
  ararofdoubleM cells(static_cast<std::size_t>(shape.Length()));
  for (int c = 0; c < shape.Length(); ++c) {
    const int rows = shape[c].Length();
    cells[c] = arofdoubleM(static_cast<std::size_t>(rows), 0.0);
    if (c >= values.Length()) continue;
    for (int r = 0; r < std::min(rows, values[c].Length()); ++r) cells[c][r] = values[c][r];
  }
  return cells;
}

// A model with no layers yields a function-local static empty grid, so the returned reference
// stays valid after the call.
const ararofdoubleM& ActiveCells(const TTModelSection2d& model) {
  static const ararofdoubleM none;
  return model.FLayers.empty() ? none : model.FLayers[0];
}

}  // namespace

QString BlockSectionTitle(int fieldMode, bool smooth) {
  const QString quantity = fieldMode == kGravityMode ? QStringLiteral("Density") : QStringLiteral("Susceptibility");
  return quantity + (smooth ? QStringLiteral(" smooth-section") : QStringLiteral(" block-section"));
}

QString ContourSectionTitle(int fieldMode) {
  return fieldMode == kGravityMode ? QStringLiteral("Density contour-section")
                                   : QStringLiteral("Susceptibility contour-section");
}

std::string ContourUnitLabel(int fieldMode) {
  return fieldMode == kGravityMode ? "<font name=symbol>s<font name=arial size=-3>m"
                                   : "<font name=symbol>c<font name=arial size=-3>m";
}

void RefreshModelView(TTModelSection2d& view, const Project& project) {
  view.FReliefStretch = project.ReliefStretch;
  view.Title.Text = QStringList{BlockSectionTitle(project.FieldMode, view.FSmoothRendering)};
  view.ClearAndRedraw();
}

void RefreshContourView(TPseudoSection2d& contour, const TTModelSection2d& model, int fieldMode) {
  // The mesh is rebuilt below from the model's nodes.
  contour.FVertexCount = 1;
  contour.FGridMode = true;
  // The node grid comes from layer 0 only, whatever other layers the model holds.
  contour.FGridValues = ModelNodeGrid(ActiveCells(model));
  contour.FZNodes = model.FZNodes;
  contour.FReliefShift = model.FReliefShift;
  contour.FXNodes = model.FXNodes;
  contour.Title.Text = QStringList{ContourSectionTitle(fieldMode)};
  contour.FMeshXNodes = model.FXNodes;
  contour.FMeshReliefShift = model.FReliefShift;
  contour.FMeshXNodeLocked = model.FXNodeLocked;
  contour.FUnitLabel = ContourUnitLabel(fieldMode);
  // Runs after the grid, nodes, relief shift and lock flags are set, so the mesh and the levels
  // computed next are built from the new model.
  contour.PrepareMesh(true);
  contour.ComputeLevels();
  contour.Redraw();
}

void DrawOtherModeIsolines(TPseudoSection2d& overlay, const TTModelSection2d& model,
                           const TPseudoSection2d& visible) {
  overlay.FZNodes = model.FZNodes;
  overlay.FReliefShift = model.FReliefShift;
  overlay.FXNodes = model.FXNodes;
  overlay.FReliefStretch = model.FReliefStretch;
  overlay.FShowIsolines = true;
  overlay.FVertexCount = 1;
  const ararofdoubleM& shape = ActiveCells(model);
  // The overlay's left and bottom axes take the visible view's settings, so its isolines land on
  // the same positions as the picture they are laid over.
  CopyAxisSettings(visible.LeftAxis(), overlay.LeftAxis());
  CopyAxisSettings(visible.BottomAxis(), overlay.BottomAxis());
  overlay.FGridValues = ModelNodeGrid(CellsShapedLike(model.FOtherValues, shape));
  overlay.PrepareMesh(true);
  // Fill is turned off only for this drawing. The catch turns it back on before rethrowing, so a
  // failed level computation or redraw does not leave the view without band fill.
  overlay.FRenderFill = false;
  try {
    overlay.ComputeLevels();
    overlay.Redraw();
  } catch (...) {
    overlay.FRenderFill = true;
    throw;
  }
  overlay.FRenderFill = true;
}

double RealTopoOffset(const arofcomplexM& reliefPoints) {
  if (reliefPoints.Length() == 0) return 0.0;
  // The loop keeps the largest im value. For example, relief points at im 80 and 120 give an
  // offset of −120.
  double highest = -1e19;
  for (int i = 0; i < reliefPoints.Length(); ++i) highest = std::max(highest, reliefPoints[i].im);
  return -highest;
}

}  // namespace halvex
