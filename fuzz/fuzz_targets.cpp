/*
 * Bytes from the fuzzer are turned into inputs for the program's readers, writers and drawing
 * code, and each entry point checks what follows. Every failed check goes through Require and
 * becomes a FuzzFinding. Readers may refuse input with OverflowError, SettingsTextError or
 * InvCfgError, and Refusable lets those end an input quietly. Readers that need a file get a
 * scratch file with a fresh name in one temporary folder that lasts the whole process. Most text
 * paths are round trips: read the input, write it, read that back and compare the writes. The
 * drawing paths keep one static section and one window host across inputs, so each call sets their
 * size and model again.
 */
#include "fuzz_targets.h"

#include <QAction>
#include <QByteArray>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "app/dialogs/imp_form.h"
#include "app/dialogs/scripted_dialogs.h"
#include "app/dialogs/setup_form.h"
#include "app/files/carotage_file.h"
#include "app/files/settings_location.h"
#include "app/overlays/carotage_logs.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "chartext/chart_image_tool.h"
#include "views/model_section/model_section_2d.h"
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
#include "chart/series/custom_series.h"
#include "chart/series/map_series.h"
#include "chartext/axis_settings_text.h"
#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "chartext/series_settings_text.h"
#include "chartext/settings_text_error.h"
#include "engine/base/errors.h"
#include "engine/text/line_parsers.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"
#include "views/dialogs/mesh_construction.h"
#include "views/section_data/model_section_data.h"

