// The model views, cell summarization and the cutting angle.
#include <QAction>
#include <QMenu>

#include "app/commands/command_groups.h"
#include "app/widgets/data_chart.h"
#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"
#include "app/dialogs/picture_settings.h"
#include "chartext/two_chart_preview.h"
#include "views/dialogs/cells_summarization_dialog.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// "Cells summarization": the dialog starts from the current model every
// time; whatever it wrote into the model becomes one undo step.
void Cellssummarization1Click(TMainForm& form) {
  if (!form.project.ProjectReady) return;
  if (form.SummarizationForm == nullptr) form.SummarizationForm = new Tredeskrform(&form);
  TTModelSection2d& view = *form.TModelSection2d1;
  form.SummarizationForm->Setup(&view);
  form.Dialogs().RunModal(*form.SummarizationForm);
  view.PushUndo(view.FUndo);
}

// What the user has to do before the page has anything to show.
QString NothingToPreviewText(const Project& project) {
  if (project.MagData.empty() && project.GravData.empty()) {
    return QStringLiteral("There is nothing to preview yet: open a project (File > Open file) or create "
                          "a survey (Options > Create survey) first.");
  }
  return QStringLiteral("There is nothing to preview yet: run the forward problem or an inversion "
                        "first, so the page can show the calculated curves with the model.");
}

// "Print preview": the data chart above the view now shown.
void Printpreview1Click(TMainForm& form) {
  if (!form.project.ProjectReady) {
    form.Dialogs().ShowMessage(NothingToPreviewText(form.project));
    return;
  }
  TChart* lower = form.project.SectionView == 1 ? static_cast<TChart*>(form.PseudoSection2d1)
                                                : form.TModelSection2d1;
  // The page shows the model, not where the pointer last was.
  const CursorFrameHidden noCursor(lower == form.TModelSection2d1 ? form.TModelSection2d1 : nullptr);
  PreviewTwoCharts(&form, *form.Chart1, *lower, form.ModalRuns());
}

void Connect(TMainForm& form, const QString& name, std::function<void()> command) {
  QAction* action = FindAction(form, name);
  action->setEnabled(true);
  form.ConnectCommand(action, DuringRun::GoesOn, std::move(command));
}

// The contour views report through the window's seams, keep quiet while an
// inversion runs, and the visible one tells the status bar what lies under
// the pointer and paints the cut wedges after drawing.
void ConnectContourViews(TMainForm& form) {
  for (TPseudoSection2d* view : {form.PseudoSection2d1, form.PseudoSection2dn1}) {
    view->FSuppressMessages = [&form] { return form.Inversion && form.Inversion->InversionRunning(); };
    view->FShowError = [&form](const QString& text) { form.Dialogs().ShowError(text); };
    view->FShowMessage = [&form](const std::string& text) {
      form.Dialogs().ShowMessage(QString::fromStdString(text));
    };
    view->FSaveChooser = [&form](QWidget* parent, const QString& caption, const QStringList& filters,
                                 int& index) { return form.Dialogs().ChooseFileToSave(parent, caption, filters, index); };
    view->FModalRunner = form.ModalRuns();
  }
  TPseudoSection2d& contour = *form.PseudoSection2d1;
  contour.FOnCursorInfo = [&form](TPseudoSection2d* sender) { form.PseudoSectionStatus(*sender); };
  contour.OnAfterDraw = [&form](TChart*, QPainter& canvas) { form.PseudoSection2d1AfterDraw(canvas); };
  auto contourResize = contour.OnResize;
  contour.OnResize = [&form, contourResize](TChart* chart) {
    if (contourResize) contourResize(chart);
    form.PseudoSection2d1Resize();
  };
  TTModelSection2d& model = *form.TModelSection2d1;
  model.OnAfterDraw = [&form](TChart*, QPainter& canvas) { form.TModelSection2d1AfterDraw(canvas); };
  auto modelResize = model.OnResize;
  model.OnResize = [&form, modelResize](TChart* chart) {
    if (modelResize) modelResize(chart);
    form.TModelSection2d1Resize();
  };
}

}  // namespace

void SetupViewCommands(TMainForm& form) {
  ConnectContourViews(form);

  // The dialog writes its result into the model's cells: an edit.
  QAction* summarization = FindAction(form, QStringLiteral("Cellssummarization1"));
  summarization->setEnabled(true);
  form.ConnectCommand(summarization, DuringRun::EditsAsking, [&form] { Cellssummarization1Click(form); });
  Connect(form, QStringLiteral("Printpreview1"), [&form] { Printpreview1Click(form); });
  Connect(form, QStringLiteral("Outputsettings1"), [&form] { form.Dialogs().RunModal(PictureSettings(form)); });
  form.ContourViewHook = [&form] { return form.PseudoSection2d1; };
  form.ContourViewShownHook = [&form] { return form.project.SectionView == 1; };
  form.CuttingAngleHook = [&form] { return form.CuttingAngle; };
  Connect(form, QStringLiteral("Block1"), [&form] { form.Block1Click(); });
  Connect(form, QStringLiteral("Smoothsection1"), [&form] { form.Smoothsection1Click(); });
  Connect(form, QStringLiteral("Contoursection1"), [&form] { form.Contoursection1Click(); });
  Connect(form, QStringLiteral("Cuttingangle1"), [&form] { form.Cuttingangle1Click(); });
  if (auto* model = form.findChild<QMenu*>(QStringLiteral("Model1"))) {
    QObject::connect(model, &QMenu::aboutToShow, &form, [&form] { form.Model1Click(); });
  }

  Connect(form, QStringLiteral("Displayboth1"), [&form] { form.Displayboth1Click(); });
  Connect(form, QStringLiteral("Extendbottom1"), [&form] { form.Extendbottom1Click(); });
  Connect(form, QStringLiteral("Realtopocoordinates1"), [&form] { form.Realtopocoordinates1Click(); });
  Connect(form, QStringLiteral("Isolinesetup1"), [&form] { form.Isolinesetup1Click(); });

  form.SpeedButton8->setEnabled(true);
  // UnDo puts another model, perhaps another mesh, in place: an edit; over
  // the contour view it takes nothing back.
  form.ConnectCommand(
      form.SpeedButton8, DuringRun::Edits,
      [&form] {
        if (form.SayWhenNoProject(QStringLiteral("UnDo"))) form.SpeedButton8Click();
      },
      [&form] { return form.UndoChangesNothing(); });
}

}  // namespace halvex
