#pragma once
// Draws the cells of a model section into its bitmap: each cell a filled
// quadrilateral through its four draped corners, with mesh lines, object
// borders between cells of clearly different value and the hatch of
// selected and fixed cells. It reads the section's data and maps distances
// and depths to bitmap pixels through the mapping it is given, so the same
// code serves the widget and tests that draw into a plain QImage.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

#include "views/section_data/model_section_data.h"

namespace halvex {

// Bitmap column of a distance and bitmap row of a displayed depth.
struct SectionPixelMapping {
  std::function<int(double)> XToPixel;
  std::function<int(double)> ZToPixel;
  // The whole picture of the model in bitmap pixels, when the bitmap holds
  // only a part of it (a zoomed view keeps what the plot shows); empty when
  // the bitmap is the whole picture. Edges of the picture and the hatch
  // pattern are placed by it, so a part equals the same part of the whole.
  QRect Whole;
};

// Bitmap pixels of a cell's corners: columns X1 (left) and X2 (right); rows
// of the top-left, bottom-left, top-right and bottom-right corners.
struct CellCorners {
  int X1 = 0;
  int ZTL = 0;
  int X2 = 0;
  int ZBL = 0;
  int ZTR = 0;
  int ZBR = 0;
};

class ModelBitmapPainter {
 public:
  // Paints into Bitmap for as long as the painter lives; Hatch is the
  // reusable 8 x 8 tile of hatched cells.
  ModelBitmapPainter(const ModelSectionData& data, SectionPixelMapping map, QImage& bitmap,
                     QImage& hatch);

  CellCorners Corners(int IX, int IZ) const;
  // False when nothing of the cell can reach the bitmap.
  bool Touches(const CellCorners& c, int IZ) const;

  // Every cell, each drawing its left and top borders (and the last column
  // its right one), so shared sides are drawn once.
  void DrawAllCells();
  // One cell; Single when it is redrawn on its own, which also draws its
  // right and bottom borders.
  void DrawCell(const CellCorners& c, int IX, int IZ, bool Single);

 private:
  struct Borders {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
  };

  void SetBrush(const QColor& cell, int IX, int IZ);
  void FillPolygon(const QColor& pen, std::initializer_list<QPoint> corners);
  // The cell without its last column and row, so neighbours do not
  // overdraw each other; k and r add them back on the model's far edges.
  void FillInner(const QColor& pen, const CellCorners& c, int k, int r);
  bool DiffersFrom(double value, int IX, int IZ) const;
  Borders BordersOf(double value, int IX, int IZ, bool Single) const;
  void DrawBorders(const CellCorners& c, const Borders& b);

  const ModelSectionData& data_;
  SectionPixelMapping map_;
  QImage& bitmap_;
  QRect whole_;
  QImage& hatch_;
  QPainter painter_;
};

// Inverts the pixels of the closed outline through the given corners; a
// second call with the same corners restores them.
void InvertOutline(QImage& bitmap, const QPoint (&corners)[4]);

}  // namespace halvex
