#pragma once
// The picture of a stripe log with its caption: the caption is written over
// the top of the picture at its full length, so a track narrower than the
// caption does not cut it (a curve log's caption, a mark, is not cut either).

#include <QString>

#include "chartext/chart_image_tool.h"

namespace halvex {

class CarotageStripeTool : public TChartImageTool {
 public:
  explicit CarotageStripeTool(QString caption) : Caption(std::move(caption)) {}

  QString Caption;

  // After every picture and series: a neighbouring track drawn later
  // must not cover the caption.
  void AfterDraw(QPainter& painter) override;
};

}  // namespace halvex
