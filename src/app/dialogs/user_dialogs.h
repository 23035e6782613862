#pragma once
// Everything the main window and its commands ask the user through: error
// boxes and messages, questions, file choosers, input boxes and the modal
// run of a dialog. The window holds one implementation: the desktop's real
// dialogs (desktop_dialogs.h), or one a test answers in their place.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace halvex {

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // An error that ended a command; the error box.
  virtual void ShowError(const QString& text) = 0;
  // A message such as "Error in data file..."; a warning box.
  virtual void ShowMessage(const QString& text) = 0;
  // Text with the buttons Yes, No and Cancel (the close question).
  virtual QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text) = 0;
  // Text with OK and Cancel; true for OK.
  virtual bool AskOkCancel(QWidget* parent, const QString& text) = 0;
  // Runs Dialog modally, to whatever end the user gives it.
  virtual void RunModal(QDialog& dialog) = 0;
  // An input box with Caption and Prompt over Value; true with the edited
  // text in Value on OK, false (Value unchanged) on Cancel.
  virtual bool AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& value) = 0;
  // The data file "Open data" opens, starting at InitialPath; empty when
  // cancelled.
  virtual QString ChooseDataFile(QWidget* parent, const QString& initialPath) = 0;
  // The file "Import model/data" reads, starting at InitialPath; empty when
  // cancelled.
  virtual QString ChooseImportFile(QWidget* parent, const QString& initialPath) = 0;
  // Files to open with Caption and Filters ("Text files (*.txt)"): one
  // unless Several; empty when cancelled.
  virtual QStringList ChooseFilesToOpen(QWidget* parent, const QString& caption, const QStringList& filters,
                                        bool several) = 0;
  // The name "Save data" writes under; FilterIndex (1-based) is the entry
  // shown first and receives the one chosen. Empty when cancelled.
  virtual QString ChooseSaveDataFile(QWidget* parent, const QStringList& filters, int& filterIndex) = 0;
  // The same for another save (a view's "Save picture"), its dialog titled
  // Caption.
  virtual QString ChooseFileToSave(QWidget* parent, const QString& caption, const QStringList& filters,
                                   int& filterIndex) = 0;
};

}  // namespace halvex
