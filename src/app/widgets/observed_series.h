#pragma once
// The curve of observed values on the data chart. Only the points that
// carry a label (a data weight worth showing) get a mark: a mark per point
// would bury the curve under its own values.

#include "chart/series/custom_series.h"

namespace halvex {

class ObservedSeries : public TLineSeries {
  Q_OBJECT

 public:
  ObservedSeries() = default;

 protected:
  QString MarkText(int index) const override {
    if (Marks.Style == TSeriesMarksStyle::Label) return Label(index);
    return TLineSeries::MarkText(index);
  }
};

}  // namespace halvex
