#include "engine/text/line_parsers.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"

namespace halvex {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Tokens from index FromToken on; a negative FromToken takes them all.
std::vector<std::string_view> TokensFrom(std::string_view line, int fromToken) {
  std::vector<std::string_view> tokens = TokenizeLine(line);
  const std::size_t skip = fromToken > 0 ? static_cast<std::size_t>(fromToken) : 0;
  if (skip >= tokens.size()) return {};
  tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(skip));
  return tokens;
}

}  // namespace

std::vector<std::string_view> TokenizeLine(std::string_view line) {
  std::vector<std::string_view> tokens;
  const std::size_t length = line.size();
  std::size_t p = 0;
  while (p < length) {
    while (p < length && IsSeparator(line[p])) ++p;
    const std::size_t start = p;
    while (p < length && !IsSeparator(line[p])) ++p;
    tokens.push_back(line.substr(start, p - start));
    // A single separator at the very end closes the line without a token;
    // two or more leave the empty token taken above on the next round.
    if (p >= length || p == length - 1) break;
  }
  return tokens;
}

arofdoubleM ParseFloatLine(std::string_view line, int fromToken) {
  arofdoubleM values;
  const std::size_t skip = fromToken > 0 ? static_cast<std::size_t>(fromToken) : 0;
  std::size_t index = 0;
  // The empty final token of TokenizeLine is no number, so the non-empty
  // tokens count the same.
  ForEachToken(line, [&](std::string_view token) {
    if (index++ >= skip) {
      if (const std::optional<double> value = ReadNumberText(token)) values.push_back(*value);
    }
    return true;
  });
  return values;
}

arofintM ParseIntLine(std::string_view line, int fromToken) {
  arofintM values;
  for (double value : ParseFloatLine(line, fromToken)) values.push_back(RoundHalfEvenInt(value));
  return values;
}

arofboolM ParseBoolLine(std::string_view line, int fromToken) {
  arofboolM flags;
  for (std::int32_t value : ParseIntLine(line, fromToken)) {
    flags.push_back(static_cast<BoolByte>(static_cast<std::uint32_t>(value) & 0xFFu));
  }
  return flags;
}

arofcomplexM ParsePointsLine(std::string_view line, int fromToken) {
  const arofdoubleM numbers = ParseFloatLine(line, fromToken);
  arofcomplexM points;
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
    points.push_back(TComplexD{numbers.data()[i], numbers.data()[i + 1]});
  }
  return points;
}

arofstrM SplitWords(std::string_view line, int fromToken) {
  arofstrM words;
  for (std::string_view token : TokensFrom(line, fromToken)) words.push_back(std::string(token));
  return words;
}

}  // namespace halvex
