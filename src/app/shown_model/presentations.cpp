// The lower pane's three presentations of the model (block, smooth and
// contour section), their refresh after every change of the model, the
// "Display both" overlay, the toggles of the "Model" and "Advanced" menus
// that act on them, "UnDo" and the cutting angle.

#include <QAction>
#include <QPainter>
#include <QSplitter>

#include <memory>

#include "app/overlays/cutting_wedges.h"
#include "app/runs/inversion_command.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "app/view_sync/view_transfer.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/contour_section/pseudo_setup.h"
#include "views/controls/typed_number.h"

namespace halvex {
namespace {

constexpr int kOverlayLevelCount = 50;

bool Holds(const TChart& chart, const TChartSeries* series) {
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    if (chart.Series(i) == series) return true;
  }
  return false;
}

}  // namespace

void TMainForm::RefreshModelView() {
  // The relief stretch of the project drives the drawing; the one
  // recorded with each mode's scale does not.
  TModelSection2d1->FReliefStretch = project.ReliefStretch;
  PseudoSection2d1->FReliefStretch = project.ReliefStretch;
  if (project.SectionView == 0) {
    halvex::RefreshModelView(*TModelSection2d1, project);
    const bool running = Inversion && Inversion->InversionRunning();
    if (FitsObjects(project.InversionStyle) && running && RefreshObjectsOverlay) {
      RefreshObjectsOverlay();
    }
  } else if (project.SectionView == 1) {
    // A window without a model has no grid to contour.
    if (!TModelSection2d1->FLayers.empty() && !TModelSection2d1->FXNodes.empty()) {
      RefreshContourView(*PseudoSection2d1, *TModelSection2d1, project.FieldMode);
    }
  }
  UpdateBothDisplay();
}

void TMainForm::CarryOutEdit(const std::function<void()>& edit) {
  try {
    edit();
  } catch (...) {
    // Part of the edit may have been made before it failed.
    ShowEditedModel();
    throw;
  }
  ShowEditedModel();
}

void TMainForm::ShowEditedModel() {
  if (project.SectionView == 1) RefreshModelView();
}

void TMainForm::UpdateBothDisplay() {
  if (!Displayboth1->isChecked()) {
    RemoveBothOverlay();
    return;
  }
  if (project.SectionView != 1) return;
  if (!(project.HasObserved || project.ProjectReady) || !project.HasGrav || !project.HasMag) return;
  if (TModelSection2d1->FLayers.empty() || TModelSection2d1->FXNodes.empty()) return;
  if (BothImage == nullptr) {
    BothImageSeries = PseudoSection2d1->Add<TPointSeries>();
    BothImageSeries->Pointer.Visible = false;
    BothImageSeries->ShowInLegend = false;
    BothImage = PseudoSection2d1->AddTool<TChartImageTool>();
    BothImage->SetSeries(BothImageSeries);
    BothImage->ReverseVertical = true;
    BothImage->Active = true;
    // Set once, so a level count chosen later in "Isoline setup" stays.
    PseudoSection2dn1->FGridMode = true;
    PseudoSection2dn1->FLevelCount = kOverlayLevelCount;
  }
  BothImageSeries->Clear();
  const TPointSeries& extent = *PseudoSection2d1->FImageExtentSeries;
  for (int i = 0; i < std::min(2, extent.Count()); ++i) {
    BothImageSeries->AddXY(extent.XValue(i), extent.YValue(i));
  }
  DrawOtherModeIsolines(*PseudoSection2dn1, *TModelSection2d1, *PseudoSection2d1);
  BothImage->Picture.SetVector(PseudoSection2dn1->FMetafile);
  PseudoSection2d1->update();
}

void TMainForm::Copymodeltopseudo() {
  halvex::Copymodeltopseudo(*TModelSection2d1, *PseudoSection2d1);
  // The look carried across makes the axes automatic; the contour view
  // keeps standing under the profile's range (a mode switch carries the
  // look too, while the user's zoom or range stays).
  profileRange_.Apply();
}

void TMainForm::Copypseudotomodel() {
  halvex::Copypseudotomodel(*PseudoSection2d1, *TModelSection2d1);
  // As above: the model view takes the range, whatever changed it while
  // the contour view was shown.
  profileRange_.Apply();
}

void TMainForm::ClearReadout() {
  // The read-outs named what lay under the pointer in the view now hidden.
  SetStatusText(1, QString());
  SetStatusText(3, QString());
  ShowSectionTool();
}

std::optional<TPinnedColumns> TMainForm::ShownViewColumns() const {
  TChart* view = project.SectionView == 1 ? static_cast<TChart*>(PseudoSection2d1) : TModelSection2d1;
  if (view == nullptr || Chart1 == nullptr || view->isHidden() || view->width() < 2) return std::nullopt;
  view->LayoutNow();
  const AxisScale& scale = view->BottomAxis().Scale();
  const QRect plot = view->ChartRect();
  const int shift = view->mapTo(this, QPoint()).x() - Chart1->mapTo(this, QPoint()).x();
  return TPinnedColumns{plot.left() + shift, plot.right() + shift, scale.IStartPos + shift, scale.IEndPos + shift};
}

void TMainForm::ShowModelView() {
  if (Holds(*PseudoSection2d1, TModelSection2d1->FProfileSeries)) {
    TModelSection2d1->AddSeries(PseudoSection2d1->TakeSeries(TModelSection2d1->FProfileSeries));
  }
  project.SectionView = 0;
  ClearReadout();
  PseudoSection2d1->setVisible(false);
  TModelSection2d1->setVisible(true);
  abcBiSplit1Resize();
}

