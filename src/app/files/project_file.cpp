#include "app/files/project_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <QFileInfo>

#include "app/files/profile_rows.h"
#include "app/files/text_file.h"
#include "engine/base/errors.h"
#include "engine/numerics/interpolation.h"
#include "engine/text/line_parsers.h"
#include "engine/parallel/memory_budget.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// Model lines keep two digits, more for small values, as the toolkit's
// adaptive formatter gives them.
constexpr int kModelDigits = 2;

// The writers put a value that is not a number as "NAN", "+Inf" or "-Inf"
// (data rows) and NoValue as "*" (model lines); ReadRowValue reads them
// as numbers, which keeps every later number of the row in its column.
arofdoubleM ParseRow(std::string_view line) {
  // Token by token without a list of them: a row may be a whole file long.
  arofdoubleM values;
  ForEachToken(line, [&values](std::string_view token) {
    if (const std::optional<double> value = ReadRowValue(token)) values.push_back(*value);
    return true;
  });
  return values;
}

// The numbers of a row in (first, second) pairs; an odd last one is dropped.
arofcomplexM ParsePairs(std::string_view line) {
  const arofdoubleM numbers = ParseRow(line);
  arofcomplexM pairs;
  for (int i = 0; i + 1 < numbers.Length(); i += 2) {
    pairs.push_back(TComplexD{numbers[i], numbers[i + 1]});
  }
  return pairs;
}

// Tags are lower case; lines are compared in any case without a copy.
bool Contains(std::string_view line, std::string_view tag) { return ContainsNoCase(line, tag); }

// Reads a file's lines one by one, lines past the end reading as empty.
class LineCursor {
 public:
  explicit LineCursor(const TextLines& lines) : lines_(lines) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::string_view Next() {
    if (next_ < lines_.size()) return lines_[next_++];
    overran_ = true;
    return {};
  }
  // A line past the end of the file was asked for.
  bool Overran() const { return overran_; }
  // The number (from 1) of the line Next gave last.
  long long LineNumber() const { return static_cast<long long>(next_); }
  // Moves past the first line whose lower case holds every tag; false when
  // the file ends first.
  template <class... Tags>
  bool SkipPast(Tags... tags) {
    while (!AtEnd()) {
      const std::string_view lower = Next();
      if ((Contains(lower, tags) && ...)) return true;
    }
    return false;
  }

 private:
  const TextLines& lines_;
  std::size_t next_ = 0;
  bool overran_ = false;
};

// Collects what the reader must tell the user about one file. Readers
// called without a window pass none.
class ReadNotes {
 public:
  ReadNotes() = default;
  ReadNotes(QString fileName, QStringList& notes)
      : file_(QFileInfo(fileName).fileName()), notes_(&notes) {}
  // Format holds %1 for the file's name and %2... for Args.
  template <class... Args>
  void Add(const QString& format, const Args&... args) const {
    if (notes_ != nullptr) notes_->append(format.arg(file_, Text(args)...));
  }

 private:
  static QString Text(const QString& text) { return text; }
  static QString Text(long long number) { return QString::number(number); }

  QString file_;
  QStringList* notes_ = nullptr;
};

QString DataBlockName(std::string_view kind) {
  return kind == "mag" ? QStringLiteral("magnetic data") : QStringLiteral("gravity data");
}

// Rows a reader left out, each with its line and reason, told to the user
// in one note per block. A block of many bad rows names the first few.
class LeftOutRows {
 public:
  void Add(long long line, std::string_view text, const std::string& problem) {
    ++count_;
    if (count_ > kNamed) return;
    const std::size_t first = std::min(text.find_first_not_of(" \t"), text.size());
    text.remove_prefix(first);
    std::string shown(text.substr(0, std::min<std::size_t>(text.size(), kShownText)));
    if (shown.size() < text.size()) shown += "...";
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ')) shown.pop_back();
    listed_ << QStringLiteral("line %1 \"%2\" (%3)")
                   .arg(line)
                   .arg(QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())),
                        QString::fromStdString(problem));
  }
  // Block names what the rows are ("magnetic data", "relief"); a save
  // writes the project without the rows when Saved says so.
  void Tell(const ReadNotes& notes, const QString& block, bool saved) const {
    if (count_ == 0) return;
    const QString consequence =
        !saved ? QString()
               : count_ == 1 ? QStringLiteral(" A save writes the project without it.")
                             : QStringLiteral(" A save writes the project without them.");
    QString rows = listed_.join(QStringLiteral("; "));
    if (count_ > kNamed) rows += QStringLiteral("; and %1 more").arg(count_ - kNamed);
    notes.Add(QStringLiteral("%2 row%3 of the %4 of %1 %5 left out: %6.%7"), count_,
              QString(count_ == 1 ? QString() : QStringLiteral("s")), block,
              QString(count_ == 1 ? QStringLiteral("was") : QStringLiteral("were")), rows, consequence);
  }

 private:
  static constexpr long long kNamed = 5;
  static constexpr std::size_t kShownText = 60;
  long long count_ = 0;
  QStringList listed_;
};

