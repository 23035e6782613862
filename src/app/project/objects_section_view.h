#pragma once
// What the objects inversion reads of the model section, taken from the
// section before a run: the bounds of the body parameters follow the part
// of the section on screen, and the bodies are kept below its ground.

#include "engine/inversion/objects_section.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

class TTModelSection2d;

// The ranges of the section's distance and depth axes as shown, its first
// row boundary and its ground.
ObjectsSectionInputs ObjectsSectionOf(const TTModelSection2d& view);

// The same for a section without a picture, whose axes span its model:
// distances FXMin..FXMax, depths FZTop..FZBottom.
ObjectsSectionInputs ObjectsSectionOf(const ModelSectionData& section);

}  // namespace halvex
