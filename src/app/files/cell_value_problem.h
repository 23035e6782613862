#pragma once
// The check a value read from a file passes before it may become a cell's:
// a cell holds only values of the model's range, and a file value beyond it
// is named rather than cut down to the nearest bound without a word.

#include <string>

namespace halvex {

// Why Value cannot stand in a cell, in words that follow a file's name and
// line ("the value 200000 lies outside ..."); empty when it can.
std::string CellValueProblem(double Value);

}  // namespace halvex
