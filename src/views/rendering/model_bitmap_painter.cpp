#include "views/rendering/model_bitmap_painter.h"

#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "views/rendering/section_color.h"
#include "views/rendering/section_hatch.h"

namespace halvex {

namespace {

QPen OnePixelPen(const QColor& color) {
  // Square caps keep both end pixels of a line, as the borders need.
  return QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// The pixels of the segment from a to b, both ends included (Bresenham),
// that lie inside Keep. A zoomed view's cursor cell may be far larger than
// its bitmap: only the pixels on the bitmap are kept.
void AppendLinePixels(std::vector<QPoint>& pixels, QPoint a, QPoint b, const QRect& keep) {
  if (!QRect(a, b).normalized().intersects(keep)) return;
  const int dx = std::abs(b.x() - a.x());
  const int dy = -std::abs(b.y() - a.y());
  const int sx = a.x() < b.x() ? 1 : -1;
  const int sy = a.y() < b.y() ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (keep.contains(a)) pixels.push_back(a);
    if (a == b) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      a.rx() += sx;
    }
    if (twice <= dx) {
      error += dx;
      a.ry() += sy;
    }
  }
}

}  // namespace

ModelBitmapPainter::ModelBitmapPainter(const ModelSectionData& data, SectionPixelMapping map,
                                       QImage& bitmap, QImage& hatch)
    : data_(data), map_(std::move(map)), bitmap_(bitmap), hatch_(hatch) {
  whole_ = map_.Whole.isEmpty() ? bitmap_.rect() : map_.Whole;
  if (bitmap_.isNull()) return;
  painter_.begin(&bitmap_);
  // The hatch tiles from the whole picture's corner, wherever the part
  // the bitmap holds begins.
  painter_.setBrushOrigin(whole_.topLeft());
}

CellCorners ModelBitmapPainter::Corners(int IX, int IZ) const {
  CellCorners c;
  c.X1 = map_.XToPixel(data_.FXNodes[IX]);
  c.X2 = map_.XToPixel(data_.FXNodes[IX + 1]);
  c.ZTL = map_.ZToPixel(data_.NodeDepth(IX, IZ));
  c.ZBL = map_.ZToPixel(data_.NodeDepth(IX, IZ + 1));
  c.ZTR = map_.ZToPixel(data_.NodeDepth(IX + 1, IZ));
  c.ZBR = map_.ZToPixel(data_.NodeDepth(IX + 1, IZ + 1));
  return c;
}

bool ModelBitmapPainter::Touches(const CellCorners& c, int IZ) const {
  // Fill, outline and borders stay within a pixel of the corners; the
  // deepest row under a relief may reach down to the picture's bottom.
  constexpr int kReach = 2;
  if (std::max(c.X1, c.X2) < -kReach || std::min(c.X1, c.X2) > bitmap_.width() + kReach) return false;
  int bottom = std::max({c.ZTL, c.ZBL, c.ZTR, c.ZBR});
  if (IZ == data_.FRowHigh && data_.FExtendBottom) bottom = std::max(bottom, whole_.bottom() + 1);
  const int top = std::min({c.ZTL, c.ZBL, c.ZTR, c.ZBR});
  return bottom >= -kReach && top <= bitmap_.height() + kReach;
}

void ModelBitmapPainter::DrawAllCells() {
  // A zoomed view holds a small part of a large picture: cells that cannot
  // reach it are passed over.
  for (int i = 0; i <= data_.FColHigh; ++i) {
    for (int j = 0; j <= data_.FRowHigh; ++j) {
      const CellCorners c = Corners(i, j);
      if (Touches(c, j)) DrawCell(c, i, j, false);
    }
  }
}

void ModelBitmapPainter::DrawCell(const CellCorners& c, int IX, int IZ, bool Single) {
  if (!painter_.isActive() || data_.FSmoothRendering) return;
  const double value = data_.CellValue(IX, IZ);
  const QColor color = SectionQColor(data_.ValueToColor(value));
  SetBrush(color, IX, IZ);
  const bool lastColumn = IX == data_.FColHigh;
  const bool lastRow = IZ == data_.FRowHigh;
  const int k = lastColumn ? 1 : 0;
  const int r = lastRow ? 1 : 0;

  if (lastRow && data_.FReliefX.size() >= 3) {
    // Under a relief the deepest row hangs unevenly; extended, it closes
    // the picture down to its bottom edge instead of leaving a white fringe.
    const int bottom = whole_.bottom() + 1;
    if (data_.FExtendBottom) {
      FillPolygon(color, {{c.X1, c.ZTL}, {c.X1, bottom}, {c.X2, bottom}, {c.X2, c.ZTR}});
    } else {
      FillPolygon(color, {{c.X1, c.ZTL}, {c.X1, c.ZBL}, {c.X2, c.ZBR}, {c.X2, c.ZTR}});
    }
  }
  if (data_.FShowMesh) {
    FillPolygon(SectionQColor(data_.FGridColor),
                {{c.X1, c.ZTL}, {c.X1, c.ZBL}, {c.X2, c.ZBR}, {c.X2, c.ZTR}});
  } else if (!data_.FShowObjectBorders && c.ZTL != c.ZBL && c.X1 != c.X2) {
    FillInner(color, c, k, r);
  }
  // Borders need room: a cell under two pixels keeps only its fill.
  if (c.ZBL - c.ZTL < 2 || c.X2 - c.X1 < 2 || !data_.FShowObjectBorders) return;

  const Borders borders = BordersOf(value, IX, IZ, Single);
  if (!data_.FShowMesh) {
    FillInner(color, c, lastColumn || !borders.Right ? 1 : 0, lastRow || !borders.Bottom ? 1 : 0);
  }
  DrawBorders(c, borders);
}

