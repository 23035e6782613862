/*
 * Copies the presets that DefaultMeshPresets derives from Stations into the mesh constructor
 * dialog. It also hands over the stations themselves and the caller's horizontal node count.
 */
#include "views/dialogs/mesh_construction.h"
#include "views/dialogs/mod_constr.h"

namespace halvex {

void SetMeshPresets(TModConstr& Dialog, const arofdoubleM& Stations, int NodeCount) {
  const MeshPresets presets = DefaultMeshPresets(Stations);
  Dialog.FMaxDepth = presets.MaxDepth;
  Dialog.FStations = Stations;
  Dialog.FLayerCount = presets.LayerCount;
  Dialog.FMaxLayers = presets.MaxLayers;
  Dialog.FFirstThickness = presets.FirstThickness;
  Dialog.FFactor = presets.Factor;
  Dialog.FNodeCount = NodeCount;
}

}  // namespace halvex
