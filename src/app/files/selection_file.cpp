/*
 * Copies the values of selected cells out as text and pastes such text back. SelectionText writes
 * a line for every column, an empty one where nothing is selected. ReadSelection skips lines
 * without numbers and refuses the whole text at the first value CellValueProblem objects to.
 * PasteColumns then writes the columns it kept from the anchor that SelectionAnchor finds.
 */
#include "app/files/selection_file.h"

#include <algorithm>
#include <cmath>

#include "app/files/cell_value_problem.h"
#include "engine/text/line_parsers.h"
#include "engine/text/real_text.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

std::string SelectionText(const ararofdoubleM& Values, const ararofboolM& Selected) {
  std::string text;
  for (int i = 0; i < Selected.Length(); ++i) {
    for (int j = 0; j < Selected[i].Length(); ++j) {
      // Values is indexed like Selected, so it must be at least as large in both directions.
      if (Selected[i][j] != 0) text += FormatReal23(Values[i][j]) + ' ';
    }
    text += kLineEnd;
  }
  return text;
}

CellIndex SelectionAnchor(const ararofboolM& Selected) {
  int column = -1;
  int row = -1;
  for (int i = 0; i < Selected.Length(); ++i) {
    for (int j = 0; j < Selected[i].Length(); ++j) {
      if (Selected[i][j] == 0) continue;
      // Column and row are minimised separately. Cells (2,5) and (4,1) give the anchor (2,1), a
      // cell that need not itself be selected.
      column = column < 0 ? i : std::min(column, i);
      row = row < 0 ? j : std::min(row, j);
    }
  }
  if (column < 0) return {0, 0};
  return {column, row};
}

SelectionReading ReadSelection(const TextLines& Lines, std::size_t MaxColumns, std::size_t MaxRows) {
  SelectionReading reading;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    // Only lines that gave numbers count towards MaxColumns. Reading stops there, so later lines
    // are never checked.
    if (static_cast<std::size_t>(reading.Columns.Length()) >= MaxColumns) break;
    arofdoubleM numbers = LeadingNumbers(Lines[i], MaxRows);
    for (const double value : numbers) {
      const std::string why = CellValueProblem(value);
      if (why.empty()) continue;
      reading.Problem = "line " + std::to_string(i + 1) + " \"" + LineAsQuoted(Lines[i]) + "\": " + why;
      // Columns already read are dropped, so a problem never leads to a partial paste.
      reading.Columns.clear();
      return reading;
    }
    if (!numbers.empty()) reading.Columns.push_back(std::move(numbers));
  }
  return reading;
}

ararofdoubleM ReadSelectionColumns(const TextLines& Lines, std::size_t MaxColumns, std::size_t MaxRows) {
  return ReadSelection(Lines, MaxColumns, MaxRows).Columns;
}

void PasteColumns(const ararofdoubleM& Columns, CellIndex Anchor, ararofdoubleM& Values) {
  for (int k = 0; k < Columns.Length(); ++k) {
    // The anchor is widened before the addition so that it cannot overflow int. A column or row
    // past the model's end stops its loop, because every later one lies further out.
    const long long column = static_cast<long long>(Anchor.IX) + k;
    if (column >= Values.Length()) break;
    arofdoubleM& target = Values[column];
    for (int l = 0; l < Columns[k].Length(); ++l) {
      const long long row = static_cast<long long>(Anchor.IZ) + l;
      if (row >= target.Length()) break;
      double v = Columns[k][l];
      if (!std::isfinite(v)) continue;
      ModelSectionData::ClampValue(v);
      target[row] = v;
    }
  }
}

}  // namespace halvex
