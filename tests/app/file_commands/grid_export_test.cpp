// The grid export: node grid, blanking polygon and level file texts, and
// the three files written from a window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

#include "app/files/grid_export.h"
#include "app/file_commands/grid_export_command.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"
#include "views/section_data/model_section_data.h"
#include "views/contour_section/pseudo_section_data.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Splits only at each "\r\n" and drops any text after the last one, so the line counts below also
// prove that every line, the last included, ends with CRLF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0, to; (to = text.find("\r\n", from)) != std::string::npos; from = to + 2) {
    lines.push_back(text.substr(from, to - from));
  }
  return lines;
}

// Two columns and one row, x nodes 0, 50, 100 and z nodes 0, 10, no relief.
struct FlatModel {
  // The model's elevation is 0 and it has no relief points. Each column holds one cell, 1 on the
  // left and 3 on the right, so the node grid averages them to 2 at x 50.
  FlatModel() {
    data.InitModel(arofdoubleM{0, 50, 100}, arofdoubleM{0, 10}, 0.0, arofcomplexM{});
    cells = ararofdoubleM{arofdoubleM{1}, arofdoubleM{3}};
  }
  ModelSectionData data;
  ararofdoubleM cells;
};

TEST(GridExportTest, NodeGridHasOneLinePerNodeXByXTopToBottom) {
  FlatModel model;
  const std::vector<std::string> lines = Lines(NodeGridText(model.data, 0.0, &model.cells, nullptr));
  // Seven lines: the header, then 3 x nodes times 2 z nodes, written x by x. z is the elevation 0
  // minus the node depth, so depth 10 is written as -10.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "X   Z   susceptibility ");
  const char* expected[] = {"0 0   1.00000000000000E+0000",   "0 -10   1.00000000000000E+0000",
                            "50 0   2.00000000000000E+0000",  "50 -10   2.00000000000000E+0000",
                            "100 0   3.00000000000000E+0000", "100 -10   3.00000000000000E+0000"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(lines[static_cast<size_t>(k) + 1], expected[k]) << k;
}

// Each line holds the values its header names, whichever fields exist; z
// is the elevation minus the node depth.
TEST(GridExportTest, NodeGridLinesHoldTheValuesTheirHeaderNames) {
  FlatModel model;
  const ararofdoubleM grav{arofdoubleM{2}, arofdoubleM{2}};
  // With elevation 135, lines[2] is the node at x 0 and depth 10, so z = 135 - 10 = 125. Headers
  // are compared whole, so a trailing space after "susceptibility" or after "Z" must be written
  // exactly.
  const struct Case {
    const ararofdoubleM* mag;
    const ararofdoubleM* grav;
    const char* header;
    const char* line;
  } cases[] = {
      {&model.cells, &grav, "X   Z   susceptibility density",
       "0 125   1.00000000000000E+0000  2.00000000000000E+0000"},
      {nullptr, &grav, "X   Z   density", "0 125   2.00000000000000E+0000"},
      {&model.cells, nullptr, "X   Z   susceptibility ", "0 125   1.00000000000000E+0000"},
      {nullptr, nullptr, "X   Z   ", "0 125 "},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(NodeGridText(model.data, 135.0, c.mag, c.grav));
    ASSERT_EQ(lines.size(), 7u) << c.header;
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[2], c.line) << c.header;
  }
}

// A segment's end point counts as a meeting. Parallel segments, a crossing of the extended lines
// outside a segment, and a zero-length segment all give false.
TEST(GridExportTest, SegmentIntersectionCountsEndPointsAndRefusesParallels) {
  struct Case {
    TComplexD p1, p2, p3, p4;
    bool meets;
    TComplexD q;
  } cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},   // crossing
      {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},   // touching at an end point
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},      // parallel
      {{0, 0}, {1, 1}, {3, 0}, {0, 3}, false, {}},      // lines cross beyond the first segment
      {{0, 0}, {0, 0}, {0, 0}, {1, 1}, false, {}},      // degenerate
  };
  for (const Case& c : cases) {
    // q starts at -7, -7, and it is checked only when a meeting is reported. What a false result
    // leaves in it is not tested.
    TComplexD q{-7, -7};
    EXPECT_EQ(SegmentIntersection(c.p1, c.p2, c.p3, c.p4, q), c.meets);
    if (c.meets) {
      EXPECT_NEAR(q.re, c.q.re, 1e-12);
      EXPECT_NEAR(q.im, c.q.im, 1e-12);
    }
  }
}

