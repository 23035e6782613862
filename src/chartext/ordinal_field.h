#pragma once
// Stores a number read from a settings text into an enumeration field only
// when it names a member, so a damaged or foreign text can never leave an
// element with a style the drawing code does not know.

namespace halvex {

template <typename Enum>
void SetOrdinal(Enum& field, int value, Enum last) {
  if (value >= 0 && value <= static_cast<int>(last)) field = static_cast<Enum>(value);
}

}  // namespace halvex