// A set of more stations than the program can compute with is refused as
// a whole: a part of it would be a different survey.
bool RefuseOversizedSet(const tdata& data, std::string_view kind, const ReadNotes& notes) {
  const long long most = MaxStationsPerSet();
  if (data.Length() <= most) return false;
  const double physical = static_cast<double>(PhysicalMemoryBytes());
  notes.Add(QStringLiteral("The %2 of %1 hold more than %3 stations, more than the program can "
                           "compute with: their inversion needs more than %4 of memory, and this "
                           "machine has %5, of which the program takes at most half. They were "
                           "not read."),
            DataBlockName(kind), most,
            QString::fromStdString(MegabytesText(DataSpaceBytes(static_cast<double>(most) + 1.0))),
            QString::fromStdString(MegabytesText(physical)));
  return true;
}

bool ReadDataBlock(const TextLines& lines, std::string_view kind, tdata& data,
                   const ReadNotes& notes = {}) {
  LineCursor in(lines);
  // A start tag on the last line opens no block.
  if (!in.SkipPast("start_d", kind) || in.AtEnd()) return false;
  tdata read;
  LeftOutRows leftOut;
  bool ended = false;
  while (!in.AtEnd() && !ended) {
    const std::string_view line = in.Next();
    ended = Contains(line, "end_d") && Contains(line, kind);
    tstation station;
    const RowReading row = ReadStationRow(line, station);
    if (row.isText) continue;
    // The end tag's own line may carry a row; only its numbers count.
    if (!row.problem.empty()) {
      if (!ended) leftOut.Add(in.LineNumber(), line, row.problem);
      continue;
    }
    read.push_back(station);
    if (RefuseOversizedSet(read, kind, notes)) {
      data.clear();
      return false;
    }
  }
  leftOut.Tell(notes, DataBlockName(kind), true);
  data = std::move(read);
  if (data.empty()) return false;
  if (!ended) {
    notes.Add(QStringLiteral("The %2 block of %1 has no end tag \"end_d_%3\": it was read to the "
                             "end of the file, rows of later blocks included."),
              DataBlockName(kind),
              QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())));
  }
  return true;
}

// Index of the last word that contains Fragment, or -1.
int LastWordWith(const arofstrM& words, std::string_view fragment) {
  for (int i = words.Length() - 1; i >= 0; --i) {
    if (Contains(words[i], fragment)) return i;
  }
  return -1;
}

bool ReadColumnData(Project& project, const TextLines& lines, std::string_view kind,
                    tdata& data, const ReadNotes& notes = {}) {
  LineCursor in(lines);
  std::string_view header;
  for (;;) {
    if (in.AtEnd()) return false;
    header = in.Next();
    if (Contains(header, kind)) break;
  }
  const arofstrM words = SplitWords(header, 0);
  const int valueColumn = LastWordWith(words, kind);
  const int positionColumn = LastWordWith(words, "dis");
  if (valueColumn < 0 || positionColumn < 0) return false;
  data.clear();
  LeftOutRows leftOut;
  while (!in.AtEnd()) {
    const std::string_view line = in.Next();
    tstation station;
    const RowReading row = ReadColumnRow(line, positionColumn, valueColumn, station);
    if (row.isText) continue;
    if (!row.problem.empty()) {
      leftOut.Add(in.LineNumber(), line, row.problem);
      continue;
    }
    data.push_back(station);
    if (RefuseOversizedSet(data, kind, notes)) {
      data.clear();
      return false;
    }
  }
  leftOut.Tell(notes, DataBlockName(kind), false);
  if (data.empty()) return false;
  project.ColumnDataLoaded = true;
  return true;
}

