/*
 * Checks the reader and writer of the inversion configuration file. The file is a fixed run of
 * lines, one setting per line, opened by an exact header and ended by a row-group count and one "A
 * B" line per group. Each test writes bytes into a temporary directory through the fixture and
 * loads them back with LoadInvCfgfile. That call returns false on a wrong header and throws,
 * naming the file and line, for row groups or styles it cannot use. For any other unusable setting
 * it adds a note to FileNotes and keeps the old value.
 */
#include "app/files/inv_cfg_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "app/project/row_groups.h"

namespace halvex {
namespace {

// Every test uses the single file p.cfg in its own temporary directory, so each Write replaces
// whatever an earlier Write in the same test left there.
class InvCfgFileTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(QStringLiteral("p.cfg")); }
  // ASSERT_TRUE in a void helper only leaves Write, not the test, so a failed open shows up again
  // when the following load meets a missing or old file.
  void Write(const QByteArray& text) const {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // Every line up to the count of row groups.
  static QByteArray Head() {
    return "halvex2d1.01\n0.1\nTRUE\n10\nTRUE\n-50\n50\n-50\n50\nFALSE\n0\n0.1\n0.1\n0.1\n0.1\n0\n"
           "1\n0\nFALSE\n";
  }
  // QTemporaryDir removes the directory and its files when the fixture is destroyed.
  QTemporaryDir dir;
};

TEST_F(InvCfgFileTest, SavedSettingsReadBackExactly) {
  Project saved;
  // Values with many digits, negative values and tiny exponents show that the text format carries
  // every double back exactly, not just approximately.
  saved.MinRMS = 0.37;
  saved.UseRMS = false;
  saved.IterNumb = 42;
  saved.UseIterNumb = false;
  saved.MinRes = -123.25;
  saved.MaxRes = 7.5e-3;
  saved.EMinRes = -0.3;
  saved.EMaxRes = 0.45;
  saved.InversionStyle = TInversionStyle::Focused;
  saved.DampingFac = 0.005;
  saved.Ex = {2.5, 1e-10};
  saved.Alfa = 0.9;
  saved.FlatnessRatio = 10.0;
  saved.FilterKind = 1;
  saved.ExtEdge = true;
  // The duplicate group is kept: three entries go in and three come out.
  saved.RowGroups = Points{TIntPair{1, 0}, TIntPair{3, 1}, TIntPair{3, 1}};
  // An empty returned string means success; the engine values are passed separately but are
  // written into the same file and come back through the engine struct.
  ASSERT_TRUE(SaveInvCfgfile(saved, Path(), InvCfgEngineValues{true, -4.75}).isEmpty());

  Project read;
  InvCfgEngineValues engine;
  ASSERT_TRUE(LoadInvCfgfile(read, Path(), engine));
  EXPECT_EQ(read.MinRMS, 0.37);
  EXPECT_FALSE(read.UseRMS);
  EXPECT_EQ(read.IterNumb, 42);
  EXPECT_FALSE(read.UseIterNumb);
  EXPECT_EQ(read.MinRes, -123.25);
  EXPECT_EQ(read.MaxRes, 7.5e-3);
  EXPECT_EQ(read.EMinRes, -0.3);
  EXPECT_EQ(read.EMaxRes, 0.45);
  EXPECT_EQ(read.InversionStyle, TInversionStyle::Focused);
  EXPECT_EQ(read.DampingFac, 0.005);
  EXPECT_EQ(read.Ex, saved.Ex);
  EXPECT_EQ(read.Alfa, 0.9);
  EXPECT_EQ(read.FlatnessRatio, 10.0);
  EXPECT_EQ(read.FilterKind, 1);
  EXPECT_TRUE(read.ExtEdge);
  EXPECT_TRUE(engine.UseReference);
  EXPECT_EQ(engine.ReservedValue, -4.75);
  ASSERT_EQ(read.RowGroups.size(), 3u);
  EXPECT_EQ(read.RowGroups[1].A, 3);
  EXPECT_EQ(read.RowGroups[2].B, 1);
  // A clean round trip must leave no notes; the joined notes are printed if it does not.
  EXPECT_TRUE(read.FileNotes.isEmpty()) << read.FileNotes.join(QLatin1Char('\n')).toStdString();

  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The writer ends lines with CRLF and prints doubles in a fixed scientific form with 14
  // decimals, a sign column and a four-digit exponent, so 0.37 becomes " 3.70000000000000E-0001".
  // Integers and booleans stay plain.
  EXPECT_TRUE(file.readAll().startsWith("halvex2d1.01\r\n 3.70000000000000E-0001\r\nFALSE\r\n42\r\n"));
}

TEST_F(InvCfgFileTest, HeaderMustMatchExactlyAndBooleansReadOnlyTrue) {
  // The header comparison is case-sensitive: the upper-case name makes the load fail, and MinRMS
  // keeps the 0.1 a fresh Project holds.
  Write("HALVEX2D1.01\r\n0.5\r\n");
  Project project;
  InvCfgEngineValues engine;
  EXPECT_FALSE(LoadInvCfgfile(project, Path(), engine));
  EXPECT_EQ(project.MinRMS, 0.1);

  const struct {
    const char* line;
    bool value;
  } booleans[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"1", false}, {"yes", false}};
  // Only a case-insensitive "true" gives true; "1" and "yes" give false. UseRMS is set to the
  // opposite first, so each check proves the line was really read. A file of only three lines
  // still loads.
  for (const auto& b : booleans) {
    Write(QByteArray("halvex2d1.01\n0.2\n") + b.line + "\n");
    project.UseRMS = !b.value;
    ASSERT_TRUE(LoadInvCfgfile(project, Path(), engine));
    EXPECT_EQ(project.UseRMS, b.value) << b.line;
  }
}

