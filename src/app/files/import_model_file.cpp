/*
 * Reads a foreign model file into an ImportedModel, choosing the layout reader by the lower-cased
 * file extension. Each reader finds its blocks by case-insensitive tags and takes the relief from
 * the lines around them. It then moves a LineCursor to the line after the model tag and reads
 * nodes, scale lines and cell lines in that layout's order. Any shortfall throws LayoutError,
 * which ReadImportModel turns into a message naming the file and line; only a model read to the
 * end is then scaled by ApplyUnits.
 */
#include "app/files/import_model_file.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

#include "app/files/project_file.h"
#include "app/files/text_file.h"
#include "engine/text/line_parsers.h"

namespace halvex {

namespace {

// Caption markup kept in ImportedModel::Caption: kRho and kEta are the defaults, and the .igm and
// .st readers put the others in their place.
constexpr char kChi[] = "<font name=symbol>c<font name=arial size=-3>m";
constexpr char kSigma[] = "<font name=symbol>s<font name=arial size=-3>m";
constexpr char kRho[] = "<font name=symbol>r<font name=arial size=-3>m";
constexpr char kEta[] = "<font name=symbol>h<font name=arial size=-3>m";
constexpr char kVolt[] = "<font name=arial>V<font name=arial size=-3>m";

// A fault in the file: reported with its line, counted from 1.
struct LayoutError {
  int line;
  std::string what;
};

// No layout line but the node lines needs more numbers than this.
constexpr std::size_t kLineNumbers = 8;

class LineCursor {
 public:
  explicit LineCursor(const TextLines& lines) : lines_(lines) {}

  // Tags are lower case; the line is compared without a lower-cased copy,
  // which would double the work on a file of long lines.
  bool Contains(std::size_t i, std::string_view tag) const { return ContainsNoCase(lines_[i], tag); }
  // The first line from From on that holds one of Tags, or none.
  std::optional<std::size_t> Find(std::size_t from, std::initializer_list<std::string_view> tags) const {
    // Lines are searched in order and every tag is tried on each, so the earliest line holding any
    // of the tags wins, whatever the order of the tags.
    for (std::size_t i = from; i < lines_.size(); ++i) {
      for (std::string_view tag : tags) {
        if (Contains(i, tag)) return i;
      }
    }
    return std::nullopt;
  }
  void MoveTo(std::size_t i) { next_ = i; }
  // The number of the line read last, counted from 1.
  int Line() const { return static_cast<int>(next_); }
  void Skip(std::size_t count) {
    Require(count);
    next_ += count;
  }
  // The numbers of the next line; at least Min of them, no more than Max.
  arofdoubleM Numbers(int min, const char* what, std::size_t max = kLineNumbers) {
    Require(1);
    const int line = static_cast<int>(next_) + 1;
    // The cap is raised to Min when Min is larger, so a line may always yield as many numbers as
    // it must hold.
    arofdoubleM numbers = LeadingNumbers(lines_[next_++], std::max(max, static_cast<std::size_t>(std::max(min, 0))));
    if (numbers.Length() < min) {
      throw LayoutError{line, std::string(what) + ": " + std::to_string(min) + " numbers expected"};
    }
    return numbers;
  }
  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t i) const { return lines_[i]; }