bool ReadReliefBlock(Project& project, const TextLines& lines, arofcomplexM& topo,
                     const ReadNotes& notes = {}) {
  project.RelativeHeights = false;
  LineCursor in(lines);
  for (;;) {
    if (in.AtEnd()) return false;
    const std::string_view lower = in.Next();
    if (Contains(lower, "start_topo")) {
      project.RelativeHeights = Contains(lower, "#");
      break;
    }
  }
  topo.clear();
  project.ReliefXs.clear();
  project.ReliefZs.clear();
  LeftOutRows leftOut;
  bool ended = false;
  do {
    const std::string_view line = in.Next();
    ended = Contains(line, "end_topo");
    TComplexD point;
    const RowReading row = ReadReliefRow(line, point);
    if (row.isText) continue;
    if (!row.problem.empty()) {
      if (!ended) leftOut.Add(in.LineNumber(), line, row.problem);
      continue;
    }
    topo.push_back(point);
  } while (!ended && !in.AtEnd());
  leftOut.Tell(notes, QStringLiteral("relief"), true);
  // The relief is a function of the position: its points are taken in
  // the order of x, whatever order the file lists them in.
  std::stable_sort(topo.begin(), topo.end(),
                   [](const TComplexD& a, const TComplexD& b) { return a.re < b.re; });
  for (const TComplexD& point : topo) {
    project.ReliefXs.push_back(point.re);
    project.ReliefZs.push_back(point.im);
  }
  if (!ended) {
    notes.Add(QStringLiteral("The relief block of %1 has no end tag \"end_topo\": the relief was "
                             "left out."));
  }
  return ended && !topo.empty();
}

bool ReadConfigBlock(Project& project, const TextLines& lines, const ReadNotes& notes = {}) {
  LineCursor in(lines);
  if (!in.SkipPast("start_config")) return false;
  bool rowFound = false;
  bool ended = false;
  while (!ended && !in.AtEnd()) {
    const std::string_view line = in.Next();
    const arofdoubleM numbers = ParseRow(line);
    if (numbers.size() >= 4) {
      project.Inclination = RoundHalfEvenInt(numbers[0]);
      project.Declination = RoundHalfEvenInt(numbers[1]);
      project.Azimuth = RoundHalfEvenInt(numbers[2]);
      project.NormalField = numbers[3];
      rowFound = true;
    }
    ended = Contains(line, "end_config");
  }
  if (!ended) {
    notes.Add(QStringLiteral("The configuration block of %1 has no end tag \"end_config\": the "
                             "observation settings are asked for."));
  } else if (!rowFound) {
    notes.Add(QStringLiteral("The configuration block of %1 holds no row of four numbers: the "
                             "observation settings are asked for."));
  }
  return ended && rowFound;
}

// One mode part of the model block: scale line, value lines, limit lines.
void ReadModePart(Project& project, LineCursor& in, int mode, int columns) {
  const auto m = static_cast<std::size_t>(mode);
  arofdoubleM scale = ParseRow(in.Next());
  if (scale.size() < 4) {
    scale.resize(4);
    scale[3] = 1.0;
  }
  project.ModeScale[m] = scale;
  for (int c = 0; c < columns; ++c) project.ModeValues[m].push_back(ParseRow(in.Next()));
  for (int c = 0; c < columns; ++c) project.ModeLimits[m].push_back(ParsePairs(in.Next()));
}

template <class T>
bool FitTo(DynArray<DynArray<T>>& cells, int columns, int rows, const T& fill) {
  bool changed = cells.Length() != columns;
  cells.resize(static_cast<std::size_t>(columns));
  for (DynArray<T>& column : cells) {
    if (column.Length() == rows) continue;
    changed = true;
    column.vector().resize(static_cast<std::size_t>(rows), fill);
  }
  return changed;
}

// A model block whose counts disagree with its mesh is padded (half-space
// value, no limits, free cells) or cut to the mesh, so the section is
// never written outside its cells and most of a damaged block survives.
bool FitModelToMesh(Project& project, int columns, int rows) {
  bool repaired = false;
  for (int mode : {kMagneticMode, kGravityMode}) {
    const auto m = static_cast<std::size_t>(mode);
    if (!(mode == kMagneticMode ? project.HasMag : project.HasGrav)) continue;
    repaired |= FitTo(project.ModeValues[m], columns, rows, project.ModeScale[m][2]);
    repaired |= FitTo(project.ModeLimits[m], columns, rows, TComplexD{});
  }
  repaired |= FitTo(project.FileFixed, columns, rows, BoolByte{0});
  return repaired;
}

