#pragma once
// A picture stretched over the extent of a series (or over the axes when no
// series is bound), drawn before the series so they stay on top. It keeps
// the rectangle of its last drawing and converts between axis values and
// pixels of that rectangle; the section views draw their bitmaps through it.

#include <QRect>

#include <functional>

#include "chart/chart_tool.h"
#include "chartext/tool_picture.h"

namespace halvex {

class TChartAxis;

// A rectangle of chart pixels with its corners kept as computed: Left may
// exceed Right on a reversed horizontal axis, Top may exceed Bottom.
struct TImageRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TImageRect&, const TImageRect&) = default;
};

class TChartImageTool : public TChartSeriesTool {
 public:
  TChartImageTool();

  // The picture; its changes repaint the chart.
  TToolPicture Picture;
  // false: the picture's top edge at the series' maximum y; true: at its
  // minimum, so the first bitmap row belongs to the smallest value.
  bool ReverseVertical = false;
  // The rectangle of the last drawing; written only by the drawing.
  TImageRect ImageRect;
  // true: the picture covers only the part of ImageRect inside the plot.
  // Its owner then renders just what can be seen: a deep zoom stretches
  // ImageRect to many times the screen, far too large for one bitmap.
  bool ClipToPlot = false;
  // Where the picture is stretched, corners in order: ImageRect, or with
  // ClipToPlot its part inside the plot (empty when none of it is).
  // Written only by the drawing.
  QRect PictureRect;
  // Called by the drawing, before the picture is drawn, when the width or
  // height of ImageRect changed since the drawing before, or, with
  // ClipToPlot, when another part of it came into view (a pan or a zoom).
  std::function<void(TChartImageTool*)> OnResize;
  // Set by an owner whose picture is a bitmap of fine lines (a mesh): a
  // drawing on a page (print preview, printer) then draws the picture this
  // returns for the rectangles of that drawing, instead of shrinking the
  // screen's bitmap onto the page, which would lose most of its lines. A
  // null image keeps the screen's picture.
  std::function<QImage(const TChartImageTool&)> RenderForPage;

  // ImageRect with its corners in order.
  QRect WholeRect() const;
  // PictureRect in pixels of the whole picture, whose top-left corner is
  // (0, 0): which part of it the picture holds.
  QRect PicturePart() const;

  // Column of X counted from the picture's left edge, and row of Y from its
  // top edge, through the series' own conversions.
  double ValueToImageX(double x) const;
  double ValueToImageY(double y) const;
  // Axis value at a chart pixel (fractions allowed), LinLog aware.
  double PixelToXValue(double pixel) const;
  double PixelToYValue(double pixel) const;

  void BeforeDrawSeries(QPainter& painter) override;

 private:
  TImageRect ComputeRect() const;
  QRect ComputePictureRect() const;
  const TChartAxis* HorizontalAxis() const;
  const TChartAxis* VerticalAxis() const;
};

}  // namespace halvex