namespace halvex::fuzz {
namespace {

// Every check in this file goes through here. A false condition throws a FuzzFinding with the
// message, which leaves the entry point and so ends the run.
void Require(bool condition, const std::string& what) {
  if (!condition) throw FuzzFinding(what);
}

// Copies exactly Size bytes, so zero bytes inside the input are kept and do not end the text
// early.
QByteArray Bytes(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Runs Read; the refusals a reader documents (an integer beyond its range,
// a settings word that is no integer) end the input quietly. Returns false
// when Read was refused so.
template <class Read>
bool Refusable(Read&& read) {
  // Only these three exception types count as refusals. Any other exception passes through to the
  // caller and is a finding.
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
  // Both are static: one temporary folder serves the whole process, and the counter makes each
  // name new. For example, stem looks.in gives looks.in-1 on the first call and looks.in-2 on the
  // next.
  static QTemporaryDir folder;
  static unsigned long long counter = 0;
  return folder.filePath(QStringLiteral("%1-%2").arg(QLatin1String(stem)).arg(++counter));
}

void WriteFile(const QString& path, std::string_view bytes) {
  QFile file(path);
  // A scratch file that cannot be opened is reported as a finding, not skipped. The count of bytes
  // written is not checked.
  Require(file.open(QIODevice::WriteOnly), "scratch file cannot be written");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// --- project files ---

template <class T>
bool FitsGrid(const DynArray<DynArray<T>>& cells, int columns, int rows) {
  // Cells are indexed column first. The outer array needs exactly Columns entries, and each inner
  // one needs exactly Rows.
  if (cells.Length() != columns) return false;
  for (const DynArray<T>& column : cells) {
    if (column.Length() != rows) return false;
  }
  return true;
}

// What the window relies on after a read: bounded sets, a model that fits
// its mesh, and a default mesh within the node bound.
void CheckReadProject(Project& project) {
  // Both station sets are bounded, whichever field the project shows.
  Require(project.MagData.Length() <= MaxStationsPerSet(), "too many magnetic stations kept");
  Require(project.GravData.Length() <= MaxStationsPerSet(), "too many gravity stations kept");
  // Only the active field's arrays are checked: magnetic when HasMag is set, gravity otherwise.
  const auto mode = static_cast<std::size_t>(project.HasMag ? kMagneticMode : kGravityMode);
  if (project.FileHasModel) {
    // Nodes bound the cells, so each cell count is one less than its node count. For example, 3 x
    // nodes and 4 z nodes give 2 columns of 3 cells.
    const int columns = project.FileXNodes.Length() - 1;
    const int rows = project.FileZNodes.Length() - 1;
    Require(columns >= 1 && rows >= 1, "model without cells accepted");
    // The product is taken in long long, so two large counts cannot overflow int before they are
    // compared with kMaxModelCells.
    Require(static_cast<long long>(columns) * rows <= kMaxModelCells, "oversized model accepted");
    Require(FitsGrid(project.ModeValues[mode], columns, rows), "model values do not fit the mesh");
    Require(FitsGrid(project.ModeLimits[mode], columns, rows), "model limits do not fit the mesh");
    Require(FitsGrid(project.FileFixed, columns, rows), "fixed cells do not fit the mesh");
    Require(project.ModeScale[mode].size() >= 3, "colour scale line too short");
  }
  // XPositions must exist before BuildDefaultMesh, which is given them.
  project.BuildXPositions();
  if (!project.FileHasModel) {
    const MeshNodes mesh = BuildDefaultMesh(project.XPositions);
    Require(mesh.XNodes.Length() <= kMaxNodeCount, "default mesh beyond the node bound");
    // At least two nodes each way means at least one cell.
    Require(mesh.XNodes.size() >= 2 && mesh.ZNodes.size() >= 2, "default mesh without cells");
  }
}

void ReadAndCheck(std::string_view bytes, const QString& name) {
  Project project;
  bool read = false;
  // A refused read ends the input, and so does a read that returns false. Only an accepted project
  // is checked.
  if (!Refusable([&] { read = ReadProjectText(project, SplitTextLines(Bytes(bytes)), name); })) {
    return;
  }
  if (read) CheckReadProject(project);
}

// The text a "Project file" save writes, the model from the file's copies.
std::string SavedText(Project& project) {
  // FieldMode is set from HasMag first, so the save writes the same field the read picked.
  project.FieldMode = project.HasMag ? kMagneticMode : kGravityMode;
  const auto mode = static_cast<std::size_t>(project.FieldMode);
  // The file's model arrays are copied out of the project into a SectionModelArrays. The other
  // field's arrays come from the gravity slot.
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

// Keeps the text before the first mdl_descr. When there is none, find gives npos and substr(0,
// npos) keeps the whole string.
std::string BeforeModel(const std::string& text) { return text.substr(0, text.find("mdl_descr")); }

}  // namespace

// ProjectFile and ColumnData differ only in the file name they pass to ReadProjectText.
void ProjectFile(std::string_view bytes) { ReadAndCheck(bytes, QStringLiteral("fuzz.igm")); }

void ColumnData(std::string_view bytes) { ReadAndCheck(bytes, QStringLiteral("fuzz.dat")); }

void ProjectRoundTrip(std::string_view bytes) {
  const QString name = QStringLiteral("fuzz.igm");
  Project first;
  bool read = false;
  // Refused or rejected input ends quietly. Only an accepted project goes on to the round trip.
  if (!Refusable([&] { read = ReadProjectText(first, SplitTextLines(Bytes(bytes)), name); })) return;
  if (!read) return;
  const std::string text1 = SavedText(first);
  // What the program writes it must read: no refusal, no shifted column.
  Project second;
  // From here on the reader runs outside Refusable, so any refusal of the program's own text is a
  // finding.
  Require(ReadProjectText(second, SplitTextLines(Bytes(text1)), name), "saved project unreadable");
  const std::string text2 = SavedText(second);
  // Observations, relief and configuration carry 15 digits and come back
  // exactly; model lines take the adaptive digits and settle after one save.
  Require(BeforeModel(text1) == BeforeModel(text2), "observations changed by a save:\n" + text1 +
                                                        "\n---\n" + text2);
  // A third read makes the second save a fixed point: its whole text, model included, must come
  // back exactly.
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
  // Same pattern for the inversion configuration. The input may be refused or rejected, but the
  // text written from it must load with no refusal and write back the same.
  const std::string text1 = InvCfgText(project, engine);
  Project again;
  InvCfgEngineValues againEngine;
  Require(LoadInvCfgLines(again, SplitTextLines(Bytes(text1)), againEngine), "saved .cfg unreadable");
  Require(InvCfgText(again, againEngine) == text1, "settings changed by a .cfg round trip:\n" + text1);
}

// --- settings texts and stored looks ---

namespace {

// Kind picks the series type by its remainder modulo 3. For example, 4 gives a TPointSeries.
TChartSeries* SeriesOfKind(TChart& chart, unsigned kind) {
  switch (kind % 3) {
    case 0: return chart.Add<TLineSeries>();
    case 1: return chart.Add<TPointSeries>();
    default: return chart.Add<TMapSeries>();
  }
}

void AxisTextRoundTrip(const QString& text, bool withPlacement) {
  TChart chart;
  // The input text may be refused, and whatever it left on the axis is written out anyway.
  Refusable([&] { ApplyAxisSettingsText(chart.LeftAxis(), text, withPlacement); });
  const QString written = AxisSettingsText(chart.LeftAxis());
  // A text the program wrote always applies and describes the same look.
  TChart copy;
  // The program's own text is applied with placement on and outside Refusable, so a refusal here
  // is a finding.
  ApplyAxisSettingsText(copy.LeftAxis(), written, true);
  const QString again = AxisSettingsText(copy.LeftAxis());
  // The check compares the second and third writes. The first written text only has to apply; the
  // second must survive a round trip unchanged.
  TChart third;
  ApplyAxisSettingsText(third.LeftAxis(), again, true);
  Require(AxisSettingsText(third.LeftAxis()) == again,
          "axis text changed by a round trip: " + again.toStdString());
}

// Unlike the axis check, here the first written text must already come back unchanged. The copy is
// a fresh series of the same kind on its own chart.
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
  // The first byte picks the path and the rest is the text; an empty input has no selector. An
  // even selector tests the left axis, with placement only for multiples of 4. An odd one tests a
  // series of kind selector/2. For example, 7 gives kind 3, a line series.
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
  // This follows the window's start: axis defaults are stored before either section's looks are
  // loaded.
  StoreChartAxisDefaults(chart);
  LoadAxesFromIniKeepingDefaults(ini, chart, QStringLiteral("grchart"));
  LoadAxesFromIniKeepingDefaults(ini, chart, QStringLiteral("modsect"));
  TLineSeries* series = chart.Add<TLineSeries>();
  // Only the series load may be refused. The two axis loads run bare, so any exception from them
  // is a finding.
  Refusable([&] { LoadSeriesFromIni(ini, QStringLiteral("Halvex2d_impser"), *series); });
  // The close: what it writes it reads back, the other lines kept.
  const QString left = AxisSettingsText(chart.LeftAxis());
  // The left axis text is taken before the save. The ini must then hold it under grchart's axes
  // section, key left.
  SaveAxesToIni(ini, chart, QStringLiteral("grchart"));
  Require(ini.ReadString(AxesSection(QStringLiteral("grchart")), QStringLiteral("left")) == left,
          "axis look not read back as written");
  // Reached only when the check passes. A finding leaves the file in the temporary folder.
  QFile::remove(path);
}

namespace {

// NaN never equals itself, so two NaNs count as the same here. Any other pair must compare equal
// with ==, so 0.0 and -0.0 also match.
bool SameReal(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameSettings(const halvex::StoredSettings& a, const halvex::StoredSettings& b) {
  // Compares field by field, using SameReal for doubles that may be NaN. Only Ex's first two
  // entries are compared; the looks are compared as whole values.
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
  // Starts from the settings of a fresh project, which ReadStoredSettings then reads the file
  // over.
  halvex::StoredSettings settings = SettingsOf(project, QString());
  {
    const QSettings store(path, QSettings::IniFormat);
    ReadStoredSettings(store, settings);
  }
  // ApplySettings gets whatever the damaged file produced.
  ApplySettings(settings, project);
  // The looks are applied at every mode switch: a damaged one is refused
  // in the documented way, never by anything else.
  for (const std::string& look : {settings.ObsLook[0], settings.CalcLook[1]}) {
    TChart chart;
    TLineSeries* series = chart.Add<TLineSeries>();
    Refusable([&] { ApplySeriesSettingsText(series, QString::fromStdString(look)); });
  }
  ModelSectionData view;
  // The section look is applied, and its result is not checked.
  view.SettingsFromString(settings.SectionLook[0]);
  // The close writes what the next start reads.
  const QString copyPath = ScratchFile("copy.ini");
  {
    QSettings store(copyPath, QSettings::IniFormat);
    WriteStoredSettings(store, settings);
    // sync writes the copy to disk before the next store opens it. The closing brace then destroys
    // this store.
    store.sync();
  }
  // The copy is read into a second fresh project's settings. If WriteStoredSettings left a field
  // out, that field would differ from the first read.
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
  // The input line may be accepted or refused without a check. The line written from it must then
  // be accepted twice and be a fixed point from the second write on.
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
  // Only the integer and boolean parsers have refusals to allow.
  Refusable([&] { ParseIntLine(bytes, 0); });
  Refusable([&] { ParseBoolLine(bytes, 0); });
  StrToFloatRange(bytes, true, -120000.0, 120000.0);

  // Both writers on the number read, and on the raw bits of the input.
  std::vector<double> values(numbers.begin(), numbers.end());
  // With eight bytes or more, the first eight are also read as a double's bit pattern. That
  // reaches NaNs, infinities and subnormals that parsed text seldom gives. memcpy keeps the read
  // defined, where a pointer cast would not.
  if (bytes.size() >= sizeof(double)) {
    double raw = 0.0;
    std::memcpy(&raw, bytes.data(), sizeof raw);
    values.push_back(raw);
  }
  for (const double x : values) {
    const std::string text = FormatReal23(x);
    // Leading spaces are dropped before reading back. Formatting the value read back must give the
    // identical text.
    const std::optional<double> back = ReadReal23(text.substr(text.find_first_not_of(' ')));
    Require(back.has_value(), "FormatReal23 text not read back: " + text);
    Require(FormatReal23(*back) == text, "FormatReal23 round trip changed " + text);
    // The no-value marker and infinities skip the FloatToStrAuto checks.
    if (IsNoValue(x) || std::isinf(x)) continue;
    for (const int digits : {0, 2, 5}) {
      const std::string plain = FloatToStrAuto(digits, true, x);
      const std::optional<double> read = ReadNumberText(plain);
      Require(read.has_value(), "FloatToStrAuto text not read back: " + plain);
      // Every text must read back as a number, but only magnitudes of 1e36 and up must come back
      // exactly.
      if (std::fabs(x) >= 1e36) Require(*read == x, "exponent form not exact: " + plain);
    }
  }
}

// --- cell files, imports, borehole lists and section files ---

void SelectionLog(std::string_view bytes) {
  const TextLines lines = SplitTextLines(Bytes(bytes));
  // Pasted at a corner taken from the input, into a model of 5 x 4 cells.
  ararofdoubleM cells(5, arofdoubleM(4, 1.0));
  // The corner runs over columns 0 to 5 and rows 0 to 4, one past each edge of the 5 x 4 model, so
  // a corner outside it is tried too. For example, bytes 0x07 and 0x09 give column 1, row 4.
  const int column = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 6;
  const int row = bytes.size() < 2 ? 0 : static_cast<unsigned char>(bytes[1]) % 5;
  PasteColumns(ReadSelectionColumns(lines), CellIndex{column, row}, cells);
  // Every cell of the model, pasted or not, must hold a finite value afterwards.
  for (const arofdoubleM& c : cells) {
    for (double v : c) Require(std::isfinite(v), "a pasted cell is no number");
  }
  const std::vector<LogInterval> log = ReadLogIntervals(lines);
  // The bounds 0, 10, 30 and 100 give three layers. A mean is checked only where Defined is set.
  for (const LayerMean& m : LayerMeans(log, arofdoubleM{0, 10, 30, 100})) {
    Require(!m.Defined || std::isfinite(m.Mean), "a defined layer mean is no number");
  }
}

void ImportModel(std::string_view bytes) {
  static const char* const kExtensions[] = {".igm", ".o2d", ".cht", ".m2d", ".sp2", ".st"};
  // The first byte picks the extension and is not written to the file. For example, 0x08 gives
  // .cht. An empty input writes an empty .igm.
  const std::size_t pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 6;
  const QString path = ScratchFile("import") + QLatin1String(kExtensions[pick]);
  WriteFile(path, bytes.empty() ? bytes : bytes.substr(1));
  // Both readers run on the same file, each with its own refusals allowed.
  Refusable([&] { ReadImportModel(path, QStringLiteral("fuzz")); });
  Refusable([&] { ReadImportCurve(path); });
}

void Carotage(std::string_view bytes) {
  const QString path = ScratchFile("logs") + QStringLiteral(".crt");
  WriteFile(path, bytes);
  QStringList problems;
  // The problem list the reader fills is not checked. Only exceptions other than refusals count
  // here and in SectionFile.
  Refusable([&] { ReadCarotageList(path, problems); });
}

void SectionFile(std::string_view bytes) {
  const QString path = ScratchFile("section") + QStringLiteral(".sec");
  WriteFile(path, bytes);
  Refusable([&] { ReadSectionFile(path); });
}

// --- the paths that draw ---

namespace {

unsigned Byte(std::string_view bytes, std::size_t i) {
  // Bytes past the end read as zero, so every selector below works on short or empty inputs.
  return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
}

// A picture of a view no larger than the view: a larger one was sized from
// file coordinates.
void RequireWithin(const QImage& picture, QSize view, const char* what) {
  // The message gives both sizes, so a finding shows how far the picture grew past the view.
  Require(picture.width() <= view.width() && picture.height() <= view.height(),
          std::string(what) + " of " + std::to_string(picture.width()) + " x " +
              std::to_string(picture.height()) + " pixels on a view of " + std::to_string(view.width()) + " x " +
              std::to_string(view.height()));
}

arofdoubleM Steps(int count, double step) {
  arofdoubleM nodes;
  // Gives count + 1 evenly spaced nodes from 0. For example, Steps(3, 2.0) is 0, 2, 4, 6.
  for (int i = 0; i <= count; ++i) nodes.push_back(i * step);
  return nodes;
}

// The section the cursor moves over, or the logs are drawn on.
TTModelSection2d& MainSection() {
  // Created once and never deleted, so one section outlives every input. Each drawing target
  // resizes it and calls InitModel before use.
  static TTModelSection2d* section = new TTModelSection2d;
  return *section;
}

// An error the window reported in its box that is a fault, not a refusal.
void RequireNoFault(const QStringList& errors) {
  for (const QString& text : errors) {
    // A message is a fault when it starts with "Index ", mentions bad_alloc, or is exactly
    // "Unknown error". Every other message is taken as a refusal.
    Require(!text.startsWith(QStringLiteral("Index ")) && !text.contains(QStringLiteral("bad_alloc")) &&
                text != QStringLiteral("Unknown error"),
            "the window reported: " + text.toStdString());
  }
}

}  // namespace

void ImportPreview(std::string_view bytes) {
  static const char* const kExtensions[] = {".igm", ".o2d", ".cht", ".m2d", ".sp2", ".st"};
  const QString path = ScratchFile("preview") + QLatin1String(kExtensions[Byte(bytes, 0) % 6]);
  // The main view's cells, from a tenth of a millimetre to a thousand
  // kilometres across.
  const double cell = std::pow(10.0, static_cast<int>(Byte(bytes, 1) % 11) - 4);
  const bool smooth = (Byte(bytes, 1) & 0x80) != 0;
  // Up to eight bytes after the two selectors serve as cursor moves, and they are also the start
  // of the file's contents.
  const std::string_view moves = bytes.substr(std::min<std::size_t>(bytes.size(), 2), 8);
  WriteFile(path, bytes.substr(std::min<std::size_t>(bytes.size(), 2)));
  std::optional<ImportedModel> model;
  // A refused read ends the input before the file is removed. A read with no model leaves nothing
  // to draw.
  if (!Refusable([&] { model = ReadImportModel(path, QStringLiteral("fuzz")).Model; })) return;
  QFile::remove(path);
  if (!model) return;

  std::vector<std::unique_ptr<TImpform>> previews;
  // One preview per model part. Its picture must fit its view even when showing or rendering that
  // part was refused.
  for (int part = 0; part < model->Parts; ++part) {
    auto preview = std::make_unique<TImpform>(QStringLiteral("fuzz"), nullptr);
    Refusable([&] {
      preview->ShowPart(*model, part, smooth);
      preview->TModelSection2d1->RenderImage(preview->TModelSection2d1->size());
    });
    RequireWithin(preview->TModelSection2d1->ModelBitmap(), preview->TModelSection2d1->size(), "preview picture");
    previews.push_back(std::move(preview));
  }

  TTModelSection2d& main = MainSection();
  main.resize(800, 400);
  main.InitModel(Steps(8, cell), Steps(5, cell), 0.0, arofcomplexM());
  main.RenderImage(main.size());
  // The callback holds a reference to this call's previews. It is cleared on both exits, normal
  // and by exception, because the static section would otherwise keep a callback into a vector
  // that no longer exists.
  main.FOnCursorCellFrame = [&previews](double xl, double xr, double z1, double z2, double z3, double z4) {
    for (const auto& preview : previews) {
      TTModelSection2d& view = *preview->TModelSection2d1;
      view.DrawCellFrameOverlay(xl, xr, z1, z2, z3, z4);
      RequireWithin(view.FFrameBitmap, view.ModelBitmap().size(), "saved frame piece");
    }
  };
  try {
    for (const char move : moves) {
      const auto m = static_cast<unsigned char>(move);
      // Each move byte picks a cell of the 8 x 5 mesh: m mod 8 is the column and m/8 mod 5 the
      // row. For example, 0x2B (43) gives column 3, row 0.
      main.DrawCursorCell(static_cast<int>(m % 8), static_cast<int>((m / 8) % 5));
    }
  } catch (...) {
    main.FOnCursorCellFrame = nullptr;
    throw;
  }
  main.FOnCursorCellFrame = nullptr;
}

void CarotageDraw(std::string_view bytes) {
  static QTemporaryDir folder;
  // Input before the first "@@\n" is the borehole list, and the rest goes to a.log in the same
  // folder. With no separator the whole input is the list and a.log is empty.
  const std::size_t split = bytes.find("@@\n");
  const std::string_view list = bytes.substr(0, split);
  const std::string_view log = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 3);
  const QString listPath = folder.filePath(QStringLiteral("logs.crt"));
  WriteFile(listPath, list);
  WriteFile(folder.filePath(QStringLiteral("a.log")), log);

  // A small view keeps the section's own redraws quick under the sanitizers.
  TTModelSection2d& section = MainSection();
  section.resize(320, 200);
  // The mesh has ten columns 100 wide and six rows 50 deep, 1000 by 300 in all.
  section.InitModel(Steps(10, 100.0), Steps(6, 50.0), 0.0, arofcomplexM{{0, 20}, {1000, 0}});
  section.RenderImage(section.size());
  QStringList problems;
  std::vector<carotagedata> read;
  // A refused list ends the input before any log is installed.
  if (!Refusable([&] { read = ReadCarotageList(listPath, problems); })) return;
  CarotageLogs logs(section);
  logs.InstallCarotage(std::move(read));
  const auto drawAndCheck = [&] {
    // Logs are drawn over 0 to 1000, the mesh's full width. Then the section is rendered again and
    // every picture is checked against the view.
    logs.DrawCarotage(section, 0.0, 1000.0);
    section.RenderImage(section.size());
    RequireWithin(section.ModelBitmap(), section.size(), "model picture");
    for (const carotagedata& l : logs.Carotage) {
      if (l.Tool != nullptr) RequireWithin(l.Tool->Picture.Bitmap(), section.size(), "borehole log picture");
    }
  };
  drawAndCheck();
  // A zoom on a rectangle the input chooses, up to 64 times deep (deepest
  // for an empty input), a pan, then a resize. The model picture holds only
  // the part in view, so no zoom may make it larger than the view.
  const QRect plot = section.ChartRect();
  const int depth = 64 - static_cast<int>(Byte(bytes, 4) % 64);
  // For example, byte 4 of 0x3F gives depth 1: the rectangle is the plot's full size, plus up to
  // 99 by 49 pixels taken from bytes 0 and 1.
  const int width = std::max(2, plot.width() / depth) + static_cast<int>(Byte(bytes, 0) % 100) / depth;
  const int height = std::max(2, plot.height() / depth) + static_cast<int>(Byte(bytes, 1) % 50) / depth;
  // With an empty input, bytes.size() - 1 wraps to the largest size_t, which Byte reads as 0.
  const int left = plot.left() + static_cast<int>(Byte(bytes, bytes.size() - 1) % 150);
  const int top = plot.top() + static_cast<int>(Byte(bytes, bytes.size() / 2) % 100);
  section.ZoomRect(QRect(left, top, width, height));
  drawAndCheck();
  section.AllowPanning = TPanningMode::Both;
  const QPoint from = plot.center();
  // Bytes 5 and 6 give a drag of -128 to 127 pixels each way. Panning is on only for this
  // ScrollBy.
  section.ScrollBy(from, from + QPoint(static_cast<int>(Byte(bytes, 5)) - 128, static_cast<int>(Byte(bytes, 6)) - 128));
  section.AllowPanning = TPanningMode::None;
  drawAndCheck();
  // The new view is 150 to 449 pixels wide and 100 to 299 high.
  section.resize(150 + static_cast<int>(Byte(bytes, 2) % 300), 100 + static_cast<int>(Byte(bytes, 3) % 200));
  drawAndCheck();
  // The zoom is undone and the pictures are checked once more against the resized view.
  section.UndoZoom();
  drawAndCheck();
}

void SelectionPaste(std::string_view bytes) {
  const TextLines lines = SplitTextLines(bytes);
  const arofdoubleM zNodes{0, 10, 30, 60, 100, 150};
  ararofdoubleM cells(6, arofdoubleM(5, 1.0));
  // The corner runs over columns 0 to 6 and rows 0 to 5, one past each edge of the 6 x 5 model.
  // Unlike SelectionLog, the reader here is given the model's column count.
  const CellIndex anchor{static_cast<int>(Byte(bytes, 0) % 7), static_cast<int>(Byte(bytes, 1) % 6)};
  PasteColumns(ReadSelectionColumns(lines, static_cast<std::size_t>(cells.Length())), anchor, cells);
  for (const arofdoubleM& c : cells) {
    for (double v : c) Require(std::isfinite(v), "a pasted cell is no number");
  }
  // Everything selected, saved and pasted back at the corner: the same cells.
  const ararofboolM all(6, arofboolM(5, 1));
  ararofdoubleM back(6, arofdoubleM(5, 0.0));
  // Every cell is selected, written by SelectionText, read back and pasted at 0,0 into a zeroed
  // grid. Each cell must come back within a relative 1e-13, so a cell of 0 must come back exactly.
  PasteColumns(ReadSelectionColumns(SplitTextLines(SelectionText(cells, all))), CellIndex{0, 0}, back);
  for (int c = 0; c < cells.Length(); ++c) {
    for (int r = 0; r < cells[c].Length(); ++r) {
      Require(std::fabs(back[c][r] - cells[c][r]) <= 1e-13 * std::fabs(cells[c][r]),
              "a selection changed by a save and a load");
    }
  }
  // A 1-D log of a column, loaded back as layer means: the column's values.
  const int column = static_cast<int>(Byte(bytes, 2) % 6);
  // Six z nodes give five layers, one per cell of the column. LayerMeans must return exactly that
  // many.
  const std::vector<LayerMean> means = LayerMeans(ReadLogIntervals(SplitTextLines(LogText(cells, zNodes, column))), zNodes);
  Require(means.size() == static_cast<std::size_t>(cells[column].Length()), "a layer lost by a 1-D log");
  // The log read from the input itself: defined means are numbers.
  for (const LayerMean& m : LayerMeans(ReadLogIntervals(lines), zNodes)) {
    Require(!m.Defined || std::isfinite(m.Mean), "a defined layer mean is no number");
  }
}

namespace {

// Both fields on a 2 x 2 mesh with a configuration block.
constexpr char kCfgProject[] =
    "start_d_mag\n0 10 0\n100 12 0\n200 11 0\nend_d_mag\n"
    "start_d_grav\n0 0.1 0\n200 0.2 0\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";

// One main window, with its settings in its own temporary folder and scripted dialogs. Errors are
// collected, messages dropped, confirmations answered yes and questions answered No. Modal dialogs
// are rejected, except the setup form, whose abcPicBtn1Click is run.
struct CfgWindow {
  QTemporaryDir folder;
  QStringList errors;
  std::unique_ptr<TMainForm> window;

  CfgWindow() {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(folder.path());
    environment.registerFileType = false;
    window = CreateMainForm(environment);
    // The dialogs that setDialogs(nullptr) hands back go to ScriptedDialogs, and the scripted set
    // is installed in their place.
    auto answers = std::make_unique<ScriptedDialogs>(window->setDialogs(nullptr));
    // Capturing this holds because the host is created once and never deleted.
    answers->errors = [this](const QString& text) { errors << text; };
    answers->messages = [](const QString&) {};
    answers->confirmation = [](QWidget*, const QString&) { return true; };
    answers->question = [](QWidget*, const QString&) { return QMessageBox::No; };
    answers->modal = [](QDialog& dialog) {
      if (auto* setup = qobject_cast<TSetupForm*>(&dialog)) {
        setup->abcPicBtn1Click();
      } else {
        dialog.done(QDialog::Rejected);
      }
    };
    window->setDialogs(std::move(answers));
    window->resize(900, 700);
  }
};

}  // namespace

void CfgProject(std::string_view bytes) {
  // The window is built on the first input only. Each input then rewrites the fixed p.igm and puts
  // its bytes in p.cfg beside it.
  static CfgWindow* host = new CfgWindow;
  const QString project = QDir(host->folder.path()).filePath(QStringLiteral("p.igm"));
  WriteFile(project, kCfgProject);
  WriteFile(QDir(host->folder.path()).filePath(QStringLiteral("p.cfg")), bytes);
  // Errors from earlier inputs are cleared, so each check sees only this input's messages.
  host->errors.clear();
  TMainForm& window = *host->window;
  window.LoadProject(project);
  // SpeedButton4 is triggered first. SpeedButton6Click then runs with refusals allowed, and the
  // messages collected must hold no fault.
  window.SpeedButton4->trigger();
  Refusable([&] { window.SpeedButton6Click(); });
  RequireNoFault(host->errors);
}

const std::vector<FuzzTarget>& FuzzTargets() {
  // Built on the first call. The harness matches each name with HALVEX_FUZZ_TARGET and aborts when
  // none matches.
  static const std::vector<FuzzTarget> targets = {
      {"project_file", ProjectFile},   {"column_data", ColumnData},
      {"project_round_trip", ProjectRoundTrip}, {"inv_cfg", InvCfg},
      {"settings_text", SettingsText}, {"ini_looks", IniLooks},
      {"stored_settings", StoredSettings}, {"settings_line", SettingsLine},
      {"number_text", NumberText},     {"selection_log", SelectionLog},
      {"import_model", ImportModel},   {"carotage", Carotage},
      {"section_file", SectionFile},
      {"import_preview", ImportPreview}, {"carotage_draw", CarotageDraw},
      {"selection_paste", SelectionPaste}, {"cfg_project", CfgProject},
  };
  return targets;
}

}  // namespace halvex::fuzz
