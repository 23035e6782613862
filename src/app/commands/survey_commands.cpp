// The observation set-up, the synthetic survey, the mesh constructor
// command and the import of models and curves.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "app/commands/command_groups.h"
#include "app/file_commands/busy_read.h"
#include "app/widgets/data_chart.h"
#include "app/dialogs/imp_form.h"
#include "app/dialogs/preview_placement.h"
#include "app/files/import_model_file.h"
#include "app/window/main_form.h"
#include "app/dialogs/observation_setup_form.h"
#include "chart/series/custom_series.h"
#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// The key under which the imported curve's look is saved to and loaded from the initialisation
// file, built once on first use.
const QString& ImportLookName() {
  static const QString name = QStringLiteral("Halvex2d_impser");
  return name;
}

// The imported curve on the data chart and the open model previews.
class ImportCommands : public QObject {
 public:
  // Parented to the window, so Qt deletes it with the window; form_ stays valid for its whole
  // life.
  explicit ImportCommands(TMainForm& form) : QObject(&form), form_(form) {}

  // Needs observed data or a ready project. A file whose suffix is not "dat" in any case is read
  // as a model and opened in previews. "Survey.DAT" is read as a curve, kept in the project and
  // drawn on the data chart; a curve read that yields nothing leaves the chart as it was.
  void Importdata1Click() {
    if (!form_.project.HasObserved && !form_.project.ProjectReady) return;
    const QString fileName = form_.Dialogs().ChooseImportFile(&form_, form_.DialogFolder());
    if (fileName.isEmpty()) return;
    form_.NoteUsedFile(fileName);
    if (QFileInfo(fileName).suffix().toLower() != QLatin1String("dat")) {
      ImportModelFile(fileName);
    } else if (const auto curve = ReadWhileBusy(BusyStatus(), ReadingText(fileName),
                                                [&fileName] { return ReadImportCurve(fileName); })) {
      form_.project.ImportCurve = *curve;
      ShowCurve(QFileInfo(fileName).fileName());
    }
  }

  void Removeimport1Click() {
    if (form_.project.ProjectReady) RemoveCurve();
  }

  // The curve goes, its look stays in the initialisation file.
  void RemoveCurve() {
    if (series_ == nullptr) return;
    // The look is saved before the series leaves the chart, so a user's restyling comes back with
    // the next imported curve.
    IniFile ini = LooksIni();
    SaveSeriesToIni(ini, ImportLookName(), series_);
    form_.Chart1->TakeSeries(series_);
    // Cleared so a second call returns at once and Series() reports no curve.
    series_ = nullptr;
    form_.Chart1->update();
  }

  TChartSeries* Series() const { return series_; }

 private:
  IniFile LooksIni() const {
    const QString& looks = form_.environment().settings.looksFile;
    return IniFile(looks.isEmpty() ? DefaultIniPath() : looks);
  }

  void ShowCurve(const QString& label) {
    // Any earlier curve goes first, with its look saved, so the chart holds at most one import
    // curve.
    RemoveCurve();
    auto* series = form_.Chart1->Add<TLineSeries>();
    series->Pointer.Visible = true;
    series->Pointer.Style = TSeriesPointerStyle::Circle;
    series->Pointer.HorizSize = 2;
    series->Pointer.VertSize = 2;
    series->Pointer.Brush.Color = clWhite;
    series->SeriesColor = clRed;
    series->Marks.Visible = true;
    series->Marks.Style = TSeriesMarksStyle::Label;
    series->Marks.Transparent = true;
    series->Marks.Font.Color = clBlack;
    series->Marks.Frame.Visible = false;
    series->Marks.Arrow.Visible = false;
    series->Title = QStringLiteral("Import");
    series->ShowInLegend = false;
    series->VertAxis = TVertAxis::Right;
    StoreSeriesDefaults(*series);
    // Loaded after the defaults above are set, so a look stored in the initialisation file
    // overrides them.
    LoadSeriesFromIni(LooksIni(), ImportLookName(), *series);
    for (const TComplexD& p : form_.project.ImportCurve) series->AddXY(p.re, p.im);
    // With label marks, only the last point carries text: the file name stands at the curve's end.
    series->SetLabel(series->Count() - 1, label);
    series_ = series;
    form_.Chart1->update();
  }

