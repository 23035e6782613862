#pragma once
// The one place where the model section's colour values meet the chart
// layer's and Qt's. Both hold red in the lowest byte; the chart's TColor is
// signed, and a value with the top bit set names a desktop colour.

#include <QColor>

#include "chart/look/tcolor.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

inline TColor ToTColor(ModelSectionData::Color color) { return static_cast<TColor>(color); }

inline ModelSectionData::Color FromTColor(TColor color) {
  return static_cast<ModelSectionData::Color>(color);
}

inline QColor SectionQColor(ModelSectionData::Color color) { return ToQColor(ToTColor(color)); }

}  // namespace halvex
