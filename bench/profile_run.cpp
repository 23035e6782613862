// Runs the mesh inversion of a project file without a window and prints the
// wall time of each phase, for profiling on real projects.
//
// Usage: profile_run PROJECT.igm [--mode mag|grav] [--style N] [--iterations K]
//                    [--out OUT.igm] [--object LEFT,TOP,RIGHT,BOTTOM,VALUE ...]
//        profile_run --help
//
// The project is read with the program's own reader and the model built as
// opening it does: the file's mesh and values, or the default mesh filled
// with the half-space value; the inversion configuration beside it
// (PROJECT.cfg) is read as the window reads it when the user accepts it.
// The forward problem runs once (the kernel), then the inversion with the
// project's settings; --style and --mode override them and --iterations K
// (1 or more) runs at most K iterations (the iteration rule on with K, the
// misfit rule off; a fit at the limit of the arithmetic ends sooner). A
// runner has no stop button, so when the project has both stop rules off
// the iteration rule is turned on with the project's count. --out writes the
// project with the calculated values and the final model. A model whose
// every cell is fixed gives a mesh style nothing to fit: that is said and
// no phase runs (--out then writes the calculated values of the model).
//
// Style 5 ("Objects") fits bodies, which a project file does not hold: each
// --object gives one rectangle (distances and depths in metres, then its
// value), and the section is taken as showing the whole model.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <QFileInfo>
#include <QString>

#include "app/program/error_report.h"
#include "app/project/default_mesh.h"
#include "app/project/objects_section_view.h"
#include "app/project/project.h"
#include "app/files/inv_cfg_file.h"
#include "app/files/project_file.h"
#include "app/files/text_file.h"
#include "engine/inversion/every_cell_fixed.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion/station_notes.h"
#include "engine/parallel/memory_budget.h"
#include "engine/text/number_text.h"
#include "views/section_data/model_section_data.h"

namespace {

using namespace halvex;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string project;
  int mode = -1;
  int style = -1;
  int iterations = -1;
  std::string out;
  tbodies objects;
};

// LEFT,TOP,RIGHT,BOTTOM,VALUE as a rectangle with its corners from the top left.
bool ParseObject(std::string_view text, tbody& body) {
  double v[5];
  for (int k = 0; k < 5; ++k) {
    const std::size_t comma = k < 4 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    const auto value = ReadNumberSyntax(text.substr(0, comma));
    if (!value) return false;
    v[k] = *value;
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  body.Value = v[4];
  body.Vertices = arofcomplexM{{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}};
  return true;
}

// The style given on the command line (checked by ParseArguments), else the
// project's.
TInversionStyle ChosenStyle(const Options& options, const Project& project) {
  return options.style >= 0 ? InversionStyleFromNumber(options.style).value() : project.InversionStyle;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "profile_run: %s\n", message.c_str());
  return 1;
}

constexpr const char* kUsage =
    "usage: profile_run PROJECT.igm [--mode mag|grav] [--style N] [--iterations K] [--out OUT.igm] "
    "[--object LEFT,TOP,RIGHT,BOTTOM,VALUE ...]\n"
    "  Runs the inversion of PROJECT.igm with its settings and those of PROJECT.cfg beside it, and prints\n"
    "  the time of every phase.\n"
    "  --mode mag|grav   the field mode to invert (default: the project's)\n"
    "  --style N         the inversion style 0 to 5 (default: the project's)\n"
    "  --iterations K    at most K iterations, K 1 or more, the misfit rule off\n"
    "  --out OUT.igm     writes the project with the final model and calculated values\n"
    "  --object L,T,R,B,V  a start body of style 5 (distances and depths in metres, its value)\n";