// Node positions that bound cells: numbers, each beyond the one before.
// Equal neighbours are taken: the mesh may hold a line of zero width, and
// layers thinner than the file's short numbers are written equal. Refusing
// them would lose a saved model.
bool Ascending(const arofdoubleM& nodes) {
  for (int i = 0; i < nodes.Length(); ++i) {
    if (!std::isfinite(nodes[i])) return false;
    if (i > 0 && nodes[i] < nodes[i - 1]) return false;
  }
  return nodes.Length() >= 2 && nodes[nodes.Length() - 1] > nodes[0];
}

// The mesh of a model block, checked before a single cell is allocated: a
// mesh without cells, in disorder, or larger than the program can hold
// gives way to the default mesh.
bool AcceptModelMesh(const Project& project, const ReadNotes& notes) {
  const arofdoubleM& x = project.FileXNodes;
  const arofdoubleM& z = project.FileZNodes;
  if (x.size() < 2 || z.size() < 2) {
    notes.Add(QStringLiteral("The model block of %1 has no mesh of at least two x and two z "
                             "nodes: the project opens with the default mesh."));
    return false;
  }
  const long long cells = static_cast<long long>(x.size() - 1) * static_cast<long long>(z.size() - 1);
  if (cells > kMaxModelCells) {
    notes.Add(QStringLiteral("The model of %1 has %2 x %3 = %4 cells, more than the %5 the program "
                             "can hold: the project opens with the default mesh."),
              static_cast<long long>(x.size() - 1), static_cast<long long>(z.size() - 1), cells,
              kMaxModelCells);
    return false;
  }
  if (!Ascending(x) || !Ascending(z)) {
    notes.Add(QStringLiteral("The mesh nodes of the model block of %1 are not numbers in ascending "
                             "order: the project opens with the default mesh."));
    return false;
  }
  return true;
}

bool ReadModelBlock(Project& project, const TextLines& lines, const ReadNotes& notes = {}) {
  LineCursor in(lines);
  project.FileModelRepaired = false;
  if (!in.SkipPast("mdl_descr")) return false;
  project.FileXNodes = ParseRow(in.Next());
  project.FileZNodes = ParseRow(in.Next());
  if (!AcceptModelMesh(project, notes)) return false;
  const int columns = project.FileXNodes.Length() - 1;
  const int rows = project.FileZNodes.Length() - 1;
  for (auto& values : project.ModeValues) values.clear();
  for (auto& limits : project.ModeLimits) limits.clear();
  if (project.HasMag) ReadModePart(project, in, kMagneticMode, columns);
  if (project.HasGrav) ReadModePart(project, in, kGravityMode, columns);
  project.FileFixed.clear();
  for (int c = 0; c < columns; ++c) {
    const arofintM numbers = ParseIntLine(in.Next(), 0);
    arofboolM flags(numbers.size());
    for (int r = 0; r < numbers.Length(); ++r) flags[r] = numbers[r] != 0 ? 1 : 0;
    project.FileFixed.push_back(flags);
  }
  project.FileModelRepaired = FitModelToMesh(project, columns, rows);
  if (in.Overran()) {
    notes.Add(QStringLiteral("The model block of %1 ends before its last line: the cells it does "
                             "not reach take the half-space value."));
  } else if (project.FileModelRepaired) {
    notes.Add(QStringLiteral("The model block of %1 does not fit its mesh of %2 x %3 cells: it "
                             "was cut or filled to fit."),
              static_cast<long long>(columns), static_cast<long long>(rows));
  }
  return true;
}

bool IsColumnDataFile(const QString& fileName) {
  return fileName.toLower().endsWith(QStringLiteral(".dat"));
}

double HighestElevation(const arofcomplexM& relief) {
  double highest = relief[0].im;
  for (const TComplexD& point : relief) highest = std::max(highest, point.im);
  return highest;
}

// --- writing ---

void AppendReal(std::string& line, double value) {
  if (!line.empty()) line += ' ';
  line += FormatReal23(value);
}

