/*
 * Drives the real main window for the action-sequence test. It builds the form with its settings
 * in a test folder and replaces every dialog, question and file chooser with answers the test sets
 * in advance, recording what the window showed. Each replaced dialog runs through AsDialog, which
 * tracks nesting and notes when the open file, field mode or mesh changes while the dialog is up.
 * Settle drains the event queue between actions, ClearShown empties the records of one action, and
 * the destructor closes the window without asking anything or storing settings.
 */
#include "app/window/sequence_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include "app/dialogs/observation_setup_form.h"
#include "app/start/main_form_factory.h"
#include "app/widgets/data_chart.h"
#include "chartext/chart_menus.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex::test {
namespace {

// What identifies the project and its model while a dialog is open.
struct Identity {
  QString file;
  int mode;
  // Node counts, so a mesh rebuilt while a dialog is up counts as a change.
  std::size_t columns, rows;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const TMainForm& form) {
  return {form.project.CurrentFile, form.project.FieldMode, form.TModelSection2d1->FXNodes.size(),
          form.TModelSection2d1->FZNodes.size()};
}

// The save dialog's entries: 1 is the project file, 4 a picture of the window.
constexpr int kProjectEntry = 1;
constexpr int kPictureEntry = 4;

}  // namespace

const char* SaveAnswerName(SaveAnswer answer) {
  switch (answer) {
    case SaveAnswer::Cancel: return "Cancel";
    case SaveAnswer::No: return "No";
    case SaveAnswer::Yes: return "Yes";
    case SaveAnswer::YesFailing: return "Yes, failing save";
    case SaveAnswer::YesNotProject: return "Yes, picture saved";
  }
  // Reached only for a value outside the enum's named cases.
  return "?";
}

SequenceWindow::SequenceWindow(const QString& settingsFolder, const QStringList& arguments)
    : folder_(settingsFolder) {
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(settingsFolder);
  environment.arguments = arguments;
  environment.registerFileType = false;
  form_ = CreateMainForm(environment);
  // The seams go in before the window shows, so any question or dialog raised while it shows
  // already gets the test's answers.
  InstallSeams();
  form_->resize(1000, 760);
  form_->show();
  QApplication::processEvents();
}

