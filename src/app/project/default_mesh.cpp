#include "app/project/default_mesh.h"

#include "views/dialogs/mesh_construction.h"

namespace halvex {

MeshNodes BuildDefaultMesh(const arofdoubleM& stations, int intermediate) {
  // One position (or none) spans no profile: a mesh without length would
  // have no cells, so the single station gets a column of its own.
  arofdoubleM profile = stations;
  if (profile.size() < 2) {
    const double centre = profile.empty() ? 0.0 : profile[0];
    profile = arofdoubleM{centre - 0.5, centre + 0.5};
  }
  const MeshPresets presets = DefaultMeshPresets(profile);
  MeshNodes mesh;
  mesh.XNodes = BoundedStationXNodes(profile, intermediate);
  mesh.ZNodes = BuildZNodes(FirstThicknessAsShown(presets.FirstThickness),
                            FactorAsShown(presets.Factor), presets.LayerCount);
  return mesh;
}

}  // namespace halvex
