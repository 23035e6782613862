#include "views/contour_section/marker_stamps.h"

#include <QPaintEngine>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace halvex {

namespace {

// Larger symbols are few on any chart that shows them; they are drawn.
constexpr int kMaxRadius = 32;

int StampRadius(const TSeriesPointer& pointer) {
  // Half the symbol, half the pen and a pixel of antialiased edge around.
  const int pen = std::max(1, pointer.Pen.Width);
  return std::max(std::abs(pointer.HorizSize), std::abs(pointer.VertSize)) + pen + 2;
}

// Whether Painter maps its own coordinates to device pixels by a move only
// (no high-resolution screen's scale, no zoom, no rotation).
bool MovesOnly(const QPainter& painter) { return painter.deviceTransform().type() <= QTransform::TxTranslate; }

// Channel * Alpha / 255 rounded as the raster painter rounds it, so a stamp
// laid over a pixel here gives what drawing the stamp image there gives.
inline std::uint32_t MultiplyChannels(std::uint32_t pixel, std::uint32_t alpha) {
  std::uint32_t t = (pixel & 0x00FF00FFu) * alpha;
  t = ((t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
  std::uint32_t u = ((pixel >> 8) & 0x00FF00FFu) * alpha;
  u = (u + ((u >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
  return t | u;
}

}  // namespace

bool TMarkerStamps::Usable(const QPainter& painter, const TSeriesPointer& pointer) {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  if (!MovesOnly(painter)) return false;
  if (!pointer.Visible || pointer.Style == TSeriesPointerStyle::Nothing) return false;
  return StampRadius(pointer) <= kMaxRadius;
}

void TMarkerStamps::Begin(const QPainter& painter, const TSeriesPointer& pointer) {
  const QTransform& toDevice = painter.deviceTransform();
  const double dx = toDevice.dx();
  const double dy = toDevice.dy();
  const QPoint whole(static_cast<int>(std::floor(dx)), static_cast<int>(std::floor(dy)));
  const QPointF fraction(dx - whole.x(), dy - whole.y());
  if (!(pointer == pointer_) || fraction != fraction_ || painter.renderHints() != hints_) stamps_.clear();
  pointer_ = pointer;
  fraction_ = fraction;
  hints_ = painter.renderHints();
  whole_ = whole;
  radius_ = StampRadius(pointer);
  target_ = DirectTarget(painter, clip_);
}

QImage* TMarkerStamps::DirectTarget(const QPainter& painter, QRect& clip) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0) return nullptr;
  clip = image->rect();
  if (painter.hasClipping()) {
    // A clip of any other shape than a rectangle is left to the painter.
    const QRegion region = painter.deviceTransform().map(painter.clipRegion());
    if (region.rectCount() > 1) return nullptr;
    clip &= region.boundingRect();
  }
  return image;
}

void TMarkerStamps::Blend(const QImage& stamp, const QPoint& corner) {
  const QRect area = QRect(corner, stamp.size()) & clip_;
  if (area.isEmpty()) return;
  // Rows by their stride: asking the images for each row costs more than
  // blending a small stamp's row.
  uchar* targetBits = target_->bits();
  const qsizetype targetStride = target_->bytesPerLine();
  const uchar* stampBits = stamp.constBits();
  const qsizetype stampStride = stamp.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(targetBits + y * targetStride) + area.left();
    const auto* source = reinterpret_cast<const std::uint32_t*>(stampBits + (y - corner.y()) * stampStride) +
                         (area.left() - corner.x());
    for (int x = 0; x < area.width(); ++x) {
      const std::uint32_t s = source[x];
      const std::uint32_t alpha = s >> 24;
      if (alpha == 0) continue;
      line[x] = alpha == 255 ? s : s + MultiplyChannels(line[x], 255 - alpha);
    }
  }
}

QRect TMarkerStamps::CoveredPixels(const QImage& image) {
  QRect covered;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] >> 24) != 0) covered |= QRect(x, y, 1, 1);
    }
  }
  return covered;
}

const TMarkerStamps::StampImage& TMarkerStamps::StampOf(const QColor& fill) {
  const QRgb key = fill.rgba();
  for (const StampImage& stamp : stamps_) {
    if (stamp.fill == key) return stamp;
  }
  const int side = 2 * radius_ + 1;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(hints_);
  // The symbol's centre falls on the same fraction of a pixel as on the
  // device, so its edges take the same shades.
  painter.translate(fraction_);
  pointer_.Draw(painter, QPoint(radius_, radius_), fill);
  painter.end();
  ++renders_;
  // Only the covered pixels are kept: a small symbol covers a fraction of
  // the square drawn into, and every pixel kept is laid at every point.
  // (An empty rectangle would copy the whole image.)
  const QRect covered = CoveredPixels(image);
  QImage kept = covered.isEmpty() ? QImage() : image.copy(covered);
  stamps_.push_back(StampImage{key, std::move(kept), covered.topLeft() - QPoint(radius_, radius_)});
  return stamps_.back();
}

void TMarkerStamps::Stamp(QPainter& painter, const QPoint& centre, const QColor& fill) {
  const StampImage& stamp = StampOf(fill);
  if (stamp.image.isNull()) return;
  // Begin's painter moved by whole pixels plus the fraction baked into the
  // stamp: the image goes to the centre's device pixel.
  const QPoint corner = centre + whole_ + stamp.offset;
  if (target_ != nullptr) Blend(stamp.image, corner);
  else painter.drawImage(corner, stamp.image);
}

}  // namespace halvex
