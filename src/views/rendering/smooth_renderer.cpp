#include "views/rendering/smooth_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/round_half_even.h"
#include "engine/numerics/sym_log.h"
#include "views/rendering/section_color.h"

namespace halvex {

namespace {

// The four cells around node (i, j), each index held inside the mesh.
template <class Visit>
void ForCellsAroundNode(const ModelSectionData& data, int i, int j, Visit visit) {
  for (int dc = -1; dc <= 0; ++dc) {
    for (int dr = -1; dr <= 0; ++dr) {
      const int c = std::clamp(i + dc, 0, data.FColHigh);
      const int r = std::clamp(j + dr, 0, data.FRowHigh);
      visit(data.FLayers[0][c][r]);
    }
  }
}

double NodeValue(const ModelSectionData& data, int i, int j) {
  double sum = 0.0;
  switch (data.FScaleMode) {
    case ScaleMode::Logarithmic:
      // Summing logarithms instead of taking the root of a product keeps
      // large values from overflowing.
      ForCellsAroundNode(data, i, j, [&](double v) {
        sum += std::log(v > 0.0 ? v : data.FScaleMin);
      });
      return std::exp(sum / 4.0);
    case ScaleMode::SignedLogarithmic:
      ForCellsAroundNode(data, i, j, [&](double v) { sum += SymLog(v, data.FSymLogC); });
      return SymLogInverse(sum / 4.0, data.FSymLogC);
    default:
      ForCellsAroundNode(data, i, j, [&](double v) { sum += v; });
      return sum / 4.0;
  }
}

// First pixel whose centre lies at or after Edge.
int FirstPixelFrom(double edge) { return static_cast<int>(std::ceil(edge - 0.5)); }

}  // namespace

ararofdoubleM SmoothRenderer::NodeValues(const ModelSectionData& data) {
  const int columns = data.FColHigh + 1;
  const int rows = data.FRowHigh + 1;
  if (columns <= 0 || rows <= 0 || data.FLayers.empty()) return {};
  ararofdoubleM nodes(static_cast<std::size_t>(columns + 1),
                      arofdoubleM(static_cast<std::size_t>(rows + 1), 0.0));
  for (int i = 0; i <= columns; ++i) {
    for (int j = 0; j <= rows; ++j) nodes[i][j] = NodeValue(data, i, j);
  }
  return nodes;
}

double SmoothRenderer::ValueToTexCoord(const ModelSectionData& data, double V) {
  const double max = data.FScaleMax;
  const double min = data.FScaleMin;
  double t = 0.0;
  switch (data.FScaleMode) {
    case ScaleMode::Linear: t = (max - V) / (max - min); break;
    case ScaleMode::Logarithmic: t = std::log(max / V) / std::log(max / min); break;
    case ScaleMode::SignedLogarithmic: {
      const double c = data.FSymLogC;
      t = (SymLog(max, c) - SymLog(V, c)) / (SymLog(max, c) - SymLog(min, c));
      break;
    }
    default: return 0.0;
  }
  return std::isfinite(t) ? t : 0.0;
}

void SmoothRenderer::CreateContext(QSize size) {
  ReleaseContext();
  if (size.isEmpty()) return;
  frame_ = QImage(size, QImage::Format_RGB32);
  frame_.fill(Qt::white);
}

void SmoothRenderer::ReleaseContext() { frame_ = QImage(); }

void SmoothRenderer::BuildPaletteTexture(const arofintM& palette) {
  const std::size_t count = std::min<std::size_t>(palette.size(), kMaxTexels);
  texels_.assign(count, qRgb(255, 255, 255));
  for (std::size_t i = 0; i < count; ++i) {
    texels_[i] = SectionQColor(static_cast<ModelSectionData::Color>(palette[i])).rgb();
  }
}

QRgb SmoothRenderer::TexelAt(double t) const {
  if (texels_.empty()) return qRgb(255, 255, 255);
  const double n = static_cast<double>(texels_.size() - 1);
  // The same rounding as the block picture's colours, so a flat cell shows
  // the colour the block picture gives it.
  const double k = std::isfinite(t) ? std::clamp(t * n, 0.0, n) : 0.0;
  return texels_[static_cast<std::size_t>(RoundHalfEvenInt(k))];
}

void SmoothRenderer::Render(const ModelSectionData& data, const SmoothPixelMapping& map,
                            QImage& target) {
  if (target.isNull()) return;
  if (!HasContext()) CreateContext(target.size());
  if (!HasContext()) return;
  if (!HasTexels()) BuildPaletteTexture(data.FPalette);
  frame_.fill(Qt::white);
  origin_ = map.Origin;
  if (data.FColHigh >= 0 && data.FRowHigh >= 0 && !data.FLayers.empty()) {
    const ararofdoubleM nodes = NodeValues(data);
    auto corner = [&](int i, int j) {
      return Corner{map.XToImage(data.FXNodes[i]), map.ZToImage(data.NodeDepth(i, j)),
                    ValueToTexCoord(data, nodes[i][j])};
    };
    for (int i = 0; i <= data.FColHigh; ++i) {
      for (int j = 0; j <= data.FRowHigh; ++j) {
        FillCell(corner(i, j), corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1));
      }
    }
    // Under a relief the deepest row may hang above the picture's bottom;
    // as in the block picture it reaches down to the bottom edge instead
    // of leaving a white fringe, in the colours of its bottom edge.
    if (data.FExtendBottom && data.FReliefX.size() >= 3) {
      const int bottom = data.FRowHigh + 1;
      for (int i = 0; i <= data.FColHigh; ++i) FillBelow(corner(i, bottom), corner(i + 1, bottom));
    }
  }
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32) {
    target.convertTo(QImage::Format_RGB32);
  }
  const int w = std::min(frame_.width(), target.width());
  const int h = std::min(frame_.height(), target.height());
  for (int y = 0; y < h; ++y) {
    std::copy_n(reinterpret_cast<const QRgb*>(frame_.constScanLine(y)), w,
                reinterpret_cast<QRgb*>(target.scanLine(y)));
  }
}

