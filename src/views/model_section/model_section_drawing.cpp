// The model bitmap of the section widget: full and partial redraws, the
// cursor cell and the frame that mirrors it on preview sections.

#include <QPainter>

#include <algorithm>

#include "views/model_section/model_section_2d.h"
#include "views/rendering/section_color.h"

namespace halvex {

SectionPixelMapping TTModelSection2d::PixelMapping() const {
  const QRect whole =
      FModelImageTool->WholeRect().translated(-FModelImageTool->PictureRect.topLeft());
  return SectionPixelMapping{[this](double x) { return XToPixel(x); },
                             [this](double z) { return ZToPixel(z); }, whole};
}

ModelBitmapPainter TTModelSection2d::BitmapPainter() {
  return ModelBitmapPainter(*this, PixelMapping(), FModelImageTool->Picture.EditBitmap(),
                            FHatchBitmap);
}

void TTModelSection2d::PictureChanged() { FModelImageTool->Picture.Changed(); }

void TTModelSection2d::RedrawModel() {
  if (FLayers.empty()) return;
  // The smooth picture is drawn by its own renderer; the block drawing
  // leaves the bitmap alone meanwhile.
  if (FSmoothRendering) {
    RenderSmooth();
  } else {
    TToolPicture& picture = FModelImageTool->Picture;
    if (FTransparentHalfSpace) picture.SetTransparentColor(SectionQColor(ValueToColor(FHalfSpaceValue)));
    if (picture.Transparent() != FTransparentHalfSpace) picture.SetTransparent(FTransparentHalfSpace);
    if (FColHigh >= 0) BitmapPainter().DrawAllCells();
  }
  FCursorIX = 0;
  FCursorIZ = 0;
  cursorPutByRedraw_ = true;
  FFrameSaved = false;
  PictureChanged();
}

void TTModelSection2d::ClearAndRedraw() {
  SettleLayout();
  drawnPart_ = PartInView();
  update();
  QImage& bitmap = FModelImageTool->Picture.EditBitmap();
  if (!bitmap.isNull()) bitmap.fill(Qt::white);
  if (FColHigh > 0 && FRowHigh > 0) RedrawModel();
  PictureChanged();
}

void TTModelSection2d::DrawCell(int X1, int ZTL, int X2, int ZBL, int ZTR, int ZBR, int IX,
                                int IZ, bool Single) {
  BitmapPainter().DrawCell(CellCorners{X1, ZTL, X2, ZBL, ZTR, ZBR}, IX, IZ, Single);
  PictureChanged();
}

bool TTModelSection2d::CellInMesh(int IX, int IZ) const {
  return IX >= 0 && IX <= FColHigh && IZ >= 0 && IZ <= FRowHigh;
}

void TTModelSection2d::RedrawCell(int IX, int IZ) {
  if (FPreviewMode) return;
  RedrawCellChecked(IX, IZ);
}

void TTModelSection2d::RedrawCellChecked(int IX, int IZ) {
  if (!CellInMesh(IX, IZ)) return;
  ModelBitmapPainter painter = BitmapPainter();
  painter.DrawCell(painter.Corners(IX, IZ), IX, IZ, true);
  PictureChanged();
}

void TTModelSection2d::RedrawAroundXNode(int I) {
  if (I <= 0 || I > FColHigh) return;
  ModelBitmapPainter painter = BitmapPainter();
  for (int i = I - 1; i <= I; ++i) {
    for (int j = 0; j <= FRowHigh; ++j) painter.DrawCell(painter.Corners(i, j), i, j, true);
  }
  PictureChanged();
}

void TTModelSection2d::RedrawAroundZNode(int I) {
  if (I <= 0 || I > FRowHigh) return;
  ModelBitmapPainter painter = BitmapPainter();
  for (int i = 0; i <= FColHigh; ++i) {
    for (int j = I - 1; j <= I; ++j) painter.DrawCell(painter.Corners(i, j), i, j, true);
  }
  PictureChanged();
}

void TTModelSection2d::DrawCursorCell(int IX, int IZ) {
  if (FPreviewMode) return;
  // The smooth picture shows no cursor frame, but the status line still
  // names the value under the pointer.
  FCursorCellValue = CellValue(IX, IZ);
  if (FSmoothRendering) return;
  const int x1 = XToPixel(FXNodes[IX]) + 1;
  const int x2 = XToPixel(FXNodes[IX + 1]) - 1;
  const int a = ZToPixel(NodeDepth(IX, IZ)) + 1;
  const int b = ZToPixel(NodeDepth(IX, IZ + 1)) - 1;
  const int t = ZToPixel(NodeDepth(IX + 1, IZ)) + 1;
  const int d = ZToPixel(NodeDepth(IX + 1, IZ + 1)) - 1;
  if (FOnCursorCellFrame) {
    FOnCursorCellFrame(FXNodes[IX], FXNodes[IX + 1], NodeDepth(IX, IZ), NodeDepth(IX + 1, IZ),
                       NodeDepth(IX, IZ + 1), NodeDepth(IX + 1, IZ + 1));
  }
  if (x2 - x1 <= 0 || b - a <= 0) return;
  // Without mesh lines the cell's last column and row belong to its
  // neighbours, except on the model's far edges.
  const int k = FShowMesh || IX == FColHigh ? 0 : 1;
  const int r = FShowMesh || IZ == FRowHigh ? 0 : 1;
  const QPoint corners[4] = {{x1, a}, {x1, b - r}, {x2 - k, d - r}, {x2 - k, t}};
  InvertOutline(FModelImageTool->Picture.EditBitmap(), corners);
  PictureChanged();
}

QImage TTModelSection2d::ModelBitmapWithoutCursor() {
  QImage picture = ModelBitmap();
  // Only the block drawing frames its cursor cell; that cell drawn again
  // on its own is the cell without the frame.
  if (FSmoothRendering || FPreviewMode || picture.isNull() || !CellInMesh(FCursorIX, FCursorIZ)) {
    return picture;
  }
  {
    ModelBitmapPainter painter(*this, PixelMapping(), picture, FHatchBitmap);
    painter.DrawCell(painter.Corners(FCursorIX, FCursorIZ), FCursorIX, FCursorIZ, true);
  }
  return picture;
}

CursorFrameHidden::CursorFrameHidden(TTModelSection2d* view) : view_(view) {
  if (!view_) return;
  shown_ = view_->ModelBitmap();
  const QImage clean = view_->ModelBitmapWithoutCursor();
  if (clean.cacheKey() == shown_.cacheKey()) {
    view_.clear();  // nothing to hide
    return;
  }
  view_->FModelImageTool->Picture.SetBitmap(clean);
  cleanKey_ = view_->ModelBitmap().cacheKey();
}

CursorFrameHidden::~CursorFrameHidden() {
  if (!view_) return;
  if (view_->ModelBitmap().cacheKey() == cleanKey_) view_->FModelImageTool->Picture.SetBitmap(shown_);
}

void TTModelSection2d::DrawCellFrameOverlay(double XLeft, double XRight, double ZTopLeft,
                                            double ZTopRight, double ZBottomLeft,
                                            double ZBottomRight) {
  if (!FPreviewMode) return;
  QImage& bitmap = FModelImageTool->Picture.EditBitmap();
  if (bitmap.isNull()) return;
  QPainter painter(&bitmap);
  if (FFrameSaved) painter.drawImage(QPoint(FFrameRect.Left, FFrameRect.Top), FFrameBitmap);
  FFrameSaved = false;
  const int x1 = XToPixel(XLeft);
  const int x2 = XToPixel(XRight);
  const int a = ZToPixel(ZTopLeft);
  const int t = ZToPixel(ZTopRight);
  const int b = ZToPixel(ZBottomLeft);
  const int d = ZToPixel(ZBottomRight);
  // A cell of the main view may be far larger than this whole model (or lie
  // beside it): only the part of its frame on the picture is kept and drawn,
  // so the saved piece is never larger than the picture.
  const QRect frame(QPoint(std::min(x1, x2) - 1, std::min({a, t, b, d}) - 2),
                    QPoint(std::max(x1, x2), std::max({a, t, b, d}) + 1));
  const QRect kept = frame.intersected(bitmap.rect());
  if (kept.isEmpty()) {
    painter.end();
    PictureChanged();
    return;
  }
  FFrameRect = PixelRect{kept.left(), kept.top(), kept.right() + 1, kept.bottom() + 1};
  FFrameBitmap = bitmap.copy(kept);
  painter.setClipRect(kept);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  const QPoint outline[4] = {{x1, a}, {x2, t}, {x2, d}, {x1, b}};
  painter.drawPolygon(outline, 4);
  FFrameSaved = true;
  painter.end();
  PictureChanged();
}

}  // namespace halvex
