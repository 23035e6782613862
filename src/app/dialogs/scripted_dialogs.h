#pragma once
// Dialogs answered by code in place of a person (the tests, the drawing of
// the manual's figures, the fuzz harnesses): each question runs the answer
// given for it, or, where none was given, the dialogs it stands in front of
// (the desktop's own).

#include <functional>
#include <memory>

#include "app/dialogs/user_dialogs.h"
#include "views/controls/input_query.h"

namespace halvex {

class ScriptedDialogs : public UserDialogs {
 public:
  explicit ScriptedDialogs(std::unique_ptr<UserDialogs> unanswered);

  std::function<void(const QString& text)> errors;
  std::function<void(const QString& text)> messages;
  std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)> question;
  std::function<bool(QWidget* parent, const QString& text)> confirmation;
  std::function<void(QDialog& dialog)> modal;
  InputQuery input;
  std::function<QString(QWidget* parent, const QString& initialPath)> dataFile;
  std::function<QString(QWidget* parent, const QString& initialPath)> importFile;
  std::function<QStringList(QWidget* parent, const QString& caption, const QStringList& filters, bool several)>
      openFiles;
  std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)> saveDataFile;
  std::function<QString(QWidget* parent, const QString& caption, const QStringList& filters, int& filterIndex)>
      saveFile;

  void ShowError(const QString& text) override;
  void ShowMessage(const QString& text) override;
  QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text) override;
  bool AskOkCancel(QWidget* parent, const QString& text) override;
  void RunModal(QDialog& dialog) override;
  bool AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override;
  QString ChooseDataFile(QWidget* parent, const QString& initialPath) override;
  QString ChooseImportFile(QWidget* parent, const QString& initialPath) override;
  QStringList ChooseFilesToOpen(QWidget* parent, const QString& caption, const QStringList& filters,
                                bool several) override;
  QString ChooseSaveDataFile(QWidget* parent, const QStringList& filters, int& filterIndex) override;
  QString ChooseFileToSave(QWidget* parent, const QString& caption, const QStringList& filters,
                           int& filterIndex) override;

 private:
  std::unique_ptr<UserDialogs> unanswered_;
};

}  // namespace halvex
