#pragma once
// The "Start inversion" command: fits the model of the section to the
// observations of the active field mode, or, pressed again while a run is
// going on, asks that run to stop.
//
// The run happens inside the button's handler on the user-interface
// thread. Between its steps the engine lets pending events run through
// this command (it is the engine's host), so the window repaints and a
// second press of the button reaches abcToolbarButton1Click again, nested inside
// the first; that press only sets the engine's stop flag, and the run ends
// at its next stop check. After each iteration the command writes the
// engine's model into layer 0 of the section and the calculated field into
// the records of the active field mode, then has the window redraw both.

#include <QString>

#include <functional>
#include <string_view>

#include "app/project/project.h"
#include "chart/series/map_series.h"
#include "engine/parallel/engine_host.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion/objects_section.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

class InversionCommand final : public EngineHost {
 public:
  // What the command needs of the window around it.
  struct Window {
    // Panel 5 of the status bar.
    std::function<void(const QString&)> setStatusText;
    // Runs pending events; QCoreApplication::processEvents when unset.
    std::function<void()> processMessages;
    std::function<void()> refreshModelView;
    std::function<void()> refreshDataChart;
    // The button's picture: true while a run is being started or stopped.
    std::function<void(bool running)> showRunImage;
    // The drawn objects of the "Objects" style; may be null.
    const TMapSeries* objects = nullptr;
    // What the objects inversion reads of the section as shown (its axes'
    // ranges and its ground); when unset, the section's model extent.
    std::function<ObjectsSectionInputs()> objectsSection;
    // Draws the bodies of a running objects inversion in place of the
    // drawn objects, after each of its iterations.
    std::function<void(const tbodies& bodies)> showBodies;
    // Says why a run cannot start; message boxes by default in the window.
    std::function<void(const QString& text)> showMessage;
  };

  // The engine reports to this command from now on, and to its previous
  // host again when the command goes; all three references and that host
  // must outlive it.
  InversionCommand(Project& project, ModelSectionData& section, MeshInversion& engine,
                   Window window);
  ~InversionCommand() override;
  InversionCommand(const InversionCommand&) = delete;
  InversionCommand& operator=(const InversionCommand&) = delete;

  // The button's handler: starts a run, or sets the stop flag of the run
  // going on. However it ends, an error included (which then goes on to
  // the caller), the button shows its idle picture again and the section
  // pushes an undo snapshot, so the inverted model can be undone as one
  // step.
  void abcToolbarButton1Click();
  // Asks the run going on to stop at its next check, as a second press of
  // the button does, but without that press's undo snapshot: the run's own
  // end pushes the one snapshot of its model. Nothing when no run goes on.
  void RequestStop();
  // One complete run: without observations of the active field mode only
  // a message saying so; else the forward command, the engine's inputs, the inversion,
  // and at the end the data chart is redrawn, the geometry marked as
  // current and the project as computed. Magnetic stations on cell
  // corners are named in a message first and left out of the fit; when no
  // station is left, the run does not start. In the "Objects" style, no
  // body drawn, or drawn objects that cannot be fitted (a single station,
  // a section showing no range, equal value bounds) are refused with a
  // message before anything changes; so is a model whose every cell is
  // fixed, in the styles that fit the free cells.
  void RunInversion();

  bool InversionRunning() const { return engine_.InversionRunning; }
  // The run going on, or the one that ended last, was asked to stop.
  bool StopWasRequested() const { return engine_.StopRequested; }

  // The engine's texts of the phases that get a percentage.
  static constexpr const char* kKernelPhase = "Kernel calculation";
  static constexpr const char* kSensitivityPhase = "Sensitivity matrix calculation";

  // The engine's host.
  void SetStatusText(std::string_view text) override;
  void ProcessMessages() override;
  // Raises IndexError when the section's mesh or the station count was
  // changed during the run, rather than write a model of another shape.
  void ShowInversionResult(const ararofdoubleM& model, const arofdoubleM& calculated,
                           int fieldMode) override;

 private:
  // Why the active field mode cannot be inverted; empty when it can.
  QString MissingObservations() const;
  ObjectsSectionInputs ObjectsSection() const;
  // The reason the drawn objects cannot be inverted; empty when they can.
  QString ObjectsRefusal() const;
  // In the magnetic mode: says how many stations lie on cell corners and
  // are left out. False, having said so, when no station is left to fit.
  bool SayStationsLeftOut() const;
  void RunEngine();
  void FinishPress();
  // The status text of a long single-pass phase with its percentage.
  void ShowPhaseProgress();

  Project& project_;
  ModelSectionData& section_;
  MeshInversion& engine_;
  Window window_;
  EngineHost* previousHost_;
  // The engine's last status text, and the percentage shown with it (-1:
  // none yet).
  QString phase_;
  int shownPercent_ = -1;
};

}  // namespace halvex
