// Numbers must be written with "." and read with "." or "," whatever locale
// the process runs in: a Qt application takes the locale from the user's
// environment, and many users have a comma as the decimal separator.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/text/line_parsers.h"
#include "engine/text/number_text.h"

namespace halvex {
namespace {

bool DecimalPointIsComma() { return std::string(std::localeconv()->decimal_point) == ","; }

// Tries the usual names of comma locales; where none is installed, builds a
// German one into a scratch folder with localedef when the locale sources
// are there.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8",
                             "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && DecimalPointIsComma()) return;
    }
    BuildPrivateLocale();
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (!scratch_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(scratch_, ignored);
    }
  }
  bool active() const { return DecimalPointIsComma(); }

 private:
  void BuildPrivateLocale() {
    std::setlocale(LC_ALL, "C");
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return;
    std::error_code error;
    scratch_ = std::filesystem::temp_directory_path(error) /
               ("halvex_locale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch_, error);
    if (error) return;
    const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                (scratch_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    ::setenv("LOCPATH", scratch_.c_str(), 1);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
  }

  std::filesystem::path scratch_;
};

TEST(NumberTextLocale, CommaLocaleChangesNeitherWritingNorReading) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma available";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 2.5);
  ASSERT_STREQ(printed, "2,5");  // the locale really is in force

  EXPECT_EQ(FloatToStrAuto(2, false, 3.14159), "3.14");
  EXPECT_EQ(FloatToStrAutoPlain(2, false, 1234.5), "1234.50");
  EXPECT_EQ(FloatToStrAuto(2, false, 1.5e40), "1.5E+40");
  EXPECT_EQ(FloatArrayToStr(arofdoubleM{1.0, 2.5}, "", 1, false), "1 2.5");
  EXPECT_EQ(ReadNumberText("3.5"), 3.5);
  EXPECT_EQ(ReadNumberText("3,5"), 3.5);
  EXPECT_EQ(StrToFloatRange("1.5e3", false, 0, 0), 1500.0);
  EXPECT_EQ(ParseFloatLine("1.25 2,75", 0), (arofdoubleM{1.25, 2.75}));
}

}  // namespace
}  // namespace halvex
