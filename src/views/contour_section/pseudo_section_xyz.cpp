#include "views/contour_section/pseudo_section_xyz.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace halvex {

std::string XyzNumber(double x) {
  if (!std::isfinite(x)) {
    // Depths of 0 or less on a logarithmic axis have no working coordinate;
    // the column keeps its width.
    const std::string text = std::isnan(x) ? "NaN" : (x > 0 ? "+Inf" : "-Inf");
    return std::string(23 - text.size(), ' ') + text;
  }
  if (x == 0.0) x = 0.0;  // a negated zero depth is written as 0, not -0
  // to_chars ignores the C locale, which a Qt application takes from the
  // user: the file always has a decimal point.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string mantissa = text.substr(0, e);
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  return mantissa + tail;
}

std::string ContourXyzText(const PseudoSectionData& data) {
  std::string out = "X -Y  Z\r\n";
  for (int i = 1; i < data.FVertexCount; ++i) {
    const dVertex3d& v = data.FVertices.at(static_cast<std::size_t>(i));
    out += XyzNumber(v.X) + ' ' + XyzNumber(-v.Y) + ' ' + XyzNumber(v.Value) + "\r\n";
  }
  return out;
}

}  // namespace halvex