void ModelBitmapPainter::SetBrush(const QColor& cell, int IX, int IZ) {
  const QColor hatch = HatchColorOf(data_.FSelected[IX][IZ] != 0, data_.FFixed[IX][IZ] != 0,
                                    SectionQColor(data_.FSelectionColor),
                                    SectionQColor(data_.FFixedColor));
  if (!hatch.isValid()) {
    painter_.setBrush(cell);
    return;
  }
  FillHatchTile(hatch_, cell, hatch);
  painter_.setBrush(QBrush(hatch_));
}

void ModelBitmapPainter::FillPolygon(const QColor& pen, std::initializer_list<QPoint> corners) {
  painter_.setPen(OnePixelPen(pen));
  painter_.drawPolygon(corners.begin(), static_cast<int>(corners.size()));
}

void ModelBitmapPainter::FillInner(const QColor& pen, const CellCorners& c, int k, int r) {
  FillPolygon(pen, {{c.X1, c.ZTL},
                    {c.X1, c.ZBL - 1 + r},
                    {c.X2 - 1 + k, c.ZBR - 1 + r},
                    {c.X2 - 1 + k, c.ZTR}});
}

bool ModelBitmapPainter::DiffersFrom(double value, int IX, int IZ) const {
  return data_.ScaleDistancePercent(data_.CellValue(IX, IZ), value) > data_.FObjectDiffPercent;
}

ModelBitmapPainter::Borders ModelBitmapPainter::BordersOf(double value, int IX, int IZ,
                                                          bool Single) const {
  const bool lastColumn = IX == data_.FColHigh;
  const bool lastRow = IZ == data_.FRowHigh;
  Borders b;
  b.Left = IX == 0 || DiffersFrom(value, IX - 1, IZ);
  b.Top = IZ == 0 || DiffersFrom(value, IX, IZ - 1);
  if (lastColumn) {
    b.Right = true;
  } else if (Single) {
    b.Right = DiffersFrom(value, IX + 1, IZ);
  }
  // The bottom edge of the model never gets a border.
  if (Single && !lastRow) b.Bottom = DiffersFrom(value, IX, IZ + 1);
  return b;
}

void ModelBitmapPainter::DrawBorders(const CellCorners& c, const Borders& b) {
  painter_.setPen(OnePixelPen(SectionQColor(data_.FBorderColor)));
  if (b.Left) painter_.drawLine(c.X1, c.ZTL, c.X1, c.ZBL);
  if (b.Right) {
    // The picture ends one pixel before the model's last node, so the
    // border of the last column goes on the picture's last column, where it
    // can be seen, as the first column's left border is.
    const int x = std::min(c.X2, whole_.right());
    painter_.drawLine(x, c.ZTR, x, c.ZBR);
  }
  if (b.Top) painter_.drawLine(c.X1, c.ZTL, c.X2, c.ZTR);
  if (b.Bottom) painter_.drawLine(c.X1, c.ZBL, c.X2, c.ZBR);
}

void InvertOutline(QImage& bitmap, const QPoint (&corners)[4]) {
  std::vector<QPoint> pixels;
  for (int i = 0; i < 4; ++i) AppendLinePixels(pixels, corners[i], corners[(i + 1) % 4], bitmap.rect());
  // Each pixel is inverted once, corners included, so a second pass is an
  // exact undo.
  std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
  });
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  if (pixels.empty()) return;
  if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32) {
    bitmap.convertTo(QImage::Format_RGB32);
  }
  for (const QPoint& p : pixels) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(p.y()));
    line[p.x()] = (~line[p.x()] & 0x00FFFFFFu) | (line[p.x()] & 0xFF000000u);
  }
}

}  // namespace halvex
