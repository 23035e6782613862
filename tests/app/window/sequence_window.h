#pragma once
// The real main window, offscreen, with every dialog, question and file
// chooser answered by a scripted user, for the action-sequence test and its
// long-run tool. The seams record what the user was shown (error boxes,
// messages, questions) and whether one dialog was opened inside another or
// the project changed under an open dialog.
//
// Each seam lets the events through before it answers, as a real modal
// dialog's own event loop does: a command queued behind another runs then,
// and shows up as a dialog opened under a dialog.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "app/window/main_form.h"

class QDialog;

namespace halvex::test {

// How the scripted user answers "Save changes to project?".
enum class SaveAnswer {
  Cancel,
  No,
  Yes,             // and names a project file that can be written
  YesFailing,      // and names a file in a folder that does not exist
  YesNotProject,   // and saves a picture instead of the project
};
const char* SaveAnswerName(SaveAnswer answer);

class SequenceWindow {
 public:
  // A window made as the program makes it; Arguments is the command line.
  SequenceWindow(const QString& settingsFolder, const QStringList& arguments);
  ~SequenceWindow();
  SequenceWindow(const SequenceWindow&) = delete;
  SequenceWindow& operator=(const SequenceWindow&) = delete;

  TMainForm& form() const { return *form_; }
  // Runs the command-line opening, as the start timer does.
  void StartUp();
  // Lets every event queued now through, and what those queue in turn, a
  // bounded number of rounds: zero-delay timers fire in the order they were
  // started, so a marker queued last fires after all of them.
  void Settle();

  // ---- What the scripted user answers.
  SaveAnswer answer = SaveAnswer::No;
  // The name "Save data" and the save question's Yes give: a project file.
  QString projectSaveName;
  // The file "Open data" chooses; empty cancels.
  QString openName;
  // What the user does in the mesh constructor, one answer for each time it
  // opens, in turn; with none left it is closed unapplied (the opening of a
  // project without a model rejects it).
  std::deque<std::function<void(QDialog&)>> meshConstructorAnswers;
  // What the user does in the next other dialog shown modally (set-up
  // dialogs, import preview, the log dialog ...): taken once; with none it
  // is closed unapplied.
  std::function<void(QDialog&)> dialogAnswer;
  // The texts the user types into the input boxes to come, one a box, in
  // turn; with none left a box is cancelled.
  std::deque<QString> inputAnswers;
  // An answer for the next input box of that caption only, taken before
  // InputAnswers: a box held back by a run opens after boxes asked later.
  std::map<QString, QString> inputAnswerFor;
  // The file a titled save chooser (selections, logs) and an open chooser
  // (selections, logs, imports) give; empty cancels.
  QString titledSaveName;
  QStringList openNames;

  // ---- What the user was shown.
  QStringList errors;       // error boxes
  QStringList messages;     // message boxes
  QStringList questions;    // "Save changes to project?"
  QStringList nested;       // a dialog opened while another was open
  QStringList underDialog;  // the project changed while a dialog was open
  // The project files written by a Yes to the save question.
  QStringList savedByQuestion;
  // A dialog, question or file chooser is open: it holds the window's input.
  bool InDialog() const { return depth_ > 0; }
  // Forgets what was shown, before the next action.
  void ClearShown();

 private:
  void InstallSeams();
  // Runs Answer as a dialog: notes nesting, lets events through, watches
  // the project under it.
  template <class Answer>
  auto AsDialog(const QString& what, Answer&& answer);
  QString PictureName() const;

  QString folder_;
  std::unique_ptr<TMainForm> form_;
  int depth_ = 0;
  int saves_ = 0;
};

}  // namespace halvex::test
