#pragma once
// The undo ring of the model section: ten snapshots of the model, each an
// independent deep copy, stamped so that the newest and the oldest are known.

#include <array>
#include <cstdint>

#include "engine/base/arrays.h"

namespace halvex {

// One state of the model: mesh, relief, every value layer, flags, limits,
// colour scale and the inactive field mode's values and limits, which the
// mesh edits keep in step with the mesh and so must come back with it.
// Settings, the half-space value and the current layer are not part of it.
struct undounit {
  arofdoubleM XNodes;
  arofdoubleM ZNodes;
  double ZTop = 0.0;
  double ZBottom = 0.0;
  double XMax = 0.0;
  double XRange = 0.0;
  double ZRange = 0.0;
  double ScaleMin = 0.0;
  double ScaleMax = 0.0;
  DynArray<ararofdoubleM> Layers;
  ararofboolM Selected;
  ararofboolM Fixed;
  ararofcomplexM Limits;
  std::uint8_t ScaleMode = 0;
  double SymLogC = 0.0;
  arofdoubleM ReliefX;
  arofdoubleM ReliefZ;
  std::int32_t ColHigh = -1;
  std::int32_t RowHigh = -1;
  double CursorCellValue = 0.0;
  arofdoubleM ReliefShift;
  arofboolM XNodeLocked;
  ararofdoubleM OtherValues;
  ararofcomplexM OtherLimits;
};

inline constexpr int kUndoSlots = 10;

struct undo {
  // -1 marks a free slot; a larger stamp is a newer snapshot.
  std::array<std::int32_t, kUndoSlots> stamps{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<undounit, kUndoSlots> units;
  // Set by every push: the newest snapshot is then the state on screen, so
  // an undo must step over it.
  bool pushed = false;
};

}  // namespace halvex
