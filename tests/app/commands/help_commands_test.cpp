// "Edit file", "Context", "About" and the update check, through the seams
// and against a small HTTP server on the loopback address.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QSettings>
#include <QEventLoop>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/commands/help_commands.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/files/settings_location.h"
#include "app/commands/update_check.h"
#include "app/program/program_version.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

TEST(UpdateDateRuleTest, DaysCountThirtyPerMonth) {
  struct Case { QDate server, program; bool newer; } cases[] = {
      {{2009, 7, 15}, {2009, 7, 20}, false},
      {{2009, 7, 15}, {2009, 7, 1}, true},
      {{2009, 2, 1}, {2009, 1, 31}, false},  // both count 61 besides the year
      {{2010, 1, 1}, {2009, 12, 31}, false},  // 31 December counts as 1 January
      {{2010, 1, 2}, {2009, 12, 31}, true},
      {{2009, 7, 15}, {2009, 7, 15}, false},
  };
  // Streaming the server date into the failure message names the case that broke.
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.server, c.program), c.newer) << c.server.toString().toStdString();
  // The expected text shows the date written without zero padding, so July is 7 and not 07.
  EXPECT_EQ(LastVersionText(QDate(2009, 7, 15)), QStringLiteral("Last version : 2009 7 15"));
  // A default-constructed QDate, which is invalid, counts as an empty system date.
  EXPECT_TRUE(IsEmptySystemDate(QDate()));
}

// Only the loopback address may be asked over plain http, which is what lets the local server
// below be reached. Other hosts need https, and other schemes or a missing scheme are refused.
TEST(UpdateDateRuleTest, OnlyHttpsIsAskedExceptOnTheLoopbackAddress) {
  struct Case { const char* url; bool allowed; } cases[] = {
      {"https://www.halvex2d.example/download/halvex2d.zip", true},
      {"http://www.halvex2d.example/download/halvex2d.zip", false},
      {"http://127.0.0.1:8080/x.zip", true},
      {"ftp://127.0.0.1/x.zip", false},
      {"file:///etc/passwd", false},
      {"www.halvex2d.example/halvex2d.zip", false},  // no scheme
  };
  for (const Case& c : cases) EXPECT_EQ(IsAllowedUpdateUrl(QUrl(QLatin1String(c.url))), c.allowed) << c.url;
}

