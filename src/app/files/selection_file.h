#pragma once
// The selection file: one text line per model column, holding the values of
// that column's selected cells from the top down. Pasting such a file puts
// its columns at the top-left corner of the current selection, packed
// together: gaps of the saved selection do not come back.

#include <cstddef>
#include <limits>
#include <string>

#include "app/files/text_file.h"
#include "engine/base/arrays.h"
#include "views/section_data/section_types.h"

namespace halvex {

// The file's text for the selected cells of Values.
std::string SelectionText(const ararofdoubleM& Values, const ararofboolM& Selected);

// The smallest column and the smallest row holding a selected cell, each
// taken on its own; (0, 0) without a selection.
CellIndex SelectionAnchor(const ararofboolM& Selected);

// What the reading of a selection file found.
struct SelectionReading {
  // Every line with at least one number, its numbers from the top down;
  // empty when Problem is said.
  ararofdoubleM Columns;
  // Why nothing is pasted: a value no cell holds, which is not cut down to
  // the nearest one it holds; it names the line.
  std::string Problem;
};

// The pasted columns of a file: no more than MaxColumns columns of MaxRows
// numbers (what a paste can place), the rest of the file not read, so
// only a value that would reach a cell is checked.
SelectionReading ReadSelection(const TextLines& Lines,
                               std::size_t MaxColumns = std::numeric_limits<std::size_t>::max(),
                               std::size_t MaxRows = std::numeric_limits<std::size_t>::max());

// The columns of ReadSelection, none when it found a problem.
ararofdoubleM ReadSelectionColumns(const TextLines& Lines,
                                   std::size_t MaxColumns = std::numeric_limits<std::size_t>::max(),
                                   std::size_t MaxRows = std::numeric_limits<std::size_t>::max());

// Writes Columns into Values from Anchor on; what falls outside the model,
// and values that are not finite, leave the cells as they are. Values are
// kept within the model's value range (ReadSelection refuses any other).
void PasteColumns(const ararofdoubleM& Columns, CellIndex Anchor, ararofdoubleM& Values);

}  // namespace halvex
