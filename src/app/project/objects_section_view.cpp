/*
 * Gathers what the objects inversion reads of the model section: the ground, taken alike for both
 * overloads, plus axis ranges taken either from the drawn axes or from the model's own span.
 */
#include "app/project/objects_section_view.h"

#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

ObjectsSectionInputs GroundOf(const ModelSectionData& section) {
  ObjectsSectionInputs inputs;
  // A section without row boundaries gives a first depth of 0.
  inputs.FirstZNode = section.FZNodes.empty() ? 0.0 : section.FZNodes[0];
  inputs.HasRelief = section.FHasRelief;
  inputs.XNodes = section.FXNodes;
  inputs.ReliefShift = section.FReliefShift;
  return inputs;
}

}  // namespace

ObjectsSectionInputs ObjectsSectionOf(const TTModelSection2d& view) {
  ObjectsSectionInputs inputs = GroundOf(view);
  // The axes' current limits: the values of the plot's edges as drawn,
  // zoomed or scrolled.
  inputs.XAxisMinimum = view.BottomAxis().IMinimum;
  inputs.XAxisMaximum = view.BottomAxis().IMaximum;
  inputs.DepthAxisMinimum = view.LeftAxis().IMinimum;
  inputs.DepthAxisMaximum = view.LeftAxis().IMaximum;
  return inputs;
}

// Without a picture, the model's top and bottom depths serve as the depth axis range.
ObjectsSectionInputs ObjectsSectionOf(const ModelSectionData& section) {
  ObjectsSectionInputs inputs = GroundOf(section);
  inputs.XAxisMinimum = section.FXMin;
  inputs.XAxisMaximum = section.FXMax;
  inputs.DepthAxisMinimum = section.FZTop;
  inputs.DepthAxisMaximum = section.FZBottom;
  return inputs;
}

}  // namespace halvex
