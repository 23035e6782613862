/*
 * Scans the fixed flags column by column and returns at the first free cell; styles that fit
 * objects or blocks return false at once.
 */
#include "engine/inversion/every_cell_fixed.h"

namespace halvex {

bool FitsNoCell(TInversionStyle style, const ararofboolM& fixed) {
  if (FitsObjects(style) || FitsBlocks(style)) return false;
  bool any = false;
  for (const arofboolM& column : fixed) {
    for (const auto flag : column) {
      if (flag == 0) return false;
      any = true;
    }
  }
  return any;
}

}  // namespace halvex
