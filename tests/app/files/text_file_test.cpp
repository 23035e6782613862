// The lines of a text file: every kind of line end, empty lines kept in
// place, and lines added and taken off at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/text_file.h"
#include "engine/errors.h"

namespace halvex {
namespace {

std::vector<std::string> Strings(const TextLines& lines) {
  std::vector<std::string> out;
  for (std::string_view line : lines) out.emplace_back(line);
  return out;
}

TEST(TextLines, LinesOfEveryLineEnd) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\n\n\n", {"", "", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {"x\n\ny\n", {"x", "", "y"}},
      {"\n\r\nlast", {"", "", "last"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Strings(SplitTextLines(std::string_view(c.text))), c.lines) << c.text;
}

TEST(TextLines, ManyLinesFindTheirTextAcrossTheIndexWords) {
  // Filled and empty lines mixed over several 64-line words.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = i % 3 == 0 ? std::string() : std::to_string(i);
    text += line + (i % 2 == 0 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  const TextLines lines = SplitTextLines(std::string_view(text));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_THROW(lines.at(expected.size()), IndexError);
}

TEST(TextLines, LinesAddedAndTakenOffAtTheEnd) {
  TextLines lines;
  for (int i = 0; i < 130; ++i) lines.push_back(i % 2 == 0 ? std::string() : std::to_string(i));
  lines.push_back("two\nlines");  // a line end ends the line
  ASSERT_EQ(lines.size(), 131u);
  EXPECT_EQ(lines.back(), "two");
  EXPECT_EQ(lines[129], "129");
  while (lines.size() > 64) lines.pop_back();
  EXPECT_EQ(lines.back(), "63");
  lines.push_back("next");
  EXPECT_EQ(lines[64], "next");
  EXPECT_EQ(lines[63], "63");
  EXPECT_EQ(lines[62], "");
}

TEST(TextLines, TagsAreFoundInAnyCase) {
  EXPECT_TRUE(ContainsNoCase("  MoDeL  ", "model"));
  EXPECT_TRUE(ContainsNoCase("start_D_Mag", "start_d"));
  EXPECT_FALSE(ContainsNoCase("mode", "model"));
  EXPECT_TRUE(ContainsNoCase("any", ""));
}

}  // namespace
}  // namespace halvex
