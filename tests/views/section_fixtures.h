#pragma once
// Small model sections shared by the tests of the model section's data.

#include <vector>

#include "views/section_data/model_section_data.h"

namespace halvex::test {

// A section that records what it asks of the picture, with a pixel map of
// PixelsPerUnit pixels per model unit.
class RecordingSection : public ModelSectionData {
 public:
  double PixelsPerUnit = 1.0;
  std::vector<PointerShape> shapes;
  int redrawsAfterRestore = 0;

  int XToPixel(double X) const override { return ModelSectionData::XToPixel(X * PixelsPerUnit); }
  int ZToPixel(double Z) const override { return ModelSectionData::ZToPixel(Z * PixelsPerUnit); }
  void SetPointerShape(PointerShape shape) override { shapes.push_back(shape); }
  void ClearAndRedraw() override { ++redrawsAfterRestore; }
};

inline arofdoubleM Nodes(std::initializer_list<double> values) { return arofdoubleM(values); }

// Ground falling from elevation 100 at x = 0 to 70 at x = 30: relief shifts
// 0, 10, 20, 30 at the x nodes 0, 10, 20, 30; the deepest z node is 20.
inline arofcomplexM SlopingGround() { return arofcomplexM{{0.0, 100.0}, {30.0, 70.0}}; }

inline void InstallSlopedModel(ModelSectionData& s, double halfSpace = 0.0) {
  s.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 5, 10, 20}), halfSpace, SlopingGround());
}

inline void InstallFlatModel(ModelSectionData& s, double halfSpace = 0.0) {
  s.InitModel(Nodes({0, 10, 20}), Nodes({0, 5, 10}), halfSpace, arofcomplexM{});
}

}  // namespace halvex::test
