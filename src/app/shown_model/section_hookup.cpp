// The model view in the lower pane of the main window: its creation with
// the stored settings line, the looks the window starts from and keeps
// between runs, and the handlers that keep the status bar, the data chart
// and the keyboard in step with it.

#include <QAction>
#include <QKeyEvent>
#include <QSplitter>

#include <memory>

#include "app/runs/inversion_command.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "chartext/axis_settings_text.h"
#include "chartext/look_store.h"
#include "chartext/series_settings_text.h"
#include "chartext/settings_text_error.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// Desktop key codes: arrows 37..40, Insert 45, Delete 46, letters 65..90;
// 0 for a key the view has no use for.
std::uint16_t DesktopKeyCode(int key) {
  switch (key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
      if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<std::uint16_t>(65 + (key - Qt::Key_A));
      }
      return 0;
  }
}

// Keeps Look when it applies to Series, else puts the default look in its
// place; Series itself ends with its default look either way.
void KeepSeriesLookIfItApplies(TChartSeries& series, std::string& look,
                               const std::string& defaultLook) {
  try {
    ApplySeriesSettingsText(&series, QString::fromStdString(look));
  } catch (const std::exception&) {
    look = defaultLook;
  }
  ApplySeriesSettingsText(&series, QString::fromStdString(defaultLook));
}

}  // namespace

IniFile TMainForm::LooksIni() const {
  const QString& file = environment_.settings.looksFile;
  return IniFile(file.isEmpty() ? DefaultIniPath() : file);
}

void TMainForm::CreateModelSection() {
  splitPercent_ = 50.0;
  {
    const std::unique_ptr<QSettings> viewStore = OpenViewSettings(environment_.settings);
    TModelSection2d1->LoadSettings(*viewStore);
  }
  if (TChart* chart = UpperChart()) chart->LeftAxis().SetAutomatic(true);

  // The looks of the freshly created components are each mode's starting
  // look and what "Default" brings back.
  const std::string sectionLook = TModelSection2d1->SettingsToString();
  project.SectionLook = project.SectionDefaultLook = {sectionLook, sectionLook};
  if (const TChartSeries* observed = ObservedCurve()) {
    const std::string look = SeriesSettingsText(*observed).toStdString();
    project.ObsLook = project.ObsDefaultLook = {look, look};
  }
  if (const TChartSeries* calculated = CalculatedCurve()) {
    const std::string look = SeriesSettingsText(*calculated).toStdString();
    project.CalcLook = project.CalcDefaultLook = {look, look};
  }
  if (TChart* chart = UpperChart()) StoreChartAxisDefaults(*chart);
  StoreChartAxisDefaults(*TModelSection2d1);
}

void TMainForm::DropDamagedLooks() {
  // The stored looks are applied at every field-mode switch; one that
  // cannot be applied would fail each switch, so it is replaced by the
  // mode's starting look now.
  for (std::size_t mode = 0; mode < 2; ++mode) {
    if (TChartSeries* observed = ObservedCurve()) {
      KeepSeriesLookIfItApplies(*observed, project.ObsLook[mode], project.ObsDefaultLook[mode]);
    }
    if (TChartSeries* calculated = CalculatedCurve()) {
      KeepSeriesLookIfItApplies(*calculated, project.CalcLook[mode], project.CalcDefaultLook[mode]);
    }
    TTModelSection2d& view = *TModelSection2d1;
    const std::string current = view.SettingsToString();
    bool applies = false;
    try {
      applies = view.SettingsFromString(project.SectionLook[mode]);
    } catch (const std::exception&) {
    }
    if (!applies) project.SectionLook[mode] = project.SectionDefaultLook[mode];
    view.SettingsFromString(current);
  }
}

void TMainForm::ConnectModelSection() {
  TModelSection2d1->FOnSetupApplied = [this] { changechartmargin(); };
  // A margin widened for long depth labels moves the section's plot; the
  // curves above follow it.
  TModelSection2d1->OnMarginsFitted = [this] { changechartmargin(); };
  Chart1->OnResize = [this](TChart*) { changechartmargin(); };
  changechartmargin();
  TModelSection2d1->FOnStatusChange = [this] { ModelSectionStatus(); };
  TModelSection2d1->OnAfterChangingParameter = [this] { ReleaseInversionResult(); };
  const IniFile ini = LooksIni();
  if (TChart* chart = UpperChart()) LoadAxesFromIniKeepingDefaults(ini, *chart, QStringLiteral("grchart"));
  LoadAxesFromIniKeepingDefaults(ini, *TModelSection2d1, QStringLiteral("modsect"));
  for (TChartAxis* axis : {&TModelSection2d1->BottomAxis(), &TModelSection2d1->LeftAxis()}) {
    axis->OnAxisChange = [this](TChartAxis*) { TModelSection2d1->SectionResize(); };
  }

  SaveData = [this] { return SpeedButton3Click(); };
  SpeedButton3->setEnabled(true);
  // A save during a run writes the model and curve of its last iteration.
  ConnectCommand(SpeedButton3, DuringRun::GoesOn, [this] {
    if (SayWhenNoProject(QStringLiteral("Save data"))) SpeedButton3Click();
  });
  if (auto* savefile = findChild<QAction*>(QStringLiteral("Savefile1"))) {
    savefile->setEnabled(true);
    ConnectCommand(savefile, DuringRun::GoesOn, [this] {
      if (SayWhenNoProject(QStringLiteral("Save data"))) SpeedButton3Click();
    });
  }
  // A run writes its model into the view's cells and its field into the
  // records of the mode it started in: a switch waits for its end.
  ConnectCommand(SpeedButton5, DuringRun::Waits, [this] { SpeedButton5Click(); },
                 [this] { return ModeButtonChangesNothing(kMagneticMode); });
  ConnectCommand(SpeedButton7, DuringRun::Waits, [this] { SpeedButton7Click(); },
                 [this] { return ModeButtonChangesNothing(kGravityMode); });
}