// The polygon stores depths as negative y. Expected points are written with depth positive
// downward and are flipped here.
arofcomplexM Negated(std::initializer_list<TComplexD> points) {
  arofcomplexM result;
  for (TComplexD p : points) result.push_back({p.re, -p.im});
  return result;
}

void ExpectPolygon(const arofcomplexM& actual, const arofcomplexM& expected) {
  ASSERT_EQ(actual.Length(), expected.Length());
  for (int k = 0; k < actual.Length(); ++k) {
    EXPECT_NEAR(actual[k].re, expected[k].re, 1e-9) << k;
    EXPECT_NEAR(actual[k].im, expected[k].im, 1e-9) << k;
  }
}

// Relief 100, 90, 100 makes the middle node lie 10 below the highest point, which is
// FReliefShift[1]. The expected polygon has three parts: the top, with its end points doubled (5
// points); the bottom nodes back from right to left (3 points); then a box down to the deepest
// bottom node (7 points). That gives 15, which is 2 * 3 + 9.
TEST(GridExportTest, BlankingPolygonWithoutCutRunsAroundTheMeshAndTheBox) {
  ModelSectionData data;
  data.InitModel(arofdoubleM{0, 50, 100}, arofdoubleM{0, 10}, 0.0,
                 arofcomplexM{{0, 100}, {50, 90}, {100, 100}});
  const double s1 = data.FReliefShift[1];
  ASSERT_EQ(s1, 10.0);
  const double b0 = data.NodeDepth(0, 1), b1 = data.NodeDepth(1, 1), b2 = data.NodeDepth(2, 1);
  const double maxB = std::max({b0, b1, b2});
  const arofcomplexM polygon = BuildBlankingPolygon(data, 0.0);
  ExpectPolygon(polygon, Negated({{0, 0}, {0, 0}, {50, s1}, {100, 0}, {100, 0},
                                  {100, b2}, {50, b1}, {0, b0},
                                  {0, 0}, {0, 0}, {0, maxB}, {100, maxB}, {100, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(polygon.Length(), 2 * 3 + 9);
  // The header "15,1" gives the point count. lines[3] is the third point (50, -10); written with
  // elevation 100, its y becomes 90.
  const std::vector<std::string> lines = Lines(BlankingText(polygon, 100.0));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "15,1");
  EXPECT_EQ(lines[3], " 5.00000000000000E+0001  9.00000000000000E+0001");
}

TEST(GridExportTest, CutLinesMeetTheBottomOrLeaveTheOutlineUncut) {
  FlatModel model;
  const double pi = std::numbers::pi;
  // 45 degrees: both cut lines reach the bottom (depth 10) 10 m inside.
  ExpectPolygon(BuildBlankingPolygon(model.data, 45.0),
                Negated({{0, 0}, {0, 0}, {50, 0}, {100, 0}, {100, 0}, {90, 10}, {50, 10}, {10, 10},
                         {0, 0}, {0, 0}, {0, 10}, {100, 10}, {100, 0}, {0, 0}, {0, 0}}));
  // A cut line through the bottom node at x 50 meets two segments; the left
  // one is taken, so no bottom node lies between the cut points.
  const arofcomplexM throughNode = BuildBlankingPolygon(model.data, std::atan(5.0) * 180.0 / pi);
  ASSERT_EQ(throughNode.Length(), 14);
  EXPECT_NEAR(throughNode[5].re, 50.0, 1e-9);
  EXPECT_NEAR(throughNode[6].re, 50.0, 1e-9);
  EXPECT_EQ(throughNode[7].re, 0.0);
  // Too steep to reach the bottom, or a right angle: the outline stays whole.
  for (double angle : {89.9, 90.0}) {
    const arofcomplexM steep = BuildBlankingPolygon(model.data, angle);
    ASSERT_EQ(steep.Length(), 2 * 3 + 9) << angle;
    for (int k = 0; k < steep.Length(); ++k) EXPECT_TRUE(std::isfinite(steep[k].im)) << angle;
  }
}

// Colours are packed with red in the low byte: 0x0000FF gives "R255 G0 B0" and 0x102030 gives "R48
// G32 B16". Level k takes isoline colour k and band colour k, so the third band colour does not
// appear. Positive values get a leading space.
TEST(GridExportTest, LevelFileHasOneLinePerLevelAndTheIsolineStyle) {
  PseudoSectionData contour;
  contour.FLevels = arofdoubleM{-1.5, 20};
  contour.FIsolineColors = arofintM{0x0000FF, 0x102030};
  contour.FBandColors = arofintM{0xFF0000, 0x00FF00, 0x123456};
  std::vector<std::string> lines = Lines(LevelText(contour));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "LVL2");
  EXPECT_EQ(lines[1], "'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode");
  EXPECT_EQ(lines[2],
            "-1.50000000000000E+0000 0 \"R255 G0 B0\" \"Solid\" 0 \"R0 G0 B255\" \"R0 G0 B255\" "
            "\"Solid\" 2");
  EXPECT_EQ(lines[3],
            " 2.00000000000000E+0001 0 \"R48 G32 B16\" \"Solid\" 0 \"R0 G255 B0\" \"R0 G255 B0\" "
            "\"Solid\" 2");
  contour.FShowIsolines = false;
  lines = Lines(LevelText(contour));
  // With isolines hidden, "Invisible" replaces the line style. It comes 13 characters after the
  // start of the quoted line colour (12 characters plus a space). Only the fill pattern's "Solid"
  // is left.
  EXPECT_EQ(lines[2].find("\"Invisible\""), lines[2].find("\"R255 G0 B0\"") + 13);
  EXPECT_EQ(lines[2].find("\"Solid\""), lines[2].rfind("\"Solid\""));
}

class GridExportCommandTest : public ::testing::Test {
 protected:
  // The settings live in the temporary folder and the file type is not registered. Message boxes
  // are answered by collecting their text. The view gets the same two cells as FlatModel, with the
  // magnetic field switched on.
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    window_ = CreateMainForm(environment);
    Answers(*window_).messages = [this](const QString& text) { messages_ << text; };
    TTModelSection2d& view = *window_->TModelSection2d1;
    view.InitModel(arofdoubleM{0, 50, 100}, arofdoubleM{0, 10}, 0.0,
                   arofcomplexM{{0, 100}, {100, 100}});
    view.FLayers[0] = ararofdoubleM{arofdoubleM{1}, arofdoubleM{3}};
    window_->project.HasMag = true;
    window_->project.ReliefPoints = arofcomplexM{{0, 100}, {100, 100}};
  }
  QString Read(const QString& name) {
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
  }
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList messages_;
};

TEST_F(GridExportCommandTest, WritesThreeFilesNamedAfterTheGridAndRefreshesTheModeCells) {
  // From "survey.xyz", the command keeps the folder and the stem and writes survey.dat, survey.bln
  // and surveylin.lvl. The level file has two header lines plus one line per level.
  EXPECT_TRUE(SaveModelasGrid(*window_, dir_.filePath(QStringLiteral("survey.xyz"))));
  EXPECT_TRUE(Read(QStringLiteral("survey.dat")).startsWith(QStringLiteral("X   Z   susceptibility \r\n")));
  EXPECT_TRUE(Read(QStringLiteral("survey.bln")).startsWith(QStringLiteral("15,1\r\n")));
  // The contour view was never shown: its levels are computed for the file.
  EXPECT_EQ(Read(QStringLiteral("surveylin.lvl")).count(QStringLiteral("\r\n")),
            2 + window_->PseudoSection2d1->FLevelCount);
  // After the export, the project's mode cells hold the view's layer values. The right column's
  // cell is 3.
  EXPECT_EQ(window_->project.ModeValues[0][1][0], 3.0);
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(GridExportCommandTest, AGravityOnlyProjectWritesItsDensities) {
  window_->project.HasMag = false;
  window_->project.HasGrav = true;
  window_->project.FieldMode = kGravityMode;
  ASSERT_TRUE(SaveModelasGrid(*window_, dir_.filePath(QStringLiteral("survey.dat"))));
  const QStringList lines = Read(QStringLiteral("survey.dat")).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("X   Z   density"));
  // lines[3] is the node at x 50 and z 0. In gravity mode that line carries the averaged layer
  // value 2 under the "density" header.
  EXPECT_EQ(lines[3], QStringLiteral("50 0   2.00000000000000E+0000"));
}

TEST_F(GridExportCommandTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten) {
  // A folder in the way of the grid file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("survey.dat")));
  EXPECT_FALSE(SaveModelasGrid(*window_, dir_.filePath(QStringLiteral("survey.dat"))));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("survey.dat")));
  EXPECT_FALSE(Read(QStringLiteral("survey.bln")).isEmpty());
  EXPECT_FALSE(Read(QStringLiteral("surveylin.lvl")).isEmpty());
}

}  // namespace
}  // namespace halvex