 private:
  void Require(std::size_t count) {
    if (next_ + count > lines_.size()) {
      throw LayoutError{static_cast<int>(lines_.size()) + 1, "the file ends too early"};
    }
  }
  const TextLines& lines_;
  std::size_t next_ = 0;
};

// Relief rows of at least two numbers between the lines From and To.
arofcomplexM ReliefBetween(const LineCursor& in, std::size_t from, std::size_t to) {
  arofcomplexM relief;
  // The bounding lines themselves are not read, and lines with fewer than two numbers are passed
  // over without an error.
  for (std::size_t i = from + 1; i < to && i < in.size(); ++i) {
    const arofdoubleM n = LeadingNumbers(in[i], 2);
    if (n.size() >= 2) relief.push_back(TComplexD{n[0], n[1]});
  }
  return relief;
}

void ReadNodes(LineCursor& in, ImportedModel& m) {
  // A model the program cannot hold is refused before its cells are read.
  constexpr auto kMostNodes = static_cast<std::size_t>(kMaxModelCells) + 2;
  m.XNodes = in.Numbers(2, "x nodes", kMostNodes);
  m.ZNodes = in.Numbers(2, "z nodes", kMostNodes);
  // Cells are counted in 64 bits so the product cannot overflow before the comparison; 101 x nodes
  // and 51 z nodes give 5000 cells.
  const long long cells = static_cast<long long>(m.XNodes.size() - 1) * static_cast<long long>(m.ZNodes.size() - 1);
  if (m.XNodes.size() >= kMostNodes || m.ZNodes.size() >= kMostNodes || cells > kMaxModelCells) {
    throw LayoutError{in.Line(), "the model has more than the " + std::to_string(kMaxModelCells) +
                                     " cells the program can hold"};
  }
}

int Columns(const ImportedModel& m) { return m.XNodes.Length() - 1; }
int Rows(const ImportedModel& m) { return m.ZNodes.Length() - 1; }

// C lines of one entry per row; a longer line keeps its first entries.
ararofdoubleM ReadCellLines(LineCursor& in, const ImportedModel& m, const char* what) {
  ararofdoubleM cells;
  for (int c = 0; c < Columns(m); ++c) {
    // One line per column with a value per row, giving [column][row]; 4 x nodes and 3 z nodes mean
    // 3 lines of 2 values.
    arofdoubleM line = in.Numbers(Rows(m), what, static_cast<std::size_t>(Rows(m)));
    line.resize(static_cast<std::size_t>(Rows(m)));
    cells.push_back(line);
  }
  return cells;
}

ararofboolM ReadFixedLines(LineCursor& in, const ImportedModel& m) {
  const ararofdoubleM numbers = ReadCellLines(in, m, "fixed cells");
  ararofboolM fixed;
  for (const arofdoubleM& column : numbers) {
    arofboolM flags;
    for (double v : column) flags.push_back(v != 0.0);
    fixed.push_back(flags);
  }
  return fixed;
}

// (half-space, minimum, maximum[, stretch])
void ReadHalfMinMax(LineCursor& in, ImportedModel& m, int part, bool withStretch) {
  const arofdoubleM n = in.Numbers(3, "scale line");
  m.HalfSpace[part] = n[0];
  m.ScaleMin[part] = n[1];
  m.ScaleMax[part] = n[2];
  if (withStretch && n.size() >= 4) m.ReliefStretch = n[3];
}

void ReadIgm(LineCursor& in, ImportedModel& m, std::size_t model) {
  // Both words appearing anywhere from the second line on make a two-part model.
  const bool grav = in.Find(1, {"grav"}).has_value();
  const bool mag = in.Find(1, {"mag"}).has_value();
  m.Parts = grav && mag ? 2 : 1;
  if (const auto top = in.Find(0, {"topo"})) {
    const auto end = in.Find(*top + 1, {"topo"});
    // The relief lies between the first topo line and the next one, or the end of the file when
    // there is no second.
    m.Relief = ReliefBetween(in, *top, end.value_or(in.size()));
  }
  in.MoveTo(model + 1);
  ReadNodes(in, m);
  arofdoubleM scale = in.Numbers(2, "scale line");
  m.ScaleMin[0] = scale[0];
  m.ScaleMax[0] = scale[1];
  if (scale.size() >= 4) m.ReliefStretch = scale[3];
  m.Values[0] = ReadCellLines(in, m, "values");
  // One line per column follows the values and is passed over unread.
  in.Skip(static_cast<std::size_t>(Columns(m)));
  if (m.Parts == 2) {
    scale = in.Numbers(2, "scale line");
    m.ScaleMin[1] = scale[0];
    m.ScaleMax[1] = scale[1];
    m.Values[1] = ReadCellLines(in, m, "values");
    in.Skip(static_cast<std::size_t>(Columns(m)));
    m.Fixed = ReadFixedLines(in, m);
  }
  // The second caption is always kSigma; the first is kSigma only when gravity appears without
  // magnetic data.
  m.Caption = {grav && !mag ? kSigma : kChi, kSigma};
}

void ReadO2dOrCht(LineCursor& in, ImportedModel& m, std::size_t model, bool cht) {
  m.Parts = in.Contains(0, "eta") ? 2 : 1;
  if (const auto top = in.Find(0, {"topo"}); top && *top < model) m.Relief = ReliefBetween(in, *top, model);
  in.MoveTo(model + 1);
  // .cht has its nodes before the scale line; .o2d has the scale line first, then the nodes and
  // one skipped line.
  if (cht) {
    ReadNodes(in, m);
    ReadHalfMinMax(in, m, 0, true);
  } else {
    ReadHalfMinMax(in, m, 0, true);
    ReadNodes(in, m);
    in.Skip(1);
  }
  m.Values[0] = ReadCellLines(in, m, "values");
  m.Fixed = ReadFixedLines(in, m);
  if (m.Parts == 2) {
    ReadHalfMinMax(in, m, 1, false);
    m.Values[1] = ReadCellLines(in, m, "values");
  }
}

void ReadM2d(LineCursor& in, ImportedModel& m, std::size_t model) {
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    // Every line holding '{' gives a relief point from the numbers on the line after it, anywhere
    // in the file.
    if (in[i].find('{') == std::string::npos) continue;
    const arofdoubleM n = LeadingNumbers(in[i + 1], 2);
    if (n.size() >= 2) m.Relief.push_back(TComplexD{n[0], n[1]});
  }
  in.MoveTo(model + 1);
  ReadHalfMinMax(in, m, 0, true);
  ReadNodes(in, m);
  in.Skip(1);
  m.Values[0] = ReadCellLines(in, m, "values");
  m.Fixed = ReadFixedLines(in, m);
}

