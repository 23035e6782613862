// The examples of the file formats in the manual are read by the program's
// own readers as the manual says, so the manual cannot drift from them.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/files/import_model_file.h"
#include "app/files/inv_cfg_file.h"
#include "app/files/one_d_log.h"
#include "app/files/project_file.h"
#include "app/files/selection_file.h"
#include "app/files/text_file.h"
#include "app/project/project.h"

namespace halvex {
namespace {

// An unreadable file yields an empty string, so the section search finds nothing and the size
// assertions fail instead of the test crashing.
QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The code blocks of the manual's section whose heading starts with
// Heading, in order.
QStringList ExamplesUnder(const QString& heading) {
  const QString manual = ReadAll(QStringLiteral(HALVEX_MANUAL_SOURCE));
  // The heading must follow a newline and begin with the given text, so "Project file" also
  // matches a longer heading. A heading on the manual's very first line is not found.
  const qsizetype start = manual.indexOf(QStringLiteral("\n### ") + heading);
  if (start < 0) return {};
  // Searching from start + 1 skips the section's own leading newline; when no later heading
  // exists, the section runs to the end of the manual.
  const qsizetype end = manual.indexOf(QStringLiteral("\n### "), start + 1);
  const QString section = manual.mid(start, end < 0 ? -1 : end - start);
  // The lazy match stops at the nearest closing fence, so consecutive blocks stay separate;
  // captured(1) holds the text without the fences.
  static const QRegularExpression block(QStringLiteral("```\\n(.*?)```"),
                                        QRegularExpression::DotMatchesEverythingOption);
  QStringList examples;
  for (auto it = block.globalMatch(section); it.hasNext();) examples << it.next().captured(1);
  return examples;
}

// Gives the line-based readers the same split they get when reading a file.
TextLines Lines(const QString& text) { return SplitTextLines(text.toUtf8()); }

class ManualExamplesTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QString& text) {
    const QString path = dir_.filePath(name);
    // EXPECT rather than ASSERT, so a failed write is reported while the path is still returned to
    // the caller.
    EXPECT_TRUE(WriteTextFile(path, text.toStdString()).isEmpty());
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(ManualExamplesTest, ProjectAndColumnDataAreRead) {
  const QStringList examples = ExamplesUnder(QStringLiteral("Project file"));
  // The section's first block is a tagged project file and the second is column data; the file
  // names' extensions tell ReadProjectFile which layout to expect.
  ASSERT_EQ(examples.size(), 2);
  Project project;
  ASSERT_TRUE(ReadProjectFile(project, Write(QStringLiteral("example.igm"), examples[0])));
  EXPECT_TRUE(project.HasMag);
  EXPECT_EQ(project.MagData.Length(), 3);
  EXPECT_EQ(project.ReliefPoints.Length(), 2);
  EXPECT_TRUE(project.FileHasConfig);
  EXPECT_EQ(project.Inclination, 90);
  ASSERT_TRUE(project.FileHasModel);
  EXPECT_EQ(project.FileXNodes.Length(), 3);
  EXPECT_EQ(project.FileZNodes.Length(), 3);
  EXPECT_EQ(project.ModeValues[0][0][1], 0.01);
  EXPECT_TRUE(project.FileNotes.isEmpty()) << project.FileNotes.join(QLatin1Char('\n')).toStdString();

  Project columns;
  // In the column example, the second gravity station's observed value is 0.42.
  ASSERT_TRUE(ReadProjectFile(columns, Write(QStringLiteral("example.dat"), examples[1])));
  EXPECT_EQ(columns.MagData.Length(), 3);
  EXPECT_EQ(columns.GravData.Length(), 3);
  EXPECT_EQ(columns.GravData[1].Observed, 0.42);
}

TEST_F(ManualExamplesTest, ConfigurationSelectionAndLogAreRead) {
  const QStringList cfg = ExamplesUnder(QStringLiteral("Inversion configuration"));
  ASSERT_EQ(cfg.size(), 1);
  Project project;
  InvCfgEngineValues engine;
  // The configuration example is read straight from its lines, without writing a file first.
  ASSERT_TRUE(LoadInvCfgLines(project, Lines(cfg[0]), engine));
  EXPECT_EQ(project.IterNumb, 10);
  EXPECT_EQ(project.RowGroups.Length(), 2);

  const QStringList selection = ExamplesUnder(QStringLiteral("Selection file"));
  ASSERT_EQ(selection.size(), 1);
  const ararofdoubleM columns = ReadSelectionColumns(Lines(selection[0]));
  ASSERT_EQ(columns.Length(), 2);
  EXPECT_EQ(columns[1].Length(), 3);

  const QStringList log = ExamplesUnder(QStringLiteral("One-dimensional log"));
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(ReadLogIntervals(Lines(log[0])).size(), 3u);
}

TEST_F(ManualExamplesTest, ImportedModelAndCurveAreRead) {
  const QStringList examples = ExamplesUnder(QStringLiteral("Import layouts"));
  ASSERT_EQ(examples.size(), 2);
  const ImportModelResult st =
      ReadImportModel(Write(QStringLiteral("example.st"), examples[0]), QStringLiteral("halvex2d"));
  // On failure the result carries an Error text, which is printed with the assertion.
  ASSERT_TRUE(st.Model.has_value()) << st.Error.toStdString();
  EXPECT_EQ(st.Model->XNodes.Length(), 3);
  EXPECT_EQ(st.Model->Values[0][1][1], 30.0);
  EXPECT_EQ(st.Model->Relief.Length(), 2);
  const std::optional<arofcomplexM> curve = ReadImportCurve(Write(QStringLiteral("curve.dat"), examples[1]));
  ASSERT_TRUE(curve.has_value());
  EXPECT_EQ(curve->Length(), 3);
}

TEST_F(ManualExamplesTest, BoreholeListIsTheExampleProjectsOwn) {
  const QStringList examples = ExamplesUnder(QStringLiteral("Borehole-log list"));
  ASSERT_EQ(examples.size(), 2);
  // The manual's blocks use LF only; removing CR lets example files with CRLF line ends compare.
  // startsWith lets the manual show only the beginning of each file.
  const QString list = ReadAll(QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt"));
  EXPECT_TRUE(QString(list).remove(QLatin1Char('\r')).startsWith(examples[0]));
  const QString log = ReadAll(QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/bh1_susc.txt"));
  EXPECT_TRUE(QString(log).remove(QLatin1Char('\r')).startsWith(examples[1]));
}

}  // namespace
}  // namespace halvex
