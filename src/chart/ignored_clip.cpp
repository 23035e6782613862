/*
 * Returns the clip bounds only for a clipping painter on an SVG engine; with no clip, no engine or
 * any other engine, the rectangle is empty.
 */
#include "chart/ignored_clip.h"

#include <QPaintEngine>
#include <QPainter>

namespace halvex {

QRectF IgnoredClip(const QPainter& painter) {
  if (!painter.hasClipping()) return {};
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::SVG) return {};
  return painter.clipBoundingRect();
}

}  // namespace halvex
