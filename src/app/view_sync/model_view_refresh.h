#pragma once
// Redrawing the presentation of the model in the lower pane after its
// values changed (project load, mode switch, every iteration of an
// inversion): the block or smooth section redraws its cells; the contour
// section is given the node grid of the cells and redraws its bands; the
// hidden contour view draws the other field mode's isolines for the
// "Display both" overlay.

#include "app/project/project.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

class TPseudoSection2d;

// "Susceptibility block-section" in magnetic mode, "Density block-section"
// in gravity mode; "smooth-section" in place of "block-section" while the
// cells are drawn smoothly.
QString BlockSectionTitle(int fieldMode, bool smooth);
// "Susceptibility contour-section" / "Density contour-section".
QString ContourSectionTitle(int fieldMode);
// The colour bar's unit caption of the contour section (chi or sigma).
std::string ContourUnitLabel(int fieldMode);

void RefreshModelView(TTModelSection2d& view, const Project& project);

// The contour view Contour shows the cells of layer 0 of Model as a node
// grid under Model's relief, with Model's mesh, and redraws.
void RefreshContourView(TPseudoSection2d& contour, const TTModelSection2d& model, int fieldMode);

// The hidden view Overlay draws the isolines (no band fill) of Model's
// other-mode cells on the axes of Visible; its picture is then ready to
// be laid over Visible.
void DrawOtherModeIsolines(TPseudoSection2d& overlay, const TTModelSection2d& model,
                           const TPseudoSection2d& visible);

// The depth-axis offset that makes depth labels read as elevations: minus
// the highest relief point; 0 without relief.
double RealTopoOffset(const arofcomplexM& reliefPoints);

}  // namespace halvex
