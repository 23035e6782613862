#pragma once
// Redrawing the block or smooth section after its values changed (project
// load, mode switch, every iteration of an inversion): the section takes
// the project's relief stretch and the title of the field mode and redraws
// every cell.

#include "app/project.h"
#include "views/model_section_2d.h"

namespace halvex {

// "Susceptibility block-section" in magnetic mode, "Density block-section"
// in gravity mode.
QString BlockSectionTitle(int fieldMode);

void RefreshModelView(TTModelSection2d& view, const Project& project);

}  // namespace halvex
