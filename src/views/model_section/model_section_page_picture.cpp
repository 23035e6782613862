// The model drawn for a page: the mesh lines of a bitmap made for the
// screen and shrunk onto a smaller page (or stretched onto a printer's)
// break up or blur, so a page gets a picture of its own size.

#include <cstdint>

#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// About 256 MB of 32-bit pixels: an A0 poster at 300 dpi still fits.
constexpr std::int64_t kMaxPagePixels = std::int64_t{64} * 1024 * 1024;

}  // namespace

QImage TTModelSection2d::PagePicture() {
  const QRect part = FModelImageTool->PictureRect;
  if (part.isEmpty() || FLayers.empty() || FColHigh <= 0 || FRowHigh <= 0) return QImage();
  if (std::int64_t{part.width()} * part.height() > kMaxPagePixels) return QImage();
  QImage picture(part.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  if (FSmoothRendering) {
    SmoothRenderer renderer;
    renderer.Render(*this, SmoothMapping(), picture);
    return picture;
  }
  ModelBitmapPainter(*this, PixelMapping(), picture, FHatchBitmap).DrawAllCells();
  return picture;
}

}  // namespace halvex
