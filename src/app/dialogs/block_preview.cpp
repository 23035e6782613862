/*
 * Builds the block preview. The section's model, fixed cells and nodes, with the project's row
 * groups and inversion style, go into a ParameterMesh, which numbers the cells into parameters.
 * Borders are listed wherever neighbouring cells differ, and DrawBlockBorders maps those node
 * pairs to pixels. The status text counts the observed values of both data sets.
 */
#include "app/dialogs/block_preview.h"

#include "engine/base/no_value.h"

namespace halvex {

namespace {

// Only the first layer is numbered; the z nodes are filled in by the section's GetZNodes.
void FillParameterInputs(const Project& project, const ModelSectionData& section, ParameterMesh& mesh) {
  mesh.Model = section.FLayers[0];
  mesh.FixedCells = section.FFixed;
  mesh.RowGroups = project.RowGroups;
  mesh.InversionStyle = project.InversionStyle;
  mesh.OtherModel = section.FOtherValues;
  mesh.XNodes = section.FXNodes;
  section.GetZNodes(mesh.ZNodes);
}

// The points are the observed values the blocks are fitted to: a station
// without one (a field the file left empty) is no point.
long long ObservedPoints(const tdata& stations) {
  long long count = 0;
  for (const tstation& station : stations) {
    if (!IsNoValue(station.Observed)) ++count;
  }
  return count;
}

QString PreviewStatus(const Project& project, int blocks) {
  const long long points = ObservedPoints(project.MagData) + ObservedPoints(project.GravData);
  return QStringLiteral("%1 points,  %2 blocks").arg(points).arg(blocks);
}

}  // namespace

// Walks column by column and checks each cell's four neighbours; each neighbour with another
// parameter adds the shared edge. For example, the top edge of cell (r, c) runs from node (c, r)
// to (c + 1, r). The section's outer edges never count, and an edge between two parameters is
// listed from both of its cells. No rows gives no borders.
std::vector<BlockBorder> BlockBorders(const ararofintM& cellParam) {
  std::vector<BlockBorder> borders;
  const int rows = cellParam.Length();
  const int columns = rows > 0 ? cellParam[0].Length() : 0;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const int p = cellParam[r][c];
      if (r > 0 && cellParam[r - 1][c] != p) borders.push_back({c, r, c + 1, r});
      if (c > 0 && cellParam[r][c - 1] != p) borders.push_back({c, r, c, r + 1});
      if (c + 1 < columns && cellParam[r][c + 1] != p) borders.push_back({c + 1, r, c + 1, r + 1});
      if (r + 1 < rows && cellParam[r + 1][c] != p) borders.push_back({c, r + 1, c + 1, r + 1});
    }
  }
  return borders;
}

BlockPreview ShowInversionBlocks(const Project& project, const ModelSectionData& section,
                                 ParameterMesh& mesh) {
  FillParameterInputs(project, section, mesh);
  mesh.BuildParameterMesh();
  BlockPreview preview;
  preview.CellParam = mesh.CellParam;
  preview.ParamCount = mesh.ParamCount;
  preview.Borders = BlockBorders(mesh.CellParam);
  preview.StatusText = PreviewStatus(project, mesh.ParamCount);
  return preview;
}

void DrawBlockBorders(QPainter& painter, const ModelSectionData& section,
                      const std::vector<BlockBorder>& borders,
                      const std::function<int(double)>& xToPixel,
                      const std::function<int(double)>& zToPixel) {
  // Saving and restoring the painter keeps the black pen from reaching whatever the section draws
  // next.
  painter.save();
  painter.setPen(QPen(Qt::black));
  auto node = [&](int ix, int iz) {
    return QPoint(xToPixel(section.FXNodes[ix]), zToPixel(section.NodeDepth(ix, iz)));
  };
  for (const BlockBorder& b : borders) painter.drawLine(node(b.FromIX, b.FromIZ), node(b.ToIX, b.ToIZ));
  painter.restore();
}

}  // namespace halvex
