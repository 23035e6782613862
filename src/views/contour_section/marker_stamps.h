#pragma once
// Point symbols copied from small images ("stamps") instead of drawn one by
// one. An antialiased circle costs the painter a curve outline and a
// rasterisation each time; a grid of tens of thousands of nodes drawn that
// way took most of the first paint at a new window size. Where the painter
// only moves its drawing by a constant offset, every symbol of one colour
// covers the same pixels relative to its centre's pixel, so one image
// rendered per colour stands for all of them.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <vector>

#include "chart/series/series_pointer.h"

namespace halvex {

class TMarkerStamps {
 public:
  // Whether stamps give what drawing Pointer on Painter gives: a raster
  // device, a transform that only moves, a symbol of a few pixels.
  static bool Usable(const QPainter& painter, const TSeriesPointer& pointer);
  // Prepares for symbols of Pointer drawn with Painter's render hints and
  // the fraction of a pixel by which its transform moves them; stamps of
  // another look are forgotten.
  void Begin(const QPainter& painter, const TSeriesPointer& pointer);
  // The symbol centred at Centre (in the coordinates of the painter handed
  // to Begin) in Fill. Painter draws in device pixels by now: the stamp is
  // copied one pixel to one pixel.
  void Stamp(QPainter& painter, const QPoint& centre, const QColor& fill);
  // How many stamp images were rendered (for tests).
  int Renders() const { return renders_; }

 private:
  // A rendered symbol: its covered pixels and where they start relative
  // to the symbol's centre pixel.
  struct StampImage {
    QRgb fill = 0;
    QImage image;
    QPoint offset;
  };
  const StampImage& StampOf(const QColor& fill);
  // The image Painter draws on, when stamps may be laid straight into its
  // pixels; else none.
  static QImage* DirectTarget(const QPainter& painter, QRect& clip);
  void Blend(const QImage& stamp, const QPoint& corner);
  static QRect CoveredPixels(const QImage& image);

  TSeriesPointer pointer_;
  QPainter::RenderHints hints_;
  QPointF fraction_;
  // The device offset's whole pixels, added to every centre.
  QPoint whole_;
  int radius_ = 0;
  // Set while stamps go straight into an image's pixels, within Clip.
  QImage* target_ = nullptr;
  QRect clip_;
  std::vector<StampImage> stamps_;
  int renders_ = 0;
};

}  // namespace halvex