// Whether the arguments ask for the usage.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--mode" && hasValue) {
      const std::string_view v = argv[++i];
      if (v != "mag" && v != "grav") return error = "--mode takes mag or grav", false;
      options.mode = v == "mag" ? kMagneticMode : kGravityMode;
    } else if ((arg == "--style" || arg == "--iterations") && hasValue) {
      const std::string_view text = argv[++i];
      const auto value = ReadNumberSyntax(text);
      if (!value || *value != static_cast<int>(*value) || *value < 0 || *value > 1e6) {
        return error = std::string(arg) + " takes a whole number", false;
      }
      if (arg == "--iterations" && *value < 1) return error = "--iterations takes a whole number from 1: a run makes at least one iteration", false;
      (arg == "--style" ? options.style : options.iterations) = static_cast<int>(*value);
    } else if (arg == "--object" && hasValue) {
      tbody body;
      if (!ParseObject(argv[++i], body)) return error = "--object takes LEFT,TOP,RIGHT,BOTTOM,VALUE", false;
      options.objects.push_back(body);
    } else if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else if (options.project.empty() && !arg.starts_with("--")) {
      options.project = std::string(arg);
    } else {
      return error = "unexpected argument " + std::string(arg), false;
    }
  }
  if (options.project.empty()) return error = std::string("no project given\n") + kUsage, false;
  if (options.style >= 0 && !InversionStyleFromNumber(options.style)) return error = "--style takes 0 to 5", false;
  return true;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void PrintPhase(const char* phase, double seconds) { std::printf("%-22s %10.3f s\n", phase, seconds); }

// Prints the status texts as the engine writes them, and the times of the
// matrix phases and of each iteration.
class ConsoleHost : public EngineHost {
 public:
  explicit ConsoleHost(const MeshInversion& engine) : engine_(engine) {}

  void SetStatusText(std::string_view text) override {
    if (text == "Iteration 1" && !FitsObjects(engine_.InversionStyle)) {
      PrintPhase("sensitivity matrix", engine_.Timings.SensitivitySeconds);
      // Scaling only, when the normal matrix waits for a conjugate-gradient
      // solve; its build is then printed with the iteration that needed it.
      PrintPhase("normal matrix", engine_.Timings.NormalMatrixSeconds);
      normalSeconds_ = engine_.Timings.NormalMatrixSeconds;
    }
    if (text.starts_with("Iteration ")) iterationStart_ = Clock::now();
    if (!text.empty()) std::printf("  status: %.*s\n", static_cast<int>(text.size()), text.data());
    if (text.starts_with("Done... Iter ")) {
      const std::string label = "iteration " + std::to_string(engine_.Iteration);
      PrintPhase(label.c_str(), Seconds(iterationStart_));
      if (engine_.Timings.NormalMatrixSeconds > normalSeconds_) {
        PrintPhase("  of it normal matrix", engine_.Timings.NormalMatrixSeconds - normalSeconds_);
        normalSeconds_ = engine_.Timings.NormalMatrixSeconds;
      }
      PrintSearchSamples();
    }
    std::fflush(stdout);
  }
  void ProcessMessages() override {}
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override {}

 private:
  // Each solve of the iteration's regularisation search: its lambda, CG
  // iterations and how the solve ended.
  void PrintSearchSamples() const {
    for (const SearchSample& sample : engine_.SearchSamples) {
      const CGSummary& s = sample.Solve;
      if (s.End == CGEnd::NotNeeded) {
        std::printf("    lambda %-12.5g solved in the data space\n", sample.Lambda);
        continue;
      }
      if (s.End == CGEnd::PrecisionLimit) {
        std::printf("    lambda %-12.5g left out: the data space solve is at the limit of its precision\n",
                    sample.Lambda);
        continue;
      }
      std::printf("    lambda %-12.5g CG %6d iterations, %s%s\n", sample.Lambda, s.Iterations, EndText(s.End),
                  s.SolvedDirectly ? ", solved directly" : "");
    }
  }
  static const char* EndText(CGEnd end) {
    switch (end) {
      case CGEnd::Converged: return "converged";
      case CGEnd::ZeroRightHandSide: return "zero right-hand side";
      case CGEnd::NotANumberStart: return "not a number at the start";
      case CGEnd::NotANumberResidual: return "residual not a number";
      case CGEnd::IterationLimit: return "not converged (iteration limit)";
      case CGEnd::Stopped: return "stopped";
      case CGEnd::Stalled: return "not converged (stalled)";
      case CGEnd::OverBudget: return "not converged (iteration budget)";
      case CGEnd::NotNeeded: return "not needed";
      case CGEnd::Skipped: return "not tried (gave up earlier in the run)";
      case CGEnd::PrecisionLimit: return "left out (at the limit of its precision)";
    }
    return "?";
  }

