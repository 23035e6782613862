// The project runner (bench/profile_run) meets a model whose every cell is
// fixed as the window's Start inversion does: a mesh style that fits the
// free cells has nothing to fit, so no phase runs and the run ends well,
// whatever the style; the "Blocks" style, which takes no fixed flags, runs.
// With --out the project gets the calculated values of its model, as the
// window's "Forward problem" computes them. A configuration beside the
// project that the runner passes over is named.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/files/project_file.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "engine/inversion/every_cell_fixed.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

struct Finished {
  int exitCode = -1;
  QString output;  // standard output and error together
};

[[maybe_unused]] Finished RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
    process.kill();
    process.waitForFinished();
    return {-1, QString::fromLocal8Bit(process.readAll())};
  }
  return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

class RunnerEveryCellFixedTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(HALVEX_PROFILE_RUN) || !defined(HALVEX_MAKE_SYNTHETIC_PROJECT)
    GTEST_SKIP() << "the project runner is built with the benchmarks";
#else
    project_ = Path(QStringLiteral("fixed.igm"));
    const Finished made = RunTool(QStringLiteral(HALVEX_MAKE_SYNTHETIC_PROJECT),
                                  {QStringLiteral("--fixed"), QStringLiteral("40"), QStringLiteral("10"),
                                   QStringLiteral("60"), project_});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
#endif
  }

  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  Finished Runner(QStringList arguments) const {
#ifdef HALVEX_PROFILE_RUN
    arguments.prepend(project_);
    return RunTool(QStringLiteral(HALVEX_PROFILE_RUN), arguments);
#else
    (void)arguments;
    return {};
#endif
  }

  // The gravity values the window's "Forward problem" computes for the
  // project's model.
  arofdoubleM WindowsGravityField() {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(Path(QStringLiteral("settings")));
    environment.arguments = QStringList{project_};
    environment.registerFileType = false;
    const std::unique_ptr<TMainForm> window = CreateMainForm(std::move(environment));
    QStringList errors;
    Answers(*window).errors = [&errors](const QString& text) { errors << text; };
    Answers(*window).messages = [](const QString&) {};
    Answers(*window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return false; };
    Answers(*window).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    window->Timer1Timer();
    window->SpeedButton7->trigger();  // the gravity mode
    window->SpeedButton6->trigger();  // "Forward problem"
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->project.FieldMode, kGravityMode);
    arofdoubleM field;
    for (const tstation& station : window->project.GravData) field.push_back(station.Calculated);
    return field;
  }

  QTemporaryDir dir_;
  QString project_;
};

TEST_F(RunnerEveryCellFixedTest, NoPhaseRunsAndTheCalculatedValuesAreTheModelsOwn) {
  const arofdoubleM expected = WindowsGravityField();
  ASSERT_EQ(expected.Length(), 60);
  ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.01);  // the block's field
  for (const int style : {0, 1, 2, 4}) {
    SCOPED_TRACE(style);
    const QString out = Path(QStringLiteral("out%1.igm").arg(style));
    const Finished run = Runner({QStringLiteral("--mode"), QStringLiteral("grav"), QStringLiteral("--style"),
                                 QString::number(style), QStringLiteral("--out"), out});
    const std::string output = run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << output;
    const QStringList lines = run.output.split(QLatin1Char('\n'));
    const auto note = std::find(lines.begin(), lines.end(), QString::fromLatin1(kEveryCellFixedNote));
    ASSERT_NE(note, lines.end()) << output;
    ASSERT_NE(note, lines.begin());
    // Said right after the run's header, before any phase; no search, no
    // misfit of a fit that never ran.
    EXPECT_TRUE(note[-1].contains(QStringLiteral("gravity mode, style %1, 40 columns x 10 rows").arg(style)))
        << output;
    for (const char* unwanted : {"status:", "lambda", "sensitivity", "\ninversion ", "misfit", "not a number"}) {
      EXPECT_FALSE(run.output.contains(QLatin1String(unwanted))) << unwanted << "\n" << output;
    }
    // The runner writes the calculated values in the place of the
    // observed ones, as "Calculated data" does.
    Project written;
    ASSERT_TRUE(ReadProjectFile(written, out)) << output;
    ASSERT_EQ(written.GravData.Length(), expected.Length());
    for (int j = 0; j < expected.Length(); ++j) {
      EXPECT_NEAR(written.GravData[j].Observed, expected[j], 1e-12 * std::max(1.0, std::fabs(expected[j]))) << j;
    }
  }
  // Without --out the note is all.
  const Finished bare = Runner({QStringLiteral("--mode"), QStringLiteral("grav"), QStringLiteral("--style"),
                                QStringLiteral("1")});
  EXPECT_EQ(bare.exitCode, 0) << bare.output.toStdString();
  EXPECT_TRUE(bare.output.contains(QLatin1String(kEveryCellFixedNote))) << bare.output.toStdString();
  EXPECT_FALSE(bare.output.contains(QStringLiteral("kernel"))) << bare.output.toStdString();
}

// The blocks of equal value take no fixed flags, in the runner as in the
// window.
TEST_F(RunnerEveryCellFixedTest, TheBlocksStyleRunsAsTheWindowRunsIt) {
  const Finished run = Runner({QStringLiteral("--mode"), QStringLiteral("grav"), QStringLiteral("--style"),
                               QStringLiteral("3"), QStringLiteral("--iterations"), QStringLiteral("1")});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_FALSE(run.output.contains(QLatin1String(kEveryCellFixedNote))) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QStringLiteral("status: Done... Iter 1 RMS "))) << run.output.toStdString();
}

// The window reads a configuration only under its header line; the runner
// reads it the same way and names a file it passes over.
TEST_F(RunnerEveryCellFixedTest, AConfigurationWithoutItsHeaderIsNamedAsPassedOver) {
  const QString config = Path(QStringLiteral("fixed.cfg"));
  struct Case {
    const char* name;
    QByteArray text;  // nothing: no file
    const char* said;
  } cases[] = {{"with its header", {}, "settings of "},
               {"without it", QByteArrayLiteral("0.1\r\nTRUE\r\n"), "fixed.cfg passed over: its first line is not the header \"halvex2d1.01\""},
               {"empty", QByteArrayLiteral(""), "fixed.cfg passed over: the file is empty."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.text.isNull()) {
      QFile file(config);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.text);
    }
    const Finished run = Runner({QStringLiteral("--mode"), QStringLiteral("grav")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String(c.said))) << run.output.toStdString();
    EXPECT_EQ(run.output.count(QStringLiteral("passed over")), c.text.isNull() ? 0 : 1) << run.output.toStdString();
  }
}

}  // namespace
}  // namespace halvex
