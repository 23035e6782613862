/*
 * Pins down how a line of text is cut into tokens and how the typed line parsers read those tokens
 * from a start index onwards. Each parser test compares whole result arrays, so a dropped, extra
 * or reordered value fails the check.
 */
#include "engine/text/line_parsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

TEST(TokenizeLine, BlanksAndTabsSeparateAndTrailingSeparatorsLeaveAnEmptyToken) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  // Only blanks and tabs separate tokens, and a run of them counts once. Leading separators are
  // skipped. A line of nothing but separators gives one empty token, and so does a run of two or
  // more after the last token, while a single trailing separator gives none. Carriage returns,
  // semicolons and commas stay inside tokens.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a b  ", {"a", "b", ""}},
      {"a b ", {"a", "b"}},
      {"   ", {""}},
      {" ", {""}},
      {"  a", {"a"}},
      {"a\t\tb", {"a", "b"}},
      {"a \t", {"a", ""}},
      {"1;2 3,5\r", {"1;2", "3,5\r"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> views = TokenizeLine(c.line);
    // The views point into c.line, which outlives them. Copying them into strings lets EXPECT_EQ
    // compare whole vectors and print them on failure.
    const std::vector<std::string> tokens(views.begin(), views.end());
    EXPECT_EQ(tokens, c.tokens) << '"' << c.line << '"';
  }
}

// The start index counts every token, numeric or not, so index 2 of "1 x 3" is "3". A negative
// start reads from the first token, and a start past the end gives an empty result.
TEST(ParseFloatLine, SkipsTokensThatAreNoNumbersButCountsTheirIndex) {
  EXPECT_EQ(ParseFloatLine("1 x 3", 0), (arofdoubleM{1, 3}));
  EXPECT_EQ(ParseFloatLine("1 x 3", 2), (arofdoubleM{3}));
  // "1;2" is a single token that is not a number, so only 3 is read.
  EXPECT_EQ(ParseFloatLine("1;2 3", 0), (arofdoubleM{3}));
  // The comma is read as a decimal point, and tabs separate just as blanks do.
  EXPECT_EQ(ParseFloatLine("\t1,5\t-2e1  ", 0), (arofdoubleM{1.5, -20}));
  EXPECT_EQ(ParseFloatLine("+Inf -Inf * 4", 0), (arofdoubleM{4}));
  EXPECT_EQ(ParseFloatLine("1 2", 5), (arofdoubleM{}));
  EXPECT_EQ(ParseFloatLine("1 2", -1), (arofdoubleM{1, 2}));
  EXPECT_TRUE(ParseFloatLine("no numbers here", 0).empty());
}

TEST(ParseIntLine, RoundsTiesToEvenAndRaisesOutsideTheIntegerRange) {
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  EXPECT_EQ(ParseIntLine("2.5 3.5 -2.5 7", 0), (arofintM{2, 4, -2, 7}));
  EXPECT_THROW(ParseIntLine("1 3e9", 0), OverflowError);
}

TEST(ParseBoolLine, KeepsTheLowByteOfEachInteger) {
  // The tokens give 0, 1, 2, 0 (256 keeps only its low byte), 255 (-1 becomes 0xFF), then "x" is
  // skipped, and 1.5 rounds to 2.
  EXPECT_EQ(ParseBoolLine("0 1 2 256 -1 x 1.5", 0), (arofboolM{0, 1, 2, 0, 255, 2}));
}

TEST(ParsePointsLine, PairsTheNumbersAndDropsAnOddLastOne) {
  // Numbers pair up as real and imaginary parts in order; the fifth has no partner and is dropped.
  EXPECT_EQ(ParsePointsLine("1 2 3 4 5", 0), (arofcomplexM{{1, 2}, {3, 4}}));
  EXPECT_EQ(ParsePointsLine("label 1 2", 1), (arofcomplexM{{1, 2}}));
}

TEST(SplitWords, KeepsEveryTokenFromTheGivenIndex) {
  // These follow the same cutting rule as TokenizeLine, including the empty token after a trailing
  // run of separators.
  EXPECT_EQ(SplitWords("a b  ", 0), (arofstrM{"a", "b", ""}));
  EXPECT_EQ(SplitWords("a b ", 0), (arofstrM{"a", "b"}));
  EXPECT_EQ(SplitWords("   ", 0), (arofstrM{""}));
  EXPECT_TRUE(SplitWords("", 0).empty());
  EXPECT_EQ(SplitWords("tag 1,5 x", 1), (arofstrM{"1,5", "x"}));
}

}  // namespace
}  // namespace halvex