void TMainForm::ShowContourView() {
  project.SectionView = 1;
  ClearReadout();
  if (Holds(*TModelSection2d1, TModelSection2d1->FProfileSeries)) {
    PseudoSection2d1->AddSeries(TModelSection2d1->TakeSeries(TModelSection2d1->FProfileSeries));
  }
  TModelSection2d1->setVisible(false);
  PseudoSection2d1->setVisible(true);
  abcBiSplit1Resize();
}

void TMainForm::Block1Click() {
  TModelSection2d1->FSmoothRendering = false;
  if (project.SectionView == 0) {
    RefreshModelView();
    return;
  }
  if (project.SectionView != 1) return;
  ShowModelView();
  Copypseudotomodel();
  RefreshModelView();
  DrawCarotageOn(TModelSection2d1);
}

void TMainForm::Smoothsection1Click() {
  TModelSection2d1->FSmoothRendering = true;
  if (project.SectionView == 0) {
    TModelSection2d1->EnableSmoothRendering();
    RefreshModelView();
    return;
  }
  if (project.SectionView != 1) return;
  ShowModelView();
  Copypseudotomodel();
  TModelSection2d1->EnableSmoothRendering();
  RefreshModelView();
  DrawCarotageOn(TModelSection2d1);
}

void TMainForm::Contoursection1Click() {
  if (project.SectionView == 1) return;
  ShowContourView();
  Copymodeltopseudo();
  RefreshModelView();
  DrawCarotageOn(PseudoSection2d1);
}

void TMainForm::Model1Click() {
  const bool modelView = project.SectionView == 0;
  const bool smooth = TModelSection2d1->FSmoothRendering;
  if (auto* block = findChild<QAction*>(QStringLiteral("Block1"))) block->setChecked(modelView && !smooth);
  if (auto* item = findChild<QAction*>(QStringLiteral("Smoothsection1"))) item->setChecked(modelView && smooth);
  if (auto* item = findChild<QAction*>(QStringLiteral("Contoursection1"))) {
    item->setChecked(project.SectionView == 1);
  }
}

void TMainForm::Displayboth1Click() { RefreshModelView(); }

void TMainForm::Extendbottom1Click() {
  TModelSection2d1->FExtendBottom = Extendbottom1->isChecked();
  PseudoSection2d1->FExtendBottom = Extendbottom1->isChecked();
  RefreshModelView();
}

void TMainForm::Realtopocoordinates1Click() {
  // Without relief there are no elevations: the axes read depths, also
  // when an offset was left standing.
  ApplyRealTopoOffset();
}

void TMainForm::Isolinesetup1Click() {
  {
    const std::unique_ptr<TPseudosetupForm> dialog = std::make_unique<TPseudosetupForm>(this);
    dialog->LoadFromChart(PseudoSection2dn1);
    Dialogs().RunModal(*dialog);
  }
  RefreshModelView();
}

bool TMainForm::UndoChangesNothing() const {
  return !project.ProjectReady || FitsObjects(project.InversionStyle) || project.SectionView != 0;
}

void TMainForm::SpeedButton8Click() {
  if (!project.ProjectReady || FitsObjects(project.InversionStyle)) return;
  if (project.SectionView == 0) {
    // The run's text stays over the contour view, where nothing is taken
    // back.
    ReleaseInversionResult();
    TModelSection2d1->Undo(TModelSection2d1->FUndo);
    TModelSection2d1->ClearAndRedraw();
  }
  project.GeometryChanged = true;
}

void TMainForm::Cuttingangle1Click() {
  const QString initial = QString::fromStdString(FloatToStrAuto(0, true, CuttingAngle));
  double angle = NoValue;
  // Asked again until the text is a number; Cancel gives back the current
  // angle's text, which is one.
  while (IsNoValue(angle)) {
    QString text = initial;
    if (!Dialogs().AskText(this, QStringLiteral("Set cutting angle"), QString(), text)) text = initial;
    angle = TypedNumber(text).value_or(NoValue);
  }
  CuttingAngle = angle;
  TModelSection2d1->update();
  PseudoSection2d1->update();
}

void TMainForm::TModelSection2d1AfterDraw(QPainter& Canvas) {
  TModelSection2d1->SectionAfterDraw(Canvas);
  if (CuttingAngle == 0.0) return;
  PaintCuttingWedges(Canvas, *TModelSection2d1, TModelSection2d1->FXNodes,
                     TModelSection2d1->FReliefShift, CuttingAngle);
}

void TMainForm::PseudoSection2d1AfterDraw(QPainter& Canvas) {
  PseudoSection2d1->PaintColorBar(Canvas);
  if (CuttingAngle == 0.0) return;
  PaintCuttingWedges(Canvas, *PseudoSection2d1, TModelSection2d1->FXNodes,
                     TModelSection2d1->FReliefShift, CuttingAngle);
}

void TMainForm::TModelSection2d1Resize() {
  if (project.SectionView == 0) DrawCarotageOn(TModelSection2d1);
}

void TMainForm::PseudoSection2d1Resize() {
  if (project.SectionView == 1) DrawCarotageOn(PseudoSection2d1);
}

void TMainForm::DrawCarotageOn(TChart* section) {
  if (!DrawCarotage) return;
  const tdata& data = project.ModeData(project.FieldMode);
  // No stations, no x range: there are no logs to place.
  if (data.empty()) return;
  DrawCarotage(section, data[0].X, data.back().X);
}

}  // namespace halvex
