// The whole model as one picture, apart from the bitmap of the view, which
// holds only the part in view: what a section file lays under a section.

#include <algorithm>
#include <cmath>

#include "engine/base/round_half_even.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

QImage TTModelSection2d::WholeModelPicture(int MaxSide) {
  const QRect whole = FModelImageTool->WholeRect();
  if (whole.isEmpty() || MaxSide < 1) return QImage();
  const double scale =
      std::min(1.0, static_cast<double>(MaxSide) / std::max(whole.width(), whole.height()));
  const QSize size = scale < 1.0 ? QSize(std::max(1, RoundHalfEvenInt(whole.width() * scale)),
                                         std::max(1, RoundHalfEvenInt(whole.height() * scale)))
                                 : whole.size();
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  if (FLayers.empty() || FColHigh <= 0 || FRowHigh <= 0) return picture;

  // At the view's scale the pixels are the view's own, so the picture is
  // the one the view would show whole; shrunk, the axes' fractional
  // positions keep the cells' proportions.
  const TPointSeries& series = *FModelImageSeries;
  const auto column = [&series, whole, scale](double x) {
    return scale < 1.0 ? scale * (series.CalcXPosF(x) - whole.left())
                       : static_cast<double>(series.CalcXPos(x) - whole.left());
  };
  const auto row = [&series, whole, scale](double z) {
    return scale < 1.0 ? scale * (series.CalcYPosF(z) - whole.top())
                       : static_cast<double>(series.CalcYPos(z) - whole.top());
  };
  if (FSmoothRendering) {
    SmoothRenderer renderer;
    renderer.Render(*this, SmoothPixelMapping{column, row, QPoint()}, picture);
    return picture;
  }
  SectionPixelMapping map{[column](double x) { return RoundHalfEvenInt(column(x)); },
                          [row](double z) { return RoundHalfEvenInt(row(z)); }, QRect()};
  ModelBitmapPainter(*this, std::move(map), picture, FHatchBitmap).DrawAllCells();
  return picture;
}

}  // namespace halvex
