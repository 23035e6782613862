#include "app/runs/inversion_inputs.h"

#include "app/runs/forward_command.h"
#include "app/project/objects_to_bodies.h"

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

// Every datum weighs 1; the records' own weights are for the display.
// The engine leaves out stations without an observed value itself.
void FillObservations(const tdata& records, MeshInversion& engine) {
  engine.ObsData = arofdoubleM(records.size());
  engine.DataWeights = arofdoubleM(records.size(), 1.0);
  for (int i = 0; i < records.Length(); ++i) engine.ObsData[i] = records[i].Observed;
}

}  // namespace

void FillInversionInputs(const Project& project, const ModelSectionData& section,
                         const TMapSeries* objects, MeshInversion& engine) {
  FillSettings(project, engine);
  // Mesh, relief shift, cell values, field direction, stations, style and
  // field mode as the forward command hands them over, with its check that
  // the section's arrays fit its mesh.
  FillForwardInputs(project, section, engine);
  FillSectionCells(section, engine);
  FillObservations(project.ModeData(project.FieldMode), engine);
  if (FitsObjects(project.InversionStyle)) {
    engine.Bodies = objects != nullptr ? ObjectsToBodies(*objects) : tbodies{};
  }
}

}  // namespace halvex
