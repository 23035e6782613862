// Construction, defaults and installation of a model.

#include "views/section_data/model_section_data.h"

#include "engine/base/checked_int.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// A [column][row] array of the given size; entries inside the old size keep
// their contents, new ones are zero.
template <class Grid>
void ResizeGrid(Grid& grid, int columns, int rows) {
  grid.resize(static_cast<std::size_t>(columns));
  for (auto& column : grid) column.resize(static_cast<std::size_t>(rows));
}

template <class Grid, class Value>
Grid FilledGrid(int columns, int rows, const Value& value) {
  using Column = typename Grid::value_type;
  return Grid(static_cast<std::size_t>(columns), Column(static_cast<std::size_t>(rows), value));
}

}  // namespace

ModelSectionData::ModelSectionData() { InitDefaults(); }

void ModelSectionData::InitDefaults() {
  FTool = Tool::Editing;
  FZTop = 0.0;
  FZBottom = 10.0;
  FXMax = 10.0;
  FXMin = 0.0;
  FGridColor = 0x808080;
  FBorderColor = 0x000000;
  FMinColor = 0x0000FF;
  FMaxColor = 0xFF0000;
  FMidColors = arofintM{0x008000, 0x00FFFF};
  // The step count is set before the palette is built from it, so the
  // palette always has one entry per step and ValueToColor stays in range.
  FPaletteSteps = 250;
  RebuildPalette();
  FShowObjectBorders = true;
  SetChartMargins(ChartMargins{25, 70, 1, 20});
  FHalfSpaceValue = 0.0;
  FScaleMode = ScaleMode::Linear;
  FCursorValue = FHalfSpaceValue;
  FWandPercent = 10;
  FShowMesh = true;
  FObjectDiffPercent = 10;
}

void ModelSectionData::InitModel(const arofdoubleM& XNodes, const arofdoubleM& ZNodes,
                                 double HalfSpace, const arofcomplexM& Relief) {
  // Read the ends first: an empty node list raises before anything changes.
  const double xFirst = XNodes.front();
  const double xLast = XNodes.back();
  const double zFirst = ZNodes.front();
  const double zLast = ZNodes.back();
  // The half-space value obeys the value range like every other value.
  ClampValue(HalfSpace);

  ClearUndo(FUndo);
  FTool = Tool::Editing;
  FHasRelief = false;
  FReliefX.clear();
  FReliefZ.clear();
  for (const TComplexD& point : Relief) {
    FReliefX.push_back(point.re);
    FReliefZ.push_back(point.im);
  }
  FCursorIX = -1;
  FCursorIZ = -1;
  if (FLayers.empty()) {
    // The first model of a component sets the colour scale around its
    // half-space value; later ones keep the scale the user chose.
    SetScale(1, HalfSpace / 10.0, HalfSpace * 10.0, 0.0);
    if (HalfSpace != 0.0) FHalfSpaceValue = HalfSpace;
    FCursorValue = FHalfSpaceValue;
  } else {
    ClearSelectionFlags();
  }
  if (FXNodeLocked.empty() || FXNodeLocked.size() != XNodes.size()) {
    FXNodeLocked = arofboolM(XNodes.size(), 0);
  }
  FLayers.clear();
  FLayerOrder.clear();
  FCurrentLayer = 0;

  FXMin = xFirst;
  FXMax = xLast;
  FZTop = zFirst;
  if (HalfSpace != 0.0) FHalfSpaceValue = HalfSpace;
  FCursorValue = FHalfSpaceValue;

  SetXNodes(0, XNodes);
  UpdateRelief();
  FZBottom = zLast + FReliefMax;
  SetZNodes(0, ZNodes);

  const int columns = FColHigh + 1;
  const int rows = FRowHigh + 1;
  ResizeGrid(FSelected, columns, rows);
  ResizeGrid(FFixed, columns, rows);
  ResizeGrid(FLimits, columns, rows);
  if (FHasOther) {
    FOtherValues = FilledGrid<ararofdoubleM>(columns, rows, FOtherDefault);
    FOtherLimits = FilledGrid<ararofcomplexM>(columns, rows, TComplexD{});
  }
  AddLayer();
  ComputeSymLogC();
  FCurrentLayer = 0;
  ModelInstalled();
  PushUndo(FUndo);
}

void ModelSectionData::AddLayer() {
  FLayers.push_back(FilledGrid<ararofdoubleM>(FColHigh + 1, FRowHigh + 1, FHalfSpaceValue));
  const int index = FLayers.Length() - 1;
  FLayerOrder.vector().insert(FLayerOrder.begin(), index);
  FCurrentLayer = index;
  RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::ClearSelectionFlags() {
  for (auto& column : FSelected) {
    for (auto& flag : column) flag = 0;
  }
}

void ModelSectionData::ClearFixedFlagsAndLimits() {
  for (auto& column : FFixed) {
    for (auto& flag : column) flag = false;
  }
  for (auto& column : FLimits) {
    for (auto& limits : column) limits = TComplexD{};
  }
}

void ModelSectionData::RefreshCellCount() {
  FCellCount = CheckedMul(CheckedAdd(FColHigh, 1), CheckedAdd(FRowHigh, 1));
}

int ModelSectionData::XToPixel(double X) const { return RoundHalfEvenInt(X); }

int ModelSectionData::ZToPixel(double Z) const { return RoundHalfEvenInt(Z); }

}  // namespace halvex
