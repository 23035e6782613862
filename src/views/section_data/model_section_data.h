#pragma once
// The data of the model section: mesh, relief drape, value layers, flags,
// limits, colour scale and palette, undo ring and settings line, with every
// algorithm that needs no pixels. The section widget derives from this class
// and from the chart, adds drawing, mouse and menus, and overrides the hooks
// below that reach the picture (pixel columns and rows, redraws, margins).
//
// The owner and the engine read and write the fields directly, under the
// names the rest of the program knows them by; model arrays are indexed
// [column][row], column 0 at the left and row 0 at the top.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/arrays.h"
#include "views/section_data/color_bar_ticks.h"
#include "views/section_data/section_types.h"
#include "views/section_data/undo_ring.h"

namespace halvex {

class ModelSectionData {
 public:
  // Colours are 32-bit values in the system's byte order, red in the
  // lowest byte.
  using Color = std::uint32_t;
  using Notification = std::function<void()>;
  using CursorCellFrame = std::function<void(double xLeft, double xRight, double zTopLeft,
                                             double zTopRight, double zBottomLeft,
                                             double zBottomRight)>;

  // Every cell value, scale limit and the half-space value lie in this range.
  static constexpr double kMinValue = -100000.0;
  static constexpr double kMaxValue = 100000.0;
  // Start distance of the node searches, also their "nothing found" distance.
  static constexpr int kNoDistance = 123456789;

  ModelSectionData();
  virtual ~ModelSectionData() = default;
  ModelSectionData(const ModelSectionData&) = delete;
  ModelSectionData& operator=(const ModelSectionData&) = delete;

  // ---- Construction and model installation
  void InitDefaults();
  // Installs a new model; Relief holds (distance, elevation) pairs, empty for
  // flat ground. The caller writes the cell values afterwards.
  void InitModel(const arofdoubleM& XNodes, const arofdoubleM& ZNodes, double HalfSpace,
                 const arofcomplexM& Relief);
  // Appends an overlay layer filled with the half-space value and makes it
  // the current layer.
  void AddLayer();

  // ---- Mesh and relief
  // With Nodes given they are copied and Count is ignored; with Nodes empty
  // the node array gets Count entries spaced evenly ("Redivide").
  void SetXNodes(int Count, const arofdoubleM& Nodes);
  void SetZNodes(int Count, const arofdoubleM& Nodes);
  void UpdateRelief();
  // Displayed depth of node (x node IX, z node IZ), draped under the relief.
  double NodeDepth(int IX, int IZ) const;
  // No cell fixed, no cell with limits of its own: the marks of a model
  // about to be replaced by one on another mesh.
  void ClearFixedFlagsAndLimits();
  // Mesh depth whose displayed depth at x node IX is Z.
  double DepthToNode(int IX, double Z) const;
  void GetReliefShift(arofdoubleM& A) const;
  void GetZNodes(arofdoubleM& A) const;
  // Move one node if it stays strictly between its neighbours. Z is a
  // displayed depth at the pointer (FPointerX, cursor column FCursorIX).
  bool MoveXNode(int I, double X);
  bool MoveZNode(int I, double Z);
  // The nodes and the mesh line near the pointer for the node tools; Dist
  // is in pixels (through XToPixel / ZToPixel).
  int NearestXNode(int& Dist, double X) const;
  int NearestZNode(int& Dist, double Z) const;
  // Kind: 0 an x node (vertical line), 1 a z node (horizontal line), -1 none.
  int FindNearMeshLine(int& Kind, double X, double Z);

  // ---- Mesh edits. Every per-cell array (each value layer, the flags, the
  // limits and the inactive field mode's values and limits) follows the
  // mesh: two columns (rows) that become one average their values and keep
  // the flags, limits and inactive-mode data of the left (upper) one; a
  // split column (row) carries everything into both halves. Requests
  // outside the mesh's limits change nothing. The caller pushes the undo
  // snapshot.
  // Removes interior x node Index (needs three or more columns).
  void RemoveXNode(int Index, bool Redraw);
  // Removes interior z node Index (needs three or more rows).
  void RemoveZNode(int Index, bool Redraw);
  // Splits the column holding distance X with a node at X; X on an
  // interior node makes a zero-width column.
  void InsertXNode(bool Redraw, double X);
  // Splits the row holding mesh depth Z (depth below the surface).
  void InsertZNode(bool Redraw, double Z);
  // Splits the row at displayed depth Z under the pointer (FPointerX in
  // the cursor column); nothing without a cursor column.
  void InsertZNodeAtPointer(bool Redraw, double Z);
  // "Thin mesh": a node in the middle of every column (row).
  void ThinX();
  void ThinZ();
  // "Thick mesh": every second node goes; locked x nodes stay.
  void ThickX();
  void ThickZ();
  // "Redivide": nodes spaced evenly (x nodes between the locked ones);
  // cells keep their column and row indices.
  void RedivideX();
  void RedivideZ();

