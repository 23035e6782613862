// File > Print preview in the real window: the page once something is
// computed, else a word on what to do first.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTemporaryDir>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Each case builds its own window. The demo project is opened only through the command-line
// arguments.
TEST(PrintPreviewCommandTest, ShowsThePageOrSaysWhatToDoFirst) {
  struct Case {
    const char* what;
    bool openDemo;
    bool computed;
    QString message;  // empty: the page is shown
  } cases[] = {
      {"no project", false, false, QStringLiteral("There is nothing to preview yet: open a project")},
      {"nothing computed", true, false, QStringLiteral("There is nothing to preview yet: run the forward problem")},
      {"computed", true, true, QString()},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir.path());
    environment.registerFileType = false;
    if (c.openDemo) environment.arguments = QStringList{QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm")};
    const std::unique_ptr<TMainForm> window = CreateMainForm(environment);
    QStringList messages, errors, shown;
    Answers(*window).messages = [&messages](const QString& text) { messages << text; };
    Answers(*window).errors = [&errors](const QString& text) { errors << text; };
    Answers(*window).modal = [&shown](QDialog& dialog) { shown << dialog.windowTitle(); };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return false; };
    // Timer1Timer runs the start-up step that opens the argument's project. Dialogs shown during
    // that opening are cleared so only the preview's count.
    window->Timer1Timer();
    shown.clear();  // what the opening itself showed
    // Marking the project as not ready gives the "run the forward problem" case for the demo.
    if (!c.computed) window->project.ProjectReady = false;

    // The action is looked up by object name, and its shortcut must be the platform's Print key.
    QAction* preview = window->findChild<QAction*>(QStringLiteral("Printpreview1"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->shortcut(), QKeySequence(QKeySequence::Print));
    preview->trigger();
    EXPECT_TRUE(errors.isEmpty()) << c.what << ": " << errors.join('\n').toStdString();
    // Success means exactly one dialog, titled "Print preview", and no message. Otherwise no
    // dialog and one message with the expected start.
    if (c.message.isEmpty()) {
      EXPECT_EQ(shown, QStringList{QStringLiteral("Print preview")}) << c.what;
      EXPECT_TRUE(messages.isEmpty()) << c.what;
    } else {
      EXPECT_TRUE(shown.isEmpty()) << c.what;
      ASSERT_EQ(messages.size(), 1) << c.what;
      EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
    }
  }
}

}  // namespace
}  // namespace halvex