TEST_F(InvCfgFileTest, RowGroupListEndsAtTheFirstShortLine) {
  // The count of 1000000 is not checked against the lines that follow. Reading stops at "5", the
  // first line without two numbers, which leaves the two groups before it.
  Write(Head() + "1000000\n2 0\n2 0\n5\n1 1\n");
  Project project;
  InvCfgEngineValues engine;
  ASSERT_TRUE(LoadInvCfgfile(project, Path(), engine));
  EXPECT_EQ(project.RowGroups.size(), 2u);
}

// What the mesh cannot be built from (a block narrower than one column)
// and integers beyond the 32-bit range stop the reading with the file and
// the line named; the settings stay as they were.
TEST_F(InvCfgFileTest, RowGroupsTheMeshCannotUseAreRefusedNamingFileAndLine) {
  struct Case {
    const char* groups;
    const char* line;
  } cases[] = {
      {"2\n0 0\n1 1\n", "line 21"},
      {"2\n1 0\n-3 1\n", "line 22"},
      {"2\n1 0\n1 99999999999\n", "line 22"},
      {"99999999999\n1 0\n", "line 20"},
  };
  for (const Case& c : cases) {
    Write(Head() + c.groups);
    Project project;
    // Set before the load so the test can show that a refused file changes neither the groups nor
    // MinRMS.
    project.RowGroups = {{4, 0}};
    project.MinRMS = 7;
    InvCfgEngineValues engine;
    // These failures are thrown rather than returned; a load that returns at all counts as a test
    // failure.
    try {
      LoadInvCfgfile(project, Path(), engine);
      ADD_FAILURE() << c.groups << " was taken";
    } catch (const std::exception& e) {
      const QString text = QString::fromLocal8Bit(e.what());
      EXPECT_TRUE(text.contains(QStringLiteral("p.cfg"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QLatin1String(c.line))) << text.toStdString();
    }
    EXPECT_EQ(project.RowGroups, (Points{{4, 0}})) << c.groups;
    EXPECT_EQ(project.MinRMS, 7) << c.groups;
  }
}

// The engine starts a new group wherever the id changes, so every id the
// grid gives (a row may go back to a lower id) and every id of a hand-made
// file is read back as written.
TEST_F(InvCfgFileTest, RowGroupsTheEngineCanUseAreReadBackAsWritten) {
  Points grid{{1, 0}, {2, 1}, {1, 2}, {1, 3}};
  // SetLayerId gives the third group the id 0 and renumbers the group after it from 3 to 1, so the
  // ids fall back to a lower value partway through.
  ASSERT_TRUE(SetLayerId(grid, 2, 0));
  ASSERT_EQ(grid, (Points{{1, 0}, {2, 1}, {1, 0}, {1, 1}}));
  // Ids are read back unchecked: repeated ids, ids starting from 1, INT_MAX and a negative id all
  // return as saved. Every width stays positive, unlike the refused cases above.
  const Points cases[] = {
      grid,
      {{1, 0}, {1, 1}, {1, 0}},
      {{19, 0}, {1, 0}, {1, 1}},
      {{1, 1}, {1, 1}, {1, 2}},                   // counted from 1
      {{20, 0}, {3, 2147483647}, {1, -5}},        // beyond what the grid offers
  };
  for (const Points& groups : cases) {
    Project saved;
    saved.RowGroups = groups;
    // Default engine values are enough here because only the groups are compared.
    ASSERT_TRUE(SaveInvCfgfile(saved, Path(), InvCfgEngineValues{}).isEmpty());
    Project read;
    InvCfgEngineValues engine;
    ASSERT_TRUE(LoadInvCfgfile(read, Path(), engine));
    EXPECT_EQ(read.RowGroups, groups) << groups.size() << " groups";
  }
}

// The style's line names one of the six styles; any other number stops
// the reading like a row group out of range.
TEST_F(InvCfgFileTest, AStyleOutsideTheSixIsRefusedNamingFileAndLine) {
  const auto file = [](const char* style) {
    return QByteArray("halvex2d1.01\n0.1\nTRUE\n10\nTRUE\n-50\n50\n-50\n50\nFALSE\n") + style +
           "\n0.1\n0.1\n0.1\n0.1\n0\n1\n0\nFALSE\n0\n";
  };
  // 6 is one past the highest accepted number, -1 lies below the lowest and 2147483647 is the
  // largest int. Each throws InvCfgError and leaves every setting as it was.
  for (const char* style : {"6", "-1", "2147483647"}) {
    Write(file(style));
    Project project;
    project.InversionStyle = TInversionStyle::Blocks;
    project.MinRMS = 7;
    InvCfgEngineValues engine;
    try {
      LoadInvCfgfile(project, Path(), engine);
      ADD_FAILURE() << style << " was taken";
    } catch (const InvCfgError& e) {
      const QString text = QString::fromLocal8Bit(e.what());
      EXPECT_TRUE(text.contains(QStringLiteral("p.cfg"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QLatin1String("line 11"))) << text.toStdString();
    }
    EXPECT_EQ(project.InversionStyle, TInversionStyle::Blocks) << style;
    EXPECT_EQ(project.MinRMS, 7) << style;
  }
  // 5, the highest accepted number, maps to TInversionStyle::Objects.
  Write(file("5"));
  Project project;
  InvCfgEngineValues engine;
  ASSERT_TRUE(LoadInvCfgfile(project, Path(), engine));
  EXPECT_EQ(project.InversionStyle, TInversionStyle::Objects);
}


// A value the engine cannot use, or one that makes its result nonsense
// (bounds the wrong way round, a smoothness ratio of 0, a misfit target
// that is no number), is refused on its own: the file and the line are
// named, the setting keeps its value and the rest of the file is read.
TEST_F(InvCfgFileTest, ValuesTheEngineCannotUseAreRefusedNamingFileAndLine) {
  const std::vector<QByteArray> good{"halvex2d1.01", "0.5", "TRUE", "12", "TRUE", "-40", "40",
                                     "-4", "4", "FALSE", "4", "0.2", "0.3", "0.4", "0.6", "0",
                                     "2", "0", "FALSE", "2", "2 0", "3 1"};
  // Gathers the checked settings under the names the cases use, with the group count and the style
  // number as doubles, so one map comparison covers them all.
  const auto values = [](const Project& p) {
    return std::map<std::string, double>{
        {"rms", p.MinRMS},         {"iterations", p.IterNumb}, {"min", p.MinRes},
        {"max", p.MaxRes},         {"emin", p.EMinRes},        {"emax", p.EMaxRes},
        {"damping", p.DampingFac}, {"ex0", p.Ex[0]},           {"ex1", p.Ex[1]},
        {"alfa", p.Alfa},          {"ratio", p.FlatnessRatio}, {"groups", p.RowGroups.Length()},
        {"style", StyleNumber(p.InversionStyle)}};
  };
  // The numeric settings here all differ from those in the good file, so a value that was kept can
  // be told apart from one that was read.
  Project before;
  before.MinRMS = 7;
  before.IterNumb = 3;
  before.MinRes = -7;
  before.MaxRes = 7;
  before.EMinRes = -8;
  before.EMaxRes = 8;
  before.DampingFac = 0.7;
  before.Ex = {0.8, 0.9};
  before.Alfa = 0.75;
  before.FlatnessRatio = 7;
  before.InversionStyle = TInversionStyle::Marquardt;

  struct Case {
    int line;  // counted from 1
    const char* text;
    std::vector<std::string> kept;
  } cases[] = {
      {2, "NAN", {"rms"}},         {2, "0", {"rms"}},           {2, "-1", {"rms"}},
      {2, "abc", {"rms"}},         {4, "-5", {"iterations"}},   {4, "0", {"iterations"}},
      {4, "ten", {"iterations"}},  {7, "-50", {"min", "max"}},  {6, "50", {"min", "max"}},
      {6, "NAN", {"min"}},         {9, "-5", {"emin", "emax"}}, {12, "-1", {"damping"}},
      {12, "+Inf", {"damping"}},   {13, "0", {"ex0"}},          {14, "-1", {"ex1"}},
      {15, "1.5", {"alfa"}},       {15, "-0.1", {"alfa"}},      {17, "0", {"ratio"}},
      {17, "-2", {"ratio"}},       {17, "NAN", {"ratio"}},      {11, "x", {"style"}},
  };
  for (const Case& c : cases) {
    std::vector<QByteArray> lines = good;
    // The cases count lines from 1, the vector from 0.
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    Write(QList<QByteArray>(lines.begin(), lines.end()).join("\r\n") + "\r\n");
    Project project = before;
    InvCfgEngineValues engine;
    // A refused value does not fail the load: the rest of the file is still taken.
    ASSERT_TRUE(LoadInvCfgfile(project, Path(), engine)) << c.line << " " << c.text;

    // Loading the unchanged file gives the reference values; the entries a case keeps are then
    // replaced with what the project held before the bad load.
    Project fromGoodFile;
    Write(QList<QByteArray>(good.begin(), good.end()).join("\r\n") + "\r\n");
    ASSERT_TRUE(LoadInvCfgfile(fromGoodFile, Path(), engine));
    ASSERT_TRUE(fromGoodFile.FileNotes.isEmpty());
    std::map<std::string, double> expected = values(fromGoodFile);
    for (const std::string& name : c.kept) expected[name] = values(before)[name];
    EXPECT_EQ(values(project), expected) << "line " << c.line << " " << c.text;

    // Exactly one note per bad line, naming the file, the line and the rejected text.
    ASSERT_EQ(project.FileNotes.size(), 1) << c.line << " " << c.text;
    const QString& note = project.FileNotes[0];
    EXPECT_TRUE(note.contains(QStringLiteral("p.cfg"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("line %1").arg(c.line))) << note.toStdString();
    EXPECT_TRUE(note.contains(QLatin1String(c.text))) << note.toStdString();
  }
}

}  // namespace
}  // namespace halvex