void TMainForm::CloseModelSection() {
  // Storing the model re-applies the active mode's recorded look; the look
  // the user gave the view since the last switch is recorded first, so the
  // close keeps it instead of falling back to the older one.
  project.SectionLook.at(static_cast<std::size_t>(project.FieldMode)) =
      TModelSection2d1->SettingsToString();
  // A computed project always has a model; the check keeps a close from
  // failing on a window that never got one.
  if (project.ProjectReady && !TModelSection2d1->FLayers.empty()) {
    SwitchFieldMode(project.FieldMode);
  }
  {
    const std::unique_ptr<QSettings> viewStore = OpenViewSettings(environment_.settings);
    TModelSection2d1->SaveSettings(*viewStore);
  }
  project.SectionLook.at(static_cast<std::size_t>(project.FieldMode)) =
      TModelSection2d1->SettingsToString();
}

void TMainForm::SaveViewLooks() {
  IniFile ini = LooksIni();
  if (const TChart* chart = UpperChart()) SaveAxesToIni(ini, *chart, QStringLiteral("grchart"));
  SaveAxesToIni(ini, *TModelSection2d1, QStringLiteral("modsect"));
}

void TMainForm::ModelSectionStatus() {
  // Keys reach the model view while the contour view is shown; its cell
  // and tool are not what the user looks at then.
  if (project.SectionView != 0) return;
  SetStatusText(1, QString::fromStdString(TModelSection2d1->FStatusPos));
  SetStatusText(3, QString::fromStdString(TModelSection2d1->FStatusValue));
  ShowSectionTool();
}

void TMainForm::ShowSectionTool() {
  // Panel 5 belongs to a run while it goes on, and to its result until the
  // next run or edit; the pointer moving over the view takes neither away.
  if (!keptRunResult_.isEmpty() || (Inversion && Inversion->InversionRunning())) return;
  QString tool;
  // With "Zoom&Scroll" on the mouse zooms and pans: no tool edits.
  if (project.SectionView == 0) {
    tool = TModelSection2d1->AllowZoom ? QStringLiteral("Zoom&Scroll")
                                       : QString::fromStdString(TModelSection2d1->FStatusTool);
  }
  SetStatusText(5, tool);
}

void TMainForm::PseudoSectionStatus(const TPseudoSection2d& Sender) {
  SetStatusText(1, Sender.FCursorText);
  // The contour view names no cell: a cell's value from the block view
  // would stand beside a point it does not belong to.
  SetStatusText(3, QString());
}

void TMainForm::changechartmargin() {
  // The section keeps its margins in pixels; the chart takes them alike so
  // the curves lie exactly above the cells.
  // Large colour-bar labels may keep more room right of the section's plot
  // than its margin; the chart keeps the same.
  TTModelSection2d& view = *TModelSection2d1;
  Chart1->SetChartMargins(
      ChartMargins{view.MarginLeft, view.RoomRightOfPlot(), view.MarginTop, view.MarginBottom});
  // The plot starts where the margin and the space kept for the depth
  // labels end; with the same space for its value labels the chart's plot
  // starts at the same column.
  Chart1->LeftAxis().LabelsSize = view.LeftAxis().LabelsSize;
  Chart1->update();
}

void TMainForm::setbotaxis(TChart* Sender) {
  TChart* chart = UpperChart();
  if (chart == nullptr || Sender == nullptr) return;
  // A view's bottom-axis look goes to the data chart; the data chart's goes
  // to both views, the contour view included, so whichever is shown keeps
  // the curves' horizontal scale.
  const QString look = AxisSettingsText(Sender->BottomAxis());
  // The room each chart keeps under its plot for the labels is its own,
  // as its margins are: a look from the other chart ("Default" of the data
  // chart's built-in look included) leaves the section's height as it was.
  const auto takeLook = [&look](TChartAxis& axis) {
    const int labelsSize = axis.LabelsSize;
    ApplyAxisSettingsText(axis, look, true);
    axis.LabelsSize = labelsSize;
  };
  if (Sender == TModelSection2d1 || Sender == PseudoSection2d1) {
    takeLook(chart->BottomAxis());
  } else {
    takeLook(TModelSection2d1->BottomAxis());
    if (PseudoSection2d1 != nullptr) takeLook(PseudoSection2d1->BottomAxis());
  }
  // The range is the profile range's, whichever chart's menu set it;
  // "Default" (an automatic axis) asks for the whole profile.
  profileRange_.TakeFromAxisMenu(*Sender);
  if (PseudoSection2d1 != nullptr) {
    // A logarithmic or LinLog axis bends the picture: it is recorded anew.
    PseudoSection2d1->ChartSettingsChanged();
    PseudoSection2d1->update();
  }
}

void TMainForm::FormKeyDown(std::uint16_t& Key, Qt::KeyboardModifiers Shift) {
  TModelSection2d1->KeyDown(this, Key, Shift);
}

void TMainForm::ForwardKeyToView(QKeyEvent* event) {
  std::uint16_t key = DesktopKeyCode(event->key());
  if (key == 0) {
    event->ignore();
    return;
  }
  FormKeyDown(key, event->modifiers());
}

}  // namespace halvex
