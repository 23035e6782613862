/*
 * Loads every input of an inversion run into the engine from the project and the model section.
 * FillInversionInputs sets the settings, then the forward inputs, then the section's cell limits,
 * other values and fixed cells, then the observations of the active field mode. Only the objects
 * style also gets bodies.
 */
#include "app/inversion_inputs.h"

#include "app/forward_command.h"
#include "app/objects_to_bodies.h"
#include "engine/no_value.h"

namespace halvex {

namespace {

void FillSettings(const Project& project, MeshInversion& engine) {
  engine.FlatnessRatio = project.FlatnessRatio;
  engine.RowGroups = project.RowGroups;
  engine.FocusThreshold = {project.Ex[0], project.Ex[1]};
  engine.MinRMS = project.MinRMS;
  engine.UseRMS = project.UseRMS;
  engine.MaxIterations = project.IterNumb;
  engine.UseIterations = project.UseIterNumb;
  engine.LowerBound = {project.MinRes, project.EMinRes};
  engine.UpperBound = {project.MaxRes, project.EMaxRes};
  engine.SmoothingFactor = project.DampingFac;
  engine.Sharpness = project.Alfa;
  engine.FilterKind = project.FilterKind;
}

void FillSectionCells(const ModelSectionData& section, MeshInversion& engine) {
  engine.CellLimits = section.FLimits;
  engine.OtherModel = section.FOtherValues;
  engine.FixedCells = section.FFixed;
}

// The engine's arrays are rebuilt at the records' size. A missing observed value goes over as
// NoValue with weight 0, and every other value with weight 1.
void FillObservations(const tdata& records, MeshInversion& engine) {
  engine.ObsData = arofdoubleM(records.size());
  engine.DataWeights = arofdoubleM(records.size());
  for (int i = 0; i < records.Length(); ++i) {
    const double observed = records[i].Observed;
    const bool missing = IsNoValue(observed);
    engine.ObsData[i] = missing ? NoValue : observed;
    engine.DataWeights[i] = missing ? 0.0 : 1.0;
  }
}

}  // namespace

void FillInversionInputs(const Project& project, const ModelSectionData& section,
                         const TMapSeries* objects, MeshInversion& engine) {
  // The section's own arrays are set after FillForwardInputs has checked that the section fits its
  // mesh.
  FillSettings(project, engine);
  // Mesh, relief shift, cell values, field direction, stations, style and
  // field mode as the forward command hands them over, with its check that
  // the section's arrays fit its mesh.
  FillForwardInputs(project, section, engine);
  FillSectionCells(section, engine);
  FillObservations(project.ModeData(project.FieldMode), engine);
  // In any other style the engine's Bodies are left as they were. With no objects series, an
  // objects run gets an empty body list.
  if (project.InversionStyle == kObjectsStyle) {
    engine.Bodies = objects != nullptr ? ObjectsToBodies(*objects) : tbodies{};
  }
}

}  // namespace halvex
