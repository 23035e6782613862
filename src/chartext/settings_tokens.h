#pragma once
// Splitting of settings texts. A look is one line whose fields are joined by
// a separator character per element kind; a reader turns its separator into
// blanks and splits at runs of blanks and tabs. Nested elements keep their
// own separators, so a nested text stays one word.

#include <QChar>
#include <QString>

#include "engine/base/dyn_array.h"

namespace halvex {

using TEEarofint = DynArray<int>;
using TEEarofstr = DynArray<QString>;

// Text with every Separator replaced by a blank.
QString SeparatorsToBlanks(const QString& text, QChar separator);

// The tokens of Text that are numbers (the first "," read as "."), each
// rounded to the nearest integer, ties to even. Only tokens at position
// FromToken or later (counting every token) are kept; a token that is no
// number takes no place in the result. A number beyond the 32-bit range
// raises OverflowError.
TEEarofint SplitSettingsIntegers(const QString& text, int fromToken);

// Every token of Text from position FromToken on.
TEEarofstr SplitSettingsWords(const QString& text, int fromToken);

}  // namespace halvex