void SmoothRenderer::FillBelow(Corner left, Corner right) {
  // A cell from the edge down to the picture's bottom whose lower corners
  // keep the edge's palette coordinates: each pixel column is one colour.
  // The frame's bottom serves for the whole picture's: the rows between
  // them are not drawn, and the colours do not depend on the distance.
  const double bottom = origin_.y() + frame_.height();
  FillCell(left, right, Corner{left.x, bottom, left.t}, Corner{right.x, bottom, right.t});
}

void SmoothRenderer::FillCell(Corner topLeft, Corner topRight, Corner bottomLeft,
                              Corner bottomRight) {
  // A reversed distance axis puts the right node left of the left one.
  if (topRight.x < topLeft.x) {
    std::swap(topLeft, topRight);
    std::swap(bottomLeft, bottomRight);
  }
  const double width = topRight.x - topLeft.x;
  if (!(width > 0.0)) return;
  // One pointer for the whole cell: scanLine() of a non-const image checks
  // for sharing on every call.
  QRgb* const pixels = reinterpret_cast<QRgb*>(frame_.bits());
  const qsizetype stride = frame_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  // px and py count the whole picture's pixels; the frame holds those from
  // the origin on.
  const int firstColumn = std::max(origin_.x(), FirstPixelFrom(topLeft.x));
  const int endColumn = std::min(origin_.x() + frame_.width(), FirstPixelFrom(topRight.x));
  for (int px = firstColumn; px < endColumn; ++px) {
    const double u = (px + 0.5 - topLeft.x) / width;
    // Both edges come from the same two nodes as the neighbouring cell's,
    // by the same expression, so shared edges fall on the same pixels.
    const double yTop = topLeft.y + u * (topRight.y - topLeft.y);
    const double yBottom = bottomLeft.y + u * (bottomRight.y - bottomLeft.y);
    const double tTop = topLeft.t + u * (topRight.t - topLeft.t);
    const double tBottom = bottomLeft.t + u * (bottomRight.t - bottomLeft.t);
    const double height = yBottom - yTop;
    if (height == 0.0) continue;
    const int firstRow = std::max(origin_.y(), FirstPixelFrom(std::min(yTop, yBottom)));
    const int endRow = std::min(origin_.y() + frame_.height(), FirstPixelFrom(std::max(yTop, yBottom)));
    for (int py = firstRow; py < endRow; ++py) {
      const double v = (py + 0.5 - yTop) / height;
      pixels[(py - origin_.y()) * stride + (px - origin_.x())] = TexelAt(tTop + v * (tBottom - tTop));
    }
  }
}

}  // namespace halvex
