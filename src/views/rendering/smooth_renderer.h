#pragma once
// The smooth picture of a model section, drawn by a small software
// rasteriser of our own. Every mesh node gets a value averaged from the
// cells around it; every cell is filled as a quadrilateral whose palette
// coordinate varies across it between the coordinates of its four corners;
// the colour of a pixel is the palette entry nearest to its coordinate.
//
// Interpolation inside a cell: the cells of the mesh have vertical left and
// right sides (both corners of a side share one x node), so a pixel has one
// exact pair of cell coordinates: u across the cell from its left side to
// its right side, and v from the top edge to the bottom edge at that u. The
// palette coordinate is the bilinear blend of the four corners at (u, v).
// Unlike a split into two triangles this favours no diagonal, and along a
// shared side it reduces to the same straight blend of the two nodes for
// both neighbours, so the picture has no seams.
//
// Pixels are filled when their centre lies inside the cell, left and top
// edges included and right and bottom ones excluded, so neighbouring cells
// meet without gaps and without drawing a pixel twice.
//
// Each section owns its renderer and with it its own off-screen picture,
// so two sections never draw into each other's bitmap.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <functional>
#include <vector>

#include "engine/base/arrays.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// Column of a distance and row of a displayed depth in the whole picture,
// as fractions (pixel edges on whole numbers). The bitmap may hold only a
// part of the whole picture (a zoomed view keeps what the plot shows): its
// pixel (0, 0) is the whole picture's pixel Origin. Every pixel is computed
// in the whole picture's pixels, so a part equals the same part of the
// whole to the last bit.
struct SmoothPixelMapping {
  std::function<double(double)> XToImage;
  std::function<double(double)> ZToImage;
  QPoint Origin;
};

class SmoothRenderer {
 public:
  // Largest palette the renderer takes; longer palettes are cut.
  static constexpr int kMaxTexels = 256;

  // Values at the mesh nodes [x node][z node] from the four cells around
  // each node of layer 0 (edge and corner nodes repeat their edge cells).
  // Linear scale: the arithmetic mean. Logarithmic scale: the mean of the
  // logarithms (the geometric mean), with a cell that is not positive taken
  // at the scale minimum, where the block picture shows it too. Signed
  // logarithmic scale: the mean in the signed-logarithm domain, turned back
  // into a value, so a node lies where the scale puts the average colour.
  static ararofdoubleM NodeValues(const ModelSectionData& data);

  // Palette coordinate of V: 0 at the scale maximum (palette entry 0), 1 at
  // the scale minimum (the last entry); outside 0..1 beyond the scale. A
  // scale with no range, or a value the scale cannot place (a logarithmic
  // scale reaching zero), gives 0, the maximum colour, as the block picture
  // does.
  static double ValueToTexCoord(const ModelSectionData& data, double V);

  // The off-screen picture of Size pixels, white; replaces any earlier one.
  void CreateContext(QSize size);
  void ReleaseContext();
  bool HasContext() const { return !frame_.isNull(); }
  QSize ContextSize() const { return frame_.size(); }

  // The palette the colours come from (at most kMaxTexels entries).
  void BuildPaletteTexture(const arofintM& palette);
  void FreeTexels() { texels_.clear(); }
  bool HasTexels() const { return !texels_.empty(); }

  // Whitens the off-screen picture, fills every cell into it (the part
  // from the mapping's Origin on) and copies it onto Target at (0, 0). Without a context one of Target's size is made;
  // without a palette the section's is taken.
  void Render(const ModelSectionData& data, const SmoothPixelMapping& map, QImage& target);

  // Colour of palette coordinate T: the nearest entry, coordinates outside
  // 0..1 taking the end colours.
  QRgb TexelAt(double t) const;

 private:
  struct Corner {
    double x = 0.0;
    double y = 0.0;
    double t = 0.0;
  };
  void FillCell(Corner topLeft, Corner topRight, Corner bottomLeft, Corner bottomRight);
  // Fills from the edge between the two corners down to the picture's
  // bottom, each pixel column in the colour the edge has there.
  void FillBelow(Corner left, Corner right);

  QImage frame_;
  // The whole picture's pixel at the frame's (0, 0).
  QPoint origin_;
  std::vector<QRgb> texels_;
};

}  // namespace halvex
