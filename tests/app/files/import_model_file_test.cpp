// Foreign model layouts and curves read for the import previews.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/files/import_model_file.h"

namespace halvex {
namespace {

class ImportModelFileTest : public ::testing::Test {
 protected:
  // The path is returned even when the file cannot be opened. A failed write then shows up as a
  // read error in the test.
  QString Write(const QString& name, const char* text) const {
    QFile file(QDir(dir_.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }
  QTemporaryDir dir_;
};

// Each entry lists what one layout must give for its first part. firstX is not checked in the test
// below.
struct LayoutCase {
  const char* file;
  const char* text;
  int parts;
  double firstX;     // after the unit rule
  double scaleMin;
  double halfSpace;
  double firstValue;
  double stretch;    // -1: none taken
  int reliefPoints;
  bool logarithmic;
  char captionLetter;
  bool fixedCell;    // cell (1, 0) fixed
};

// Two columns (x 0 10 20), one row (z 0 5) in every layout.
const LayoutCase kLayouts[] = {
    {"both.igm",
     "start_d_mag\n0 1 0\nend_d_mag\nstart_d_grav\n0 1 0\nend_d_grav\nstart_topo\n0 5\n20 6\nend_topo\n"
     "mdl_descr\n0 10 20\n0 5\n-5 5 0 2\n1\n2\n0 0\n0 0\n-1 1\n0.1\n0.2\n0 0\n0 0\n0\n1\n",
     2, 0, -5, 0, 1, 2, 2, false, 'c', true},
    {"grav.igm",
     "start_d_grav\n0 1 0\nend_d_grav\nmdl_descr\n0 10 20\n0 5\n-1 1\n7\n8\n0 0\n0 0\n",
     1, 0, -1, 0, 7, -1, 0, false, 's', false},
    {"two.o2d",
     "resistivity eta\nstart topo\n0 1\n10 2\n20 3\nmodel\n100 1 1000 1.5\n0 10 20\n0 5\nskip\n50\n60\n0\n1\n"
     "0 0 1\n0.01\n0.02\n",
     2, 0, 1, 100, 50, 1.5, 3, true, 'r', true},
    {"one.cht",
     "header\ntopo\n0 1\nmodel\n0 10 20\n0 5\n100 1 1000\n50\n60\n0\n0\n",
     1, 0, 1, 100, 50, -1, 1, true, 'r', false},
    {"km.m2d",
     "{\n0 0.1\n{\n0.02 0.2\nMODEL here\n100 1 1000 3\n0 0.01 0.02\n0 0.005\nskip\n50\n60\n0\n1\n",
     1, 0, 1, 100, 50, 3, 2, true, 'r', true},
    {"a.sp2",
     "topo\n0 1\n20 2\nconfig\nmdl\n0 10 20\n0 5\n1 1000 100 2\n50\n60\n9\n9\n0\n1\n",
     1, 0, 1, 100, 50, 2, 2, true, 'r', true},
    {"a.st",
     "topo\n0 1\nmodel\n0 10 20\n0 5\n100 1 1000\n50\n60\n9\n9\n1\n0\n",
     1, 0, 1, 100, 50, -1, 1, false, 'V', false},
};

// The "/opt/halvex2d" program path gives 20 for both the 0.02 in km.m2d and the 20 in a.sp2. The
// caption letter must appear wrapped as ">c<". A cell counts as fixed only when Fixed has two rows
// and row 1, column 0 is set.
TEST_F(ImportModelFileTest, EveryLayoutGivesItsPartsScalesAndCells) {
  for (const LayoutCase& c : kLayouts) {
    const ImportModelResult read = ReadImportModel(Write(QString::fromLatin1(c.file), c.text),
                                                   QStringLiteral("/opt/halvex2d"));
    ASSERT_TRUE(read.Model.has_value()) << c.file << ": " << read.Error.toStdString();
    const ImportedModel& m = *read.Model;
    EXPECT_EQ(m.Parts, c.parts) << c.file;
    EXPECT_DOUBLE_EQ(m.XNodes[2], 20.0) << c.file;
    EXPECT_DOUBLE_EQ(m.ZNodes[1], 5.0) << c.file;
    EXPECT_DOUBLE_EQ(m.ScaleMin[0], c.scaleMin) << c.file;
    EXPECT_DOUBLE_EQ(m.HalfSpace[0], c.halfSpace) << c.file;
    EXPECT_DOUBLE_EQ(m.Values[0][0][0], c.firstValue) << c.file;
    EXPECT_EQ(m.ReliefStretch.value_or(-1), c.stretch) << c.file;
    EXPECT_EQ(m.Relief.Length(), c.reliefPoints) << c.file;
    EXPECT_EQ(m.Logarithmic[0], c.logarithmic) << c.file;
    EXPECT_NE(m.Caption[0].find(std::string(">") + c.captionLetter + "<"), std::string::npos) << c.file;
    const bool fixed = m.Fixed.Length() == 2 && m.Fixed[1][0];
    EXPECT_EQ(fixed, c.fixedCell) << c.file;
    if (c.parts == 2) {
      EXPECT_EQ(m.Values[1].Length(), 2) << c.file;
    }
  }
}

// With "kiva2d.exe", the km.m2d node 0.02 stays 0.02, and the a.sp2 node 20 becomes 0.02: the
// opposite of the scaling in the test above.
TEST_F(ImportModelFileTest, ProgramsWorkingInKilometresScaleTheOtherWay) {
  const QString m2d = Write(QStringLiteral("k.m2d"), kLayouts[4].text);
  const QString sp2 = Write(QStringLiteral("k.sp2"), kLayouts[5].text);
  EXPECT_DOUBLE_EQ(ReadImportModel(m2d, QStringLiteral("kiva2d.exe")).Model->XNodes[2], 0.02);
  EXPECT_DOUBLE_EQ(ReadImportModel(sp2, QStringLiteral("kiva2d.exe")).Model->XNodes[2], 0.02);
}

TEST_F(ImportModelFileTest, DamagedFilesNameTheFileAndLine) {
  struct Damaged {
    const char* file;
    const char* text;
    const char* line;
  };
  // Each error text holds the full file path and either the failing line number or, for an
  // extension with no known layout, the word "layout".
  const Damaged cases[] = {
      {"short.igm", "start_d_mag\n0 1 0\nend_d_mag\nmdl\n0 10 20\n0 5\n-5 5\n1\n", "line 9"},
      {"nodes.o2d", "x\nmodel\n100 1 1000\n0\n0 5\n", "line 4"},
      {"rows.st", "model\n0 10 20\n0 5 10\n0 1 2\n1 2\n3\n", "line 6"},
      {"odd.txt", "model\n0 10 20\n", "layout"},
  };
  for (const Damaged& c : cases) {
    const QString file = Write(QString::fromLatin1(c.file), c.text);
    const ImportModelResult read = ReadImportModel(file, QStringLiteral("halvex2d"));
    EXPECT_FALSE(read.Model.has_value()) << c.file;
    EXPECT_TRUE(read.Error.contains(file)) << read.Error.toStdString();
    EXPECT_TRUE(read.Error.contains(QLatin1String(c.line))) << read.Error.toStdString();
  }
  // A file that reaches no model section gives exactly this text, with no file name.
  const ImportModelResult none =
      ReadImportModel(Write(QStringLiteral("none.igm"), "start_d_mag\n0 1 0\n"), QString());
  EXPECT_EQ(none.Error, QStringLiteral("No model data in the file"));
}

TEST_F(ImportModelFileTest, CurveTakesLinesOfTwoNumbersAndNeedsTwoPoints) {
  // "word" is skipped, so two points are read. A file with only one two-number line gives no
  // curve.
  const auto curve = ReadImportCurve(Write(QStringLiteral("c.dat"), "0 1\n10 2\nword\n"));
  ASSERT_TRUE(curve.has_value());
  EXPECT_EQ(curve->Length(), 2);
  EXPECT_DOUBLE_EQ((*curve)[1].re, 10.0);
  EXPECT_FALSE(ReadImportCurve(Write(QStringLiteral("d.dat"), "0 1\n5\n")).has_value());
}

}  // namespace
}  // namespace halvex
