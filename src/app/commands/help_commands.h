#pragma once
// "Edit file", "Context", "About" and "Check for updates". The commands
// reach the desktop only through the seams below, which tests replace.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "app/commands/update_check.h"

#include <QSplashScreen>

namespace halvex {

class TMainForm;

class HelpCommands : public QObject {
  Q_OBJECT

 public:
  // The settings values: the text editor of "Edit file" (a program name on
  // the PATH or a full path) and the address the update check asks.
  static constexpr const char* kEditorKey = "Editor";
  static constexpr const char* kUpdateUrlKey = "UpdateUrl";
  static constexpr const char* kDefaultUpdateUrl = "https://www.halvex2d.example/download/halvex2d.zip";
  static constexpr const char* kManualName = "Halvex2D.pdf";
  static constexpr int kSplashMs = 20000;
  // At start the picture only greets the user while the window appears.
  static constexpr int kStartSplashMs = 3000;

  explicit HelpCommands(TMainForm& form);
  // The splash has no parent (it is a window of its own): it goes with us.
  ~HelpCommands() override;

  // ---- Seams
  // Starts Program with Arguments, detached and without a shell; false
  // when it could not be started.
  std::function<bool(const QString& program, const QStringList& arguments)> StartProcess;
  // The full path of an executable named Name on the PATH, empty if none.
  std::function<QString(const QString& name)> FindExecutable;
  // Hands a document or web address to the desktop.
  std::function<bool(const QUrl& url)> OpenUrl;
  // Shows File with the desktop's program for its type; Failed (with the
  // reason, empty when no program shows such files) when that fails, now
  // or once the desktop has tried.
  std::function<void(const QString& file, std::function<void(const QString& why)> failed)> OpenDocument;
  // The day the program file was last changed.
  std::function<QDate()> ProgramDate;
  int UpdateTimeoutMs = 15000;

  void Editfile1Click();
  void Context1Click();
  void About1Click();
  // The splash for DisplayMs milliseconds, or until it is clicked.
  void ShowSplash(int DisplayMs);
  void Checkforupdates1Click();

  // The configured editor, else the first known one on the PATH; empty
  // when there is none.
  QString TextEditor() const;
  // Where the manual is looked for, in order.
  QStringList ManualCandidates() const;
  QUrl UpdateUrl() const;
  // A real address, not the built-in placeholder, is named by "UpdateUrl".
  bool UpdateUrlIsSet() const;
  UpdateCheck& Check() { return *check_; }
  QSplashScreen* Splash() const { return splash_; }

 private:
  QString SettingText(const char* key) const;
  // The file of the settings "Editor" and "UpdateUrl", for the messages
  // that tell the user where to name them.
  QString SettingsFileName() const;
  QString NoEditorText() const;
  void OpenWithDesktop(const QString& file, const std::function<void(const QString&)>& failed);
  static QString OpenerFailureText(int exitCode, const QByteArray& standardError);
  static QString ManualNotOpenedText(const QString& manual, const QString& why);
  void UpdateCheckFinished(UpdateCheck::Outcome outcome, QDate serverDate);

  TMainForm& form_;
  UpdateCheck* check_ = nullptr;
  QUrl checkedUrl_;
  QPointer<QSplashScreen> splash_;
};

// The window's help commands, made by SetupHelpCommands.
HelpCommands* FindHelpCommands(TMainForm& form);

}  // namespace halvex