// Answers every request with Response, or never when Response is empty;
// keeps the request texts.
class LocalHttpServer : public QTcpServer {
 public:
  explicit LocalHttpServer(QByteArray response) : response_(std::move(response)) {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      // The loop drains every pending connection, since one newConnection signal can stand for
      // several.
      while (QTcpSocket* socket = nextPendingConnection()) {
        // The socket is the context object, so the connection goes away when the socket is
        // destroyed.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          requests << socket->readAll();
          if (response_.isEmpty()) return;
          socket->write(response_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  // The path /halvex2d.zip is the one the HEAD request test expects to see in the request line.
  QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/halvex2d.zip").arg(serverPort())); }
  QList<QByteArray> requests;

 private:
  QByteArray response_;
};

// Content-Length 0 and Connection: close make the reply complete without a body. extraHeader must
// end with its own CRLF, as every caller's string does.
QByteArray Response(const QByteArray& extraHeader) {
  return "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n" + extraHeader + "Connection: close\r\n\r\n";
}

class HelpCommandsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh window whose settings live in the temporary folder. Its program path is
  // dir/bin/halvex2d, so the manual searches look in dir/bin and dir/share/doc/halvex2d.
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    environment.programPath = dir_.filePath(QStringLiteral("bin/halvex2d"));
    // bin must exist before WriteFile("bin/...") can create files in it.
    QDir(dir_.path()).mkdir(QStringLiteral("bin"));
    window_ = CreateMainForm(environment);
    // Messages and confirmation questions are recorded rather than shown. The confirmation answers
    // agree_, so a test can refuse or accept.
    Answers(*window_).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window_).confirmation = [this](QWidget*, const QString& text) {
      questions_ << text;
      return agree_;
    };
    commands_ = FindHelpCommands(*window_);
    ASSERT_NE(commands_, nullptr);
    // These seams stand in for starting processes, the PATH lookup, opening URLs and the program's
    // date, so nothing outside the test is started. FindExecutable finds only names listed in
    // onPath_, under /usr/bin.
    commands_->StartProcess = [this](const QString& program, const QStringList& arguments) {
      started_ << (QStringList{program} + arguments);
      return true;
    };
    commands_->FindExecutable = [this](const QString& name) {
      return onPath_.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    commands_->OpenUrl = [this](const QUrl& url) {
      opened_ << url;
      return true;
    };
    commands_->ProgramDate = [this] { return programDate_; };
    // A 500 ms timeout keeps the silent-server case short, and the expected text "no answer within
    // 0.5 seconds" depends on it.
    commands_->UpdateTimeoutMs = 500;
  }
  void SetSetting(const char* key, const QString& value) {
    // This writes into the same main settings file the window reads, so the next command sees the
    // value.
    OpenMainSettings(window_->environment().settings)->setValue(QLatin1String(key), value);
  }
  // Opening for writing creates an empty file. The file closes when it leaves scope, and only the
  // path is returned.
  QString WriteFile(const QString& name) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }
  void CheckAgainst(LocalHttpServer& server) { CheckAgainst(server.Url()); }
  // This stores the URL as the update setting, starts the check, and runs a local event loop until
  // UpdateCheck::Finished or 5 seconds, far above the 500 ms timeout. The assertion fails when the
  // check never finished.
  void CheckAgainst(const QUrl& url) {
    SetSetting(HelpCommands::kUpdateUrlKey, url.toString());
    QEventLoop loop;
    bool finished = false;
    // Connecting before the click catches Finished however soon the check emits it.
    QObject::connect(&commands_->Check(), &UpdateCheck::Finished, &loop, [&] {
      finished = true;
      loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    commands_->Checkforupdates1Click();
    loop.exec();
    ASSERT_TRUE(finished);
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  HelpCommands* commands_ = nullptr;
  QStringList messages_, questions_, onPath_;
  QList<QStringList> started_;
  QList<QUrl> opened_;
  QDate programDate_{2009, 7, 20};
  bool agree_ = true;
};

TEST_F(HelpCommandsTest, EditFileStartsAnEditorWithThePathAsOneArgument) {
  onPath_ = QStringList{QStringLiteral("kate"), QStringLiteral("gedit")};
  // Without a project, without a file or with a file that is gone, no
  // editor starts and the user is told why.
  commands_->Editfile1Click();
  // One station makes a project exist while CurrentFile is still empty, which gives the second
  // message.
  window_->project.MagData.push_back(tstation{});
  commands_->Editfile1Click();
  // A path that was never written gives the third message, which names the file.
  window_->project.CurrentFile = dir_.filePath(QStringLiteral("gone.igm"));
  commands_->Editfile1Click();
  EXPECT_TRUE(started_.isEmpty());
  ASSERT_EQ(messages_.size(), 3);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Edit file needs a project, and none is open."))) << messages_[0].toStdString();
  EXPECT_TRUE(messages_[1].startsWith(QStringLiteral("The project has no file yet"))) << messages_[1].toStdString();
  EXPECT_TRUE(messages_[2].contains(QStringLiteral("gone.igm"))) << messages_[2].toStdString();
  messages_.clear();

  // The name holds spaces, a semicolon and $HOME. The expected argument list shows the path passed
  // as one argument, untouched by any shell. With no editor configured, gedit is chosen although
  // kate is also on the path.
  const QString project = WriteFile(QStringLiteral("my survey; rm -rf $HOME.igm"));
  window_->project.CurrentFile = project;
  commands_->Editfile1Click();
  ASSERT_EQ(started_.size(), 1);
  EXPECT_EQ(started_[0], (QStringList{QStringLiteral("/usr/bin/gedit"), project}));

  // The configured editor comes first; one that is not there is named.
  SetSetting(HelpCommands::kEditorKey, QStringLiteral("kate"));
  commands_->Editfile1Click();
  EXPECT_EQ(started_.last().first(), QStringLiteral("/usr/bin/kate"));
  // When the named editor is missing, the started count stays at 2: there is no fallback to gedit,
  // only a message naming the setting.
  SetSetting(HelpCommands::kEditorKey, QStringLiteral("notthere"));
  commands_->Editfile1Click();
  EXPECT_EQ(started_.size(), 2);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(
      QStringLiteral("The text editor \"notthere\" named by the setting \"Editor\" was not found.")));
}

// An empty onPath_ means FindExecutable finds no editor at all.
TEST_F(HelpCommandsTest, EditFileWithoutAnyEditorSaysSoAndHowToNameOne) {
  window_->project.MagData.push_back(tstation{});
  window_->project.CurrentFile = WriteFile(QStringLiteral("survey.igm"));
  commands_->Editfile1Click();
  EXPECT_TRUE(started_.isEmpty());
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("No text editor was found.\n"))) << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"Editor\"")));
  // The file where the setting goes is named, not the project.
  EXPECT_TRUE(messages_[0].contains(OpenMainSettings(window_->environment().settings)->fileName()));
  EXPECT_FALSE(messages_[0].contains(QStringLiteral("survey.igm")));
}

