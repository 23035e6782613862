// The field-mode switch of the main window: each mode keeps its own cells,
// limits, colour scale and looks while the other mode is shown.

#include <QAction>

#include "app/window/main_form.h"
#include "chartext/series_settings_text.h"
#include "engine/parallel/memory_budget.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

constexpr char kChiCaption[] = "<font name=symbol>c<font name=arial size=-3>m";
constexpr char kSigmaCaption[] = "<font name=symbol>s<font name=arial size=-3>m";

QString Look(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TMainForm::ReleaseForwardKernel() {
  if (ForwardEngine.InversionRunning) return;
  ForwardEngine.Kernel.clear();
  ReturnFreedMemory();
}

void TMainForm::SwitchFieldMode(int NewMode) {
  TTModelSection2d& view = *TModelSection2d1;
  const int oldMode = project.FieldMode;
  const auto old = static_cast<std::size_t>(oldMode);
  const auto next = static_cast<std::size_t>(NewMode);
  project.StoreModeModel(oldMode, view.FLayers[0], view.FLimits);
  if (NewMode != oldMode) {
    if (const TChartSeries* observed = ObservedCurve()) {
      project.ObsLook[old] = SeriesSettingsText(*observed).toStdString();
    }
    if (const TChartSeries* calculated = CalculatedCurve()) {
      project.CalcLook[old] = SeriesSettingsText(*calculated).toStdString();
    }
    project.SectionLook[old] = view.SettingsToString();
    view.FDefaultSettings = project.SectionDefaultLook[old];
    project.RecordModeScale(oldMode, view.FScaleMin, view.FScaleMax, view.FHalfSpaceValue,
                            view.FReliefStretch);
    ExchangeModeCells(view.FLayers[0], view.FLimits, view.FOtherValues, view.FOtherLimits);
    ExchangeModeObjects();
  }
  if (NewMode != oldMode) {
    ReleaseForwardKernel();
    ReleaseInversionResult();
  }
  project.FieldMode = NewMode;
  project.StoreModeModel(NewMode, view.FLayers[0], view.FLimits);

  const arofdoubleM& scale = project.ModeScale[next];
  view.FScaleMin = scale[0];
  view.FScaleMax = scale[1];
  view.FHalfSpaceValue = scale[2];
  // The value the Editing tool paints is one of the mode left, in its
  // units: the new mode starts from its own half-space value.
  if (NewMode != oldMode) view.FCursorValue = view.FHalfSpaceValue;
  if (project.ModeScale[0].size() >= 4) view.FReliefStretch = project.ModeScale[0][3];

  view.SettingsFromString(project.SectionLook[next]);
  if (TChartSeries* observed = ObservedCurve()) {
    ApplySeriesSettingsText(observed, Look(project.ObsLook[next]));
    observed->SeriesDefaults = Look(project.ObsDefaultLook[next]);
  }
  if (TChartSeries* calculated = CalculatedCurve()) {
    ApplySeriesSettingsText(calculated, Look(project.CalcLook[next]));
    calculated->SeriesDefaults = Look(project.CalcDefaultLook[next]);
  }
  view.FColorBarCaption = NewMode == kGravityMode ? kSigmaCaption : kChiCaption;
  view.ComputeSymLogC();
  view.RebuildPalette();
  RecolourObjects();
  RefreshUpperChart();
  RefreshModelView();
  ShowActiveModeButton();
}

void TMainForm::ShowActiveModeButton() {
  SpeedButton5->setCheckable(true);
  SpeedButton7->setCheckable(true);
  SpeedButton5->setChecked(project.FieldMode == kMagneticMode);
  SpeedButton7->setChecked(project.FieldMode == kGravityMode);
}

void TMainForm::SpeedButton5Click() { PressModeButton(kMagneticMode); }

void TMainForm::SpeedButton7Click() { PressModeButton(kGravityMode); }

bool TMainForm::ModeButtonChangesNothing(int mode) const {
  // The other mode's cells exist once a computed project has both fields.
  return !project.ProjectReady || mode == project.FieldMode || !(project.HasMag && project.HasGrav);
}

void TMainForm::PressModeButton(int mode) {
  // A press toggles the checkable button by itself; a press that does
  // nothing must leave the active mode's button down all the same.
  ShowActiveModeButton();
  if (ModeButtonChangesNothing(mode)) return;
  SwitchFieldMode(mode);
  // The contour view takes the new mode's scale and colours.
  Copymodeltopseudo();
  RefreshModelView();
  TTModelSection2d& view = *TModelSection2d1;
  view.ClearUndo(view.FUndo);
  view.PushUndo(view.FUndo);
  // The calculated curve of the new mode follows its own model.
  SpeedButton6Click();
  // Logs drawn in the model's colours take the new mode's scale.
  DrawCarotageOn(project.SectionView == 1 ? static_cast<TChart*>(PseudoSection2d1) : TModelSection2d1);
}

}  // namespace halvex
