/*
 * Answers UserDialogs with standard Qt message boxes and file dialogs. Messages stand over the
 * window given at construction, and questions over the parent each call names. The general file
 * dialogs start in the folder the Places callbacks give and report the chosen file back through
 * them; any callback left empty is skipped. The data and import choosers instead start at the path
 * their caller passes and report nothing.
 */
#include "app/dialogs/desktop_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "app/program/error_report.h"
#include "views/controls/input_query.h"

namespace halvex {

DesktopDialogs::DesktopDialogs(QWidget* window, Places places) : window_(window), places_(std::move(places)) {}

void DesktopDialogs::ShowError(const QString& text) { ShowErrorBox(window_, text); }

void DesktopDialogs::ShowMessage(const QString& text) {
  QMessageBox::warning(window_, QStringLiteral("Halvex2D"), text);
}

QMessageBox::StandardButton DesktopDialogs::AskYesNoCancel(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Halvex2D"), text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

// Only Ok gives true; any other answer counts as cancelling.
bool DesktopDialogs::AskOkCancel(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Halvex2D"), text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

// The dialog's result code is dropped, so a caller learns the outcome only from the dialog's own
// state.
void DesktopDialogs::RunModal(QDialog& dialog) { dialog.exec(); }

bool DesktopDialogs::AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  return AskWithInputBox(parent, caption, prompt, value);
}

QString DesktopDialogs::ChooseDataFile(QWidget* parent, const QString& initialPath) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Open data"), initialPath,
                                      QStringLiteral("Halvex2D files (*.pgm *.igm);;GMSYS2D (*.dat)"));
}

QString DesktopDialogs::ChooseImportFile(QWidget* parent, const QString& initialPath) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Import model/data"), initialPath,
                                      QStringLiteral("Import data (*.dat *.m2d *.igm *.o2d *.sp2)"));
}

QStringList DesktopDialogs::ChooseFilesToOpen(QWidget* parent, const QString& caption, const QStringList& filters,
                                              bool several) {
  // The filters are joined with ";;", the separator Qt's file dialogs expect between filters.
  const QString filter = filters.join(QStringLiteral(";;"));
  QStringList files;
  if (several) {
    files = QFileDialog::getOpenFileNames(parent, caption, Folder(), filter);
  } else if (const QString file = QFileDialog::getOpenFileName(parent, caption, Folder(), filter); !file.isEmpty()) {
    files = QStringList{file};
  }
  // Cancelling leaves the list empty and reports nothing; when several files are chosen, only the
  // first is reported.
  if (!files.isEmpty()) NoteUsed(files.constFirst());
  return files;
}

QString DesktopDialogs::ChooseSaveDataFile(QWidget* parent, const QStringList& filters, int& filterIndex) {
  return ChooseFileToSave(parent, QStringLiteral("Save data"), filters, filterIndex);
}

QString DesktopDialogs::ChooseFileToSave(QWidget* parent, const QString& caption, const QStringList& filters,
                                         int& filterIndex) {
  QFileDialog dialog(parent, caption);
  const QString folder = Folder();
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // The project's own name, in its own folder when the dialog starts there.
  if (const QString offeredName = places_.offeredName ? places_.offeredName() : QString(); !offeredName.isEmpty()) {
    const QFileInfo offered(offeredName);
    dialog.selectFile(offered.absolutePath() == folder ? offered.fileName() : offeredName);
  }
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The window asks about replacing once it knows every file the chosen
  // entry writes.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1, so 2 preselects the second filter; an index outside the list asks
  // for an empty filter name.
  dialog.selectNameFilter(filters.value(filterIndex - 1));
  // Cancel returns an empty name and leaves FilterIndex unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The index handed back counts from 1 again, or is 0 when the chosen filter is not among
  // Filters.
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  const QString file = dialog.selectedFiles().constFirst();
  NoteUsed(file);
  return file;
}

QString DesktopDialogs::Folder() const { return places_.folder ? places_.folder() : QString(); }

void DesktopDialogs::NoteUsed(const QString& fileName) const {
  if (places_.noteUsed) places_.noteUsed(fileName);
}

}  // namespace halvex
