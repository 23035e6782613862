#pragma once
// The desktop's own boxes and file dialogs behind UserDialogs. The file
// dialogs start in the folder the window last used and tell it which file
// was chosen.

#include <functional>

#include "app/dialogs/user_dialogs.h"

namespace halvex {

class DesktopDialogs : public UserDialogs {
 public:
  // What the file dialogs need of the window they belong to.
  struct Places {
    // The folder the dialogs start in (empty: the desktop's choice).
    std::function<QString()> folder;
    // The name "Save data" offers: the open project's.
    std::function<QString()> offeredName;
    // Told of each file chosen in a dialog that opens or saves.
    std::function<void(const QString& fileName)> noteUsed;
  };

  // Boxes stand over Window; Places may be left empty.
  DesktopDialogs(QWidget* window, Places places);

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
  QString Folder() const;
  void NoteUsed(const QString& fileName) const;

  QWidget* window_;
  Places places_;
};

}  // namespace halvex
