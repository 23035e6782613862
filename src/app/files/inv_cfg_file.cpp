#include "app/files/inv_cfg_file.h"

#include <QDir>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/text_file.h"
#include "app/project/row_groups.h"
#include "engine/base/errors.h"
#include "engine/text/line_parsers.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"

namespace halvex {

namespace {

class CfgWriter {
 public:
  void Line(const std::string& text) { text_ += text + kLineEnd; }
  void Real(double value) { Line(FormatReal23(value)); }
  void Integer(long long value) { Line(std::to_string(value)); }
  void Boolean(bool value) { Line(value ? "TRUE" : "FALSE"); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A number line as read: its number in the file (from 1), its text and the
// first number on it, if any.
struct NumberLine {
  std::size_t line = 0;
  std::string text;
  std::optional<double> value;
};

QString Quoted(const std::string& text) {
  return QLatin1Char('"') + QString::fromStdString(text).trimmed() + QLatin1Char('"');
}

QString Shown(double value) { return QString::fromStdString(FloatToStrAuto(1, true, value)); }

// Reads the lines in order. A value the engine cannot use is refused on its
// own: the setting keeps its value and a note names the file and the line.
// Lines past the end of the file leave their values as they were.
class CfgReader {
 public:
  CfgReader(const TextLines& lines, const QString& fileName)
      : lines_(lines), fileName_(QDir::toNativeSeparators(fileName)) {}
  // Stops the reading with a message that names the file and the line
  // read last.
  [[noreturn]] void Fail(const QString& reason) const {
    throw InvCfgError(QStringLiteral("Error in configuration file %1, line %2: %3")
                                 .arg(fileName_)
                                 .arg(next_)
                                 .arg(reason)
                                 .toStdString());
  }
  // The integers of the next line; a number outside the 32-bit range stops
  // the reading.
  arofintM Integers() {
    const std::string_view line = Next();
    try {
      return ParseIntLine(line, 0);
    } catch (const OverflowError&) {
      Fail(QStringLiteral("a number outside the integer range"));
    }
  }
  std::string_view Next() { return next_ < lines_.size() ? lines_[next_++] : std::string_view(); }
  // The first token that reads as a real; "NAN" and "+Inf" included, as
  // the writer puts them, so every written value comes back.
  NumberLine RealLine() {
    const bool inFile = next_ < lines_.size();
    NumberLine read{next_ + 1, std::string(Next()), std::nullopt};
    for (std::string_view token : TokenizeLine(read.text)) {
      if (const std::optional<double> real = ReadReal23(token)) {
        read.value = *real;
        break;
      }
    }
    if (!read.value && inFile) NoteNoNumber(read);
    if (!inFile) NoteEnd(read.line);
    return read;
  }
  NumberLine IntegerLine() {
    const bool inFile = next_ < lines_.size();
    const std::size_t line = next_ + 1;
    const arofintM numbers = Integers();
    NumberLine read{line, inFile ? std::string(lines_[line - 1]) : std::string(), std::nullopt};
    if (!numbers.empty()) read.value = numbers[0];
    if (!read.value && inFile) NoteNoNumber(read);
    if (!inFile) NoteEnd(line);
    return read;
  }
  // Value takes the line's number when Problem finds nothing wrong with it;
  // otherwise it keeps its value and a note says why.
  template <typename T>
  void Take(const NumberLine& read, const QString& name, T& value,
            const std::function<QString(double)>& problem = {}) {
    if (!read.value) return;
    if (problem) {
      const QString why = problem(*read.value);
      if (!why.isEmpty()) {
        notes_.append(QStringLiteral("Configuration file %1, line %2: the %3 %4 was not taken: %5; "
                                     "it stays %6.")
                          .arg(fileName_)
                          .arg(read.line)
                          .arg(name, Quoted(read.text), why, Shown(static_cast<double>(value))));
        return;
      }
    }
    value = static_cast<T>(*read.value);
  }
  void Real(double& value) { Take(RealLine(), QString(), value); }
  void Integer(std::int32_t& value) { Take(IntegerLine(), QString(), value); }
  void Boolean(bool& value) { value = LowerAscii(std::string(Next())) == "true"; }
  // A number that names no style stops the reading: the dialog, the mouse
  // of the section and the engine know only the six.
  void Style(TInversionStyle& style) {
    std::int32_t number = StyleNumber(style);
    Integer(number);
    const std::optional<TInversionStyle> named = InversionStyleFromNumber(number);
    if (!named) {
      Fail(QStringLiteral("inversion style %1 outside 0 .. %2").arg(number).arg(kInversionStyleCount - 1));
    }
    style = *named;
  }
  // Least and greatest value of a field mode, lines Low and High: each must
  // be a number, and the least no greater than the greatest, or the
  // inversion would pull every cell to one of them.
  void Bounds(const QString& what, double& least, double& greatest) {
    const NumberLine low = RealLine();
    const NumberLine high = RealLine();
    const auto number = [](double v) { return std::isnan(v) ? QStringLiteral("not a number") : QString(); };
    double newLeast = least;
    double newGreatest = greatest;
    Take(low, QStringLiteral("least ") + what, newLeast, number);
    Take(high, QStringLiteral("greatest ") + what, newGreatest, number);
    if (newLeast > newGreatest) {
      notes_.append(QStringLiteral("Configuration file %1, line %2 and line %3: the least %4 %5 lies "
                                   "above the greatest %6, so neither was taken; they stay %7 and %8.")
                        .arg(fileName_)
                        .arg(low.line)
                        .arg(high.line)
                        .arg(what, Quoted(low.text), Quoted(high.text), Shown(least), Shown(greatest)));
      return;
    }
    least = newLeast;
    greatest = newGreatest;
  }
  const QStringList& Notes() const { return notes_; }

 private:
  void NoteNoNumber(const NumberLine& read) {
    notes_.append(QStringLiteral("Configuration file %1, line %2: %3 is not a number; the setting "
                                 "stays as it was.")
                      .arg(fileName_)
                      .arg(read.line)
                      .arg(Quoted(read.text)));
  }
  // Said once: the settings from that line on stay as they were.
  void NoteEnd(std::size_t line) {
    if (endNoted_) return;
    endNoted_ = true;
    notes_.append(QStringLiteral("Configuration file %1 ends before line %2: the settings from "
                                 "there on stay as they were.")
                      .arg(fileName_)
                      .arg(line));
  }

  const TextLines& lines_;
  QString fileName_;
  std::size_t next_ = 0;
  QStringList notes_;
  bool endNoted_ = false;
};

QString UnlessAbove(double value, double least) {
  return value > least && std::isfinite(value)
             ? QString()
             : QStringLiteral("it must be a finite number above %1").arg(least);
}

}  // namespace

QString SaveInvCfgfile(const Project& project, const QString& fileName,
                       const InvCfgEngineValues& engine) {
  return WriteTextFile(fileName, InvCfgText(project, engine));
}

std::string InvCfgText(const Project& project, const InvCfgEngineValues& engine) {
  CfgWriter out;
  out.Line(kInvCfgHeader);
  out.Real(project.MinRMS);
  out.Boolean(project.UseRMS);
  out.Integer(project.IterNumb);
  out.Boolean(project.UseIterNumb);
  out.Real(project.MinRes);
  out.Real(project.MaxRes);
  out.Real(project.EMinRes);
  out.Real(project.EMaxRes);
  out.Boolean(engine.UseReference);
  out.Integer(StyleNumber(project.InversionStyle));
  out.Real(project.DampingFac);
  out.Real(project.Ex[0]);
  out.Real(project.Ex[1]);
  out.Real(project.Alfa);
  out.Real(engine.ReservedValue);
  out.Real(project.FlatnessRatio);
  out.Integer(project.FilterKind);
  out.Boolean(project.ExtEdge);
  out.Integer(project.RowGroups.Length());
  for (const TIntPair& group : project.RowGroups) {
    out.Line(std::to_string(group.A) + " " + std::to_string(group.B));
  }
  return out.Text();
}

namespace {

void ReadCfgValues(CfgReader& in, Project& project, InvCfgEngineValues& engine) {
  // A target of 0 or below is never reached (the misfit is a mean of
  // squares), and one that is not a number stops a run after its first
  // iteration.
  in.Take(in.RealLine(), QStringLiteral("misfit target"), project.MinRMS,
          [](double v) { return UnlessAbove(v, 0.0); });
  in.Boolean(project.UseRMS);
  in.Take(in.IntegerLine(), QStringLiteral("iteration count"), project.IterNumb, [](double v) {
    return v >= 1 ? QString() : QStringLiteral("at least one iteration must run");
  });
  in.Boolean(project.UseIterNumb);
  in.Bounds(QStringLiteral("susceptibility"), project.MinRes, project.MaxRes);
  in.Bounds(QStringLiteral("density"), project.EMinRes, project.EMaxRes);
  in.Boolean(engine.UseReference);
  in.Style(project.InversionStyle);
  in.Take(in.RealLine(), QStringLiteral("smoothing factor"), project.DampingFac, [](double v) {
    return v >= 0 && std::isfinite(v) ? QString() : QStringLiteral("it must be a finite number, 0 or above");
  });
  // The focusing weights divide by the threshold.
  in.Take(in.RealLine(), QStringLiteral("magnetic focusing threshold"), project.Ex[0],
          [](double v) { return UnlessAbove(v, 0.0); });
  in.Take(in.RealLine(), QStringLiteral("gravity focusing threshold"), project.Ex[1],
          [](double v) { return UnlessAbove(v, 0.0); });
  in.Take(in.RealLine(), QStringLiteral("focusing sharpness"), project.Alfa, [](double v) {
    return v >= 0 && v <= 1 ? QString() : QStringLiteral("it must lie from 0 to 1");
  });
  in.Real(engine.ReservedValue);
  // The ratio divides the weights of one direction by the other's.
  in.Take(in.RealLine(), QStringLiteral("smoothness ratio"), project.FlatnessRatio,
          [](double v) { return UnlessAbove(v, 0.0); });
  in.Integer(project.FilterKind);
  in.Boolean(project.ExtEdge);
  std::int32_t count = 0;
  in.Integer(count);
  // A line without two integers ends the list: the groups before it are
  // kept, and a count larger than the file cannot allocate past its lines.
  project.RowGroups.clear();
  // The engine compares ids only with the row above (a repeated id after
  // another starts a new group), so any id is taken as written, in any
  // order the set-up grid allows or a hand edit gives. A block narrower
  // than one column is the one thing the mesh cannot be built from.
  for (std::int32_t i = 0; i < count; ++i) {
    const arofintM pair = in.Integers();
    if (pair.size() < 2) break;
    const TIntPair group{pair[0], pair[1]};
    if (group.A < kMinGroupWidth) {
      in.Fail(QStringLiteral("row group width %1 below %2").arg(group.A).arg(kMinGroupWidth));
    }
    project.RowGroups.push_back(group);
  }
}

}  // namespace

bool LoadInvCfgfile(Project& project, const QString& fileName, InvCfgEngineValues& engine) {
  return LoadInvCfgLines(project, ReadTextLines(fileName), engine, fileName);
}

bool LoadInvCfgLines(Project& project, const TextLines& lines, InvCfgEngineValues& engine,
                     const QString& fileName) {
  CfgReader in(lines, fileName);
  if (in.Next().find(kInvCfgHeader) == std::string::npos) return false;
  // Read into copies: a value out of range raises part way through, and
  // the settings must then stay as they were rather than half replaced.
  Project staged = project;
  InvCfgEngineValues stagedEngine = engine;
  ReadCfgValues(in, staged, stagedEngine);
  staged.FileNotes.append(in.Notes());
  project = std::move(staged);
  engine = stagedEngine;
  return true;
}

}  // namespace halvex
