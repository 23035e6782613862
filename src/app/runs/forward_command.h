#pragma once
// The forward command: hands the project and the model section to the
// forward engine, computes the anomaly of the current model at the stations
// of the active field mode and stores it as the calculated values of the
// observation records. Runs from the "Forward problem" button, a double
// click on the data chart, after a project is opened, after a synthetic
// survey or the mesh constructor, after a field-mode switch and at the start
// of every inversion.

#include <cstdint>
#include <functional>

#include <QString>

#include "app/project/project.h"
#include "chart/series/map_series.h"
#include "engine/forward/forward.h"
#include "engine/parallel/memory_budget.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// The forward engine keeps one double per station-cell pair in its kernel:
// a survey or mesh whose kernel would not fit the program's share of the
// machine's memory is refused with a message before the kernel is built,
// rather than exhausting the memory. Raises a runtime_error that says how
// much the stations of the active field mode and the cells of the section
// need and how much there is. residentBytes counts what the program holds
// already beside the new kernel (another kernel, a run's matrices).
void RequireKernelWithinBound(const Project& project, const ModelSectionData& section,
                              std::uint64_t physicalMemory = PhysicalMemoryBytes(), double residentBytes = 0.0);

// The same for a mesh inversion, which adds the sensitivities and the
// matrices of its solves to the kernel.
void RequireInversionWithinBound(const Project& project, const ModelSectionData& section,
                                 std::uint64_t physicalMemory = PhysicalMemoryBytes());

// Sets every input of Engine but Bodies from the project and the section:
// copies of the section's nodes, effective cell values and relief shift,
// the field geometry, and the stations of the active field mode. A section
// without a model, or whose relief or cells do not fit its mesh, raises
// IndexError.
void FillForwardInputs(const Project& project, const ModelSectionData& section, Forward& engine);

// Why the forward command has nothing to compute; empty when it can
// compute. Stations that all share one position span no profile, and the
// mesh the program makes for them (MeshXNodes no wider than
// kStandInMeshWidth) is only a stand-in: that is said instead of computed.
// A mesh and a model the file brought, or a mesh built since, are computed
// wherever the stations stand, as the inversion computes them.
QString ForwardRefusal(const Project& project, const arofdoubleM& meshXNodes);

// The whole command. Objects are the drawn quadrilaterals of the "Objects"
// style (read only in that style; may be null otherwise). RefreshDataChart
// is called once the calculated values are stored. Returns false, changing
// nothing, when the project has no observations at all.
//
// The kernel is rebuilt when the project's GeometryChanged is set; the flag
// is then cleared, except in the "Objects" style, where the drawn bodies may
// move between runs and every run rebuilds.
bool RunForwardCommand(Project& project, const ModelSectionData& section, const TMapSeries* objects,
                       Forward& engine, const std::function<void()>& refreshDataChart = {});

}  // namespace halvex
