// Opening a project in the main window once its file was read: the model
// from the file or a new mesh, the station series, the field mode, the
// inversion configuration beside the file, and the refreshed views.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>

#include <algorithm>

#include "app/project/default_mesh.h"
#include "app/program/error_report.h"
#include "app/runs/forward_command.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "app/files/project_file.h"
#include "app/files/text_file.h"
#include "chart/series/map_series.h"
#include "views/dialogs/mesh_construction.h"
#include "views/dialogs/mod_constr.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
void TMainForm::InstallLoadedProject() {
  TTModelSection2d& view = *TModelSection2d1;
  view.FHasOther = project.HasGrav && project.HasMag;
  if (project.FileHasModel) {
    InstallFileModel();
  } else {
    InstallDefaultMesh();
  }
  // Said once, with what the file lacked: a mesh the user built wide
  // enough around a single station position is computed.
  if (!ForwardRefusal(project, view.FXNodes).isEmpty()) {
    project.FileNotes.append(QStringLiteral("%1 has a single station position: a profile needs at least "
                                            "two station positions, so there is no section to compute. "
                                            "A mesh built around it with Options > Mesh constructor is "
                                            "computed.")
                                 .arg(QFileInfo(project.CurrentFile).fileName()));
  }
  // Without a configuration block the user sets the field geometry (and,
  // for column data, the sensor heights) before anything is computed.
  if (!project.FileHasConfig && FMsetup != nullptr) Observationsetup1Click();
  // Column data carry no heights, so their stations go to the sensor
  // heights.
  ApplyColumnDataHeights(project);
  FillProfileSeries();
  SwitchFieldMode(project.FieldMode);
  // The new data already show while the configuration question waits: they
  // stand under their own name, in the block view they open in, not in
  // the previous project's contour levels.
  ShowProjectTitle();
  if (project.SectionView == 1) Block1Click();
  OfferProjectConfiguration();
}

void TMainForm::InstallFileModel() {
  TTModelSection2d& view = *TModelSection2d1;
  view.InitModel(project.FileXNodes, project.FileZNodes, 0.0, project.ReliefPoints);
  const auto mode = static_cast<std::size_t>(project.FieldMode);
  const arofdoubleM& scale = project.ModeScale[mode];
  view.FScaleMin = scale[0];
  view.FScaleMax = scale[1];
  view.FHalfSpaceValue = scale[2];
  if (project.ModeScale[0].size() >= 4) view.FReliefStretch = project.ModeScale[0][3];
  // The file's model was fitted to its mesh when it was read, so every
  // column and row below exists in the view.
  const ararofdoubleM& values = project.ModeValues[mode];
  const ararofcomplexM& limits = project.ModeLimits[mode];
  ararofdoubleM& cells = view.FLayers[0];
  for (int c = 0; c < values.Length(); ++c) {
    for (int r = 0; r < values[c].Length(); ++r) {
      cells[c][r] = values[c][r];
      view.FFixed[c][r] = project.FileFixed[c][r];
      view.FLimits[c][r] = limits[c][r];
    }
  }
  if (view.FHasOther) {
    const ararofdoubleM& otherValues = project.ModeValues[kGravityMode];
    const ararofcomplexM& otherLimits = project.ModeLimits[kGravityMode];
    for (int c = 0; c < otherValues.Length(); ++c) {
      for (int r = 0; r < otherValues[c].Length(); ++r) {
        view.FOtherValues[c][r] = otherValues[c][r];
        view.FOtherLimits[c][r] = otherLimits[c][r];
      }
    }
  }
  view.RebuildPalette();
  view.ComputeSymLogC();
}