  // On a failed read only the reader's error is shown and no preview opens.
  void ImportModelFile(const QString& fileName) {
    const QString program = QCoreApplication::applicationFilePath();
    const ImportModelResult read = ReadWhileBusy(BusyStatus(), ReadingText(fileName),
                                                 [&fileName, &program] { return ReadImportModel(fileName, program); });
    if (!read.Model) {
      form_.Dialogs().ShowMessage(read.Error);
      return;
    }
    const ImportedModel& model = *read.Model;
    const QString caption = QFileInfo(fileName).fileName();
    auto status = [this](int panel, const QString& text) { form_.SetStatusText(panel, text); };
    // One preview per part: a model of 3 parts opens 3 windows, each placed after the previews
    // already visible.
    for (int part = 0; part < model.Parts; ++part) {
      auto* preview = new TImpform(caption, status, &form_);
      preview->ShowPart(model, part, form_.TModelSection2d1->FSmoothRendering);
      PlacePreview(*preview);
      // A QPointer turns null when its preview is deleted, so the list may hold dead entries; the
      // loops pass over them.
      previews_.emplace_back(preview);
    }
    // Assigning replaces any earlier callback, so the section's cursor cell frame is drawn in
    // every visible preview of every import.
    form_.TModelSection2d1->FOnCursorCellFrame = [this](double xl, double xr, double z1, double z2,
                                                        double z3, double z4) {
      MirrorToImportViews(xl, xr, z1, z2, z3, z4);
    };
  }

  std::function<void(const QString&)> BusyStatus() const {
    return [this](const QString& text) { form_.SetStatusText(kBusyStatusPanel, text); };
  }

  // On the screen, beside the main window where there is room; the open
  // previews stack.
  void PlacePreview(TImpform& preview) const {
    const QScreen* screen = form_.screen();
    if (screen == nullptr) return;
    // The preview being placed is not counted: it joins previews_ only after it is placed.
    const int open = static_cast<int>(
        std::count_if(previews_.begin(), previews_.end(), [](const QPointer<TImpform>& p) { return p && p->isVisible(); }));
    QSize frame = preview.frameGeometry().size();
    // Before the window system framed it, a title bar's height is allowed.
    if (frame == preview.size()) frame += QSize(0, 30);
    const QWidget* below = form_.centralWidget() != nullptr ? form_.centralWidget() : &form_;
    // The global top of the central widget, below the menus and toolbars.
    const int clearTop = below->mapToGlobal(QPoint(0, 0)).y();
    preview.move(PreviewPosition(screen->availableGeometry(), form_.frameGeometry(), clearTop, frame, open));
  }

  void MirrorToImportViews(double xl, double xr, double z1, double z2, double z3, double z4) {
    for (const QPointer<TImpform>& preview : previews_) {
      if (preview && preview->isVisible()) {
        preview->TModelSection2d1->DrawCellFrameOverlay(xl, xr, z1, z2, z3, z4);
      }
    }
  }

  TMainForm& form_;
  TChartSeries* series_ = nullptr;
  std::vector<QPointer<TImpform>> previews_;
};

void SetupImportCommands(TMainForm& form) {
  auto* imports = new ImportCommands(form);
  // The hooks capture the raw pointer; it lives as long as the window, which owns it.
  form.RemoveImportCurve = [imports] { imports->RemoveCurve(); };
  form.ImportSeries = [imports] { return imports->Series(); };
  QAction* import = FindAction(form, QStringLiteral("Importdata1"));
  QAction* remove = FindAction(form, QStringLiteral("Removeimport1"));
  for (QAction* action : {import, remove}) action->setEnabled(true);
  // The imported curve is drawn beside the model, not used by a run.
  form.ConnectCommand(import, DuringRun::GoesOn, [imports] { imports->Importdata1Click(); });
  form.ConnectCommand(remove, DuringRun::GoesOn, [imports] { imports->Removeimport1Click(); });
}

}  // namespace

void SetupSurveyCommands(TMainForm& form) {
  form.FMsetup = new TFMsetup(form.project, &form);
  // Enables an action and connects it to a member command of the window, run in the given way
  // during a run.
  auto wire = [&form](QAction* action, DuringRun kind, void (TMainForm::*command)()) {
    action->setEnabled(true);
    form.ConnectCommand(action, kind, [&form, command] { (form.*command)(); });
  };
  // The field direction and the sensor heights are what a run computes
  // with: during a run the dialog opens after it.
  QAction* observation = FindAction(form, QStringLiteral("Observationsetup1"));
  observation->setEnabled(true);
  form.ConnectCommand(observation, DuringRun::Waits, [&form] { form.Observationsetup1Click(); });
  // The speed button and "Userdata1" run the same command; both replace the project, so a run in
  // progress is handled first.
  wire(form.SpeedButton1, DuringRun::ReplacesProject, &TMainForm::SpeedButton1Click);
  wire(FindAction(form, QStringLiteral("Userdata1")), DuringRun::ReplacesProject, &TMainForm::SpeedButton1Click);
  // A new mesh under a running inversion would leave it writing a model of
  // the old shape: the constructor opens after the run.
  wire(FindAction(form, QStringLiteral("Newmodel2")), DuringRun::Waits, &TMainForm::Newmodel2Click);
  SetupImportCommands(form);
}

}  // namespace halvex
