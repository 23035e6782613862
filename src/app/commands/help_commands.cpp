// Edit file, the manual, the about box and the update check.
#include "app/commands/help_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>

#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "app/files/settings_location.h"
#include "app/program/program_version.h"

namespace halvex {
namespace {

// The first panel of the status bar: the pointer's read-outs over the
// views write the others, and would wipe the text of a check that waits.
constexpr int kUpdateStatusPanel = 0;

// Graphical text editors tried in this order when none is configured. The
// desktop's default handler is not used: it may hand the project back to
// this program, which is registered for its files.
const QStringList kKnownEditors{
    QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),   QStringLiteral("kate"),
    QStringLiteral("kwrite"),            QStringLiteral("mousepad"), QStringLiteral("pluma"),
    QStringLiteral("xed"),               QStringLiteral("featherpad"), QStringLiteral("geany"),
    QStringLiteral("leafpad")};

// The program path from the window's environment wins; when it is empty, Qt's path of the running
// executable is used. The manual search and the program date both start from this file.
QString ProgramFile(const TMainForm& form) {
  const QString path = form.environment().programPath;
  return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

// "Version 0.1" under the picture's title.
QString SplashVersionText() { return QStringLiteral("Version ") + ProgramVersion(); }

// Draws the 420 by 220 splash picture on a fixed dark blue ground: the title, two lines of
// description and an anomaly curve.
QPixmap SplashPicture() {
  QPixmap picture(420, 220);
  picture.fill(QColor(0x1f, 0x3a, 0x5f));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  QFont title = painter.font();
  title.setPointSize(28);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 40, 420, 60), Qt::AlignCenter, QStringLiteral("Halvex2D"));
  QFont text = painter.font();
  text.setPointSize(10);
  text.setBold(false);
  painter.setFont(text);
  painter.drawText(QRect(0, 110, 420, 60), Qt::AlignCenter,
                   QStringLiteral("Interpretation of magnetic and gravity anomalies\nalong a survey profile"));
  // A small anomaly curve as the program's mark.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xff, 0xc0, 0x40), 2));
  QPainterPath curve;
  // The curve is 200 - 30/(1+u²) with u = (x-210)/60, sampled every 4 pixels (106 points). At x =
  // 210 it peaks at y = 170; at x = 0 (u = -3.5) it lies near 197.7, close to the baseline of 200.
  for (int x = 0; x <= 420; x += 4) {
    const double u = (x - 210) / 60.0;
    const QPointF p(x, 200 - 30.0 / (1.0 + u * u));
    if (x == 0) curve.moveTo(p); else curve.lineTo(p);
  }
  painter.drawPath(curve);
  return picture;
}

}  // namespace

// Installs the real desktop seams, which tests replace after construction. The form is the QObject
// parent, so this object lives as long as the window, and the update check is parented to this
// object.
HelpCommands::HelpCommands(TMainForm& form)
    : QObject(&form), form_(form), check_(new UpdateCheck(this)) {
  setObjectName(QStringLiteral("HelpCommands"));
  StartProcess = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  FindExecutable = [](const QString& name) { return QStandardPaths::findExecutable(name); };
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  OpenDocument = [this](const QString& file, std::function<void(const QString&)> failed) {
    OpenWithDesktop(file, failed);
  };
  // The date handed to the update check is the modification day of the program file.
  ProgramDate = [this] { return QFileInfo(ProgramFile(form_)).lastModified().date(); };
  connect(check_, &UpdateCheck::Finished, this, &HelpCommands::UpdateCheckFinished);
}

// The splash closes itself with WA_DeleteOnClose, which sets the guarded pointer to null. Deleting
// that null does nothing, so only a splash still alive is deleted here.
HelpCommands::~HelpCommands() { delete splash_.data(); }

// Opens the main settings store on every call and returns the key's value as trimmed text; an
// absent key gives an empty string.
QString HelpCommands::SettingText(const char* key) const {
  const std::unique_ptr<QSettings> store = OpenMainSettings(form_.environment().settings);
  return store->value(QLatin1String(key)).toString().trimmed();
}