TEST_F(HelpCommandsTest, ManualIsTakenFromTheProgramFolderBeforeTheWorkingFolder) {
  // The working folder of the tests may hold the built manual.
  const QString before = QDir::currentPath();
  // The temporary folder becomes the working folder, so a manual written directly in it is the
  // working-folder candidate.
  QDir::setCurrent(dir_.path());
  commands_->Context1Click();
  // With neither copy present, the only result is a message naming the manual's file.
  EXPECT_EQ(messages_, QStringList{QStringLiteral("File not found - Halvex2D.pdf")});
  EXPECT_TRUE(opened_.isEmpty());
  const QString manual = WriteFile(QStringLiteral("bin/Halvex2D.pdf"));
  // Both copies now exist, and the one in the program's bin folder must win.
  WriteFile(QStringLiteral("Halvex2D.pdf"));
  commands_->Context1Click();
  // The working folder is restored before the assertions, so a failing ASSERT cannot leave it
  // changed for later tests.
  QDir::setCurrent(before);
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(manual));
}

TEST_F(HelpCommandsTest, ManualIsFoundWhereItIsInstalled) {
  // prefix/bin/halvex2d with prefix/share/doc/halvex2d/Halvex2D.pdf.
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("share/doc/halvex2d")));
  const QString manual = WriteFile(QStringLiteral("share/doc/halvex2d/Halvex2D.pdf"));
  commands_->Context1Click();
  EXPECT_TRUE(messages_.isEmpty());
  // The expected URL uses the absolute form of the path, which is how the installed manual is
  // reported.
  EXPECT_EQ(opened_, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath())});
}

// The desktop's opener starts at once and only then finds no program for
// PDF files; what it says on standard error must reach the user.
TEST_F(HelpCommandsTest, ContextSaysSoWhenTheDesktopsOpenerFails) {
  struct Case {
    const char* script;
    const char* message;  // its start; empty: the manual opened
  };
  const Case cases[] = {
      {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
       "No program to show PDF files was found"},
      {"echo 'xdg-open: unexpected error' >&2; exit 4", "The manual could not be opened: xdg-open: unexpected error"},
      {"exit 0", ""},
  };
  // The manual lies beside the program, so Context reaches the opener step. Messages name it by
  // its absolute path.
  const QString manual = QFileInfo(WriteFile(QStringLiteral("bin/Halvex2D.pdf"))).absoluteFilePath();
  const QString opener = dir_.filePath(QStringLiteral("xdg-open"));
  commands_->FindExecutable = [&opener](const QString& name) {
    return name == QLatin1String("xdg-open") ? opener : QString();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    QFile script(opener);
    // Truncate lets each case rewrite the same script in place.
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
    script.close();
    // The owner's execute bit is needed for the script to be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    messages_.clear();
    commands_->Context1Click();
    // The opener runs on its own; its end is seen once its process is gone.
    for (QProcess* opener : commands_->findChildren<QProcess*>()) opener->waitForFinished(30000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(commands_->findChildren<QProcess*>().isEmpty());
    // An empty expected message marks the exit-0 case, in which nothing may be said.
    if (*c.message == '\0') {
      EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QLatin1String(c.message))) << messages_[0].toStdString();
    // The message shows the manual's path with the platform's separators.
    EXPECT_TRUE(messages_[0].contains(QDir::toNativeSeparators(manual)));
  }
  EXPECT_TRUE(opened_.isEmpty());
}

