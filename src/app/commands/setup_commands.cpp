// The program set-up dialog and the recent files.
#include <QAction>
#include <QMenu>

#include "app/commands/command_groups.h"
#include "app/document/file_menu_opens.h"
#include "app/window/main_form.h"
#include "app/dialogs/setup_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

void CreateSetupForm(TMainForm& form) {
  SetupFormHost host;
  host.ShowInversionBlocks = [&form] { form.ShowInversionBlocks(); };
  host.RefreshModelView = [&form] { form.RefreshModelView(); };
  host.SetSectionMouseHandlers = [&form] { form.RouteSectionMouse(); };
  host.InputBox = [&form] { return form.AsksText(); };
  host.Message = [&form](const QString& text) {
    form.Dialogs().ShowMessage(text);
  };
  form.SetupForm = new TSetupForm(form.project, *form.TModelSection2d1, std::move(host), &form);
}

// "Program setup": the dialog shows the project's settings and is run modally.
void Programsetup1Click(TMainForm& form) {
  form.SetupForm->LoadFromMain();
  // However the dialog ends, the count of its blocks goes with it.
  struct EndPreview {
    TMainForm& form;
    ~EndPreview() { form.EndInversionBlocks(); }
  } endPreview{form};
  form.SetupForm->ShowModal(form.ModalRuns());
}

// The recent files: the list lives in the window's initialisation file and
// choosing an entry opens that project.
void CreateRecentFiles(TMainForm& form) {
  const QString& looks = form.environment().settings.looksFile;
  auto* recent = new TFileMenuOpens(looks.isEmpty() ? DefaultIniPath() : looks, &form);
  // A file of the menu replaces the project: after a run going on.
  recent->OnAction = [&form](const QString& fileName) {
    form.Runs().Press(DuringRun::ReplacesProject, [&form, fileName] { form.OpenRecentFile(fileName); });
  };
  recent->SetRegPath(QStringLiteral("\\Software\\Halvex2d\\Files"));
  recent->SetNumbers(5);
  recent->SetMenus(form.Recent1);
  recent->SetMenuIndex(0);
  form.Recent1->setEnabled(true);
  form.FileMenuOpens1 = recent;
}

}  // namespace

void SetupSetupCommands(TMainForm& form) {
  CreateSetupForm(form);
  CreateRecentFiles(form);
  // The dialog changes the method, the row groups, the drape and the
  // shape of the outer cells, which a run works with: during a run it
  // opens after it, so nothing it applies is lost at the run's end.
  for (QAction* action : {form.SpeedButton4, FindAction(form, QStringLiteral("Programsetup1"))}) {
    action->setEnabled(true);
    form.ConnectCommand(action, DuringRun::Waits, [&form] { Programsetup1Click(form); });
  }
}

}  // namespace halvex
