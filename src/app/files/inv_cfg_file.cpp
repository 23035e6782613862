#include "app/files/inv_cfg_file.h"

#include <QDir>

#include <optional>
#include <string>
#include <string_view>

#include "app/files/text_file.h"
#include "app/project/row_groups.h"
#include "engine/base/errors.h"
#include "engine/text/line_parsers.h"
#include "engine/text/real_text.h"

namespace halvex {

namespace {

constexpr const char* kHeader = "halvex2d1.01";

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

// Reads the lines in order; lines past the end read as empty, and a line
// without a number leaves the value it would set unchanged.
class CfgReader {
 public:
  CfgReader(const TextLines& lines, const QString& fileName) : lines_(lines), fileName_(fileName) {}
  // Stops the reading with a message that names the file and the line
  // read last.
  [[noreturn]] void Fail(const QString& reason) const {
    throw InvCfgError(QStringLiteral("Error in configuration file %1, line %2: %3")
                                 .arg(QDir::toNativeSeparators(fileName_))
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
  void Real(double& value) {
    for (std::string_view token : TokenizeLine(Next())) {
      if (const std::optional<double> real = ReadReal23(token)) {
        value = *real;
        return;
      }
    }
  }
  void Integer(std::int32_t& value) {
    const arofintM numbers = Integers();
    if (!numbers.empty()) value = numbers[0];
  }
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

 private:
  const TextLines& lines_;
  QString fileName_;
  std::size_t next_ = 0;
};

}  // namespace

QString SaveInvCfgfile(const Project& project, const QString& fileName,
                       const InvCfgEngineValues& engine) {
  return WriteTextFile(fileName, InvCfgText(project, engine));
}

std::string InvCfgText(const Project& project, const InvCfgEngineValues& engine) {
  CfgWriter out;
  out.Line(kHeader);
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
  in.Real(project.MinRMS);
  in.Boolean(project.UseRMS);
  in.Integer(project.IterNumb);
  in.Boolean(project.UseIterNumb);
  in.Real(project.MinRes);
  in.Real(project.MaxRes);
  in.Real(project.EMinRes);
  in.Real(project.EMaxRes);
  in.Boolean(engine.UseReference);
  in.Style(project.InversionStyle);
  in.Real(project.DampingFac);
  in.Real(project.Ex[0]);
  in.Real(project.Ex[1]);
  in.Real(project.Alfa);
  in.Real(engine.ReservedValue);
  in.Real(project.FlatnessRatio);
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
  if (in.Next().find(kHeader) == std::string::npos) return false;
  // Read into copies: a value out of range raises part way through, and
  // the settings must then stay as they were rather than half replaced.
  Project staged = project;
  InvCfgEngineValues stagedEngine = engine;
  ReadCfgValues(in, staged, stagedEngine);
  project = std::move(staged);
  engine = stagedEngine;
  return true;
}

}  // namespace halvex
