#include "app/inversion_command.h"

#include <QCoreApplication>

#include <stdexcept>

#include "app/forward_command.h"
#include "app/inversion_inputs.h"
#include "engine/errors.h"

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

void InversionCommand::FinishPress() {
  if (window_.showRunImage) window_.showRunImage(false);
  section_.PushUndo(section_.FUndo);
}

bool InversionCommand::HasObservations() const {
  // The engine needs at least one observed value of the active field mode.
  return project_.HasObserved && !project_.ModeData(project_.FieldMode).empty();
}

void InversionCommand::RunInversion() {
  if (!HasObservations()) return;
  const bool objectsStyle = project_.InversionStyle == kObjectsStyle;
  if (objectsStyle && !window_.runObjectsInversion) {
    throw std::runtime_error("The \"Objects\" inversion is not available");
  }
  RunForwardCommand(project_, section_, window_.objects, engine_, window_.refreshDataChart);
  FillInversionInputs(project_, section_, window_.objects, engine_);
  if (objectsStyle) {
    window_.runObjectsInversion(engine_);
  } else {
    RunEngine();
  }
  Call(window_.refreshDataChart);
  project_.GeometryChanged = false;
  project_.ProjectReady = true;
}

void InversionCommand::RunEngine() {
  // The kernel is rebuilt for the stations and mesh just handed over, as
  // part of the run, so the window stays alive and a stop press is seen
  // while it is built.
  engine_.RebuildKernelAndRunMeshInversion();
}

void InversionCommand::SetStatusText(std::string_view text) {
  if (window_.setStatusText) {
    window_.setStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void InversionCommand::ProcessMessages() {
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
  Call(window_.refreshModelView);
  Call(window_.refreshDataChart);
}

}  // namespace halvex
