#include "app/files/selection_file.h"

#include <algorithm>
#include <cmath>

#include "engine/text/line_parsers.h"
#include "engine/text/real_text.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

std::string SelectionText(const ararofdoubleM& Values, const ararofboolM& Selected) {
  std::string text;
  for (int i = 0; i < Selected.Length(); ++i) {
    for (int j = 0; j < Selected[i].Length(); ++j) {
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
      column = column < 0 ? i : std::min(column, i);
      row = row < 0 ? j : std::min(row, j);
    }
  }
  if (column < 0) return {0, 0};
  return {column, row};
}

ararofdoubleM ReadSelectionColumns(const TextLines& Lines, std::size_t MaxColumns, std::size_t MaxRows) {
  ararofdoubleM columns;
  for (std::string_view line : Lines) {
    if (static_cast<std::size_t>(columns.Length()) >= MaxColumns) break;
    arofdoubleM numbers = LeadingNumbers(line, MaxRows);
    if (!numbers.empty()) columns.push_back(std::move(numbers));
  }
  return columns;
}

void PasteColumns(const ararofdoubleM& Columns, CellIndex Anchor, ararofdoubleM& Values) {
  for (int k = 0; k < Columns.Length(); ++k) {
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