void ReadSp2OrSt(LineCursor& in, ImportedModel& m, bool st) {
  const auto model = st ? in.Find(0, {"mdl", "model"}) : in.Find(0, {"mdl"});
  if (!model) throw LayoutError{static_cast<int>(in.size()) + 1, "no model block"};
  if (const auto top = in.Find(0, {"topo"})) {
    const auto end = st ? in.Find(*top + 1, {"mdl", "model"}) : in.Find(*top + 1, {"mdl", "config"});
    m.Relief = ReliefBetween(in, *top, end.value_or(in.size()));
  }
  in.MoveTo(*model + 1);
  ReadNodes(in, m);
  // The three leading numbers come in a different order: half-space, minimum, maximum for .st, and
  // minimum, maximum, half-space for .sp2.
  const arofdoubleM n = in.Numbers(3, "scale line");
  if (st) {
    m.HalfSpace[0] = n[0];
    m.ScaleMin[0] = n[1];
    m.ScaleMax[0] = n[2];
  } else {
    m.ScaleMin[0] = n[0];
    m.ScaleMax[0] = n[1];
    m.HalfSpace[0] = n[2];
  }
  if (n.size() >= 4) m.ReliefStretch = n[3];
  m.Values[0] = ReadCellLines(in, m, "values");
  in.Skip(static_cast<std::size_t>(Columns(m)));
  m.Fixed = ReadFixedLines(in, m);
  if (st) m.Caption[0] = kVolt;
}

void Scale(arofdoubleM& values, double factor) {
  for (double& v : values) v *= factor;
}

void ApplyUnits(ImportedModel& m, const std::string& extension, bool kiva) {
  double factor = 1.0;
  // An .m2d node at 2.5 becomes 2500 outside kiva2d, and an .o2d node at 1500 becomes 1.5 inside
  // it; values and scales stay as read.
  if (extension == ".m2d" && !kiva) factor = 1000.0;
  if (extension != ".m2d" && kiva) factor = 0.001;
  if (factor == 1.0) return;
  Scale(m.XNodes, factor);
  Scale(m.ZNodes, factor);
  for (TComplexD& p : m.Relief) {
    p.re *= factor;
    p.im *= factor;
  }
}

}  // namespace

ImportModelResult ReadImportModel(const QString& fileName, const QString& programName) {
  const TextLines lines = ReadTextLines(fileName);
  LineCursor in(lines);
  const auto model = in.Find(0, {"model", "mdl"});
  if (!model) return {std::nullopt, QStringLiteral("No model data in the file")};
  const std::string extension = LowerAscii(QFileInfo(fileName).suffix().prepend(QLatin1Char('.')).toStdString());
  ImportedModel m;
  // By default the first part is logarithmic and the captions are kRho and kEta; .igm and .st make
  // both parts linear.
  m.Logarithmic = {true, false};
  m.Caption = {kRho, kEta};
  try {
    if (extension == ".igm") {
      m.Logarithmic = {false, false};
      ReadIgm(in, m, *model);
    } else if (extension == ".o2d" || extension == ".cht") {
      ReadO2dOrCht(in, m, *model, extension == ".cht");
    } else if (extension == ".m2d") {
      // .m2d is read from the first line holding "model" only, so a file tagged just "mdl" passes
      // the first search but fails here.
      const auto lower = in.Find(0, {"model"});
      if (!lower) throw LayoutError{static_cast<int>(lines.size()) + 1, "no model block"};
      ReadM2d(in, m, *lower);
    } else if (extension == ".sp2" || extension == ".st") {
      if (extension == ".st") m.Logarithmic = {false, false};
      ReadSp2OrSt(in, m, extension == ".st");
    } else {
      return {std::nullopt, QStringLiteral("%1: not a model file of a known layout").arg(fileName)};
    }
  } catch (const LayoutError& error) {
    return {std::nullopt, QStringLiteral("Error in model file %1, line %2: %3")
                              .arg(fileName)
                              .arg(error.line)
                              .arg(QString::fromStdString(error.what))};
  }
  // The program counts as kiva2d when its lower-cased file name contains that word.
  ApplyUnits(m, extension, QFileInfo(programName).fileName().toLower().contains(QStringLiteral("kiva2d")));
  return {std::move(m), QString()};
}

std::optional<arofcomplexM> ReadImportCurve(const QString& fileName) {
  arofcomplexM curve;
  for (std::string_view line : ReadTextLines(fileName)) {
    const arofdoubleM n = LeadingNumbers(line, 2);
    if (n.size() >= 2) curve.push_back(TComplexD{n[0], n[1]});
  }
  if (curve.size() < 2) return std::nullopt;
  return curve;
}

}  // namespace halvex