// Calculated, when not empty, holds the value of every station in place of
// its record's.
void WriteDataBlock(std::string& out, const tdata& data, std::string_view kind, bool observed,
                    const arofdoubleM& calculated) {
  if (!calculated.empty() && calculated.Length() != data.Length()) {
    throw IndexError(data.Length() - 1, calculated.Length());
  }
  out += "start_d_" + std::string(kind) + kLineEnd;
  for (int i = 0; i < data.Length(); ++i) {
    const tstation& station = data[i];
    const double value = observed              ? station.Observed
                         : calculated.empty() ? station.Calculated
                                              : calculated[i];
    std::string row;
    AppendReal(row, station.X);
    AppendReal(row, value);
    AppendReal(row, station.Elev);
    AppendReal(row, station.Weight);
    out += row + kLineEnd;
  }
  out += "end_d_" + std::string(kind) + kLineEnd;
}

void WriteReliefBlock(std::string& out, const Project& project) {
  out += std::string(project.RelativeHeights ? "start_topo#" : "start_topo") + kLineEnd;
  for (const TComplexD& point : project.ReliefPoints) {
    std::string row;
    AppendReal(row, point.re);
    AppendReal(row, point.im);
    out += row + kLineEnd;
  }
  out += std::string("end_topo") + kLineEnd;
}

void WriteConfigBlock(std::string& out, const Project& project) {
  out += std::string("start_config") + kLineEnd;
  out += std::to_string(project.Inclination) + ' ' + std::to_string(project.Declination) + ' ' +
         std::to_string(project.Azimuth) + ' ' + FormatReal23(project.NormalField) + kLineEnd;
  out += std::string("end_config") + kLineEnd;
}

void WriteModePart(std::string& out, const Project& project, int mode) {
  const auto m = static_cast<std::size_t>(mode);
  out += FloatArrayToStr(project.ModeScale[m], "", kModelDigits, true) + kLineEnd;
  for (const arofdoubleM& column : project.ModeValues[m]) {
    out += FloatArrayToStr(column, "", kModelDigits, true) + kLineEnd;
  }
  for (const arofcomplexM& column : project.ModeLimits[m]) {
    out += PointsToStr(column, "", kModelDigits, true) + kLineEnd;
  }
}

// Fixed flags as 0 and 1, one line per column of the written model; a
// column the fixed array lacks is written free.
void WriteFixedLines(std::string& out, const ararofdoubleM& values, const ararofboolM& fixed) {
  for (int c = 0; c < values.Length(); ++c) {
    std::string line;
    for (int r = 0; r < values[c].Length(); ++r) {
      const bool isFixed = c < fixed.Length() && r < fixed[c].Length() && fixed[c][r] != 0;
      if (r > 0) line += ' ';
      line += isFixed ? '1' : '0';
    }
    out += line + kLineEnd;
  }
}

void WriteModelBlock(std::string& out, const Project& project, const SectionModelArrays& section) {
  out += std::string("mdl_descr") + kLineEnd;
  out += FloatArrayToStr(section.XNodes, "", kModelDigits, true) + kLineEnd;
  out += FloatArrayToStr(section.ZNodes, "", kModelDigits, true) + kLineEnd;
  const int first = (project.HasMag || !project.HasGrav) ? kMagneticMode : kGravityMode;
  WriteModePart(out, project, first);
  if (project.HasMag && project.HasGrav) WriteModePart(out, project, kGravityMode);
  WriteFixedLines(out, project.ModeValues[static_cast<std::size_t>(first)], section.Fixed);
}

void RefreshModeCopies(Project& project, const SectionModelArrays& section) {
  for (int mode : {kMagneticMode, kGravityMode}) {
    if (!(mode == kMagneticMode ? project.HasMag : project.HasGrav)) continue;
    const bool active = project.FieldMode == mode;
    project.StoreModeModel(mode, active ? section.Values : section.OtherValues,
                           active ? section.Limits : section.OtherLimits);
  }
}

}  // namespace

long long MaxStationsPerSet() {
  static const long long most = MaxStationsFor(PhysicalMemoryBytes());
  return most;
}

bool Opendatafromfile(const QString& fileName, std::string_view kind, tdata& data) {
  return ReadDataBlock(ReadTextLines(fileName), kind, data);
}

