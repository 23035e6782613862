#pragma once
// Readers of one text line of numbers or words: the line reader of every
// project, import, log and selection file. Items are separated by blanks or
// tabs only (a semicolon, a comma or a carriage return belongs to its item).
// Every token takes an index, counted from 0, numbers or not; FromToken is
// the index of the first token taken, so a leading label can be passed over.
// A line that ends in two or more separators, or holds only separators,
// has one further empty token after the last one.

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/base/arrays.h"

namespace halvex {

// The tokens of Line in order, as views into Line.
std::vector<std::string_view> TokenizeLine(std::string_view line);

// Calls Take(token) for the non-empty tokens of Line in order, without a
// list of them, while Take returns true: a line of millions of numbers
// costs no more than the tokens looked at.
template <class Take>
void ForEachToken(std::string_view line, Take take) {
  std::size_t p = 0;
  while (p < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", p);
    if (start == std::string_view::npos) return;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    if (!take(line.substr(start, end - start))) return;
    p = end;
  }
}

// The tokens from FromToken on that are numbers (first "," read as "."),
// in line order; the other tokens are skipped.
arofdoubleM ParseFloatLine(std::string_view line, int fromToken);

// ParseFloatLine, each number taken to the nearest integer, ties to even.
// A number outside the 32-bit range raises OverflowError.
arofintM ParseIntLine(std::string_view line, int fromToken);

// ParseIntLine, each integer's low byte kept as the flag (2 is a set flag
// whose byte stays 2, 256 a clear one).
arofboolM ParseBoolLine(std::string_view line, int fromToken);

// The numbers of ParseFloatLine in pairs (re, im); an odd last one is dropped.
arofcomplexM ParsePointsLine(std::string_view line, int fromToken);

// Every token from FromToken on, unchanged, the empty final one included.
arofstrM SplitWords(std::string_view line, int fromToken);

}  // namespace halvex
