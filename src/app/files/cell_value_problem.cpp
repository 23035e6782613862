/*
 * Accepts a file value only inside the model's cell bounds, both ends included, and otherwise
 * names the value and the bounds in words.
 */
#include "app/files/cell_value_problem.h"

#include "engine/text/number_text.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

std::string CellValueProblem(double Value) {
  if (Value >= ModelSectionData::kMinValue && Value <= ModelSectionData::kMaxValue) return {};
  return "the value " + ShortestNumberText(Value) + " lies outside what a cell holds (" +
         ShortestNumberText(ModelSectionData::kMinValue) + " to " + ShortestNumberText(ModelSectionData::kMaxValue) +
         ")";
}

}  // namespace halvex