bool OpenColumnData(Project& project, const QString& fileName, std::string_view kind,
                    tdata& data) {
  return ReadColumnData(project, ReadTextLines(fileName), kind, data);
}

bool Opentopofromfile(Project& project, const QString& fileName, arofcomplexM& topo) {
  return ReadReliefBlock(project, ReadTextLines(fileName), topo);
}

bool OpenConfigfromfile(Project& project, const QString& fileName) {
  return ReadConfigBlock(project, ReadTextLines(fileName));
}

bool Openmodelfromfile(Project& project, const QString& fileName) {
  return ReadModelBlock(project, ReadTextLines(fileName));
}

std::optional<tstation> ConvertStationHeights(Project& project) {
  if (!project.HasRelief || project.ReliefPoints.empty()) return std::nullopt;
  const arofcomplexM& relief = project.ReliefPoints;
  project.ReliefMax = HighestElevation(relief);
  tdata* const sets[] = {&project.GravData, &project.MagData};
  if (project.RelativeHeights) {
    for (tdata* set : sets) {
      for (tstation& s : *set) s.Depth = project.ReliefMax - InterpPoints(relief, s.X) + s.Depth;
    }
    return std::nullopt;
  }
  // A station below the ground cannot carry an elevation: then the file
  // holds depths already and every value stays as read.
  for (const tdata* set : sets) {
    for (const tstation& s : *set) {
      if (InterpPoints(relief, s.X) > s.Depth) return s;
    }
  }
  for (tdata* set : sets) {
    for (tstation& s : *set) s.Depth = project.ReliefMax - s.Depth;
  }
  return std::nullopt;
}

namespace {

// Stations that lie below the ground at their position: without relief
// the ground is the top of the model (depth 0).
int StationsBelowGround(const Project& project) {
  const bool relief = project.HasRelief && !project.ReliefPoints.empty();
  int below = 0;
  for (const tdata* set : {&project.GravData, &project.MagData}) {
    for (const tstation& s : *set) {
      const double ground = relief ? project.ReliefMax - InterpPoints(project.ReliefPoints, s.X) : 0.0;
      if (s.Depth > ground + 1e-9 * std::max(1.0, std::fabs(ground))) ++below;
    }
  }
  return below;
}

QString Number(double value) { return QString::fromStdString(FloatToStrAuto(6, true, value)); }

QString NoObservationsReason(bool columnData) {
  if (columnData) {
    return QStringLiteral("no header line names a position column (\"dis...\") and a \"mag\" or "
                          "\"grav\" column with rows of numbers below it.");
  }
  return QStringLiteral("it holds no observation block (a line \"start_d_mag\" or "
                        "\"start_d_grav\" followed by rows of at least three numbers).");
}

bool ReadAllBlocks(Project& project, const TextLines& lines, const QString& fileName,
                   QString* failure) {
  project.FileNotes.clear();
  const ReadNotes notes(fileName, project.FileNotes);
  tdata grav;
  tdata mag;
  bool hasGrav = false;
  bool hasMag = false;
  const bool columnData = IsColumnDataFile(fileName);
  if (columnData) {
    hasGrav = ReadColumnData(project, lines, "grav", grav, notes);
    hasMag = ReadColumnData(project, lines, "mag", mag, notes);
  } else {
    hasGrav = ReadDataBlock(lines, "grav", grav, notes);
    hasMag = ReadDataBlock(lines, "mag", mag, notes);
  }
  if (!hasGrav && !hasMag) {
    if (failure != nullptr) {
      *failure = project.FileNotes.isEmpty() ? NoObservationsReason(columnData)
                                             : project.FileNotes.join(QLatin1Char(' '));
    }
    return false;
  }

  project.ReliefMax = 0.0;
  project.HasGrav = hasGrav;
  project.HasMag = hasMag;
  project.GravData = hasGrav ? std::move(grav) : tdata{};
  project.MagData = hasMag ? std::move(mag) : tdata{};
  project.HasRelief = ReadReliefBlock(project, lines, project.ReliefPoints, notes);
  project.FileHasConfig = ReadConfigBlock(project, lines, notes);
  project.FileHasModel = ReadModelBlock(project, lines, notes);
  if (!project.HasRelief) project.ReliefPoints.clear();
  const std::optional<tstation> belowRelief = ConvertStationHeights(project);
  if (belowRelief) {
    // The one rule that changes what every height means is said, with the
    // station that decided it, before anything is computed from it.
    const tstation& s = *belowRelief;
    notes.Add(QStringLiteral("The station heights of %1 were taken as depths below the highest "
                             "relief point, not as elevations: the station at x = %2 m has the "
                             "height %3 m, below the ground there (%4 m)."),
              Number(s.X), Number(s.Elev), Number(InterpPoints(project.ReliefPoints, s.X)));
  }
  // Column data get their heights when the project is installed.
  if (!project.ColumnDataLoaded && !belowRelief) {
    if (const int below = StationsBelowGround(project); below > 0) {
      notes.Add(QStringLiteral("%2 of the stations of %1 lie below the ground."),
                static_cast<long long>(below));
    }
  }
  return true;
}

}  // namespace

