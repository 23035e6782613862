// The chart menus, the two-chart print preview and the borehole logs.
#include <QAction>
#include <QFileInfo>

#include <optional>
#include <vector>

#include "app/commands/carotage_command.h"
#include "app/file_commands/busy_read.h"
#include "app/overlays/carotage_logs.h"
#include "app/commands/command_groups.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "chartext/chart_menus.h"
#include "chartext/two_chart_preview.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// Runs Extra after whatever the event did before.
void ChainEvent(std::function<void(TChart*)>& event, std::function<void(TChart*)> extra) {
  event = [before = event, extra = std::move(extra)](TChart* sender) {
    if (before) before(sender);
    extra(sender);
  };
}

// The logs' pictures show the part of their tracks the view shows, as large
// as it is on screen: they are drawn again whenever the view's size or
// range changes.
void RedrawCarotage(TMainForm& form) {
  auto* logs = form.findChild<CarotageLogs*>(QStringLiteral("Carotage"), Qt::FindDirectChildrenOnly);
  if (logs && !logs->Carotage.empty()) DrawCarotageOnViews(form);
}

void WireAxisMenus(TMainForm& form, TChart& chart) {
  TChartMenus::Attach(chart);
  chart.OnAxisSettingsChange = [&form, &chart](QObject*) {
    // A value range set from the data chart's menu stays with its field mode.
    if (&chart == form.Chart1 && chart.ClickedAxis == &chart.LeftAxis()) form.Chart1->ValueRangeSetByUser();
    form.setbotaxis(&chart);
  };
}

void RedrawCarotageOnResize(TMainForm& form, TChart& chart) {
  ChainEvent(chart.OnResize, [&form](TChart*) { RedrawCarotage(form); });
}

// The contour view shares the data chart's horizontal axis and menus; its
// own "Print preview" shows the view alone.
void WireContourView(TMainForm& form) {
  if (form.PseudoSection2d1 == nullptr) return;
  TPseudoSection2d& contour = *form.PseudoSection2d1;
  WireAxisMenus(form, contour);
  form.Profile().Attach(contour);
  RedrawCarotageOnResize(form, contour);
  contour.OnSettingsChange = [&contour](QObject*) { contour.ChartSettingsChanged(); };
  contour.FOnPrintPreview = [&form](TPseudoSection2d* target) {
    PreviewChart(&form, *target, form.ModalRuns());
    target->update();
  };
}

}  // namespace

CarotageLogs& CarotageOf(TMainForm& form) {
  if (auto* logs = form.findChild<CarotageLogs*>(QStringLiteral("Carotage"), Qt::FindDirectChildrenOnly)) return *logs;
  return *new CarotageLogs(*form.TModelSection2d1, &form);
}

void DrawCarotageOnViews(TMainForm& form) {
  const bool contour = form.project.SectionView == 1 && form.PseudoSection2d1 != nullptr;
  form.DrawCarotageOn(contour ? static_cast<TChart*>(form.PseudoSection2d1) : form.TModelSection2d1);
}

bool LoadAndDrawCarotage(TMainForm& form, const QString& fileName) {
  CarotageLogs& logs = CarotageOf(form);
  QStringList problems;
  // Logs of millions of samples take a while: the read can be cancelled,
  // and then the logs shown stay as they were.
  std::optional<std::vector<carotagedata>> read = ReadCancellably(
      &form, [&form](const QString& text) { form.SetStatusText(kBusyStatusPanel, text); }, ReadingText(fileName),
      [&fileName, &problems](const std::atomic<bool>& stop) { return ReadCarotageList(fileName, problems, &stop); },
      form.CancelOfferMs);
  if (!read) return false;
  // A list that brings no log leaves the logs shown as they are.
  if (read->empty()) {
    if (!logs.Carotage.empty()) problems << QStringLiteral("No log was loaded; the logs shown stay.");
    if (!problems.isEmpty()) form.Dialogs().ShowMessage(problems.join(QLatin1Char('\n')));
    return false;
  }
  logs.InstallCarotage(std::move(*read));
  if (!problems.isEmpty()) form.Dialogs().ShowMessage(problems.join(QLatin1Char('\n')));
  DrawCarotageOnViews(form);
  return true;
}

void Carotagedata1Click(TMainForm& form) {
  if (!form.project.ProjectReady) return;
  // Through the window's open chooser, as every file the user picks.
  const QStringList chosen =
      form.Dialogs().ChooseFilesToOpen(&form, QStringLiteral("Carotage data"), {QStringLiteral("Carotage (*.crt)")}, false);
  if (chosen.isEmpty()) return;
  const QString& fileName = chosen.front();
  LoadAndDrawCarotage(form, fileName);
}

void SetupChartCommands(TMainForm& form) {
  TChart& upper = *form.Chart1;
  TChart& section = *form.TModelSection2d1;
  // One distance range for the data chart and both views: a zoom, a pan,
  // their undo or an axis menu in any of them moves it in all.
  WireAxisMenus(form, upper);
  WireAxisMenus(form, section);
  form.Profile().Attach(upper);
  form.Profile().Attach(section);
  RedrawCarotageOnResize(form, section);
  form.DrawCarotage = [&form](TChart* view, double x1, double x2) {
    if (view != nullptr) CarotageOf(form).DrawCarotage(*view, x1, x2);
  };
  // Logs stand at wells of the project they were loaded for.
  form.AddProjectReset([&form] { CarotageOf(form).InstallCarotage({}); });
  WireContourView(form);
  // The logs show the part of their tracks the view shows.
  form.Profile().OnChanged = [&form] { RedrawCarotage(form); };

  QAction* carotage = FindAction(form, QStringLiteral("Carotagedata1"));
  carotage->setEnabled(true);
  form.ConnectCommand(carotage, DuringRun::GoesOn, [&form] { Carotagedata1Click(form); });
}

}  // namespace halvex