void TMainForm::InstallDefaultMesh() {
  TModConstr& dialog = MeshConstructor();
  const arofdoubleM stations = MeshProfile(project.XPositions);
  SetMeshPresets(dialog, stations, stations.Length());
  // The columns follow the stations.
  dialog.CheckBox1->setChecked(false);
  dialog.FApplied = false;
  dialog.LoadControls();
  Dialogs().RunModal(dialog);
  // Whatever the user did, the project gets a mesh; one the dialog could
  // not build (no cell at all) gives way to the default mesh.
  // Closed without Apply, its nodes are those of an earlier use, perhaps
  // another project's mesh: the project gets the mesh it offered.
  MeshNodes mesh{dialog.FXNodes, dialog.FZNodes};
  if (!dialog.FApplied || mesh.XNodes.size() < 2 || mesh.ZNodes.size() < 2) mesh = BuildDefaultMesh(stations);
  if (!dialog.CheckBox1->isChecked() &&
      StationNodeCount(stations.Length(), dialog.FIntermediate) > kMaxNodeCount) {
    project.FileNotes.append(QStringLiteral("The profile has %1 station positions, more mesh nodes "
                                            "than the %2 the program builds: the mesh has %2 "
                                            "evenly spaced nodes instead.")
                                 .arg(stations.Length())
                                 .arg(kMaxNodeCount));
  }
  FitMeshToKernelBound(mesh);
  // The cells start at this project's half-space value: a model keeps the
  // section's own across a new mesh, which would carry the replaced
  // project's into this one.
  const arofdoubleM& scale = project.ModeScale[static_cast<std::size_t>(project.FieldMode)];
  TModelSection2d1->FHalfSpaceValue = scale.size() >= 3 ? scale[2] : 0.0;
  TModelSection2d1->InitModel(mesh.XNodes, mesh.ZNodes, 0.0, project.ReliefPoints);
}

void TMainForm::FitMeshToKernelBound(MeshNodes& mesh) {
  // Every station sees every cell: a survey of many stations gets as many
  // evenly spaced columns as the forward problem can hold.
  const long long stations = std::max(project.MagData.Length(), project.GravData.Length());
  const long long rows = std::max<long long>(mesh.ZNodes.Length() - 1, 1);
  const long long columns = mesh.XNodes.Length() - 1;
  // The forward problem's memory grows in step with the cells.
  const double perColumn = ForwardBytes(static_cast<double>(stations), static_cast<double>(rows));
  const long long most =
      static_cast<long long>(static_cast<double>(MemoryBudgetBytes(PhysicalMemoryBytes())) / perColumn);
  if (columns <= most || mesh.XNodes.size() < 2) return;
  const int nodes = static_cast<int>(std::max(most, 1LL)) + 1;
  mesh.XNodes = UniformXNodes(mesh.XNodes.front(), mesh.XNodes.back(), nodes);
  project.FileNotes.append(QStringLiteral("%1 stations see every cell of the mesh: it has %2 "
                                          "evenly spaced columns, as many as the forward problem "
                                          "can hold.")
                               .arg(stations)
                               .arg(nodes - 1));
}

void TMainForm::FillProfileSeries() {
  TPointSeries& series = *TModelSection2d1->FProfileSeries;
  series.Clear();
  for (const tdata* set : {&project.GravData, &project.MagData}) {
    for (const tstation& station : *set) series.AddXY(station.X, station.Depth);
  }
}

void TMainForm::OfferProjectConfiguration() {
  const QString configFile = ChangeFileExt(project.CurrentFile, QStringLiteral(".cfg"));
  if (!QFileInfo(configFile).isFile()) return;
  // Named, so the user knows which file would change the settings.
  if (!Dialogs().AskOkCancel(this, QStringLiteral("Load project configuration\n%1")
                               .arg(QDir::toNativeSeparators(configFile)))) {
    return;
  }
  // A broken configuration is reported and leaves the settings as they
  // were; the project it sits beside opens all the same.
  RunGuarded(
      [this, &configFile] {
        LoadInvCfgfile(project, configFile, EngineConfig);
        // The engine's reference-model switch comes from this file alone.
        ForwardEngine.UseReference = EngineConfig.UseReference;
        // The file may bring another inversion method.
        RouteSectionMouse();
      },
      Errors());
  // The file may have chosen another inversion style.
  SetSectionMouseHandlers();
}

}  // namespace halvex
