/*
 * Builds the default mesh: a profile widened when it has fewer than two stations, columns bounded
 * by the stations, and layers from the mesh constructor's presets as it shows them.
 */
#include "app/project/default_mesh.h"

#include "views/dialogs/mesh_construction.h"

namespace halvex {

arofdoubleM MeshProfile(const arofdoubleM& stations) {
  if (stations.size() >= 2) return stations;
  const double centre = stations.empty() ? 0.0 : stations[0];
  // Example: a single station at 40 gives the profile 39.5..40.5; no station gives -0.5..0.5.
  return arofdoubleM{centre - kStandInMeshWidth / 2, centre + kStandInMeshWidth / 2};
}

MeshNodes BuildDefaultMesh(const arofdoubleM& stations, int intermediate) {
  const arofdoubleM profile = MeshProfile(stations);
  const MeshPresets presets = DefaultMeshPresets(profile);
  MeshNodes mesh;
  mesh.XNodes = BoundedStationXNodes(profile, intermediate);
  mesh.ZNodes = BuildZNodes(FirstThicknessAsShown(presets.FirstThickness),
                            FactorAsShown(presets.Factor), presets.LayerCount);
  return mesh;
}

}  // namespace halvex
