// The model views, cell summarization and the cutting angle.
#include <QAction>

#include "app/command_groups.h"
#include "app/main_form.h"
#include "views/cells_summarization_dialog.h"
#include "views/model_section_2d.h"

namespace halvex {
namespace {

// "Cells summarization": the dialog starts from the current model every
// time; whatever it wrote into the model becomes one undo step.
void Cellssummarization1Click(TMainForm& form) {
  if (!form.project.ProjectReady) return;
  if (form.SummarizationForm == nullptr) form.SummarizationForm = new Tredeskrform(&form);
  TTModelSection2d& view = *form.TModelSection2d1;
  form.SummarizationForm->Setup(&view);
  form.modalRunner()(*form.SummarizationForm);
  view.PushUndo(view.FUndo);
}

}  // namespace

void SetupViewCommands(TMainForm& form) {
  QAction* summarize = FindAction(form, QStringLiteral("Cellssummarization1"));
  summarize->setEnabled(true);
  form.ConnectCommand(summarize, [&form] { Cellssummarization1Click(form); });
}

}  // namespace halvex