QString HelpCommands::SettingsFileName() const {
  return OpenMainSettings(form_.environment().settings)->fileName();
}

// An absolute configured path is used only when it is executable; otherwise the result is empty,
// and the known editors are not tried. A bare name goes through the PATH search. Example:
// Editor=gedit returns FindExecutable("gedit"), and an empty setting takes the first of
// kKnownEditors that is found.
QString HelpCommands::TextEditor() const {
  const QString configured = SettingText(kEditorKey);
  if (!configured.isEmpty()) {
    if (QFileInfo(configured).isAbsolute()) return QFileInfo(configured).isExecutable() ? configured : QString();
    return FindExecutable(configured);
  }
  for (const QString& name : kKnownEditors) {
    const QString found = FindExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

// The checks run in order: an open project, a file name, a file still on disk, then an editor. The
// last three each show their own message when they fail.
void HelpCommands::Editfile1Click() {
  const QString file = form_.project.CurrentFile;
  if (!form_.SayWhenNoProject(QStringLiteral("Edit file"))) return;
  if (file.isEmpty()) {
    form_.Dialogs().ShowMessage(QStringLiteral("The project has no file yet: save it with Save data, then edit that file."));
    return;
  }
  if (!QFileInfo(file).isFile()) {
    form_.Dialogs().ShowMessage(QStringLiteral("The project's file %1 is no longer there.").arg(QDir::toNativeSeparators(file)));
    return;
  }
  const QString editor = TextEditor();
  if (editor.isEmpty()) {
    form_.Dialogs().ShowMessage(NoEditorText());
    return;
  }
  // The path goes as one argument, so no character of it is read as a command.
  if (!StartProcess(editor, QStringList{QFileInfo(file).absoluteFilePath()})) {
    form_.Dialogs().ShowMessage(QStringLiteral("The text editor %1 could not be started.").arg(editor));
  }
}

// Says which editor is missing and where the user names one: the message
// must not read as if the project itself were missing.
QString HelpCommands::NoEditorText() const {
  // The wording depends on whether the setting "Editor" names something. Both wordings end with
  // the settings file's name, so the user knows where to set it.
  const QString configured = SettingText(kEditorKey);
  const QString what = configured.isEmpty()
                           ? QStringLiteral("No text editor was found.")
                           : QStringLiteral("The text editor \"%1\" named by the setting \"Editor\" was not found.")
                                 .arg(configured);
  return what + QStringLiteral("\nName a text editor with the setting \"Editor\" in %1, "
                               "for example Editor=gedit (a program on the PATH or its full path).")
                    .arg(SettingsFileName());
}

// Four places, in the order Context1Click tries them: beside the program, its doc folder, the
// share/doc/halvex2d folder one level above it, and the current directory.
QStringList HelpCommands::ManualCandidates() const {
  const QDir programFolder = QFileInfo(ProgramFile(form_)).absoluteDir();
  const QString name = QLatin1String(kManualName);
  return {programFolder.filePath(name), programFolder.filePath(QStringLiteral("doc/") + name),
          programFolder.filePath(QStringLiteral("../share/doc/halvex2d/") + name),
          QDir::current().filePath(name)};
}

// The first candidate that exists as a file is opened and the search stops; the failure callback
// may run later, once the desktop has tried. When no candidate is found, the message names only
// the manual's file name.
void HelpCommands::Context1Click() {
  for (const QString& candidate : ManualCandidates()) {
    if (QFileInfo(candidate).isFile()) {
      const QString manual = QFileInfo(candidate).absoluteFilePath();
      // Without a PDF viewer the desktop only complains on standard error,
      // which the user never sees: say it, and where the manual lies.
      OpenDocument(manual, [this, manual](const QString& why) {
        form_.Dialogs().ShowMessage(ManualNotOpenedText(manual, why));
      });
      return;
    }
  }
  form_.Dialogs().ShowMessage(QStringLiteral("File not found - ") + QLatin1String(kManualName));
}

// An empty reason means no PDF viewer was found. Either way the message ends with the manual's
// native path, so the user can open it by hand.
QString HelpCommands::ManualNotOpenedText(const QString& manual, const QString& why) {
  const QString what = why.isEmpty() ? QStringLiteral("No program to show PDF files was found on this computer.")
                                     : QStringLiteral("The manual could not be opened: %1").arg(why);
  return what + QStringLiteral("\nThe manual is the file %1; open it with a PDF viewer.")
                    .arg(QDir::toNativeSeparators(manual));
}

// xdg-open is asked directly where it exists: it starts at once and only
// then finds that no program shows the file, which it says by its exit
// code. The desktop's own opening would count that as success.
void HelpCommands::OpenWithDesktop(const QString& file, const std::function<void(const QString&)>& failed) {
  // Without xdg-open the desktop's URL opening decides, and its false counts as no viewer (an
  // empty reason).
  const QString opener = FindExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (!OpenUrl(QUrl::fromLocalFile(file))) failed(QString());
    return;
  }
  // The process is parented to this object and deletes itself later, once it ends or fails to
  // start.
  auto* process = new QProcess(this);
  // Qt emits no finished signal for a process that never started, so this handler alone reports
  // and releases that case. A crash ends in the finished handler with CrashExit.
  connect(process, &QProcess::errorOccurred, this, [process, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failed(QString());
    process->deleteLater();
  });
  connect(process, &QProcess::finished, this,
          [process, failed](int exitCode, QProcess::ExitStatus status) {
            // deleteLater only schedules the deletion, so standard error can still be read below.
            // Success is a normal exit with code 0; a crash or any other code is reported.
            process->deleteLater();
            if (status == QProcess::NormalExit && exitCode == 0) return;
            failed(OpenerFailureText(exitCode, process->readAllStandardError()));
          });
  process->start(opener, QStringList{file});
}

// Exit code 3 gives an empty reason (no viewer). Otherwise the reason is the first line of
// standard error, or, when that says nothing, the code itself. Example: code 4 with empty standard
// error gives "the desktop's opener ended with code 4."
QString HelpCommands::OpenerFailureText(int exitCode, const QByteArray& standardError) {
  // Exit code 3: no program for the file's type, the usual case of a
  // desktop without a PDF viewer.
  if (exitCode == 3) return QString();
  const QString said = QString::fromLocal8Bit(standardError).trimmed().section(QLatin1Char('\n'), 0, 0);
  return said.isEmpty() ? QStringLiteral("the desktop's opener ended with code %1.").arg(exitCode) : said;
}

void HelpCommands::About1Click() { ShowSplash(kSplashMs); }

// Any splash still open is closed first. The new splash has no parent and deletes itself when
// closed.
void HelpCommands::ShowSplash(int DisplayMs) {
  if (splash_) splash_->close();
  splash_ = new QSplashScreen(SplashPicture());
  splash_->setAttribute(Qt::WA_DeleteOnClose);
  splash_->showMessage(SplashVersionText(), Qt::AlignRight | Qt::AlignTop, Qt::white);
  splash_->show();
  // The timer is bound to the splash, so it does not fire once that splash is gone.
  QTimer::singleShot(DisplayMs, splash_.data(), &QWidget::close);
}

QUrl HelpCommands::UpdateUrl() const {
  const QString configured = SettingText(kUpdateUrlKey);
  return QUrl(configured.isEmpty() ? QLatin1String(kDefaultUpdateUrl) : configured);
}

// An empty setting and one equal to the placeholder both count as unset.
bool HelpCommands::UpdateUrlIsSet() const {
  const QString configured = SettingText(kUpdateUrlKey);
  return !configured.isEmpty() && configured != QLatin1String(kDefaultUpdateUrl);
}

void HelpCommands::Checkforupdates1Click() {
  // Only one check runs at a time; a second click reports the server of the check under way
  // instead of starting another.
  if (check_->Running()) {
    form_.Dialogs().ShowMessage(QStringLiteral("The update check is still waiting for the server %1; "
                                       "its answer follows.")
                            .arg(checkedUrl_.host()));
    return;
  }
  // The built-in address is a placeholder that no server answers: asking
  // it would end in silence.
  if (!UpdateUrlIsSet()) {
    form_.Dialogs().ShowMessage(QStringLiteral("No update address is set, so there is nothing to ask.\n"
                                       "Name the address of the download package with the setting "
                                       "\"UpdateUrl\" in %1 (an https address).")
                            .arg(SettingsFileName()));
    return;
  }
  // The address is kept for the answer: the finish handler reports and opens this address, not the
  // setting as it may read by then.
  checkedUrl_ = UpdateUrl();
  if (!IsAllowedUpdateUrl(checkedUrl_)) {
    form_.Dialogs().ShowMessage(QStringLiteral("The update address %1 in the setting \"UpdateUrl\" is not an "
                                       "https address; it is not asked.")
                            .arg(checkedUrl_.toString()));
    return;
  }
  form_.SetStatusText(kUpdateStatusPanel, QStringLiteral("Checking for updates..."));
  // The program date goes with the address. The result arrives in UpdateCheckFinished through the
  // Finished signal connected in the constructor.
  check_->Start(checkedUrl_, ProgramDate(), UpdateTimeoutMs);
}

// Clears the status text first, then reports the outcome. Any outcome other than the three named
// ones is read as an answer without the package date.
void HelpCommands::UpdateCheckFinished(UpdateCheck::Outcome outcome, QDate serverDate) {
  form_.SetStatusText(kUpdateStatusPanel, QString());
  if (outcome == UpdateCheck::Outcome::NotNewer) {
    form_.Dialogs().ShowMessage(LastVersionText(serverDate));
  } else if (outcome == UpdateCheck::Outcome::Newer) {
    // The browser fetches the package; this program downloads nothing.
    const QString text = QStringLiteral("A newer version (%1) is available.\nOpen the download page?")
                             .arg(serverDate.toString(Qt::ISODate));
    if (form_.Dialogs().AskOkCancel(&form_, text)) OpenUrl(checkedUrl_);
  } else if (outcome == UpdateCheck::Outcome::NoAnswer) {
    form_.Dialogs().ShowMessage(QStringLiteral("The update server could not be reached (%1), so no newer "
                                       "version was looked for.\nAddress: %2")
                            .arg(check_->FailureText(), checkedUrl_.toString()));
  } else {
    form_.Dialogs().ShowMessage(QStringLiteral("The update server answered without the date of the package, "
                                       "so it cannot tell whether a newer version exists.\nAddress: %1")
                            .arg(checkedUrl_.toString()));
  }
}

// Null when SetupHelpCommands has not run for this window.
HelpCommands* FindHelpCommands(TMainForm& form) {
  return form.findChild<HelpCommands*>(QStringLiteral("HelpCommands"), Qt::FindDirectChildrenOnly);
}

// The commands object is owned by the form. Each of the four actions is looked up by name
// (FindAction throws when one is missing), enabled, and connected with DuringRun::GoesOn.
void SetupHelpCommands(TMainForm& form) {
  auto* commands = new HelpCommands(form);
  const std::pair<const char*, void (HelpCommands::*)()> items[] = {
      {"Editfile1", &HelpCommands::Editfile1Click},
      {"Context1", &HelpCommands::Context1Click},
      {"About1", &HelpCommands::About1Click},
      {"Checkforupdates1", &HelpCommands::Checkforupdates1Click}};
  for (const auto& item : items) {
    QAction* action = FindAction(form, QLatin1String(item.first));
    action->setEnabled(true);
    // The member pointer is copied out of the loop's entry, so each lambda calls its own command.
    const auto command = item.second;
    form.ConnectCommand(action, DuringRun::GoesOn, [commands, command] { (commands->*command)(); });
  }
}

}  // namespace halvex
