#include "fuzz_targets.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

#include "app/files/carotage_file.h"
#include "app/project/default_mesh.h"
#include "app/files/import_model_file.h"
#include "app/files/inv_cfg_file.h"
#include "app/project/project.h"
#include "app/files/project_file.h"
#include "app/files/one_d_log.h"
#include "app/files/project_settings.h"
#include "app/files/section_file.h"
#include "app/files/selection_file.h"
#include "app/files/stored_settings.h"
#include "app/files/text_file.h"
#include "chart/chart.h"
#include "chart/custom_series.h"
#include "chart/map_series.h"
#include "chartext/axis_settings_text.h"
#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "chartext/series_settings_text.h"
#include "chartext/settings_text_error.h"
#include "engine/errors.h"
#include "engine/line_parsers.h"
#include "engine/no_value.h"
#include "engine/number_text.h"
#include "engine/real_text.h"
#include "views/dialogs/mesh_construction.h"
#include "views/model_section/model_section_data.h"

namespace halvex::fuzz {
namespace {

void Require(bool condition, const std::string& what) {
  if (!condition) throw FuzzFinding(what);
}

QByteArray Bytes(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Runs Read; the refusals a reader documents (an integer beyond its range,
// a settings word that is no integer) end the input quietly. Returns false
// when Read was refused so.
template <class Read>
bool Refusable(Read&& read) {
  try {
    read();
    return true;
  } catch (const OverflowError&) {
    return false;
  } catch (const SettingsTextError&) {
    return false;
  } catch (const InvCfgError&) {
    return false;
  }
}

// A scratch folder for the readers that take a file name.
QString ScratchFile(const char* stem) {
  static QTemporaryDir folder;
  static unsigned long long counter = 0;
  return folder.filePath(QStringLiteral("%1-%2").arg(QLatin1String(stem)).arg(++counter));
}

void WriteFile(const QString& path, std::string_view bytes) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "scratch file cannot be written");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// --- project files ---

template <class T>
bool FitsGrid(const DynArray<DynArray<T>>& cells, int columns, int rows) {
  if (cells.Length() != columns) return false;
  for (const DynArray<T>& column : cells) {
    if (column.Length() != rows) return false;
  }
  return true;
}

// What the window relies on after a read: bounded sets, a model that fits
// its mesh, and a default mesh within the node bound.
void CheckReadProject(Project& project) {
  Require(project.MagData.Length() <= kMaxStationsPerSet, "too many magnetic stations kept");
  Require(project.GravData.Length() <= kMaxStationsPerSet, "too many gravity stations kept");
  const auto mode = static_cast<std::size_t>(project.HasMag ? kMagneticMode : kGravityMode);
  if (project.FileHasModel) {
    const int columns = project.FileXNodes.Length() - 1;
    const int rows = project.FileZNodes.Length() - 1;
    Require(columns >= 1 && rows >= 1, "model without cells accepted");
    Require(static_cast<long long>(columns) * rows <= kMaxModelCells, "oversized model accepted");
    Require(FitsGrid(project.ModeValues[mode], columns, rows), "model values do not fit the mesh");
    Require(FitsGrid(project.ModeLimits[mode], columns, rows), "model limits do not fit the mesh");
    Require(FitsGrid(project.FileFixed, columns, rows), "fixed cells do not fit the mesh");
    Require(project.ModeScale[mode].size() >= 3, "colour scale line too short");
  }
  project.BuildXPositions();
  if (!project.FileHasModel) {
    const MeshNodes mesh = BuildDefaultMesh(project.XPositions);
    Require(mesh.XNodes.Length() <= kMaxNodeCount, "default mesh beyond the node bound");
    Require(mesh.XNodes.size() >= 2 && mesh.ZNodes.size() >= 2, "default mesh without cells");
  }
}

void ReadAndCheck(std::string_view bytes, const QString& name) {
  Project project;
  bool read = false;
  if (!Refusable([&] { read = ReadProjectText(project, SplitTextLines(Bytes(bytes)), name); })) {
    return;
  }
  if (read) CheckReadProject(project);
}

// The text a "Project file" save writes, the model from the file's copies.
std::string SavedText(Project& project) {
  project.FieldMode = project.HasMag ? kMagneticMode : kGravityMode;
  const auto mode = static_cast<std::size_t>(project.FieldMode);
  const ararofdoubleM values = project.ModeValues[mode];
  const ararofcomplexM limits = project.ModeLimits[mode];
  const ararofdoubleM otherValues = project.ModeValues[kGravityMode];
  const ararofcomplexM otherLimits = project.ModeLimits[kGravityMode];
  const arofdoubleM xNodes = project.FileXNodes;
  const arofdoubleM zNodes = project.FileZNodes;
  const ararofboolM fixed = project.FileFixed;
  const SectionModelArrays section{xNodes, zNodes, values, limits, fixed, otherValues, otherLimits};
  return ProjectFileText(project, true, project.FileHasModel, section);
}

std::string BeforeModel(const std::string& text) { return text.substr(0, text.find("mdl_descr")); }

}  // namespace

void ProjectFile(std::string_view bytes) { ReadAndCheck(bytes, QStringLiteral("fuzz.igm")); }

void ColumnData(std::string_view bytes) { ReadAndCheck(bytes, QStringLiteral("fuzz.dat")); }

void ProjectRoundTrip(std::string_view bytes) {
  const QString name = QStringLiteral("fuzz.igm");
  Project first;
  bool read = false;
  if (!Refusable([&] { read = ReadProjectText(first, SplitTextLines(Bytes(bytes)), name); })) return;
  if (!read) return;
  const std::string text1 = SavedText(first);
  // What the program writes it must read: no refusal, no shifted column.
  Project second;
  Require(ReadProjectText(second, SplitTextLines(Bytes(text1)), name), "saved project unreadable");
  const std::string text2 = SavedText(second);
  // Observations, relief and configuration carry 15 digits and come back
  // exactly; model lines take the adaptive digits and settle after one save.
  Require(BeforeModel(text1) == BeforeModel(text2), "observations changed by a save:\n" + text1 +
                                                        "\n---\n" + text2);
  Project third;
  Require(ReadProjectText(third, SplitTextLines(Bytes(text2)), name), "saved project unreadable");
  Require(SavedText(third) == text2, "model changed by a second save:\n" + text2);
}

void InvCfg(std::string_view bytes) {
  Project project;
  InvCfgEngineValues engine;
  bool read = false;
  if (!Refusable([&] { read = LoadInvCfgLines(project, SplitTextLines(Bytes(bytes)), engine); })) {
    return;
  }
  if (!read) return;
  const std::string text1 = InvCfgText(project, engine);
  Project again;
  InvCfgEngineValues againEngine;
  Require(LoadInvCfgLines(again, SplitTextLines(Bytes(text1)), againEngine), "saved .cfg unreadable");
  Require(InvCfgText(again, againEngine) == text1, "settings changed by a .cfg round trip:\n" + text1);
}

// --- settings texts and stored looks ---

namespace {

TChartSeries* SeriesOfKind(TChart& chart, unsigned kind) {
  switch (kind % 3) {
    case 0: return chart.Add<TLineSeries>();
    case 1: return chart.Add<TPointSeries>();
    default: return chart.Add<TMapSeries>();
  }
}

void AxisTextRoundTrip(const QString& text, bool withPlacement) {
  TChart chart;
  Refusable([&] { ApplyAxisSettingsText(chart.LeftAxis(), text, withPlacement); });
  const QString written = AxisSettingsText(chart.LeftAxis());
  // A text the program wrote always applies and describes the same look.
  TChart copy;
  ApplyAxisSettingsText(copy.LeftAxis(), written, true);
  const QString again = AxisSettingsText(copy.LeftAxis());
  TChart third;
  ApplyAxisSettingsText(third.LeftAxis(), again, true);
  Require(AxisSettingsText(third.LeftAxis()) == again,
          "axis text changed by a round trip: " + again.toStdString());
}

void SeriesTextRoundTrip(const QString& text, unsigned kind) {
  TChart chart;
  TChartSeries* series = SeriesOfKind(chart, kind);
  Refusable([&] { ApplySeriesSettingsText(series, text); });
  const QString written = SeriesSettingsText(*series);
  TChart copyChart;
  TChartSeries* copy = SeriesOfKind(copyChart, kind);
  ApplySeriesSettingsText(copy, written);
  Require(SeriesSettingsText(*copy) == written,
          "series text changed by a round trip: " + written.toStdString());
}

}  // namespace

void SettingsText(std::string_view bytes) {
  if (bytes.empty()) return;
  const auto selector = static_cast<unsigned char>(bytes[0]);
  const QString text = QString::fromUtf8(Bytes(bytes.substr(1)));
  if (selector % 2 == 0) {
    AxisTextRoundTrip(text, selector % 4 == 0);
  } else {
    SeriesTextRoundTrip(text, selector / 2);
  }
}

void IniLooks(std::string_view bytes) {
  const QString path = ScratchFile("looks.in");
  WriteFile(path, bytes);
  IniFile ini(path);
  // The window's start: snapshots first, then the stored looks, which may
  // be damaged but must never stop it.
  TChart chart;
  StoreChartAxisDefaults(chart);
  LoadAxesFromIniKeepingDefaults(ini, chart, QStringLiteral("grchart"));
  LoadAxesFromIniKeepingDefaults(ini, chart, QStringLiteral("modsect"));
  TLineSeries* series = chart.Add<TLineSeries>();
  Refusable([&] { LoadSeriesFromIni(ini, QStringLiteral("Halvex2d_impser"), *series); });
  // The close: what it writes it reads back, the other lines kept.
  const QString left = AxisSettingsText(chart.LeftAxis());
  SaveAxesToIni(ini, chart, QStringLiteral("grchart"));
  Require(ini.ReadString(AxesSection(QStringLiteral("grchart")), QStringLiteral("left")) == left,
          "axis look not read back as written");
  QFile::remove(path);
}

namespace {

bool SameReal(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameSettings(const halvex::StoredSettings& a, const halvex::StoredSettings& b) {
  return a.LastPath == b.LastPath && a.ObsLook == b.ObsLook && a.CalcLook == b.CalcLook &&
         a.SectionLook == b.SectionLook && SameReal(a.MinRMS, b.MinRMS) && a.UseRMS == b.UseRMS &&
         SameReal(a.Ex[0], b.Ex[0]) && SameReal(a.Ex[1], b.Ex[1]) && a.IterNumb == b.IterNumb &&
         a.UseIterNumb == b.UseIterNumb && SameReal(a.MinRes, b.MinRes) &&
         SameReal(a.MaxRes, b.MaxRes) && SameReal(a.EMinRes, b.EMinRes) &&
         SameReal(a.EMaxRes, b.EMaxRes) && a.RobustWeights == b.RobustWeights &&
         SameReal(a.DampingFac, b.DampingFac) && SameReal(a.Alfa, b.Alfa) &&
         a.InversionStyle == b.InversionStyle && a.ExtEdge == b.ExtEdge &&
         SameReal(a.FlatnessRatio, b.FlatnessRatio) && SameReal(a.NormalField, b.NormalField) &&
         a.Inclination == b.Inclination && a.Declination == b.Declination &&
         a.Azimuth == b.Azimuth;
}

}  // namespace

void StoredSettings(std::string_view bytes) {
  const QString path = ScratchFile("main.ini");
  WriteFile(path, bytes);
  Project project;
  halvex::StoredSettings settings = SettingsOf(project, QString());
  {
    const QSettings store(path, QSettings::IniFormat);
    ReadStoredSettings(store, settings);
  }
  ApplySettings(settings, project);
  // The looks are applied at every mode switch: a damaged one is refused
  // in the documented way, never by anything else.
  for (const std::string& look : {settings.ObsLook[0], settings.CalcLook[1]}) {
    TChart chart;
    TLineSeries* series = chart.Add<TLineSeries>();
    Refusable([&] { ApplySeriesSettingsText(series, QString::fromStdString(look)); });
  }
  ModelSectionData view;
  view.SettingsFromString(settings.SectionLook[0]);
  // The close writes what the next start reads.
  const QString copyPath = ScratchFile("copy.ini");
  {
    QSettings store(copyPath, QSettings::IniFormat);
    WriteStoredSettings(store, settings);
    store.sync();
  }
  halvex::StoredSettings again = SettingsOf(Project(), QString());
  {
    const QSettings store(copyPath, QSettings::IniFormat);
    ReadStoredSettings(store, again);
  }
  Require(SameSettings(settings, again), "stored settings changed by a round trip");
  QFile::remove(path);
  QFile::remove(copyPath);
}

void SettingsLine(std::string_view bytes) {
  ModelSectionData view;
  view.SettingsFromString(bytes);
  const std::string written = view.SettingsToString();
  ModelSectionData copy;
  Require(copy.SettingsFromString(written), "written settings line refused: " + written);
  const std::string again = copy.SettingsToString();
  ModelSectionData third;
  Require(third.SettingsFromString(again), "written settings line refused: " + again);
  Require(third.SettingsToString() == again, "settings line changed by a round trip: " + again);
}

void NumberText(std::string_view bytes) {
  // Every line parser on the text.
  TokenizeLine(bytes);
  const arofdoubleM numbers = ParseFloatLine(bytes, 0);
  Require(numbers.size() <= TokenizeLine(bytes).size(), "more numbers than tokens");
  ParsePointsLine(bytes, 1);
  SplitWords(bytes, 0);
  Refusable([&] { ParseIntLine(bytes, 0); });
  Refusable([&] { ParseBoolLine(bytes, 0); });
  StrToFloatRange(bytes, true, -120000.0, 120000.0);

  // Both writers on the number read, and on the raw bits of the input.
  std::vector<double> values(numbers.begin(), numbers.end());
  if (bytes.size() >= sizeof(double)) {
    double raw = 0.0;
    std::memcpy(&raw, bytes.data(), sizeof raw);
    values.push_back(raw);
  }
  for (const double x : values) {
    const std::string text = FormatReal23(x);
    const std::optional<double> back = ReadReal23(text.substr(text.find_first_not_of(' ')));
    Require(back.has_value(), "FormatReal23 text not read back: " + text);
    Require(FormatReal23(*back) == text, "FormatReal23 round trip changed " + text);
    if (IsNoValue(x) || std::isinf(x)) continue;
    for (const int digits : {0, 2, 5}) {
      const std::string plain = FloatToStrAuto(digits, true, x);
      const std::optional<double> read = ReadNumberText(plain);
      Require(read.has_value(), "FloatToStrAuto text not read back: " + plain);
      if (std::fabs(x) >= 1e36) Require(*read == x, "exponent form not exact: " + plain);
    }
  }
}

// --- cell files, imports, borehole lists and section files ---

void SelectionLog(std::string_view bytes) {
  const TextLines lines = SplitTextLines(Bytes(bytes));
  // Pasted at a corner taken from the input, into a model of 5 x 4 cells.
  ararofdoubleM cells(5, arofdoubleM(4, 1.0));
  const int column = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 6;
  const int row = bytes.size() < 2 ? 0 : static_cast<unsigned char>(bytes[1]) % 5;
  PasteColumns(ReadSelectionColumns(lines), CellIndex{column, row}, cells);
  for (const arofdoubleM& c : cells) {
    for (double v : c) Require(std::isfinite(v), "a pasted cell is no number");
  }
  const std::vector<LogInterval> log = ReadLogIntervals(lines);
  for (const LayerMean& m : LayerMeans(log, arofdoubleM{0, 10, 30, 100})) {
    Require(!m.Defined || std::isfinite(m.Mean), "a defined layer mean is no number");
  }
}

void ImportModel(std::string_view bytes) {
  static const char* const kExtensions[] = {".igm", ".o2d", ".cht", ".m2d", ".sp2", ".st"};
  const std::size_t pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 6;
  const QString path = ScratchFile("import") + QLatin1String(kExtensions[pick]);
  WriteFile(path, bytes.empty() ? bytes : bytes.substr(1));
  Refusable([&] { ReadImportModel(path, QStringLiteral("fuzz")); });
  Refusable([&] { ReadImportCurve(path); });
}

void Carotage(std::string_view bytes) {
  const QString path = ScratchFile("logs") + QStringLiteral(".crt");
  WriteFile(path, bytes);
  QStringList problems;
  Refusable([&] { ReadCarotageList(path, problems); });
}

void SectionFile(std::string_view bytes) {
  const QString path = ScratchFile("section") + QStringLiteral(".sec");
  WriteFile(path, bytes);
  Refusable([&] { ReadSectionFile(path); });
}

const std::vector<FuzzTarget>& FuzzTargets() {
  static const std::vector<FuzzTarget> targets = {
      {"project_file", ProjectFile},   {"column_data", ColumnData},
      {"project_round_trip", ProjectRoundTrip}, {"inv_cfg", InvCfg},
      {"settings_text", SettingsText}, {"ini_looks", IniLooks},
      {"stored_settings", StoredSettings}, {"settings_line", SettingsLine},
      {"number_text", NumberText},     {"selection_log", SelectionLog},
      {"import_model", ImportModel},   {"carotage", Carotage},
      {"section_file", SectionFile},
  };
  return targets;
}

}  // namespace halvex::fuzz