bool ReadProjectText(Project& project, const TextLines& lines, const QString& fileName,
                     QString* failure) {
  // The blocks are read into a copy: a value the project cannot hold (a
  // field angle beyond the integer range, say) raises part way through,
  // and the open project must then stay whole rather than half replaced.
  Project staged = project;
  if (!ReadAllBlocks(staged, lines, fileName, failure)) return false;
  project = std::move(staged);
  return true;
}

bool ReadProjectFile(Project& project, const QString& fileName, QString* failure) {
  QString reason;
  const TextLines lines = ReadTextLines(fileName, reason);
  if (reason.isEmpty() && LooksBinary(lines)) {
    reason = QStringLiteral("this is not a text file.");
  }
  if (!reason.isEmpty()) {
    if (failure != nullptr) *failure = reason;
    return false;
  }
  return ReadProjectText(project, lines, fileName, failure);
}

bool LoadProjectData(Project& project, const QString& fileName, bool openInModelingMode,
                     QString* failure) {
  project.ColumnDataLoaded = false;
  if (!ReadProjectFile(project, fileName, failure)) return false;
  project.CurrentFile = fileName;
  project.BuildXPositions();
  project.HasObserved = !openInModelingMode;
  project.ProjectReady = false;
  project.FieldMode = project.HasMag ? kMagneticMode : kGravityMode;
  // Column data carry no heights (their depths read as 0): taking the
  // sensor heights from them would put every station on the ground, on the
  // corners of the cells, where the field cannot be computed. They keep
  // the sensor heights the project has.
  if (project.ColumnDataLoaded) return true;
  if (!project.MagData.empty()) project.MagHeight = std::fabs(project.MagData[0].Depth);
  if (!project.GravData.empty()) project.GravHeight = std::fabs(project.GravData[0].Depth);
  return true;
}

void ApplyColumnDataHeights(Project& project) {
  if (!project.ColumnDataLoaded) return;
  for (tstation& s : project.MagData) s.Depth = s.Elev = -project.MagHeight;
  for (tstation& s : project.GravData) s.Depth = s.Elev = -project.GravHeight;
}

std::string ProjectFileText(Project& project, bool observed, bool withModel,
                            const SectionModelArrays& section, const ModeCalculated* calculated) {
  const ModeCalculated ownValues;
  const ModeCalculated& values = calculated != nullptr ? *calculated : ownValues;
  RefreshModeCopies(project, section);
  // Observation blocks are written whenever the project has the data, also
  // when its observed values are not in use: a file without them could not
  // be opened again. The observed values then go out as they are.
  std::string out;
  if (project.HasMag) WriteDataBlock(out, project.MagData, "mag", observed, values[kMagneticMode]);
  if (project.HasGrav) WriteDataBlock(out, project.GravData, "grav", observed, values[kGravityMode]);
  if (project.HasRelief && !project.ReliefPoints.empty()) WriteReliefBlock(out, project);
  WriteConfigBlock(out, project);
  if (withModel) WriteModelBlock(out, project, section);
  return out;
}

QString SaveProject(Project& project, const QString& fileName, bool observed, bool withModel,
                    const SectionModelArrays& section, const InvCfgEngineValues& engine,
                    const ModeCalculated* calculated) {
  const std::string out = ProjectFileText(project, observed, withModel, section, calculated);
  const QString error = WriteTextFile(ChangeFileExt(fileName, QStringLiteral(".igm")), out);
  if (!error.isEmpty()) return error;
  return SaveInvCfgfile(project, ChangeFileExt(fileName, QStringLiteral(".cfg")), engine);
}

}  // namespace halvex
