// The ten-slot undo ring of the model section.

#include <algorithm>

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

namespace {

undounit& SlotOf(undo& U, int Slot) {
  if (Slot < 0 || Slot >= kUndoSlots) throw IndexError(Slot, kUndoSlots);
  return U.units[static_cast<std::size_t>(Slot)];
}

// The slot with the largest stamp (the first such from slot 0), -1 when
// every slot is free.
int NewestSlot(const undo& U) {
  int newest = -1;
  for (int i = 0; i < kUndoSlots; ++i) {
    if (U.stamps[i] != -1 && (newest < 0 || U.stamps[i] > U.stamps[newest])) newest = i;
  }
  return newest;
}

int UsedSlots(const undo& U) {
  return static_cast<int>(std::count_if(U.stamps.begin(), U.stamps.end(),
                                        [](std::int32_t stamp) { return stamp != -1; }));
}

}  // namespace

void ModelSectionData::ClearUndo(undo& U) {
  U.stamps.fill(-1);
  U.pushed = false;
}

void ModelSectionData::PushUndo(undo& U) {
  U.pushed = true;
  const int newest = NewestSlot(U);
  const std::int32_t stamp = newest < 0 ? 0 : CheckedAdd(U.stamps[newest], 1);
  int slot = -1;
  for (int i = 0; i < kUndoSlots && slot < 0; ++i) {
    if (U.stamps[i] == -1) slot = i;
  }
  if (slot < 0) {
    // The ring is full: the oldest snapshot makes room.
    slot = static_cast<int>(std::min_element(U.stamps.begin(), U.stamps.end()) - U.stamps.begin());
  }
  U.stamps[slot] = stamp;
  SaveSnapshot(U, slot);
}

// The newest snapshot is the state on the screen after a push, so an undo
// after a push restores the one before it. The last snapshot is never
// dropped, and the restored state is pushed again as the newest.
void ModelSectionData::Undo(undo& U) {
  for (;;) {
    const int slot = NewestSlot(U);
    if (slot < 0) {
      U.pushed = false;
      return;
    }
    RestoreSnapshot(U, slot);
    if (UsedSlots(U) > 1) U.stamps[slot] = -1;
    if (!U.pushed) break;
    U.pushed = false;
  }
  PushUndo(U);
}

void ModelSectionData::SaveSnapshot(undo& U, int Slot) const {
  undounit& unit = SlotOf(U, Slot);
  unit.XNodes = FXNodes;
  unit.ZNodes = FZNodes;
  unit.ZTop = FZTop;
  unit.ZBottom = FZBottom;
  unit.XMax = FXMax;
  unit.XRange = FXRange;
  unit.ZRange = FZRange;
  unit.ScaleMin = FScaleMin;
  unit.ScaleMax = FScaleMax;
  unit.Layers = FLayers;
  unit.Selected = FSelected;
  unit.Fixed = FFixed;
  unit.Limits = FLimits;
  unit.ScaleMode = FScaleMode;
  unit.SymLogC = FSymLogC;
  unit.ReliefX = FReliefX;
  unit.ReliefZ = FReliefZ;
  unit.ColHigh = FColHigh;
  unit.RowHigh = FRowHigh;
  unit.CursorCellValue = FCursorCellValue;
  unit.ReliefShift = FReliefShift;
  unit.XNodeLocked = FXNodeLocked;
  unit.OtherValues = FOtherValues;
  unit.OtherLimits = FOtherLimits;
}

void ModelSectionData::RestoreSnapshot(undo& U, int Slot) {
  const undounit& unit = SlotOf(U, Slot);
  FXNodes = unit.XNodes;
  FZNodes = unit.ZNodes;
  FZTop = unit.ZTop;
  FZBottom = unit.ZBottom;
  FXMax = unit.XMax;
  FXRange = unit.XRange;
  FZRange = unit.ZRange;
  FScaleMin = unit.ScaleMin;
  FScaleMax = unit.ScaleMax;
  FLayers = unit.Layers;
  FSelected = unit.Selected;
  FFixed = unit.Fixed;
  FLimits = unit.Limits;
  FScaleMode = unit.ScaleMode;
  FSymLogC = unit.SymLogC;
  FReliefX = unit.ReliefX;
  FReliefZ = unit.ReliefZ;
  FColHigh = unit.ColHigh;
  FRowHigh = unit.RowHigh;
  FCursorCellValue = unit.CursorCellValue;
  FReliefShift = unit.ReliefShift;
  FXNodeLocked = unit.XNodeLocked;
  // A snapshot from before the inactive mode had cells leaves them as they
  // are, fitted to the mesh below.
  if (FHasOther && !unit.OtherValues.empty()) {
    FOtherValues = unit.OtherValues;
    FOtherLimits = unit.OtherLimits;
  }
  // What the snapshot does not carry but depends on it is brought in step,
  // so that an undo across a mesh edit or an added layer leaves a
  // consistent model.
  FReliefMax = FReliefShift.empty()
                   ? 0.0
                   : *std::max_element(FReliefShift.begin(), FReliefShift.end());
  RefreshCellCount();
  RestoreLayerBookkeeping();
  FitOtherModeArrays();
  if (FCursorIX > FColHigh || FCursorIZ > FRowHigh) {
    FCursorIX = -1;
    FCursorIZ = -1;
  }
  ModelExtentChanged();
  ClearAndRedraw();
}

// Layer order and current layer are not undone; they keep the layers that
// still exist (newest first) and list the restored ones they did not know.
void ModelSectionData::RestoreLayerBookkeeping() {
  const int layers = FLayers.Length();
  arofintM order;
  for (std::int32_t index : FLayerOrder) {
    if (index < layers) order.push_back(index);
  }
  for (int index = layers - 1; index >= 0; --index) {
    if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
  }
  FLayerOrder = order;
  if (FCurrentLayer >= layers) FCurrentLayer = layers > 0 ? FLayerOrder[0] : 0;
}

// The inactive field mode's cells keep one entry per cell of the restored
// mesh also when the snapshot carried none: cells inside both meshes keep
// their data, new cells get the fill value and no limits.
void ModelSectionData::FitOtherModeArrays() {
  if (!FHasOther) return;
  const auto columns = static_cast<std::size_t>(FColHigh + 1);
  const auto rows = static_cast<std::size_t>(FRowHigh + 1);
  FOtherValues.resize(columns);
  FOtherLimits.resize(columns);
  for (auto& column : FOtherValues) column.vector().resize(rows, FOtherDefault);
  for (auto& column : FOtherLimits) column.resize(rows);
}

}  // namespace halvex
