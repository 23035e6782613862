#pragma once
// The preview of the inversion blocks while the program set-up dialog is
// open: the cells are numbered into inversion parameters exactly as an
// inversion run would number them, and the borders between different
// parameters are drawn over the model section.
//
// The window runs it whenever the dialog refills its row groups: the
// section clears and redraws its cells, DrawBlockBorders draws on the
// section's model bitmap (the lines go with the next redraw), and the
// status text goes to status panel 5.

#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

#include "app/project/project.h"
#include "engine/inversion/parameter_mesh.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// A border line between two mesh nodes, each given as (x node, z node).
struct BlockBorder {
  int FromIX = 0;
  int FromIZ = 0;
  int ToIX = 0;
  int ToIZ = 0;
  friend bool operator==(const BlockBorder&, const BlockBorder&) = default;
};

struct BlockPreview {
  ararofintM CellParam;  // [row][column] parameter per cell, -1 for a fixed cell
  int ParamCount = 0;
  std::vector<BlockBorder> Borders;
  QString StatusText;    // "<stations> points,  <blocks> blocks"
};

// Numbers the blocks of the section's model with Mesh and lists the borders.
// The section's own nodes go to Mesh, so the cell areas always belong to the
// mesh on screen, also before any forward run of it.
BlockPreview ShowInversionBlocks(const Project& project, const ModelSectionData& section,
                                 ParameterMesh& mesh);

// The borders of the cells whose neighbour across an edge belongs to
// another parameter (CellParam is [row][column]).
std::vector<BlockBorder> BlockBorders(const ararofintM& cellParam);

// Draws Borders with a black pen; a node's pixel is (XToPixel of its x,
// ZToPixel of its draped depth in the section).
void DrawBlockBorders(QPainter& painter, const ModelSectionData& section,
                      const std::vector<BlockBorder>& borders,
                      const std::function<int(double)>& xToPixel,
                      const std::function<int(double)>& zToPixel);

}  // namespace halvex