  // ---- Coordinates and hits
  // FHitArea for the component pixel (X, Y), given the chart's plot
  // rectangle and the model picture's rectangle.
  void HitTest(int X, int Y, const PixelRect& plot, const PixelRect& picture);
  // The cell holding the model point (X, displayed depth Z); see the .cpp
  // for when it answers false.
  bool FindCellAt(int& IX, int& IZ, double X, double Z) const;
  // The cell of the mesh holding the model point (X, displayed depth Z),
  // wherever the pointer is: a place an edit was aimed at, found again.
  // False, with (-1, -1), where no cell holds it.
  bool CellHolding(int& IX, int& IZ, double X, double Z) const;

  // ---- Values and colour scale
  static void ClampValue(double& V);
  double CellValue(int IX, int IZ) const;
  bool SetCellValue(int IX, int IZ, double& V);
  void GetModelGrid(ararofdoubleM& G) const;
  void SetHalfSpaceValue(double V);
  // Mode 0: limits half-space / F .. half-space * F; mode 1: explicit A < B.
  void SetScale(int Mode, double A, double B, double F);
  void ComputeSymLogC();
  Color ValueToColor(double V) const;
  double ScaleDistancePercent(double A, double B) const;
  void RebuildPalette();
  // V limited to [FScaleMin, FScaleMax].
  double ClampToScale(double V) const;

  // ---- Colour bar (pure parts; the widget draws)
  // Position of Value in the scale, 0 at the minimum and 1 at the maximum.
  double ScaleFraction(double Value) const;
  // Scale value at fraction q of the bar (0 bottom, 1 top); NaN for a mode
  // that has no such value.
  double ScaleValueAt(double q) const;
  // The marker of the cursor value, for a bar from top to bottom (chart
  // rows); in logarithmic mode a non-positive cursor value becomes the
  // scale minimum first.
  ColorBarMarker ColorBarMarkerAt(int top, int bottom);
  // FCursorValue := the scale value at chart row Y of a bar from top to
  // bottom; the widget then draws the marker.
  void ColorBarPickValue(int Y, int top, int bottom);
  // The axis of the colour bar: ticks, rows and labels; switches a
  // logarithmic scale with a non-positive minimum to signed logarithmic.
  DynArray<ColorBarTick> ColorBarAxis(int top, int height, int labelHeight);
  // The text written under the bar for the cursor value.
  std::string CursorValueText() const;

  // ---- Undo ring (callers pass FUndo)
  void ClearUndo(undo& U);
  void PushUndo(undo& U);
  void Undo(undo& U);
  void SaveSnapshot(undo& U, int Slot) const;
  void RestoreSnapshot(undo& U, int Slot);

  // ---- Settings line
  std::string SettingsToString() const;
  // Applies a line of 21 numbers; false when it ran out of numbers or met
  // one out of range, after setting the fields before that one.
  bool SettingsFromString(std::string_view S, bool Flag = true);

  // ---- Events (unassigned by default)
  Notification OnAfterChangeCB;
  Notification OnAfterChangingParameter;
  Notification OnChangingGrid;
  Notification FOnStatusChange;
  CursorCellFrame FOnCursorCellFrame;
  Notification FOnSetupApplied;

