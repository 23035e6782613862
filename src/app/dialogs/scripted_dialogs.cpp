/*
 * Answers each dialog request with a function a caller sets, so code can stand in for a person.
 * Every override checks its own std::function member: when it is set, the call goes there with the
 * same arguments, and when it is empty, the call goes on to the UserDialogs given at construction.
 * Answers can be set or cleared at any time, and each call sees the member as it is then.
 */
#include "app/dialogs/scripted_dialogs.h"

namespace halvex {

// Takes ownership of the fallback dialogs. It is dereferenced wherever an answer is missing, so it
// must not be null unless every answer used is set.
ScriptedDialogs::ScriptedDialogs(std::unique_ptr<UserDialogs> unanswered) : unanswered_(std::move(unanswered)) {}

void ScriptedDialogs::ShowError(const QString& text) {
  // Both branches of the conditional are void calls; it is used only to choose one.
  errors ? errors(text) : unanswered_->ShowError(text);
}

void ScriptedDialogs::ShowMessage(const QString& text) {
  messages ? messages(text) : unanswered_->ShowMessage(text);
}

QMessageBox::StandardButton ScriptedDialogs::AskYesNoCancel(QWidget* parent, const QString& text) {
  return question ? question(parent, text) : unanswered_->AskYesNoCancel(parent, text);
}

bool ScriptedDialogs::AskOkCancel(QWidget* parent, const QString& text) {
  return confirmation ? confirmation(parent, text) : unanswered_->AskOkCancel(parent, text);
}

// An empty modal answer runs the dialog through the fallback, which may block until it closes.
void ScriptedDialogs::RunModal(QDialog& dialog) { modal ? modal(dialog) : unanswered_->RunModal(dialog); }

bool ScriptedDialogs::AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  return input ? input(parent, caption, prompt, value) : unanswered_->AskText(parent, caption, prompt, value);
}

QString ScriptedDialogs::ChooseDataFile(QWidget* parent, const QString& initialPath) {
  return dataFile ? dataFile(parent, initialPath) : unanswered_->ChooseDataFile(parent, initialPath);
}

QString ScriptedDialogs::ChooseImportFile(QWidget* parent, const QString& initialPath) {
  return importFile ? importFile(parent, initialPath) : unanswered_->ChooseImportFile(parent, initialPath);
}

QStringList ScriptedDialogs::ChooseFilesToOpen(QWidget* parent, const QString& caption, const QStringList& filters,
                                               bool several) {
  return openFiles ? openFiles(parent, caption, filters, several)
                   : unanswered_->ChooseFilesToOpen(parent, caption, filters, several);
}

// Passing through ChooseFileToSave here, not the fallback directly, lets a saveFile answer cover
// this call.
QString ScriptedDialogs::ChooseSaveDataFile(QWidget* parent, const QStringList& filters, int& filterIndex) {
  // Unanswered, it is the titled save dialog of "Save data", as on the
  // desktop, so an answer given for every save dialog answers it too.
  return saveDataFile ? saveDataFile(parent, filters, filterIndex)
                      : ChooseFileToSave(parent, QStringLiteral("Save data"), filters, filterIndex);
}

QString ScriptedDialogs::ChooseFileToSave(QWidget* parent, const QString& caption, const QStringList& filters,
                                          int& filterIndex) {
  return saveFile ? saveFile(parent, caption, filters, filterIndex)
                  : unanswered_->ChooseFileToSave(parent, caption, filters, filterIndex);
}

}  // namespace halvex