  const MeshInversion& engine_;
  Clock::time_point iterationStart_ = Clock::now();
  double normalSeconds_ = 0.0;
};

struct SectionArrays {
  arofdoubleM xNodes, zNodes, reliefShift;
  ararofdoubleM values, otherValues;
  ararofcomplexM limits, otherLimits;
  ararofboolM fixed;
  ObjectsSectionInputs objectsSection;  // the whole model as shown
};

template <class T>
DynArray<DynArray<T>> SizedLike(const DynArray<DynArray<T>>& given, int columns, int rows, T fill) {
  if (given.Length() == columns && (columns == 0 || given[0].Length() == rows)) return given;
  return DynArray<DynArray<T>>(static_cast<std::size_t>(columns), DynArray<T>(static_cast<std::size_t>(rows), fill));
}

// The model as opening the project installs it in the section.
SectionArrays BuildSection(const Project& project, int mode) {
  SectionArrays s;
  const double halfSpace = project.ModeScale[static_cast<std::size_t>(mode)].Length() > 2
                               ? project.ModeScale[static_cast<std::size_t>(mode)][2] : 0.0;
  if (project.FileHasModel) {
    s.xNodes = project.FileXNodes;
    s.zNodes = project.FileZNodes;
  } else {
    const MeshNodes mesh = BuildDefaultMesh(project.XPositions);
    s.xNodes = mesh.XNodes;
    s.zNodes = mesh.ZNodes;
  }
  const int columns = s.xNodes.Length() - 1;
  const int rows = s.zNodes.Length() - 1;
  const auto m = static_cast<std::size_t>(mode);
  const auto other = static_cast<std::size_t>(1 - mode);
  s.values = project.FileHasModel ? SizedLike(project.ModeValues[m], columns, rows, halfSpace)
                                  : SizedLike(ararofdoubleM{}, columns, rows, halfSpace);
  s.otherValues = SizedLike(project.ModeValues[other], columns, rows, 0.0);
  s.limits = SizedLike(project.ModeLimits[m], columns, rows, TComplexD{});
  s.otherLimits = SizedLike(project.ModeLimits[other], columns, rows, TComplexD{});
  s.fixed = SizedLike(project.FileFixed, columns, rows, BoolByte{0});
  ModelSectionData section;
  section.InitModel(s.xNodes, s.zNodes, halfSpace, project.HasRelief ? project.ReliefPoints : arofcomplexM{});
  section.GetReliefShift(s.reliefShift);
  s.objectsSection = ObjectsSectionOf(section);
  return s;
}

// The engine inputs as the inversion command sets them.
void SetInputs(MeshInversion& engine, Project& project, const SectionArrays& s, const Options& options) {
  engine.FlatnessRatio = project.FlatnessRatio;
  engine.RowGroups = project.RowGroups;
  engine.FocusThreshold = project.Ex;
  engine.MinRMS = project.MinRMS;
  engine.UseRMS = project.UseRMS;
  engine.MaxIterations = project.IterNumb;
  engine.UseIterations = project.UseIterNumb;
  if (options.iterations >= 0) {
    engine.MaxIterations = options.iterations;
    engine.UseIterations = true;
    engine.UseRMS = false;  // exactly K iterations, comparable between runs
  }
  if (!engine.UseIterations && !engine.UseRMS) engine.UseIterations = true;
  engine.LowerBound = {project.MinRes, project.EMinRes};
  engine.UpperBound = {project.MaxRes, project.EMaxRes};
  engine.SmoothingFactor = project.DampingFac;
  engine.Sharpness = project.Alfa;
  engine.InversionStyle = ChosenStyle(options, project);
  engine.CellLimits = s.limits;
  engine.OtherModel = s.otherValues;
  engine.FixedCells = s.fixed;
  engine.FilterKind = project.FilterKind;
  engine.ExtEdge = project.ExtEdge;
  engine.FieldMode = project.FieldMode;
  engine.XNodes = s.xNodes;
  engine.ZNodes = s.zNodes;
  engine.FieldGeometry = {double(project.Inclination), double(project.Declination), double(project.Azimuth),
                          project.NormalField};
  engine.Model = s.values;
  engine.StationX.clear();
  engine.ObsData.clear();
  engine.StationDepth.clear();
  for (const tstation& station : project.ModeData(project.FieldMode)) {
    engine.StationX.push_back(station.X);
    engine.ObsData.push_back(station.Observed);
    engine.StationDepth.push_back(station.Depth);
  }
  engine.ReliefShift = s.reliefShift;
  engine.DataWeights = arofdoubleM(engine.ObsData.size(), 1.0);
  engine.ReliefStretch = project.ReliefStretch;
  engine.UseReference = project.UseReference;
  engine.Bodies = options.objects;
  engine.ObjectsSection = s.objectsSection;
}

