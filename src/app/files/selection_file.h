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

// The pasted columns of a file: every line with at least one number, its
// numbers from the top down; no more than MaxColumns columns of MaxRows
// numbers (what a paste can place), the rest of the file not read.
ararofdoubleM ReadSelectionColumns(const TextLines& Lines,
                                   std::size_t MaxColumns = std::numeric_limits<std::size_t>::max(),
                                   std::size_t MaxRows = std::numeric_limits<std::size_t>::max());

// Writes Columns into Values from Anchor on; what falls outside the model,
// and values that are not finite, leave the cells as they are. Values are
// kept within the model's value range.
void PasteColumns(const ararofdoubleM& Columns, CellIndex Anchor, ararofdoubleM& Values);

}  // namespace halvex
