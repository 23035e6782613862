// Numbers inside settings texts: the real writer's shortest general form in
// a chosen regional format, the strict word readers and the token splitters
// that every element reader stands on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chartext/qstring_printer.h"
#include "chartext/settings_numbers.h"
#include "chartext/settings_text_error.h"
#include "chartext/settings_tokens.h"
#include "engine/base/errors.h"

namespace halvex {
namespace {

struct RealCase {
  double value;
  char16_t point;
  const char* text;
};

TEST(SettingsRealToText, ShortestGeneralFormInTheGivenRegionalFormat) {
  const RealCase cases[] = {
      {0.0, u'.', "0"},
      {0.01, u'.', "0.01"},
      {0.5, u',', "0,5"},
      {-2.5, u'.', "-2.5"},
      {10.0, u'.', "10"},
      {123456789.0, u'.', "123456789"},
      {0.0001, u'.', "0.0001"},                       // last fixed magnitude below 1
      {1e-5, u'.', "1E-5"},                           // first scientific one
      {1.5e-7, u',', "1,5E-7"},
      {1e14, u'.', "100000000000000"},               // 15 digits still fixed
      {1e15, u'.', "1E15"},
      {-1.25e20, u'.', "-1.25E20"},
      {1.0 / 3.0, u'.', "0.333333333333333"},         // 15 significant digits
      {2.0 / 3.0, u',', "0,666666666666667"},         // rounded, not cut
      {0.1 + 0.2, u'.', "0.3"},                       // binary noise beyond 15 digits dropped
      {9.999999999999999, u'.', "10"},                // rounding carries into a new digit
      {std::numeric_limits<double>::quiet_NaN(), u'.', "NAN"},
      {-std::numeric_limits<double>::infinity(), u'.', "-INF"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(SettingsRealToText(c.value, QChar(c.point)), QString::fromLatin1(c.text)) << c.text;
  }
}

TEST(SettingsDecimalPoint, FollowsTheLocale) {
  EXPECT_EQ(SettingsDecimalPoint(QLocale(QLocale::German, QLocale::Germany)), QChar(u','));
  EXPECT_EQ(SettingsDecimalPoint(QLocale::c()), QChar(u'.'));
}

TEST(SettingsWordToInt, AcceptsOnlyWholeDecimalIntegersInRange) {
  EXPECT_EQ(SettingsWordToInt(QStringLiteral("-16777201")), -16777201);
  EXPECT_EQ(SettingsWordToInt(QStringLiteral("+7")), 7);
  EXPECT_EQ(SettingsWordToInt(QStringLiteral("2147483647")), 2147483647);
  for (const char* bad : {"", "1.5", "abc", "5x", "+-5", "2147483648", "-2147483649", "1e3"}) {
    EXPECT_THROW(SettingsWordToInt(QString::fromLatin1(bad)), SettingsTextError) << bad;
  }
}

TEST(SettingsWordToReal, ReadsPointAndCommaAlike) {
  EXPECT_DOUBLE_EQ(SettingsWordToReal(QStringLiteral("2.5")), 2.5);
  EXPECT_DOUBLE_EQ(SettingsWordToReal(QStringLiteral("2,5")), 2.5);
  EXPECT_DOUBLE_EQ(SettingsWordToReal(QStringLiteral("1,5E-7")), 1.5e-7);
  EXPECT_THROW(SettingsWordToReal(QStringLiteral("abc")), SettingsTextError);
  EXPECT_THROW(SettingsWordToReal(QString()), SettingsTextError);
}

TEST(SplitSettingsIntegers, RoundsNumbersSkipsOthersAndCountsPositionsOverAllTokens) {
  const QString text = QStringLiteral("  1 \t2,5  x 3.5 -0.5 7");
  const TEEarofint all = SplitSettingsIntegers(text, 0);
  ASSERT_EQ(all.Length(), 5);
  EXPECT_EQ(all[0], 1);
  EXPECT_EQ(all[1], 2);  // 2.5 to the even neighbour
  EXPECT_EQ(all[2], 4);
  EXPECT_EQ(all[3], 0);
  EXPECT_EQ(all[4], 7);
  // "x" is token 2: starting there keeps 3.5, -0.5 and 7.
  const TEEarofint tail = SplitSettingsIntegers(text, 2);
  ASSERT_EQ(tail.Length(), 3);
  EXPECT_EQ(tail[0], 4);
  EXPECT_THROW(SplitSettingsIntegers(QStringLiteral("1e20"), 0), OverflowError);
}

TEST(SplitSettingsWords, SplitsAtRunsOfBlanksAndTabs) {
  const TEEarofstr words = SplitSettingsWords(SeparatorsToBlanks(QStringLiteral("a~~b\tc~"), u'~'), 1);
  ASSERT_EQ(words.Length(), 2);
  EXPECT_EQ(words[0], QStringLiteral("b"));
  EXPECT_EQ(words[1], QStringLiteral("c"));
  EXPECT_EQ(SplitSettingsWords(QString(), 0).Length(), 0);
}

}  // namespace
}  // namespace halvex