int WriteResult(Project& project, const MeshInversion& engine, const SectionArrays& s, const std::string& out) {
  tdata& records = project.ModeData(project.FieldMode);
  for (int j = 0; j < records.Length(); ++j) records[j].Calculated = engine.CalcData[j];
  const SectionModelArrays section{s.xNodes, s.zNodes, engine.Model, s.limits, s.fixed, s.otherValues, s.otherLimits};
  const QString error = SaveProject(project, QString::fromStdString(out), false, true, section, InvCfgEngineValues{});
  if (!error.isEmpty()) return Fail("cannot write " + out + ": " + error.toStdString());
  std::printf("written %s\n", out.c_str());
  return 0;
}

// The configuration beside the project, as the window reads it when the
// user accepts it; a file it passes over is named with the reason, so a
// run with the project's own settings is not taken for one with the file's.
void ReadConfiguration(Project& project, const QString& configFile, InvCfgEngineValues& config) {
  const std::string name = configFile.toLocal8Bit().toStdString();
  QString reason;
  const TextLines lines = ReadTextLines(configFile, reason);
  if (!reason.isEmpty()) {
    std::printf("%s passed over: %s\n", name.c_str(), reason.toLocal8Bit().constData());
  } else if (LoadInvCfgLines(project, lines, config, configFile)) {
    std::printf("settings of %s\n", name.c_str());
  } else {
    std::printf("%s passed over: its first line is not the header \"%s\"; the settings are the project's own\n",
                name.c_str(), kInvCfgHeader);
  }
}

// A run that would fit no cell is not started, as the window refuses it;
// with --out the project is written with the calculated values of its
// model, as the window's "Forward problem" computes them.
int ReportNothingToFit(MeshInversion& engine, Project& project, const SectionArrays& section,
                       const Options& options) {
  std::printf("%s\n", kEveryCellFixedNote);
  if (options.out.empty()) return 0;
  const long long stations = engine.StationX.Length();
  const long long cells = static_cast<long long>(engine.XNodes.Length() - 1) * (engine.ZNodes.Length() - 1);
  const double needed = ForwardBytes(static_cast<double>(stations), static_cast<double>(cells), engine.ThreadCount);
  if (needed > static_cast<double>(MemoryBudgetBytes(engine.MachineMemory))) {
    return Fail(MemoryRefusalText("The forward problem", stations, cells, needed, engine.MachineMemory));
  }
  const Clock::time_point kernelStart = Clock::now();
  arofdoubleM field;
  engine.CalcForward(true, field);
  PrintPhase("kernel", Seconds(kernelStart));
  return WriteResult(project, engine, section, options.out);
}