#ifdef HALVEX_MANUAL_PDF
// The build writes the manual beside the program; the window of that
// program opens it from there.
TEST(BuiltManualTest, IsAPdfWithFiguresBesideTheProgramAndContextOpensIt) {
  const QFileInfo manual(QStringLiteral(HALVEX_MANUAL_PDF));
  ASSERT_TRUE(manual.isFile()) << HALVEX_MANUAL_PDF;
  QFile file(manual.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  EXPECT_TRUE(content.startsWith("%PDF-"));
  // The whole text, laid out at the A4 text width: nine pages.
  EXPECT_GE(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page "), 8);
  // At least five image objects must be present in the file.
  EXPECT_GE(content.count("/Subtype /Image"), 5);  // the figures

  QTemporaryDir settings;
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(settings.path());
  environment.registerFileType = false;
  // The program path is placed beside the built manual, so Context finds it in the program folder.
  environment.programPath = manual.absoluteDir().filePath(QStringLiteral("halvex2d"));
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(environment);
  TMainForm& window = *madeWindow;
  QStringList messages;
  Answers(window).messages = [&messages](const QString& text) { messages << text; };
  HelpCommands* commands = FindHelpCommands(window);
  ASSERT_NE(commands, nullptr);
  QList<QUrl> opened;
  // The desktop's opener of this machine is not started by a test.
  commands->FindExecutable = [](const QString&) { return QString(); };
  commands->OpenUrl = [&opened](const QUrl& url) {
    opened << url;
    return true;
  };
  commands->Context1Click();
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
  // OpenUrl receives the manual's absolute path as a local-file URL.
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(manual.absoluteFilePath())});
}
#endif

TEST_F(HelpCommandsTest, AboutShowsTheSplashWithTheVersionForTwentySeconds) {
  commands_->About1Click();
  ASSERT_NE(commands_->Splash(), nullptr);
  EXPECT_TRUE(commands_->Splash()->isVisible());
  // The splash message is "Version " followed by ProgramVersion(), which must not be empty.
  EXPECT_EQ(commands_->Splash()->message(), QStringLiteral("Version ") + ProgramVersion());
  EXPECT_FALSE(ProgramVersion().isEmpty());
  // The constant is checked directly rather than by waiting twenty seconds.
  EXPECT_EQ(HelpCommands::kSplashMs, 20000);
}

TEST_F(HelpCommandsTest, ANewerServerDateOffersTheDownloadPageAndOpensItOnlyWhenAgreed) {
  // The server reports 15 July 2009 and the program date is 1 July, so the server's package counts
  // as newer.
  LocalHttpServer server(Response("Last-Modified: Wed, 15 Jul 2009 12:00:00 GMT\r\n"));
  programDate_ = QDate(2009, 7, 1);
  // On refusal, one question is asked and nothing is opened.
  agree_ = false;
  CheckAgainst(server);
  EXPECT_EQ(questions_.size(), 1);
  EXPECT_TRUE(opened_.isEmpty());
  agree_ = true;
  // On agreement, the update address itself is opened, and no message follows.
  CheckAgainst(server);
  EXPECT_EQ(opened_, QList<QUrl>{server.Url()});
  EXPECT_TRUE(messages_.isEmpty());
  // A HEAD request: the package itself is never fetched.
  ASSERT_FALSE(server.requests.isEmpty());
  EXPECT_TRUE(server.requests[0].startsWith("HEAD /halvex2d.zip "));
  // The request must also carry the text LastModifiedRss.
  EXPECT_TRUE(server.requests[0].contains("LastModifiedRss"));
}