SequenceWindow::~SequenceWindow() {
  // The window's own close asks and stores settings: the test ends here, so
  // nothing is asked and nothing is stored.
  Answers(*form_).question = [](QWidget*, const QString&) { return QMessageBox::No; };
  form_->hide();
  form_.reset();
  // Posted deferred deletes are delivered now, so objects the form queued for deletion are gone
  // before the next window is built.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the start-up timer's handler directly instead of waiting for the timer.
void SequenceWindow::StartUp() { form_->Timer1Timer(); }

void SequenceWindow::Settle() {
  // Four rounds, each posting a zero-delay timer and processing events until it fires, let work
  // queued by earlier queued work finish. The 10000 passes bound each round.
  for (int round = 0; round < 4; ++round) {
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    for (int pass = 0; !reached && pass < 10000; ++pass) QApplication::processEvents();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clears the records of one action. The standing answers (answer, openName, projectSaveName and
// the mesh constructor answers) and the save counter are kept.
void SequenceWindow::ClearShown() {
  errors.clear();
  messages.clear();
  questions.clear();
  nested.clear();
  underDialog.clear();
  savedByQuestion.clear();
  dialogAnswer = nullptr;
  inputAnswers.clear();
  inputAnswerFor.clear();
  titledSaveName.clear();
  openNames.clear();
}

QString SequenceWindow::PictureName() const {
  // The save counter numbers the pictures, so picture_3.bmp comes from the third save dialog
  // answered.
  return QDir(folder_).filePath(QStringLiteral("picture_%1.bmp").arg(saves_));
}

template <class Answer>
auto SequenceWindow::AsDialog(const QString& what, Answer&& answer) {
  ++depth_;
  // A dialog raised while another is up is recorded as nested.
  if (depth_ > 1) nested << what;
  const Identity before = IdentityOf(*form_);
  // Events run while the dialog is notionally open, and if the file, mode or mesh changed
  // meanwhile, the dialog is recorded in underDialog.
  QApplication::processEvents();
  if (!(IdentityOf(*form_) == before)) underDialog << what;
  // Leave lowers the depth only after answer() has run, so any dialog the answer opens sees the
  // raised depth.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  return answer();
}

void SequenceWindow::InstallSeams() {
  TMainForm& form = *form_;
  Answers(form).errors = [this](const QString& text) { errors << text; };
  Answers(form).messages = [this](const QString& text) { messages << text; };
  Answers(form).confirmation = [](QWidget*, const QString&) { return true; };
  Answers(form).input = [this](QWidget*, const QString& caption, const QString&, QString& value) {
    return AsDialog(QStringLiteral("input box '%1'").arg(caption), [this, &value, &caption] {
      // A caption's own answer is used once and takes precedence over the shared queue; with both
      // empty, the box returns false.
      if (auto own = inputAnswerFor.find(caption); own != inputAnswerFor.end()) {
        value = own->second;
        inputAnswerFor.erase(own);
        return true;
      }
      if (inputAnswers.empty()) return false;
      value = inputAnswers.front();
      inputAnswers.pop_front();
      return true;
    });
  };
  Answers(form).openFiles = [this](QWidget*, const QString& title, const QStringList&, bool multiple) {
    return AsDialog(QStringLiteral("open dialog '%1'").arg(title), [this, multiple] {
      // An open dialog for a single file gets only the first of openNames.
      return multiple ? openNames : openNames.mid(0, 1);
    });
  };
  Answers(form).saveFile = [this](QWidget*, const QString& title, const QStringList&, int&) {
    return AsDialog(QStringLiteral("save dialog '%1'").arg(title), [this] { return titledSaveName; });
  };
  Answers(form).dataFile = [this](QWidget*, const QString&) {
    return AsDialog(QStringLiteral("open dialog"), [this] { return openName; });
  };
  Answers(form).question = [this](QWidget*, const QString& text) {
    questions << text;
    return AsDialog(QStringLiteral("question '%1'").arg(text), [this] {
      switch (answer) {
        case SaveAnswer::Cancel: return QMessageBox::Cancel;
        case SaveAnswer::No: return QMessageBox::No;
        default: return QMessageBox::Yes;
      }
    });
  };
  Answers(form).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
    return AsDialog(QStringLiteral("save dialog"), [this, &index] {
      ++saves_;
      // A save dialog counts as answering a question when it opens inside another dialog or after
      // any question since ClearShown. Only then does Answer choose the kind; otherwise the
      // project entry and projectSaveName are given.
      const bool forQuestion = depth_ > 1 || !questions.isEmpty();
      const SaveAnswer kind = forQuestion ? answer : SaveAnswer::Yes;
      index = kProjectEntry;
      switch (kind) {
        case SaveAnswer::YesFailing: return QDir(folder_).filePath(QStringLiteral("missing folder/lost.igm"));
        // The chooser's index is switched to the picture entry, and the name is the numbered
        // picture file.
        case SaveAnswer::YesNotProject: index = kPictureEntry; return PictureName();
        default:
          // Project saves made for a question are listed in savedByQuestion.
          if (forQuestion) savedByQuestion << projectSaveName;
          return projectSaveName;
      }
    });
  };
  Answers(form).modal = [this](QDialog& dialog) {
    AsDialog(dialog.windowTitle(), [this, &dialog] {
      // Answers are tried in order: a queued mesh constructor answer, then the one-shot
      // dialogAnswer, then the observation settings button, and otherwise rejection. Each queued
      // answer is used once.
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog); mesh && !meshConstructorAnswers.empty()) {
        const auto answer = std::move(meshConstructorAnswers.front());
        meshConstructorAnswers.pop_front();
        answer(dialog);
        return 0;
      }
      if (dialogAnswer) {
        const auto answer = std::move(dialogAnswer);
        dialogAnswer = nullptr;
        answer(dialog);
        return 0;
      }
      // Observation settings of a survey or of a project without them.
      if (auto* settings = qobject_cast<TFMsetup*>(&dialog)) {
        settings->abcPicBtn3Click();
        return 0;
      }
      dialog.done(QDialog::Rejected);
      return 0;
    });
  };
  for (TChart* chart : {static_cast<TChart*>(form.Chart1), static_cast<TChart*>(form.TModelSection2d1),
                        static_cast<TChart*>(form.PseudoSection2d1)}) {
    TChartMenus* menus = TChartMenus::Attach(*chart);
    // The chart menus get their own seams: their editors are rejected, save names come back empty,
    // and errors join the error list.
    menus->RunModal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    menus->AskSaveName = [](QWidget*, const QString&) { return QString(); };
    menus->ReportError = [this](QWidget*, const QString& text) { errors << text; };
  }
}

}  // namespace halvex::test