int Run(const Options& options) {
  Project project;
  QString failure;
  bool read = false;
  try {
    read = LoadProjectData(project, QString::fromStdString(options.project), false, &failure);
  } catch (const std::exception& error) {
    failure = QString::fromLocal8Bit(error.what());
  }
  if (!read) {
    // The reader's reason, as the window shows it, so the file can be mended.
    return Fail("cannot read observations from " + options.project + ": " + failure.toStdString());
  }
  // The configuration beside the project, as the window offers it.
  InvCfgEngineValues config;
  config.UseReference = project.UseReference;
  const QString configFile = ChangeFileExt(QString::fromStdString(options.project), QStringLiteral(".cfg"));
  if (QFileInfo(configFile).isFile()) {
    try {
      ReadConfiguration(project, configFile, config);
    } catch (const InvCfgError& error) {
      return Fail(error.what());
    }
    for (const QString& note : project.FileNotes) std::printf("%s\n", note.toLocal8Bit().constData());
  }
  project.UseReference = config.UseReference;
  if (options.mode >= 0) project.FieldMode = options.mode;
  if (project.ModeData(project.FieldMode).empty()) return Fail("the project has no observations of that field");
  const TInversionStyle style = ChosenStyle(options, project);
  if (FitsObjects(style) && options.objects.empty()) return Fail("style 5 fits bodies: give them with --object");

  const SectionArrays section = BuildSection(project, project.FieldMode);
  MeshInversion engine;
  ConsoleHost host(engine);
  engine.SetHost(host);
  SetInputs(engine, project, section, options);
  std::printf("%s: %s mode, style %d, %d columns x %d rows, %d stations, %d threads\n", options.project.c_str(),
              project.FieldMode == kMagneticMode ? "magnetic" : "gravity", StyleNumber(engine.InversionStyle),
              engine.XNodes.Length() - 1, engine.ZNodes.Length() - 1, engine.StationX.Length(), engine.ThreadCount);
  if (FitsNoCell(style, section.fixed)) return ReportNothingToFit(engine, project, section, options);

  // The window's own check, with its message, before anything is built.
  const long long stations = engine.StationX.Length();
  const long long cells = static_cast<long long>(engine.XNodes.Length() - 1) * (engine.ZNodes.Length() - 1);
  const bool objects = FitsObjects(style);
  const auto n = static_cast<double>(stations), c = static_cast<double>(cells);
  const double needed = objects ? ForwardBytes(n, c, engine.ThreadCount)
                                : InversionBytes(n, engine.XNodes.Length() - 1, engine.ZNodes.Length() - 1, engine.ThreadCount);
  if (needed > static_cast<double>(MemoryBudgetBytes(engine.MachineMemory))) {
    return Fail(MemoryRefusalText(objects ? "The forward problem" : "The inversion", stations, cells, needed,
                                  engine.MachineMemory));
  }
  const Clock::time_point kernelStart = Clock::now();
  arofdoubleM field;
  engine.CalcForward(true, field);
  PrintPhase("kernel", Seconds(kernelStart));
  // As the window says it before a run; a run with nothing left to fit
  // then stops with its reason, and the runner fails with it.
  if (!FitsObjects(style)) {
    const std::string note = CornerStationsNote(static_cast<int>(engine.StationsWithoutField().size()));
    if (!note.empty()) std::printf("%s\n", note.c_str());
  }
  const Clock::time_point runStart = Clock::now();
  if (FitsObjects(style)) {
    engine.RunObjectsInversion();
  } else {
    engine.RunMeshInversion();
  }
  PrintPhase("inversion", Seconds(runStart));
  for (const tbody& b : FitsObjects(style) ? engine.Bodies : tbodies{}) {
    std::printf("body %g,%g,%g,%g value %g\n", b.Vertices[0].re, b.Vertices[0].im, b.Vertices[2].re,
                b.Vertices[2].im, b.Value);
  }
  const int parameters = FitsObjects(style) ? 5 * engine.Bodies.Length() : engine.ParamCount();
  std::printf("parameters %d, final misfit %s (%.9g)\n", parameters,
              FloatToStrAuto(1, true, engine.CurrentRMS).c_str(), engine.CurrentRMS);
  return options.out.empty() ? 0 : WriteResult(project, engine, section, options.out);
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  std::string error;
  if (!ParseArguments(argc, argv, options, error)) return Fail(error);
  try {
    return Run(options);
  } catch (...) {
    // As the window words it (running out of memory included).
    return Fail(DescribeException(std::current_exception()).toStdString());
  }
}
