// "Save data" of another kind than "Project file" onto the open project's
// own file: the question says what the file loses, Cancel writes nothing,
// and after OK the project counts as unsaved, since its file no longer
// holds it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

constexpr char kProject[] =
    "start_d_mag\n0 10 0\n100 12 0\n200 11 0\nend_d_mag\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";

// Read as a column data file: the project's own file is a ".dat".
constexpr char kColumnProject[] = "dist mag_nT\n0 10\n100 12\n200 11\n";

constexpr int kProjectEntry = 1;
constexpr int kCalculatedEntry = 2;
constexpr int kModelWithCalculatedEntry = 3;
constexpr int kGridEntry = 6;

class SaveOverOpenProjectTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  QByteArray Contents(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::unique_ptr<TMainForm> Open(const QString& name, const char* text) {
    {
      QFile file(Path(name));
      if (file.open(QIODevice::WriteOnly)) file.write(text);
    }
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [](const QString&) {};
    Answers(*window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window).confirmation = [this](QWidget*, const QString& text) {
      asked_ << text;
      return ok_;
    };
    Answers(*window).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
      index = entry_;
      return chosen_;
    };
    window->LoadProject(Path(name));
    return window;
  }

  // Save data as Entry under Chosen, the question answered by Ok.
  void Save(TMainForm& window, int entry, const QString& chosen, bool ok) {
    asked_.clear();
    entry_ = entry;
    chosen_ = chosen;
    ok_ = ok;
    window.SpeedButton3->trigger();
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList asked_;
  bool ok_ = true;
  int entry_ = kProjectEntry;
  QString chosen_;
};

// Item: calculated data saved twice: the second save offered the
// project's own name, and the generic "replace?" put calculated values and
// no model in place of the observed values and the model.
TEST_F(SaveOverOpenProjectTest, ASaveOfAnotherKindOverTheProjectsFileSaysWhatItReplaces) {
  struct Case {
    const char* file;
    const char* text;
    int entry;
    const char* chosen;  // the name typed or offered
    const char* replaced;
  };
  const Case cases[] = {
      {"model.igm", kProject, kCalculatedEntry, "model.igm", "model.igm"},
      {"model.igm", kProject, kCalculatedEntry, "model", "model.igm"},
      {"model.igm", kProject, kModelWithCalculatedEntry, "model.igm", "model.igm"},
      {"column.dat", kColumnProject, kGridEntry, "column.dat", "column.dat"},
  };
  for (const Case& c : cases) {
    const std::string at = std::string(c.file) + " as entry " + std::to_string(c.entry);
    const auto window = Open(QString::fromLatin1(c.file), c.text);
    ASSERT_FALSE(window->HasUnsavedChanges()) << at;
    const QByteArray before = Contents(QString::fromLatin1(c.replaced));
    const QByteArray cfgBefore = Contents(QStringLiteral("model.cfg"));

    Save(*window, c.entry, Path(QString::fromLatin1(c.chosen)), false);
    ASSERT_EQ(asked_.size(), 1) << at;
    EXPECT_TRUE(asked_[0].contains(QDir::toNativeSeparators(Path(QString::fromLatin1(c.replaced))))) << at;
    EXPECT_TRUE(asked_[0].contains(QStringLiteral("open project"))) << asked_[0].toStdString();
    EXPECT_TRUE(asked_[0].contains(QStringLiteral("observed values and the model"))) << asked_[0].toStdString();
    // The configuration written beside the file is named too.
    EXPECT_EQ(asked_[0].contains(QStringLiteral("model.cfg")), QFile::exists(Path(QStringLiteral("model.cfg"))) &&
                                                                   c.entry != kGridEntry)
        << asked_[0].toStdString();
    EXPECT_EQ(Contents(QString::fromLatin1(c.replaced)), before) << at << ": Cancel writes nothing";
    EXPECT_EQ(Contents(QStringLiteral("model.cfg")), cfgBefore) << at << ": Cancel writes nothing";
    EXPECT_FALSE(window->HasUnsavedChanges()) << at;

    Save(*window, c.entry, Path(QString::fromLatin1(c.chosen)), true);
    ASSERT_EQ(asked_.size(), 1) << at << ": one question, not a second generic one";
    EXPECT_NE(Contents(QString::fromLatin1(c.replaced)), before) << at;
    EXPECT_TRUE(window->HasUnsavedChanges()) << at << ": the project's file no longer holds it";
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// The project saved as itself, or calculated data saved beside it, ask
// only whether to replace what is there.
TEST_F(SaveOverOpenProjectTest, OtherSavesAskTheUsualQuestion) {
  const auto window = Open(QStringLiteral("model.igm"), kProject);
  Save(*window, kProjectEntry, Path(QStringLiteral("model.igm")), true);
  ASSERT_EQ(asked_.size(), 1);
  EXPECT_TRUE(asked_[0].contains(QStringLiteral("already exist"))) << asked_[0].toStdString();
  EXPECT_FALSE(window->HasUnsavedChanges());

  Save(*window, kCalculatedEntry, Path(QStringLiteral("calculated.igm")), true);
  EXPECT_TRUE(asked_.isEmpty());
  Save(*window, kCalculatedEntry, Path(QStringLiteral("calculated.igm")), true);
  ASSERT_EQ(asked_.size(), 1);
  EXPECT_TRUE(asked_[0].contains(QStringLiteral("already exist"))) << asked_[0].toStdString();
  EXPECT_FALSE(window->HasUnsavedChanges()) << "the project's own file was not touched";
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace halvex
