#pragma once
// The XYZ export of the contour section: a header line and one line per
// mesh node with its working x, its negated working depth and its value.

#include <string>

#include "views/contour_section/pseudo_section_data.h"

namespace halvex {

// X in 23 characters of scientific notation: a blank or a minus sign, one
// digit, the point, 14 decimals, "E", the exponent's sign and four digits.
std::string XyzNumber(double x);

// The whole file, CR LF line ends.
std::string ContourXyzText(const PseudoSectionData& data);

}  // namespace halvex
