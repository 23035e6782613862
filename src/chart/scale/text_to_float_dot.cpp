/*
 * Converts the text to a std::string and lets StrToFloatRange parse and range-check it.
 */
#include "chart/scale/text_to_float_dot.h"

#include "engine/text/number_text.h"

namespace halvex {

double TextToFloatDot(const QString& text, bool inclusive, double min, double max) {
  return StrToFloatRange(text.toStdString(), inclusive, min, max);
}

}  // namespace halvex
