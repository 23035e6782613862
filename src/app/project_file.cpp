#include "app/project_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/text_file.h"
#include "engine/interpolation.h"
#include "engine/line_parsers.h"
#include "engine/no_value.h"
#include "engine/number_text.h"
#include "engine/real_text.h"
#include "engine/round_half_even.h"

namespace halvex {

namespace {

// Model lines keep two digits, more for small values, as the toolkit's
// adaptive formatter gives them.
constexpr int kModelDigits = 2;

// The writers put a value that is not a number as "NAN", "+Inf" or "-Inf"
// (data rows) and NoValue as "*" (model lines). Reading these as numbers
// keeps every later number of the row in its column.
std::optional<double> WrittenSpecialValue(std::string_view token) {
  std::string lower = LowerAscii(std::string(token));
  if (lower == "*") return NoValue;
  if (lower == "nan" || lower == "+nan" || lower == "-nan") return std::nan("");
  if (lower == "inf" || lower == "+inf") return HUGE_VAL;
  if (lower == "-inf") return -HUGE_VAL;
  return std::nullopt;
}

arofdoubleM ParseRow(std::string_view line) {
  arofdoubleM values;
  for (std::string_view token : TokenizeLine(line)) {
    std::optional<double> value = ReadNumberText(token);
    if (!value) value = WrittenSpecialValue(token);
    if (value) values.push_back(*value);
  }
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

bool Contains(const std::string& lowerLine, std::string_view tag) {
  return lowerLine.find(tag) != std::string::npos;
}

// Reads a file's lines one by one, lines past the end reading as empty.
class LineCursor {
 public:
  explicit LineCursor(const TextLines& lines) : lines_(lines) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  const std::string& Next() {
    static const std::string kEmpty;
    return next_ < lines_.size() ? lines_[next_++] : kEmpty;
  }
  // Moves past the first line whose lower case holds every tag; false when
  // the file ends first.
  template <class... Tags>
  bool SkipPast(Tags... tags) {
    while (!AtEnd()) {
      const std::string lower = LowerAscii(Next());
      if ((Contains(lower, tags) && ...)) return true;
    }
    return false;
  }

 private:
  const TextLines& lines_;
  std::size_t next_ = 0;
};

tstation StationFromRow(const arofdoubleM& numbers) {
  tstation station;
  station.X = numbers[0];
  station.Observed = numbers[1];
  station.Depth = station.Elev = numbers[2];
  station.Calculated = 0.0;
  station.Weight = numbers.size() > 3 ? numbers[3] : 1.0;
  return station;
}

bool ReadDataBlock(const TextLines& lines, std::string_view kind, tdata& data) {
  LineCursor in(lines);
  // A start tag on the last line opens no block.
  if (!in.SkipPast("start_d", kind) || in.AtEnd()) return false;
  data.clear();
  while (!in.AtEnd()) {
    const std::string& line = in.Next();
    const arofdoubleM numbers = ParseRow(line);
    if (numbers.size() >= 3) data.push_back(StationFromRow(numbers));
    const std::string lower = LowerAscii(line);
    if (Contains(lower, "end_d") && Contains(lower, kind)) break;
  }
  return !data.empty();
}

// Index of the last word that contains Fragment, or -1.
int LastWordWith(const arofstrM& words, std::string_view fragment) {
  for (int i = words.Length() - 1; i >= 0; --i) {
    if (Contains(LowerAscii(words[i]), fragment)) return i;
  }
  return -1;
}

bool ReadColumnData(Project& project, const TextLines& lines, std::string_view kind,
                    tdata& data) {
  LineCursor in(lines);
  std::string header;
  for (;;) {
    if (in.AtEnd()) return false;
    header = in.Next();
    if (Contains(LowerAscii(header), kind)) break;
  }
  const arofstrM words = SplitWords(header, 0);
  const int valueColumn = LastWordWith(words, kind);
  const int positionColumn = LastWordWith(words, "dis");
  if (valueColumn < 0 || positionColumn < 0) return false;
  const int needed = std::max(valueColumn, positionColumn);
  data.clear();
  while (!in.AtEnd()) {
    const arofdoubleM numbers = ParseRow(in.Next());
    if (numbers.Length() <= needed) continue;
    tstation station;
    station.X = numbers[positionColumn];
    station.Observed = numbers[valueColumn];
    data.push_back(station);
  }
  if (data.empty()) return false;
  project.ColumnDataLoaded = true;
  return true;
}

bool ReadReliefBlock(Project& project, const TextLines& lines, arofcomplexM& topo) {
  project.RelativeHeights = false;
  LineCursor in(lines);
  for (;;) {
    if (in.AtEnd()) return false;
    const std::string lower = LowerAscii(in.Next());
    if (Contains(lower, "start_topo")) {
      project.RelativeHeights = Contains(lower, "#");
      break;
    }
  }
  topo.clear();
  project.ReliefXs.clear();
  project.ReliefZs.clear();
  bool ended = false;
  do {
    const std::string& line = in.Next();
    const arofdoubleM numbers = ParseRow(line);
    if (numbers.size() >= 2) {
      topo.push_back(TComplexD{numbers[0], numbers[1]});
      project.ReliefXs.push_back(numbers[0]);
      project.ReliefZs.push_back(numbers[1]);
    }
    ended = Contains(LowerAscii(line), "end_topo");
  } while (!ended && !in.AtEnd());
  return ended && !topo.empty();
}

bool ReadConfigBlock(Project& project, const TextLines& lines) {
  LineCursor in(lines);
  if (!in.SkipPast("start_config")) return false;
  bool rowFound = false;
  bool ended = false;
  while (!ended && !in.AtEnd()) {
    const std::string& line = in.Next();
    const arofdoubleM numbers = ParseRow(line);
    if (numbers.size() >= 4) {
      project.Inclination = RoundHalfEvenInt(numbers[0]);
      project.Declination = RoundHalfEvenInt(numbers[1]);
      project.Azimuth = RoundHalfEvenInt(numbers[2]);
      project.NormalField = numbers[3];
      rowFound = true;
    }
    ended = Contains(LowerAscii(line), "end_config");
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

bool ReadModelBlock(Project& project, const TextLines& lines) {
  LineCursor in(lines);
  project.FileModelRepaired = false;
  if (!in.SkipPast("mdl_descr")) return false;
  project.FileXNodes = ParseRow(in.Next());
  project.FileZNodes = ParseRow(in.Next());
  // A mesh without a single cell cannot hold a model.
  if (project.FileXNodes.size() < 2 || project.FileZNodes.size() < 2) return false;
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

void WriteDataBlock(std::string& out, const tdata& data, std::string_view kind, bool observed) {
  out += "start_d_" + std::string(kind) + kLineEnd;
  for (const tstation& station : data) {
    std::string row;
    AppendReal(row, station.X);
    AppendReal(row, observed ? station.Observed : station.Calculated);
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

void ConvertStationHeights(Project& project) {
  if (!project.HasRelief || project.ReliefPoints.empty()) return;
  const arofcomplexM& relief = project.ReliefPoints;
  project.ReliefMax = HighestElevation(relief);
  tdata* const sets[] = {&project.GravData, &project.MagData};
  if (project.RelativeHeights) {
    for (tdata* set : sets) {
      for (tstation& s : *set) s.Depth = project.ReliefMax - InterpPoints(relief, s.X) + s.Depth;
    }
    return;
  }
  // A station below the ground cannot carry an elevation: then the file
  // holds depths already and every value stays as read.
  for (const tdata* set : sets) {
    for (const tstation& s : *set) {
      if (InterpPoints(relief, s.X) > s.Depth) return;
    }
  }
  for (tdata* set : sets) {
    for (tstation& s : *set) s.Depth = project.ReliefMax - s.Depth;
  }
}

namespace {

bool ReadAllBlocks(Project& project, const TextLines& lines, const QString& fileName) {
  tdata grav;
  tdata mag;
  bool hasGrav = false;
  bool hasMag = false;
  if (IsColumnDataFile(fileName)) {
    hasGrav = ReadColumnData(project, lines, "grav", grav);
    hasMag = ReadColumnData(project, lines, "mag", mag);
  } else {
    hasGrav = ReadDataBlock(lines, "grav", grav);
    hasMag = ReadDataBlock(lines, "mag", mag);
  }
  if (!hasGrav && !hasMag) return false;

  project.ReliefMax = 0.0;
  project.HasGrav = hasGrav;
  project.HasMag = hasMag;
  project.GravData = hasGrav ? std::move(grav) : tdata{};
  project.MagData = hasMag ? std::move(mag) : tdata{};
  project.HasRelief = ReadReliefBlock(project, lines, project.ReliefPoints);
  project.FileHasConfig = ReadConfigBlock(project, lines);
  project.FileHasModel = ReadModelBlock(project, lines);
  if (!project.HasRelief) project.ReliefPoints.clear();
  ConvertStationHeights(project);
  return true;
}

}  // namespace

bool ReadProjectFile(Project& project, const QString& fileName) {
  // The blocks are read into a copy: a value the project cannot hold (a
  // field angle beyond the integer range, say) raises part way through,
  // and the open project must then stay whole rather than half replaced.
  Project staged = project;
  if (!ReadAllBlocks(staged, ReadTextLines(fileName), fileName)) return false;
  project = std::move(staged);
  return true;
}

bool LoadProjectData(Project& project, const QString& fileName, bool openInModelingMode) {
  project.ColumnDataLoaded = false;
  if (!ReadProjectFile(project, fileName)) return false;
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

QString SaveProject(Project& project, const QString& fileName, bool observed, bool withModel,
                    const SectionModelArrays& section, const InvCfgEngineValues& engine) {
  RefreshModeCopies(project, section);
  // Observation blocks are written whenever the project has the data, also
  // when its observed values are not in use: a file without them could not
  // be opened again. The observed values then go out as they are.
  std::string out;
  if (project.HasMag) WriteDataBlock(out, project.MagData, "mag", observed);
  if (project.HasGrav) WriteDataBlock(out, project.GravData, "grav", observed);
  if (project.HasRelief && !project.ReliefPoints.empty()) WriteReliefBlock(out, project);
  WriteConfigBlock(out, project);
  if (withModel) WriteModelBlock(out, project, section);

  const QString error = WriteTextFile(ChangeFileExt(fileName, QStringLiteral(".igm")), out);
  if (!error.isEmpty()) return error;
  return SaveInvCfgfile(project, ChangeFileExt(fileName, QStringLiteral(".cfg")), engine);
}

}  // namespace halvex
