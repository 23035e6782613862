// The manual's table of the misfits ten iterations of each style give on
// the example project, against what the project runner gives. Misfits that
// fall to rounding level differ from machine to machine: the manual gives a
// bound for them ("below 10⁻¹⁵"), and the other figures hold to a tenth.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace halvex {
namespace {

// One entry of the table: a figure ("0.093", "2.9·10⁻⁶") or a bound
// ("below 10⁻¹⁵").
struct Misfit {
  double value;
  bool bound;
};

// "·10⁻²⁰" and the like: the exponent in superscript digits.
std::optional<double> PowerOfTen(const QString& text) {
  static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
  if (!text.startsWith(QStringLiteral("10"))) return std::nullopt;
  int exponent = 0;
  int sign = 1;
  for (const QChar c : text.mid(2)) {
    if (c == QChar(0x207B)) {
      sign = -1;
    } else if (const int digit = static_cast<int>(digits.indexOf(c)); digit >= 0) {
      exponent = 10 * exponent + digit;
    } else {
      return std::nullopt;
    }
  }
  return std::pow(10.0, sign * exponent);
}

std::optional<Misfit> ReadMisfit(QString text) {
  text = text.trimmed();
  const bool bound = text.startsWith(QStringLiteral("below "));
  if (bound) text = text.mid(6);
  const qsizetype dot = text.indexOf(QChar(0x00B7));
  double mantissa = 1.0;
  if (dot >= 0 || !bound) {
    bool ok = false;
    mantissa = text.left(dot).toDouble(&ok);
    if (!ok) return std::nullopt;
  }
  double scale = 1.0;
  if (dot >= 0 || bound) {
    const std::optional<double> power = PowerOfTen(dot >= 0 ? text.mid(dot + 1) : text);
    if (!power) return std::nullopt;
    scale = *power;
  }
  return Misfit{mantissa * scale, bound};
}

QString ManualText() {
  QFile file(QStringLiteral(HALVEX_MANUAL_SOURCE));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The row of Style in the table of misfits (other tables name the styles
// too): the magnetic and the gravity entries, iterations 1, 2, 3 and 10.
std::vector<std::vector<Misfit>> TableRow(const QString& manual, const QString& style) {
  for (const QString& line : manual.split(QLatin1Char('\n'))) {
    const QStringList cells = line.split(QLatin1Char('|'));
    if (cells.size() != 5 || cells[1].trimmed() != style) continue;
    std::vector<std::vector<Misfit>> modes;
    for (int column = 2; column <= 3; ++column) {
      std::vector<Misfit> entries;
      for (const QString& entry : cells[column].split(QLatin1Char(','))) {
        if (const std::optional<Misfit> misfit = ReadMisfit(entry)) entries.push_back(*misfit);
      }
      if (entries.size() == 4) modes.push_back(entries);
    }
    if (modes.size() == 2) return modes;
  }
  return {};
}

// The misfit after each iteration, as the runner's status lines give it.
std::map<int, double> RunnerMisfits(const char* mode, int style) {
#ifdef HALVEX_PROFILE_RUN
  QProcess run;
  run.start(QStringLiteral(HALVEX_PROFILE_RUN),
            {QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm"), QStringLiteral("--mode"), QString::fromLatin1(mode),
             QStringLiteral("--style"), QString::number(style), QStringLiteral("--iterations"), QStringLiteral("10")});
  if (!run.waitForFinished(600000) || run.exitCode() != 0) return {};
  static const QRegularExpression done(QStringLiteral(R"(status: Done\.\.\. Iter (\d+) RMS (\S+))"));
  std::map<int, double> misfits;
  for (auto it = done.globalMatch(QString::fromLocal8Bit(run.readAllStandardOutput())); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    misfits[match.captured(1).toInt()] = match.captured(2).toDouble();
  }
  return misfits;
#else
  (void)mode;
  (void)style;
  return {};
#endif
}

TEST(ManualMisfits, TheTableHoldsWhatTheRunnerGivesOnAnyMachine) {
#ifndef HALVEX_PROFILE_RUN
  GTEST_SKIP() << "the project runner is built with the benchmarks";
#endif
  const QString manual = ManualText();
  ASSERT_FALSE(manual.isEmpty());
  const struct {
    const char* name;
    int style;
  } styles[] = {{"Smoothness constrained", 0}, {"Occam", 1}, {"Marquardt", 2}, {"Focused", 4}};
  const char* modes[] = {"mag", "grav"};
  const int iterations[] = {1, 2, 3, 10};
  for (const auto& [name, style] : styles) {
    const std::vector<std::vector<Misfit>> row = TableRow(manual, QString::fromLatin1(name));
    ASSERT_EQ(row.size(), 2u) << "the manual's row of " << name;
    for (int mode = 0; mode < 2; ++mode) {
      SCOPED_TRACE(std::string(name) + ", " + modes[mode]);
      const std::map<int, double> run = RunnerMisfits(modes[mode], style);
      ASSERT_EQ(run.size(), 10u) << "the runner's ten iterations";
      for (int k = 0; k < 4; ++k) {
        const Misfit& printed = row[mode][k];
        const double got = run.at(iterations[k]);
        if (printed.bound) {
          EXPECT_LT(got, printed.value) << "iteration " << iterations[k];
        } else {
          EXPECT_NEAR(got, printed.value, 0.1 * printed.value) << "iteration " << iterations[k];
        }
      }
    }
  }
}

}  // namespace
}  // namespace halvex