TEST_F(HelpCommandsTest, WithoutARealUpdateAddressTheCheckSaysSoAndNamesTheSetting) {
  // Both an empty setting and the built-in default count as no address. The check never starts,
  // and the message names the setting.
  for (const QString& address : {QString(), QString::fromLatin1(HelpCommands::kDefaultUpdateUrl)}) {
    SetSetting(HelpCommands::kUpdateUrlKey, address);
    messages_.clear();
    commands_->Checkforupdates1Click();
    EXPECT_FALSE(commands_->Check().Running());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("No update address is set")));
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"UpdateUrl\"")));
  }
  // An address that would not be asked is named rather than passed over.
  SetSetting(HelpCommands::kUpdateUrlKey, QStringLiteral("http://www.halvex2d.example/x.zip"));
  messages_.clear();
  commands_->Checkforupdates1Click();
  EXPECT_FALSE(commands_->Check().Running());
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("not an https address")));
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(HelpCommandsTest, EveryEndOfTheCheckIsShown) {
  // A port that was just given up: nothing listens there.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 closedPort = closed.serverPort();
  closed.close();
  struct Case {
    QByteArray response;  // empty: the server never answers
    bool closedPort;
    QString start;
  } cases[] = {
      {Response("Last-Modified: Wed, 15 Jul 2009 12:00:00 GMT\r\n"), false, QStringLiteral("Last version : 2009 7 15")},
      {Response(""), false, QStringLiteral("The update server answered without the date of the package")},
      {QByteArray(), false, QStringLiteral("The update server could not be reached (no answer within 0.5 seconds)")},
      {QByteArray(), true, QStringLiteral("The update server could not be reached (")},
  };
  for (const Case& c : cases) {
    messages_.clear();
    LocalHttpServer server(c.response);
    QUrl url = server.Url();
    if (c.closedPort) {
      // The live server is closed as well, and the URL is pointed at the port nobody listens on.
      server.close();
      url.setPort(closedPort);
    }
    CheckAgainst(url);
    ASSERT_EQ(messages_.size(), 1) << c.start.toStdString();
    EXPECT_TRUE(messages_[0].startsWith(c.start)) << messages_[0].toStdString();
    // Every failure text must name the address that was asked.
    if (c.start.startsWith(QStringLiteral("The update server"))) {
      EXPECT_TRUE(messages_[0].contains(url.toString())) << messages_[0].toStdString();
    }
  }
  EXPECT_TRUE(questions_.isEmpty());
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(HelpCommandsTest, TheWindowStaysFreeWhileTheServerIsSilentAndASecondPressSaysSo) {
  LocalHttpServer silent{QByteArray()};
  SetSetting(HelpCommands::kUpdateUrlKey, silent.Url().toString());
  commands_->Checkforupdates1Click();  // returns at once: the check runs on the event loop
  ASSERT_TRUE(commands_->Check().Running());
  // The pointer crossing the section writes its read-outs; the check's
  // text stays until the check ends.
  window_->ModelSectionStatus();
  const auto shows = [this](const QString& text) {
    // All status panels are scanned, since the test does not fix which one holds the text.
    for (int panel = 0; panel < TMainForm::kStatusPanelCount; ++panel) {
      if (window_->StatusText(panel) == text) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows(QStringLiteral("Checking for updates...")));
  // A second press while the check runs starts nothing new. It says the check is still waiting,
  // naming the server's host.
  commands_->Checkforupdates1Click();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("The update check is still waiting for the server 127.0.0.1")))
      << messages_[0].toStdString();
}

TEST_F(HelpCommandsTest, WithoutAPdfViewerContextSaysSoAndWhereTheManualIs) {
  const QString manual = QFileInfo(WriteFile(QStringLiteral("bin/Halvex2D.pdf"))).absoluteFilePath();
  commands_->OpenUrl = [this](const QUrl& url) {
    opened_ << url;
    return false;  // the desktop found nothing to show it with
  };
  commands_->Context1Click();
  // OpenUrl was called with the manual in bin. Its false result turns into the no-viewer message,
  // which gives the manual's path.
  EXPECT_EQ(opened_, QList<QUrl>{QUrl::fromLocalFile(manual)});
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("No program to show PDF files was found")))
      << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].contains(QDir::toNativeSeparators(manual)));
}

}  // namespace
}  // namespace halvex