  // ---- Fields, in their declared order
  MouseButton FMouseButton = MouseButton::Left;
  bool FMouseDown = false;
  DynArray<MoveBufferEntry> FMoveBuffer;
  DynArray<CellIndex> FPolygon;
  bool FExtendBottom = true;
  bool FTransparentHalfSpace = false;
  undo FUndo;
  std::int32_t FPaletteSteps = 250;
  double FScaleMin = -100.0;
  double FScaleMax = 100.0;
  double FSymLogC = 0.0;
  arofdoubleM FReliefX;
  arofdoubleM FReliefZ;
  double FZTop = 0.0;
  double FZBottom = 10.0;
  double FXMax = 10.0;
  double FXMin = 0.0;
  double FXRange = 0.0;
  double FZRange = 0.0;
  bool FShowColorBar = true;
  std::int32_t FColHigh = -1;
  std::int32_t FRowHigh = -1;
  std::int32_t FColorBarGap = 10;
  std::int32_t FColorBarWidth = 15;
  arofdoubleM FXNodes;
  arofdoubleM FZNodes;
  arofdoubleM FReliefShift;
  arofboolM FXNodeLocked;
  double FReliefMax = 0.0;
  bool FHasRelief = false;
  DynArray<ararofdoubleM> FLayers;
  ararofboolM FSelected;
  ararofboolM FFixed;
  ararofcomplexM FLimits;
  arofintM FLayerOrder;
  bool FHasOther = false;
  ararofdoubleM FOtherValues;
  ararofcomplexM FOtherLimits;
  double FOtherDefault = 0.0;
  Color FGridColor = 0x808080;
  Color FBorderColor = 0x000000;
  Color FMaxColor = 0xFF0000;
  Color FMinColor = 0x0000FF;
  arofintM FMidColors{0x008000, 0x00FFFF};
  arofintM FPalette;
  Color FFixedColor = 0x000000;
  Color FSelectionColor = 0xFFFFFF;
  bool FSelectionColorDefault = true;
  bool FShowMesh = true;
  bool FShowObjectBorders = true;
  double FCursorValue = 0.0;
  double FCursorCellValue = 0.0;
  double FPointerX = 0.0;
  double FPointerZ = 0.0;
  std::int32_t FCursorIX = -1;
  std::int32_t FCursorIZ = -1;
  std::uint8_t FHitArea = HitArea::Other;
  std::int32_t FNodeKind = 0;
  std::int32_t FNodeIndex = 0;
  std::int32_t FCurrentLayer = 0;
  CellIndex FAnchorCell;
  CellIndex FLastCell;
  std::int32_t FObjectDiffPercent = 10;
  std::int32_t FAlterPercent = 10;
  std::int32_t FWandPercent = 10;
  double FWandTolerance = -1.0;
  std::uint8_t FSavedTool = 0;
  std::uint8_t FTool = 1;
  bool FToolIsTemporary = false;
  std::string FStatusPos;
  std::string FStatusValue;
  std::string FStatusTool;
  double FHalfSpaceValue = 0.0;
  std::int32_t FCellCount = 0;
  bool FPreviewMode = false;
  PixelRect FFrameRect;
  bool FFrameSaved = false;
  std::uint8_t FScaleMode = ScaleMode::Linear;
  std::string FColorBarCaption = "<font name=symbol>c<font name=arial size=-3>m";
  std::string FDefaultSettings;
  double FReliefStretch = 1.0;
  bool FSmoothRendering = false;

 protected:
  // ---- Hooks to the picture; the widget overrides them. The defaults keep
  // the data usable on its own: one pixel per model unit, nothing drawn.
  // Column of distance X and row of displayed depth Z in the model bitmap.
  virtual int XToPixel(double X) const;
  virtual int ZToPixel(double Z) const;
  virtual void RedrawModel() {}
  virtual void RedrawAroundXNode(int /*I*/) {}
  virtual void RedrawAroundZNode(int /*I*/) {}
  virtual void ClearAndRedraw() {}
  // A new model is installed: place the picture over (FXMin, FZTop) ..
  // (FXMax, FZBottom), repaint and resize the bitmap.
  virtual void ModelInstalled() {}
  // The model's extent (FXMin, FZTop) .. (FXMax, FZBottom) changed without a
  // new model: the picture is placed over it again.
  virtual void ModelExtentChanged() {}
  virtual void SetPointerShape(PointerShape /*shape*/) {}
  // The chart's margins in pixels, carried by the settings line.
  virtual ChartMargins GetChartMargins() const { return margins_; }
  virtual void SetChartMargins(const ChartMargins& m) { margins_ = m; }

  static void Fire(const Notification& event) {
    if (event) event();
  }
  void ClearSelectionFlags();
  void RefreshCellCount();

 private:
  // The column holding distance X, the row of column IX holding displayed
  // depth Z there; -1 for none.
  int ColumnHolding(double X) const;
  int RowHolding(int IX, double X, double Z) const;
  void RedivideXNodes(int Count);
  void RestoreLayerBookkeeping();
  void FitOtherModeArrays();
  ChartMargins margins_;
};

}  // namespace halvex
