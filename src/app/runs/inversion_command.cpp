#include "app/runs/inversion_command.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runs/forward_command.h"
#include "app/runs/inversion_inputs.h"
#include "app/project/no_project.h"
#include "app/project/objects_section_view.h"
#include "engine/base/errors.h"
#include "engine/forward/field_geometry.h"
#include "engine/parallel/keep_alive.h"
#include "engine/base/no_value.h"
#include "engine/inversion/every_cell_fixed.h"
#include "engine/inversion/objects_parameters.h"
#include "engine/inversion/station_notes.h"

namespace halvex {

namespace {

void RequireSameShape(const ararofdoubleM& model, const ararofdoubleM& layer) {
  if (model.Length() != layer.Length()) throw IndexError(model.Length() - 1, layer.Length());
  for (int c = 0; c < model.Length(); ++c) {
    if (model[c].Length() != layer[c].Length()) {
      throw IndexError(model[c].Length() - 1, layer[c].Length());
    }
  }
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

InversionCommand::InversionCommand(Project& project, ModelSectionData& section,
                                   MeshInversion& engine, Window window)
    : project_(project),
      section_(section),
      engine_(engine),
      window_(std::move(window)),
      previousHost_(&engine.Host()) {
  engine_.SetHost(*this);
}

InversionCommand::~InversionCommand() {
  if (&engine_.Host() == this) engine_.SetHost(*previousHost_);
}

void InversionCommand::abcToolbarButton1Click() {
  if (window_.showRunImage) window_.showRunImage(true);
  ProcessMessages();  // lets the button repaint with its new picture
  try {
    // A press during the wind-down of a stopped run only resets the picture
    // and pushes a snapshot.
    const bool windingDown = engine_.InversionRunning && engine_.StopRequested;
    if (!windingDown) {
      engine_.ReliefStretch = project_.ReliefStretch;
      if (engine_.InversionRunning) {
        engine_.StopRequested = true;  // seen at the run's next stop check
      } else {
        RunInversion();
      }
    }
  } catch (...) {
    try {
      FinishPress();
    } catch (...) {
      // The run's own error is the one the user should see.
    }
    throw;
  }
  FinishPress();
}

void InversionCommand::RequestStop() {
  if (!engine_.InversionRunning || engine_.StopRequested) return;
  engine_.StopRequested = true;
  if (window_.showRunImage) window_.showRunImage(false);
}

void InversionCommand::FinishPress() {
  if (window_.showRunImage) window_.showRunImage(false);
  section_.PushUndo(section_.FUndo);
}

// The engine needs at least one observed value of the active field mode.
QString InversionCommand::MissingObservations() const {
  // A synthetic survey has no observed values either: only a data file
  // leads to a run.
  if (!HasProject(project_)) {
    return QStringLiteral("Start inversion needs a project, and none is open.\n"
                          "Open a data file of observed values with Open data.");
  }
  if (!project_.HasObserved) {
    return QStringLiteral("The inversion needs observed values, and a synthetic survey has none.\n"
                          "Open a project with observed data to invert it.");
  }
  const tdata& stations = project_.ModeData(project_.FieldMode);
  if (stations.empty()) {
    return QStringLiteral("The inversion needs observed values of the active field mode.");
  }
  // A saved synthetic survey, or a data set of "*" only: said here, as the
  // cases above, not by the run's error box.
  for (const tstation& station : stations) {
    if (!IsNoValue(station.Observed)) return {};
  }
  return QString::fromStdString(NothingLeftToFit(false));
}

void InversionCommand::RunInversion() {
  const QString missing = MissingObservations();
  if (!missing.isEmpty()) {
    if (window_.showMessage) window_.showMessage(missing);
    return;
  }
  const bool objectsStyle = FitsObjects(project_.InversionStyle);
  if (objectsStyle) {
    const QString refusal = ObjectsRefusal();
    if (!refusal.isEmpty()) {
      if (window_.showMessage) window_.showMessage(refusal);
      return;
    }
  }
  if (FitsNoCell(project_.InversionStyle, section_.FFixed)) {
    if (window_.showMessage) {
      window_.showMessage(QString::fromLatin1(kEveryCellFixedNote) +
                          QStringLiteral("\nFree the cells it may change (F over a cell, or \"Display "
                                         "cell setup\" on the section's menu) and start it again."));
    }
    return;
  }
  // The "Objects" style fits a few body parameters, not the cells.
  if (!objectsStyle) RequireInversionWithinBound(project_, section_);
  RunForwardCommand(project_, section_, window_.objects, engine_, window_.refreshDataChart);
  FillInversionInputs(project_, section_, window_.objects, engine_);
  if (!objectsStyle && !SayStationsLeftOut()) return;
  if (objectsStyle) {
    engine_.ObjectsSection = ObjectsSection();
    engine_.RunObjectsInversion();
  } else {
    RunEngine();
  }
  Call(window_.refreshDataChart);
  project_.GeometryChanged = false;
  project_.ProjectReady = true;
}

// Said once per run, before it starts; the run then fits the other
// stations, or does not start when none is left.
bool InversionCommand::SayStationsLeftOut() const {
  const std::vector<int> corners = engine_.StationsWithoutField();
  if (corners.empty()) return true;
  std::string text = CornerStationsNote(static_cast<int>(corners.size()));
  int fitted = 0;
  for (int j = 0; j < engine_.ObsData.Length(); ++j) {
    if (!IsNoValue(engine_.ObsData[j]) && !std::binary_search(corners.begin(), corners.end(), j)) ++fitted;
  }
  if (fitted == 0) text += "\n\n" + NothingLeftToFit(true);
  if (window_.showMessage) window_.showMessage(QString::fromStdString(text));
  return fitted > 0;
}

ObjectsSectionInputs InversionCommand::ObjectsSection() const {
  return window_.objectsSection ? window_.objectsSection() : ObjectsSectionOf(section_);
}

QString InversionCommand::ObjectsRefusal() const {
  // A run without bodies would end at once, leaving the user to guess why.
  if (window_.objects == nullptr || window_.objects->ShapeCount() == 0) {
    return QStringLiteral("The \"Objects\" style fits the bodies drawn on the section, and none is drawn.\n"
                          "Draw one with a left drag on an empty place of the section (a body belongs to the "
                          "field mode it was drawn in), then start the inversion again.");
  }
  const int mode = project_.FieldMode;
  arofdoubleM stationX;
  for (const tstation& station : project_.ModeData(mode)) stationX.push_back(station.X);
  const double lower = mode == kGravityMode ? project_.EMinRes : project_.MinRes;
  const double upper = mode == kGravityMode ? project_.EMaxRes : project_.MaxRes;
  return QString::fromStdString(ObjectsRunRefusal(stationX, ObjectsSection(), lower, upper));
}

void InversionCommand::RunEngine() {
  // The kernel is rebuilt for the stations and mesh just handed over, as
  // part of the run, so the window stays alive and a stop press is seen
  // while it is built.
  engine_.RebuildKernelAndRunMeshInversion();
}

void InversionCommand::SetStatusText(std::string_view text) {
  phase_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shownPercent_ = -1;
  ResetSliceProgress();
  if (window_.setStatusText) window_.setStatusText(phase_);
}

// The phases that pass once over their work say how far they have come;
// the searches of an iteration run many passes, whose percentages would
// start again and again.
void InversionCommand::ShowPhaseProgress() {
  const bool singlePass = phase_ == QLatin1String(kKernelPhase) || phase_ == QLatin1String(kSensitivityPhase);
  if (!singlePass || SliceProgress() <= 0.0 || !window_.setStatusText) return;
  const int percent = static_cast<int>(SliceProgress() * 100.0);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  window_.setStatusText(QStringLiteral("%1 %2%").arg(phase_).arg(percent));
}

void InversionCommand::ProcessMessages() {
  ShowPhaseProgress();
  if (window_.processMessages) {
    window_.processMessages();
  } else {
    QCoreApplication::processEvents();
  }
}

void InversionCommand::ShowInversionResult(const ararofdoubleM& model,
                                           const arofdoubleM& calculated, int fieldMode) {
  // Commands run between the engine's steps: one of them may have changed
  // the mesh or opened other data since the run began.
  if (section_.FLayers.empty()) throw IndexError(0, 0);
  RequireSameShape(model, section_.FLayers[0]);
  tdata& records = project_.ModeData(fieldMode);
  if (records.Length() != calculated.Length()) {
    throw IndexError(calculated.Length() - 1, records.Length());
  }
  section_.FLayers[0] = model;
  for (int j = 0; j < records.Length(); ++j) records[j].Calculated = calculated[j];
  // The bodies as this iteration left them replace the drawn objects.
  if (FitsObjects(engine_.InversionStyle) && engine_.InversionRunning && window_.showBodies) {
    window_.showBodies(engine_.Bodies);
  }
  Call(window_.refreshModelView);
  Call(window_.refreshDataChart);
}

}  // namespace halvex
