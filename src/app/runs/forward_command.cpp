/*
 * Turns a project and its model section into the forward engine's inputs, checks them before the
 * engine runs, and stores the computed anomaly back into the active field mode's records. The
 * memory checks compare a size estimate built from station and cell counts with the machine's
 * budget and throw before any input is copied. FillForwardInputs copies every input and only then
 * checks the mesh, so a throw leaves the engine already overwritten. RunForwardCommand ties these
 * together and keeps the project's GeometryChanged and ProjectReady flags.
 */
#include "app/runs/forward_command.h"

#include "app/project/default_mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/project/objects_to_bodies.h"
#include "engine/base/errors.h"

namespace halvex {

namespace {

TFieldGeometry FieldGeometryOf(const Project& project) {
  // Value-initialised, so any slot not set below stays zero.
  TFieldGeometry g{};
  g[kInclination] = static_cast<double>(project.Inclination);
  g[kDeclination] = static_cast<double>(project.Declination);
  g[kProfileAzimuth] = static_cast<double>(project.Azimuth);
  g[kNormalField] = project.NormalField;
  return g;
}

void FillStations(const tdata& stations, Forward& engine) {
  engine.StationX = arofdoubleM(stations.size());
  engine.StationDepth = arofdoubleM(stations.size());
  // Both arrays are sized to the station count first, so index i is always in range.
  for (int i = 0; i < stations.Length(); ++i) {
    engine.StationX[i] = stations[i].X;
    engine.StationDepth[i] = stations[i].Depth;
  }
}

// The engine trusts its inputs to agree: a section without a model, or with
// a relief or a model that does not fit its mesh, would give a field of
// zeros or of another mesh. Such a section raises here instead.
void RequireMatchingMesh(const Forward& engine) {
  const int nx = engine.XNodes.Length();
  const int nz = engine.ZNodes.Length();
  if (nx < 2) throw IndexError(1, nx);
  if (nz < 2) throw IndexError(1, nz);
  // Relief shifts are one per node and model columns one per gap: 11 x nodes and 6 z nodes need 11
  // shifts and 10 columns of 5 cells each.
  if (engine.ReliefShift.Length() != nx) throw IndexError(nx - 1, engine.ReliefShift.Length());
  if (engine.Model.Length() != nx - 1) throw IndexError(nx - 2, engine.Model.Length());
  for (const arofdoubleM& column : engine.Model) {
    if (column.Length() != nz - 1) throw IndexError(nz - 2, column.Length());
  }
}

}  // namespace

namespace {

double ColumnsOf(const ModelSectionData& section) {
  // Clamping the size to 1 before subtracting keeps an empty node list at 0 columns; 11 nodes give
  // 10.
  return static_cast<double>(std::max<std::size_t>(section.FXNodes.size(), 1) - 1);
}

double RowsOf(const ModelSectionData& section) {
  return static_cast<double>(std::max<std::size_t>(section.FZNodes.size(), 1) - 1);
}

long long CellsOf(const ModelSectionData& section) {
  return static_cast<long long>(ColumnsOf(section)) * static_cast<long long>(RowsOf(section));
}

void RequireWithinBudget(const char* work, long long stations, long long cells, double needed,
                         std::uint64_t physicalMemory, const std::string& purpose = {}) {
  // Equal to the budget still passes; only a strictly larger need throws.
  if (needed <= static_cast<double>(MemoryBudgetBytes(physicalMemory))) return;
  throw std::runtime_error(MemoryRefusalText(work, stations, cells, needed, physicalMemory, purpose));
}

}  // namespace

void RequireKernelWithinBound(const Project& project, const ModelSectionData& section,
                              std::uint64_t physicalMemory, double residentBytes) {
  const long long stations = project.ModeData(project.FieldMode).Length();
  const long long cells = CellsOf(section);
  // A negative resident figure counts as none, and only a positive one adds the "holds already"
  // note to the message.
  const double resident = residentBytes > 0.0 ? residentBytes : 0.0;
  RequireWithinBudget("The forward problem", stations, cells,
                      ForwardBytes(static_cast<double>(stations), static_cast<double>(cells)) + resident,
                      physicalMemory,
                      resident > 0.0 ? "with the " + MegabytesText(resident) + " the program holds already" : "");
}

void RequireInversionWithinBound(const Project& project, const ModelSectionData& section,
                                 std::uint64_t physicalMemory) {
  const long long stations = project.ModeData(project.FieldMode).Length();
  const long long cells = CellsOf(section);
  RequireWithinBudget("The inversion", stations, cells,
                      InversionBytes(static_cast<double>(stations), ColumnsOf(section), RowsOf(section)), physicalMemory);
}

void FillForwardInputs(const Project& project, const ModelSectionData& section, Forward& engine) {
  engine.ExtEdge = project.ExtEdge;
  engine.FieldMode = project.FieldMode;
  engine.ReliefStretch = project.ReliefStretch;
  engine.XNodes = section.FXNodes;
  section.GetZNodes(engine.ZNodes);
  engine.FieldGeometry = FieldGeometryOf(project);
  section.GetModelGrid(engine.Model);
  FillStations(project.ModeData(project.FieldMode), engine);
  engine.ReliefShift = section.FReliefShift;
  engine.InversionStyle = project.InversionStyle;
  // Checked last, on the copies the engine will actually use.
  RequireMatchingMesh(engine);
}

namespace {

bool HasTwoStationPositions(const Project& project) {
  const tstation* first = nullptr;
  for (const tdata* set : {&project.MagData, &project.GravData}) {
    for (const tstation& s : *set) {
      // Stations without a finite position are ignored; X values 5, NaN, 5, 7 return true at the
      // 7.
      if (!std::isfinite(s.X)) continue;
      if (first == nullptr) {
        first = &s;
      } else if (s.X != first->X) {
        return true;
      }
    }
  }
  return first == nullptr;  // no stations: the command itself does nothing
}

}  // namespace

QString ForwardRefusal(const Project& project, const arofdoubleM& meshXNodes) {
  // A file's own model is always computed, even at a single position.
  if (project.FileHasModel || HasTwoStationPositions(project)) return {};
  // A mesh wider than the one-metre stand-in below a single position was
  // built for these stations (the mesh constructor): it is computed.
  if (meshXNodes.size() >= 2 && meshXNodes.back() - meshXNodes.front() > kStandInMeshWidth * (1 + 1e-9)) return {};
  return QStringLiteral("The profile has a single station position: a profile needs at "
                        "least two station positions for a forward problem.");
}

bool RunForwardCommand(Project& project, const ModelSectionData& section, const TMapSeries* objects,
                       Forward& engine, const std::function<void()>& refreshDataChart) {
  if (project.MagData.empty() && project.GravData.empty()) return false;
  // The memory check comes before the engine's inputs are touched, so a refusal leaves the engine
  // as it was.
  RequireKernelWithinBound(project, section);
  FillForwardInputs(project, section, engine);
  const bool objectsStyle = FitsObjects(project.InversionStyle);
  if (objectsStyle) {
    engine.Bodies = objects != nullptr ? ObjectsToBodies(*objects) : tbodies{};
    // Bodies may have moved, so the kernel is rebuilt on every run in this style.
    project.GeometryChanged = true;
  }
  arofdoubleM field;
  engine.CalcForward(project.GeometryChanged, field);
  tdata& stations = project.ModeData(project.FieldMode);
  // Results go to the records of the active field mode, the same set whose stations were handed to
  // the engine.
  for (int i = 0; i < stations.Length(); ++i) stations[i].Calculated = field[i];
  if (refreshDataChart) refreshDataChart();
  // Cleared only once the values are stored, so a throw from CalcForward leaves the flag set and
  // the next run rebuilds the kernel.
  if (!objectsStyle) project.GeometryChanged = false;
  project.ProjectReady = true;
  return true;
}

}  // namespace halvex
