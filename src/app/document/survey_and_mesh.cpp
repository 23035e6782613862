// The observation set-up, the synthetic survey and the mesh constructor
// command of the main window.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSplitter>

#include <memory>

#include "app/widgets/data_chart.h"
#include "chart/series/map_series.h"
#include "app/window/main_form.h"
#include "app/dialogs/observation_setup_form.h"
#include "app/project/default_mesh.h"
#include "app/project/synthetic_survey.h"
#include "views/dialogs/mesh_construction.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// Runs Dialog through Dialogs and tells whether it was closed with OK;
// closed some other way, it counts as Cancel.
bool RunAccepted(UserDialogs& dialogs, QDialog& dialog) {
  dialog.setResult(QDialog::Rejected);
  dialogs.RunModal(dialog);
  return dialog.result() == QDialog::Accepted;
}

}  // namespace

TModConstr* TMainForm::NewMeshConstructor() {
  auto* dialog = new TModConstr(this);
  // The dialog is opened with the mesh's x nodes as its list; built from
  // those, every station-mode mesh would split the last one again.
  // A project without stations leaves the dialog its own list.
  dialog->StationSource = [this] {
    return project.XPositions.empty() ? arofdoubleM{} : MeshProfile(project.XPositions);
  };
  return dialog;
}

TModConstr& TMainForm::MeshConstructor() {
  if (ModConstrForm == nullptr) ModConstrForm = NewMeshConstructor();
  return *ModConstrForm;
}

void TMainForm::Observationsetup1Click() {
  FMsetup->LoadFromMain();
  Dialogs().RunModal(*FMsetup);
  project.GeometryChanged = true;
  // A sensor height may have moved the stations the view marks.
  if (TModelSection2d1->FProfileSeries != nullptr && FMsetup->result() == QDialog::Accepted) {
    FillProfileSeries();
    TModelSection2d1->update();
  }
}

void TMainForm::SpeedButton1Click() { ReplaceProject(SurveyRoad()); }

TMainForm::ProjectRoad TMainForm::SurveyRoad() {
  ProjectRoad road;
  road.FromFile = false;
  // The mesh the constructor built, for Install.
  auto mesh = std::make_shared<MeshNodes>();
  road.Prepare = [this, mesh]() -> std::optional<Project> {
    // The dialogs edit the open project's geometry and fields; it comes
    // back whole afterwards, and only both dialogs applied make a survey.
    const Project kept = project;
    struct Restore {
      Project& project;
      const Project& kept;
      ~Restore() { project = kept; }
    } restore{project, kept};
    project.HasObserved = false;
    FMsetup->LoadFromMain(true);
    if (!RunAccepted(Dialogs(), *FMsetup)) return std::nullopt;
    if (!project.HasMag && !project.HasGrav) return std::nullopt;

    // A constructor of the survey's own: what the open project's one holds
    // (typed texts, intermediate nodes, its mesh) would make the survey's
    // mesh depend on that project, and a cancelled survey would leave the
    // project's constructor changed. The project the survey makes gets a
    // constructor of its own anyway.
    const std::unique_ptr<TModConstr> owned(NewMeshConstructor());
    TModConstr& dialog = *owned;
    SetMeshPresets(dialog, arofdoubleM{kSurveyStart, kSurveyEnd}, kSurveyNodeCount);
    dialog.Edit6->setEnabled(true);
    dialog.Edit9->setEnabled(true);
    dialog.CheckBox1->setChecked(true);
    dialog.CheckBox1->setEnabled(false);
    dialog.FApplied = false;
    dialog.LoadControls();
    Dialogs().RunModal(dialog);
    if (!dialog.FApplied || dialog.FXNodes.size() < 2 || dialog.FZNodes.size() < 2) return std::nullopt;
    *mesh = MeshNodes{dialog.FXNodes, dialog.FZNodes};

    // The geometry and heights just set stay with the survey.
    Project next = project;
    next.StartAnew();
    const double first = dialog.FStations.front();
    const double last = dialog.FStations.back();
    next.HasMag = project.HasMag;
    next.HasGrav = project.HasGrav;
    if (next.HasMag) next.MagData = SyntheticStations(first, last, dialog.FNodeCount, next.MagHeight);
    if (next.HasGrav) next.GravData = SyntheticStations(first, last, dialog.FNodeCount, next.GravHeight);
    // The survey's stations are the project's: a later mesh may follow them.
    next.BuildXPositions();
    next.FieldMode = next.HasGrav && !next.HasMag ? kGravityMode : kMagneticMode;
    return next;
  };
  road.Install = [this, mesh] { InstallSurvey(*mesh); };
  return road;
}

void TMainForm::InstallSurvey(const MeshNodes& mesh) {
  TTModelSection2d& view = *TModelSection2d1;
  view.FHasOther = project.HasMag && project.HasGrav;
  // The cells start at the new project's half-space value: a model keeps
  // the section's own across a new mesh, which would carry the replaced
  // project's into the survey.
  const arofdoubleM& scale = project.ModeScale[static_cast<std::size_t>(project.FieldMode)];
  view.FHalfSpaceValue = scale.size() >= 3 ? scale[2] : 0.0;
  view.InitModel(mesh.XNodes, mesh.ZNodes, 0.0, arofcomplexM{});
  SwitchFieldMode(project.FieldMode);
}

void TMainForm::Newmodel2Click() {
  if (!project.HasObserved && !project.ProjectReady) return;
  if (ModConstrForm == nullptr) {
    SetMeshPresets(MeshConstructor(), project.XPositions, project.XPositions.Length());
    ModConstrForm->LoadControls();
  }
  TModConstr& dialog = *ModConstrForm;
  TTModelSection2d& view = *TModelSection2d1;
  if (project.HasObserved) {
    const MeshRebuildPresets presets = PresetsFromMesh(view.FXNodes, view.FZNodes);
    dialog.FStations = presets.Stations;
    dialog.FNodeCount = presets.NodeCount;
    dialog.FLayerCount = presets.LayerCount;
    if (presets.FirstThickness > 0.0) dialog.FFirstThickness = presets.FirstThickness;
    dialog.FFactor = presets.Factor;
    dialog.CheckBox1->setChecked(presets.Uniform);
  }
  dialog.FApplied = false;
  // Loading the controls enables the profile's ends whenever the uniform
  // mode shows, so the user can set them without unticking the box first.
  dialog.LoadControls();
  Dialogs().RunModal(dialog);
  if (!dialog.FApplied || dialog.FXNodes.size() < 2 || dialog.FZNodes.size() < 2) return;
  // A new mesh is one more step on the undo ring, so "UnDo" brings back the
  // model it replaced, both field modes' cells included.
  const undo steps = view.FUndo;
  view.ClearFixedFlagsAndLimits();
  view.InitModel(dialog.FXNodes, dialog.FZNodes, 0.0, project.ReliefPoints);
  view.FUndo = steps;
  view.PushUndo(view.FUndo);
  // Both charts show the new mesh whole; a zoom of the old one means
  // nothing on it.
  ShowNewProfile();
  // Whichever view is shown draws the new model, the contour view too.
  RefreshModelView();
  Chart1->Title.Text = QStringList{project.FieldMode == kGravityMode
                                       ? QStringLiteral("Calculated gravity field, mGal")
                                       : QStringLiteral("Calculated magnetic field, nT")};
  // The kernel of the old mesh does not fit the new one; it goes before the
  // new one is built, so the two are never resident together.
  project.GeometryChanged = true;
  ReleaseForwardKernel();
  SpeedButton6Click();
}

}  // namespace halvex
