/*
 * Tests the reading and saving of project files. SaveProject writes a .igm file of tagged blocks
 * (magnetic and gravity stations, relief, configuration, model) beside a .cfg settings file.
 * ReadProjectFile, LoadProjectData and Opendatafromfile read such files back, or read column data
 * from .dat files. Station heights become depths below the highest relief point, so several tests
 * check stations and relief together. A failed read or save leaves the project and the old file as
 * they were, and rows or blocks that are left out are reported in FileNotes with file, line and
 * reason.
 */
#include "app/files/project_file.h"

#include "engine/parallel/memory_budget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/no_value.h"

namespace halvex {
namespace {

// Each test gets its own directory, removed afterwards, so file names can repeat across tests.
class ProjectFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QString Write(const char* name, const std::string& text) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte count is passed explicitly, so text with embedded NUL bytes is written whole.
    file.write(text.data(), static_cast<qint64>(text.size()));
    return Path(name);
  }

  static std::string Read(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty string, which then fails the comparison instead of
    // stopping the test.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  QTemporaryDir dir;
};

// The arrays of a section that a save reads, owned by the test.
struct Section {
  arofdoubleM xNodes, zNodes;
  ararofdoubleM values, otherValues;
  ararofcomplexM limits, otherLimits;
  ararofboolM fixed;
  // The braces list fixed before the second mode's values and limits, following the order
  // SectionModelArrays takes, not the order of the fields above.
  SectionModelArrays View() const {
    return {xNodes, zNodes, values, limits, fixed, otherValues, otherLimits};
  }
};

// Two magnetic stations, one gravity station, relief, configuration and a
// model of two columns and one row.
void SmallProject(Project& project, Section& section) {
  // tstation's first, second, fifth and sixth fields are X, Observed, Elev and Weight, as the
  // saved rows in the next test show.
  project.MagData = tdata{tstation{0, 12.5, 0, 0, 2, 1}, tstation{10, -0.0025, 0, 0, 2, 0.5}};
  project.GravData = tdata{tstation{5, 0.75, 0, 0, 0.5, 1}};
  project.HasMag = project.HasGrav = project.HasObserved = true;
  project.ReliefPoints = arofcomplexM{TComplexD{0, 100}, TComplexD{10, 101.5}};
  project.HasRelief = true;
  project.Inclination = 65;
  project.Declination = 3;
  project.Azimuth = -10;
  project.NormalField = 48500.5;
  // Three x nodes and two z nodes bound two columns of one row; values, limits and fixed are
  // indexed by column first, then by row.
  section.xNodes = arofdoubleM{0, 5, 10};
  section.zNodes = arofdoubleM{0, 2.5};
  section.values = ararofdoubleM{arofdoubleM{1.5}, arofdoubleM{0.01234}};
  section.limits = ararofcomplexM{arofcomplexM{TComplexD{}}, arofcomplexM{TComplexD{-1, 2}}};
  section.otherValues = ararofdoubleM{arofdoubleM{0.25}, arofdoubleM{0}};
  section.otherLimits = ararofcomplexM{arofcomplexM(1), arofcomplexM(1)};
  section.fixed = ararofboolM{arofboolM{1}, arofboolM{0}};
}

TEST_F(ProjectFileTest, SaveWritesTheExactBlockLayout) {
  Project project;
  Section section;
  SmallProject(project, section);
  // The .txt extension is replaced: the data goes to small.igm and the settings to small.cfg.
  ASSERT_TRUE(SaveProject(project, Path("small.txt"), true, true, section.View(), {}).isEmpty());
  // Station, relief and normal-field numbers use 14 decimals and a four-digit exponent, while the
  // angles are printed as integers. The model block lists the nodes, then for the active mode and
  // then the other mode a scale line, one value line per column and one limit line per column, and
  // finally one fixed line per column. Cell values are shortened, so 0.01234 prints as 0.0123. The
  // scale lines come from the ModeScale a Project starts with, since SmallProject sets none.
  const std::string expected =
      "start_d_mag\r\n"
      " 0.00000000000000E+0000  1.25000000000000E+0001  2.00000000000000E+0000  1.00000000000000E+0000\r\n"
      " 1.00000000000000E+0001 -2.50000000000000E-0003  2.00000000000000E+0000  5.00000000000000E-0001\r\n"
      "end_d_mag\r\n"
      "start_d_grav\r\n"
      " 5.00000000000000E+0000  7.50000000000000E-0001  5.00000000000000E-0001  1.00000000000000E+0000\r\n"
      "end_d_grav\r\n"
      "start_topo\r\n"
      " 0.00000000000000E+0000  1.00000000000000E+0002\r\n"
      " 1.00000000000000E+0001  1.01500000000000E+0002\r\n"
      "end_topo\r\n"
      "start_config\r\n"
      "65 3 -10  4.85005000000000E+0004\r\n"
      "end_config\r\n"
      "mdl_descr\r\n"
      "0 5 10\r\n"
      "0 2.500\r\n"
      "-100 100 0 1\r\n"
      "1.500\r\n"
      "0.0123\r\n"
      "0 0\r\n"
      "-1 2\r\n"
      "-10 10 0 0\r\n"
      "0.250\r\n"
      "0\r\n"
      "0 0\r\n"
      "0 0\r\n"
      "1\r\n"
      "0\r\n";
  EXPECT_EQ(Read(Path("small.igm")), expected);
  // Only the .cfg header is checked here; its contents are covered by the configuration tests.
  EXPECT_EQ(Read(Path("small.cfg")).substr(0, 14), "halvex2d1.01\r\n");
}

TEST_F(ProjectFileTest, ProjectRoundTrips) {
  Project saved;
  Section section;
  const int columns = 6;
  const int rows = 4;
  // Magnetic stations every 12.5 m carry values with up to 14 significant digits; gravity stations
  // sit at every second of those positions.
  for (int i = 0; i < 30; ++i) {
    const double x = 12.5 * i;
    saved.MagData.push_back(tstation{x, std::sin(i) * 1234.56789012345, 0, 0, 130.0 + i % 3, 1.0 + i});
    if (i % 2 == 0) saved.GravData.push_back(tstation{x, 1.0 / (i + 3), 0, 0, 129.5 + i % 3, 1});
  }
  saved.HasMag = saved.HasGrav = saved.HasObserved = true;
  saved.HasRelief = true;
  saved.ReliefPoints = arofcomplexM{TComplexD{-10, 120.25}, TComplexD{200, 128}, TComplexD{400, 127}};
  saved.ReliefXs = arofdoubleM{-10, 200, 400};
  saved.ReliefZs = arofdoubleM{120.25, 128, 127};
  saved.Inclination = 70;
  saved.Declination = -4;
  saved.Azimuth = 35;
  saved.NormalField = 51234.5;
  saved.ModeScale[0] = arofdoubleM{-0.5, 0.5, 0.01, 1.5};
  saved.ModeScale[1] = arofdoubleM{-0.25, 0.75, 0, 1.5};
  saved.FieldMode = kGravityMode;
  saved.DampingFac = 0.02;
  saved.RowGroups = Points{TIntPair{1, 0}, TIntPair{2, 1}, TIntPair{2, 1}, TIntPair{1, 2}};
  section.xNodes = arofdoubleM{0, 50, 100, 150, 200, 250, 300};
  section.zNodes = arofdoubleM{0, 5, 10.5, 16.5, 23};
  for (int c = 0; c < columns; ++c) {
    arofdoubleM value, other;
    arofcomplexM limit, otherLimit;
    arofboolM fixed;
    for (int r = 0; r < rows; ++r) {
      value.push_back(0.25 * (c - r));           // gravity, the active mode
      other.push_back(0.125 * (c + r));          // magnetic
      limit.push_back(TComplexD{-0.5 * r, 0.5 * c});
      otherLimit.push_back(r == 1 ? TComplexD{-2, 3} : TComplexD{});
      fixed.push_back((c + r) % 3 == 0 ? 1 : 0);
    }
    section.values.push_back(value);
    section.otherValues.push_back(other);
    section.limits.push_back(limit);
    section.otherLimits.push_back(otherLimit);
    section.fixed.push_back(fixed);
  }
  ASSERT_TRUE(SaveProject(saved, Path("trip.igm"), true, true, section.View(), {}).isEmpty());

  Project read;
  ASSERT_TRUE(LoadProjectData(read, Path("trip.igm"), false));
  ASSERT_EQ(read.MagData.size(), saved.MagData.size());
  ASSERT_EQ(read.GravData.size(), saved.GravData.size());
  for (const auto& [kind, readSet, savedSet] :
       {std::tuple{"mag", &read.MagData, &saved.MagData}, {"grav", &read.GravData, &saved.GravData}}) {
    for (std::size_t i = 0; i < savedSet->size(); ++i) {
      const tstation& a = readSet->vector()[i];
      const tstation& b = savedSet->vector()[i];
      // Observed values pass through 15 significant digits, so they match to a relative 1e-14 but
      // not exactly. Positions, elevations and weights written here round-trip exactly.
      EXPECT_NEAR(a.Observed, b.Observed, std::fabs(b.Observed) * 1e-14) << kind << i;
      EXPECT_EQ(a.X, b.X);
      EXPECT_EQ(a.Elev, b.Elev);
      EXPECT_EQ(a.Weight, b.Weight);
      // The highest relief point is 128, so an elevation of 130 becomes a depth of -2.
      EXPECT_DOUBLE_EQ(a.Depth, 128.0 - b.Elev);  // absolute elevations below the top
    }
  }
  EXPECT_TRUE(read.HasRelief);
  EXPECT_FALSE(read.RelativeHeights);
  EXPECT_EQ(read.ReliefPoints, saved.ReliefPoints);
  EXPECT_EQ(read.ReliefMax, 128.0);
  EXPECT_TRUE(read.FileHasConfig);
  EXPECT_EQ(read.Inclination, 70);
  EXPECT_EQ(read.Declination, -4);
  EXPECT_EQ(read.Azimuth, 35);
  EXPECT_EQ(read.NormalField, 51234.5);
  ASSERT_TRUE(read.FileHasModel);
  EXPECT_FALSE(read.FileModelRepaired);
  EXPECT_EQ(read.FileXNodes, section.xNodes);
  EXPECT_EQ(read.FileZNodes, section.zNodes);
  EXPECT_EQ(read.ModeScale, saved.ModeScale);
  // The values saved for the active gravity mode come back under kGravityMode and the other set
  // under kMagneticMode, although the read project's FieldMode is magnetic.
  EXPECT_EQ(read.ModeValues[kGravityMode], section.values);
  EXPECT_EQ(read.ModeValues[kMagneticMode], section.otherValues);
  EXPECT_EQ(read.ModeLimits[kGravityMode], section.limits);
  EXPECT_EQ(read.ModeLimits[kMagneticMode], section.otherLimits);
  EXPECT_EQ(read.FileFixed, section.fixed);
  EXPECT_EQ(read.FieldMode, kMagneticMode);
  // Thirty magnetic positions from 0 to 362.5 m; every gravity position is one of them, so there
  // are 30 distinct positions.
  EXPECT_EQ(read.XPositions.size(), 30u);
  // The first station's elevation of 130 against the top of 128 gives a sensor height of 2.
  EXPECT_EQ(read.MagHeight, std::fabs(128.0 - 130.0));

  Project settings;
  InvCfgEngineValues engine;
  ASSERT_TRUE(LoadInvCfgfile(settings, Path("trip.cfg"), engine));
  EXPECT_EQ(settings.DampingFac, 0.02);
  EXPECT_EQ(settings.RowGroups.size(), 4u);
}

TEST_F(ProjectFileTest, TagsInAnyCaseAndRowsOfTwoOrFiveNumbers) {
  // Text before the first tag and rows after the end tag are ignored, and tags match in any case.
  const QString path = Write("tags.igm",
                             "any text before\r\n"
                             "START_D_MAG\r\n"
                             "1 2\r\n"
                             "5 6 7 8 9\r\n"
                             "10\t11,5 12\r\n"
                             "END_D_MAG\r\n"
                             "99 99 99\r\n");
  tdata data;
  ASSERT_TRUE(Opendatafromfile(path, "mag", data));
  // The two-number row gives no station, and the five-number row uses only its first four numbers.
  // A tab and a decimal comma are accepted, a missing weight reads as 1 and Calculated starts at
  // 0.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].X, 5.0);
  EXPECT_EQ(data[0].Elev, 7.0);
  EXPECT_EQ(data[0].Weight, 8.0);
  EXPECT_EQ(data[0].Calculated, 0.0);
  EXPECT_EQ(data[1].Observed, 11.5);
  EXPECT_EQ(data[1].Weight, 1.0);
  // A file without the requested block returns false.
  EXPECT_FALSE(Opendatafromfile(path, "grav", data));
  EXPECT_EQ(data.size(), 2u);  // an absent block leaves the set as it was
}

TEST_F(ProjectFileTest, AMissingEndTagRunsTheBlockToTheEndOfTheFile) {
  // Without end_d_grav, every line up to the end of the file is a candidate row. "1 2 3" and the
  // configuration's "90 0 0 50000" become stations, while "0 100" has too few numbers and the tag
  // lines are not numbers.
  const QString path = Write("open.igm",
                             "start_d_grav\n1 2 3\nstart_topo\n0 100\nend_topo\n"
                             "start_config\n90 0 0 50000\nend_config\n");
  tdata data;
  ASSERT_TRUE(Opendatafromfile(path, "grav", data));
  EXPECT_EQ(data.size(), 2u);  // the configuration row counts as a station
}

TEST_F(ProjectFileTest, StationHeightsBecomeDepthsBelowTheHighestRelief) {
  const struct {
    const char* name;
    const char* topoTag;
    std::vector<double> elevations;  // of stations at x = 100 and x = 0
    std::vector<double> depths;
  } cases[] = {
      {"absolute", "start_topo", {122, 100}, {-2, 20}},
      {"below the ground", "start_topo", {122, 99}, {122, 99}},
      {"relative", "start_topo#", {-2, -2}, {-2, 18}},
  };
  // The relief rises from 100 at x = 0 to 120 at x = 100, so the top is 120. Absolute elevations
  // give depth = 120 - elevation, so 122 gives -2 and 100 gives 20. An elevation of 99 at x = 0
  // lies under the ground of 100, so every height is taken as a depth as written. With
  // start_topo#, heights are relative to the ground and negative above it: at x = 0 the depth is
  // 120 - 100 - 2 = 18.
  for (const auto& c : cases) {
    const std::string text = "start_d_mag\n100 1 " + std::to_string(c.elevations[0]) + "\n0 1 " +
                             std::to_string(c.elevations[1]) + "\nend_d_mag\n" + c.topoTag +
                             "\n0 100\n100 120\nend_topo\n";
    Project project;
    ASSERT_TRUE(ReadProjectFile(project, Write("heights.igm", text))) << c.name;
    EXPECT_EQ(project.RelativeHeights, std::string(c.topoTag) == "start_topo#") << c.name;
    EXPECT_EQ(project.ReliefMax, 120.0);
    EXPECT_DOUBLE_EQ(project.MagData[0].Depth, c.depths[0]) << c.name;
    EXPECT_DOUBLE_EQ(project.MagData[1].Depth, c.depths[1]) << c.name;
    // Elev keeps the number from the file whichever way the heights are interpreted.
    EXPECT_EQ(project.MagData[1].Elev, c.elevations[1]) << c.name;
  }
}

TEST_F(ProjectFileTest, ColumnDataNamesItsColumnsInTheHeader) {
  // The line naming dist serves as the header and the text line above it is passed over. The
  // columns named mag_nT and grav_mGal give the two sets.
  const QString path = Write("survey.dat",
                             "line 7\n"
                             "dist\tmag_nT grav_mGal\n"
                             "0 12.5 0.5\n"
                             "10 13.5\n"
                             "20 -1 0.25\n");
  Project project;
  ASSERT_TRUE(LoadProjectData(project, path, false));
  EXPECT_TRUE(project.ColumnDataLoaded);
  // A row of two numbers holds the position and the magnetic value only.
  ASSERT_EQ(project.MagData.size(), 3u);
  ASSERT_EQ(project.GravData.size(), 2u);
  EXPECT_EQ(project.MagData[2].X, 20.0);
  EXPECT_EQ(project.MagData[2].Observed, -1.0);
  EXPECT_EQ(project.GravData[1].Observed, 0.25);
  // Reading leaves the heights unset. This call applies the project's sensor heights, giving
  // magnetic depths of -2 and gravity elevations of -0.5.
  ApplyColumnDataHeights(project);
  // Column data carry no heights: the stations go to the sensor heights the
  // project has, never onto the ground itself.
  EXPECT_EQ(project.MagHeight, 2.0);
  EXPECT_EQ(project.GravHeight, 0.5);
  EXPECT_EQ(project.MagData[0].Depth, -2.0);
  EXPECT_EQ(project.GravData[1].Elev, -0.5);

  Project unread;
  unread.CurrentFile = QStringLiteral("previous.igm");
  // Without a dist column the file is refused, and the project keeps its current file name and its
  // column flag.
  EXPECT_FALSE(LoadProjectData(unread, Write("nodist.dat", "x mag\n0 1\n"), false));
  EXPECT_EQ(unread.CurrentFile, QStringLiteral("previous.igm"));
  EXPECT_FALSE(unread.ColumnDataLoaded);
}

TEST_F(ProjectFileTest, AGravityOnlyFileOpensInGravityMode) {
  Project project;
  // With only a gravity block, the project switches to gravity mode and takes its sensor height
  // from the station's -0.5.
  ASSERT_TRUE(LoadProjectData(project, Write("g.igm", "start_d_grav\n0 1 -0.5\nend_d_grav\n"), true));
  EXPECT_EQ(project.FieldMode, kGravityMode);
  EXPECT_FALSE(project.HasMag);
  EXPECT_FALSE(project.HasObserved);
  EXPECT_FALSE(project.FileHasModel);
  EXPECT_FALSE(project.FileHasConfig);
  EXPECT_EQ(project.GravHeight, 0.5);
}

TEST_F(ProjectFileTest, UnfinishedReliefAndConfigurationCountAsAbsent) {
  Project project;
  // Neither start_config nor start_topo reaches its end tag. The relief rows fill ReliefXs but no
  // relief is used; the configuration row is applied but not flagged; without relief, the
  // elevation 2 reads as a depth of 2.
  ASSERT_TRUE(ReadProjectFile(
      project, Write("u.igm", "start_d_mag\n0 1 2\nend_d_mag\nstart_config\n60 2 5 47000\n"
                              "start_topo\n0 10\n5 11\n")));
  EXPECT_FALSE(project.HasRelief);
  EXPECT_TRUE(project.ReliefPoints.empty());
  EXPECT_EQ(project.ReliefXs.size(), 2u);
  EXPECT_FALSE(project.FileHasConfig);
  EXPECT_EQ(project.Inclination, 60);  // the row read is kept
  EXPECT_EQ(project.MagData[0].Depth, 2.0);
}

TEST_F(ProjectFileTest, AShortScaleLineIsCompleted) {
  Project project;
  // The scale line gives only two numbers; the remaining two are filled with 0 and 1.
  ASSERT_TRUE(ReadProjectFile(project, Write("s.igm",
                                             "start_d_mag\n0 1 2\nend_d_mag\nmdl_descr\n"
                                             "0 10\n0 5\n-3 4\n0.5\n0 0\n1\n")));
  ASSERT_TRUE(project.FileHasModel);
  EXPECT_EQ(project.ModeScale[0].vector(), (std::vector<double>{-3, 4, 0, 1.0}));
  EXPECT_EQ(project.ModeValues[0][0][0], 0.5);
  EXPECT_EQ(project.FileFixed[0][0], 1);
}

TEST_F(ProjectFileTest, AModelBlockIsFittedToItsMesh) {
  // Three columns of two rows; the value lines are too short, too long
  // and missing, the limit lines odd, the fixed lines end early.
  Project project;
  // Four x nodes and three z nodes give three columns of two rows. The value lines "1", "2 2 2 2"
  // and "3 3" are padded or cut to two cells, and the short first column gets 0.25. Limit lines
  // are read as pairs, so "0 1 2" yields (0, 1) and an empty pair, and six numbers keep only two
  // pairs. The single fixed line covers column 0 and the other columns read 0.
  ASSERT_TRUE(ReadProjectFile(project, Write("m.igm",
                                             "start_d_mag\n0 1 2\nend_d_mag\nmdl_descr\n"
                                             "0 10 20 30\n0 5 12\n-1 1 0.25 1\n"
                                             "1\n2 2 2 2\n3 3\n"
                                             "0 1 2\n\n-1 1 -2 2 -3 3\n"
                                             "1 1\n")));
  ASSERT_TRUE(project.FileHasModel);
  EXPECT_TRUE(project.FileModelRepaired);
  EXPECT_EQ(project.ModeValues[0],
            (ararofdoubleM{arofdoubleM{1, 0.25}, arofdoubleM{2, 2}, arofdoubleM{3, 3}}));
  ASSERT_EQ(project.ModeLimits[0].size(), 3u);
  EXPECT_EQ(project.ModeLimits[0][0], (arofcomplexM{TComplexD{0, 1}, TComplexD{}}));
  EXPECT_EQ(project.ModeLimits[0][2].size(), 2u);
  EXPECT_EQ(project.FileFixed, (ararofboolM{arofboolM{1, 1}, arofboolM{0, 0}, arofboolM{0, 0}}));

  Project cellless;
  // A single x node bounds no column, so no model is taken.
  ASSERT_TRUE(ReadProjectFile(cellless, Write("n.igm", "start_d_mag\n0 1 2\nend_d_mag\nmdl_descr\n"
                                                        "0\n0 5\n")));
  EXPECT_FALSE(cellless.FileHasModel);
}

TEST_F(ProjectFileTest, NoObservationSetLeavesTheProjectAsItWas) {
  Project project;
  project.MagData = tdata{tstation{}};
  project.ReliefMax = 33;
  // A file with relief but no station block, and a missing file, both return false and leave the
  // project untouched.
  EXPECT_FALSE(ReadProjectFile(project, Write("e.igm", "start_topo\n0 1\nend_topo\n")));
  EXPECT_FALSE(ReadProjectFile(project, Path("missing.igm")));
  EXPECT_EQ(project.MagData.size(), 1u);
  EXPECT_EQ(project.ReliefMax, 33.0);

  // A block that fails part way leaves the open project whole as well.
  const QString broken = Write("big.igm",
                               "start_d_grav\n1 2 3\n4 5 6\nend_d_grav\n"
                               "start_topo\n0 1\nend_topo\n"
                               "start_config\n1e20 0 0 50000\nend_config\n");
  // The inclination 1e20 throws OverflowError after the gravity and relief blocks were read, yet
  // none of them reaches the project. It keeps its single magnetic station, its ReliefMax and the
  // Inclination of 90 it held.
  EXPECT_THROW(ReadProjectFile(project, broken), OverflowError);
  EXPECT_EQ(project.MagData.size(), 1u);
  EXPECT_TRUE(project.GravData.empty());
  EXPECT_FALSE(project.HasGrav);
  EXPECT_FALSE(project.HasRelief);
  EXPECT_EQ(project.Inclination, 90);
}

TEST_F(ProjectFileTest, CalculatedDataGoesOutWithoutAModel) {
  Project project;
  Section section;
  SmallProject(project, section);
  project.MagData[0].Calculated = 77.25;
  // With the third argument false the calculated values are written in the observed column; with
  // the fourth false no model block is written. "calc" gains the .igm extension.
  ASSERT_TRUE(SaveProject(project, Path("calc"), false, false, section.View(), {}).isEmpty());
  Project read;
  ASSERT_TRUE(ReadProjectFile(read, Path("calc.igm")));
  EXPECT_EQ(read.MagData[0].Observed, 77.25);
  EXPECT_FALSE(read.FileHasModel);
}

TEST_F(ProjectFileTest, ValuesThatAreNotNumbersKeepTheirColumns) {
  Project project;
  Section section;
  SmallProject(project, section);
  // These calculated values go out as observations. NaN comes back as NaN and the infinities as
  // NoValue, while the other columns keep their places.
  project.MagData[0].Calculated = std::nan("");
  project.MagData[1].Calculated = HUGE_VAL;
  project.GravData[0].Calculated = -HUGE_VAL;
  section.values[1][0] = NoValue;
  section.limits[1][0] = TComplexD{NoValue, 2};
  ASSERT_TRUE(SaveProject(project, Path("odd.igm"), false, true, section.View(), {}).isEmpty());
  Project read;
  ASSERT_TRUE(ReadProjectFile(read, Path("odd.igm")));
  ASSERT_EQ(read.MagData.size(), 2u);
  // Infinities are no measurements: they come back as missing values.
  EXPECT_TRUE(std::isnan(read.MagData[0].Observed));
  EXPECT_TRUE(IsNoValue(read.MagData[1].Observed));
  EXPECT_TRUE(IsNoValue(read.GravData[0].Observed));
  // Elevations read back from the right columns: 0.5 for the gravity station at x = 5, and 2 for
  // the magnetic ones.
  for (const tstation& s : {read.MagData[0], read.MagData[1], read.GravData[0]}) {
    EXPECT_EQ(s.Elev, s.X == 5 ? 0.5 : 2.0) << s.X;
  }
  EXPECT_EQ(read.MagData[1].Weight, 0.5);
  ASSERT_TRUE(read.FileHasModel);
  EXPECT_FALSE(read.FileModelRepaired);
  EXPECT_EQ(read.ModeValues[kMagneticMode][1][0], NoValue);
  EXPECT_EQ(read.ModeLimits[kMagneticMode][1][0], (TComplexD{NoValue, 2}));
}

TEST_F(ProjectFileTest, ObservationsSurviveASaveWhileTheyAreNotInUse) {
  Project project;
  Section section;
  SmallProject(project, section);
  project.HasObserved = false;
  // With HasObserved false, the saved file still carries the observed values.
  ASSERT_TRUE(SaveProject(project, Path("model.igm"), true, true, section.View(), {}).isEmpty());
  Project read;
  ASSERT_TRUE(ReadProjectFile(read, Path("model.igm")));
  ASSERT_EQ(read.MagData.size(), 2u);
  EXPECT_EQ(read.MagData[1].Observed, -0.0025);
  EXPECT_EQ(read.GravData[0].Observed, 0.75);
}

TEST_F(ProjectFileTest, AFailedSaveIsReportedAndKeepsThePreviousFile) {
  Project project;
  Section section;
  SmallProject(project, section);
  // A folder that does not exist makes the save return a non-empty error.
  EXPECT_FALSE(SaveProject(project, Path("no/such/folder/p.igm"), true, true, section.View(), {})
                   .isEmpty());

  const QString path = Write("keep.igm", "start_d_mag\n0 1 2\nend_d_mag\n");
  const std::string before = Read(path);
  // Two hundred more stations push the file well past the 512-byte limit set below.
  for (int i = 0; i < 200; ++i) project.MagData.push_back(tstation{1.0 * i, 1, 0, 0, 2, 1});
  // A disk that fills up during the write: files may grow to 512 bytes.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // SIGXFSZ is ignored, so passing the size limit makes the write fail with an error instead of
  // ending the test process. The old limit and handler are restored straight after the save.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const QString error = SaveProject(project, path, true, true, section.View(), {});
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(error.isEmpty());
  // The file on disk still holds its earlier bytes after the failed save.
  EXPECT_EQ(Read(path), before);
}

// --- damaged, hostile and unlucky files ---

bool NotesMention(const Project& project, const QStringList& words) {
  // The words may sit in different notes, because only the joined text is searched.
  const QString notes = project.FileNotes.join(u'\n');
  for (const QString& word : words) {
    if (!notes.contains(word)) return false;
  }
  return true;
}

// Observed values that large are refused (the rows are left out, see
// BadStationAndReliefRowsAreLeftOutWithTheirLine); weights are only shown.
TEST_F(ProjectFileTest, ValuesAtTheTopOfTheDoubleRangeKeepEveryColumn) {
  Project project;
  Section section;
  SmallProject(project, section);
  // The largest double, printed with 15 significant digits, becomes 1.79769313486232E+0308, which
  // is above the largest double. The row must still be kept and the value must come back within
  // 1e294.
  project.MagData[0].Weight = 1.7976931348623157e308;
  project.MagData[1].Weight = -1.7976931348623151e308;
  project.NormalField = 1.7976931348623157e308;
  ASSERT_TRUE(SaveProject(project, Path("top"), true, true, section.View(), {}).isEmpty());
  Project read;
  ASSERT_TRUE(ReadProjectFile(read, Path("top.igm")));
  ASSERT_EQ(read.MagData.size(), 2u) << read.FileNotes.join(u'\n').toStdString();
  EXPECT_NEAR(read.MagData[0].Weight, 1.7976931348623157e308, 1e294);
  EXPECT_NEAR(read.MagData[1].Weight, -1.7976931348623151e308, 1e294);
  // The value stays a value and the elevation an elevation.
  EXPECT_EQ(read.MagData[1].Observed, -0.0025);
  EXPECT_EQ(read.MagData[0].Elev, 2.0);
  EXPECT_TRUE(read.FileHasConfig);
  EXPECT_NEAR(read.NormalField, 1.7976931348623157e308, 1e294);
}

TEST_F(ProjectFileTest, AnInfiniteObservedValueIsAMissingValue) {
  Project project;
  // "inf" and "-Inf" in the observed column become NoValue, while the elevation and weight of the
  // same row are kept.
  ASSERT_TRUE(ReadProjectFile(project, Write("inf.igm", "start_d_mag\n0 inf -2 1\n10 -Inf -2 3\n"
                                                        "20 5 -2 1\nend_d_mag\n")));
  ASSERT_EQ(project.MagData.size(), 3u);
  EXPECT_TRUE(IsNoValue(project.MagData[0].Observed));
  EXPECT_TRUE(IsNoValue(project.MagData[1].Observed));
  EXPECT_EQ(project.MagData[1].Elev, -2.0);
  EXPECT_EQ(project.MagData[1].Weight, 3.0);
  EXPECT_EQ(project.MagData[2].Observed, 5.0);
}

TEST_F(ProjectFileTest, AnOversizedModelIsRefusedBeforeItsCellsAreMade) {
  // 28 KB: two node lines of 3000 numbers and no values, nine million
  // cells if they were padded.
  std::string nodes;
  // Two lines of 3000 nodes bound 2999 x 2999 = 8994001 cells, more than kMaxModelCells. The model
  // is therefore refused with a note naming the file and both numbers, and no cells are kept.
  for (int i = 0; i < 3000; ++i) nodes += std::to_string(i) + ' ';
  Project project;
  ASSERT_TRUE(ReadProjectFile(project, Write("huge.igm", "start_d_mag\n0 1 -2\n10 2 -2\nend_d_mag\n"
                                                          "mdl_descr\n" + nodes + "\n" + nodes + "\n")));
  EXPECT_FALSE(project.FileHasModel);
  EXPECT_TRUE(project.ModeValues[0].empty());
  EXPECT_TRUE(NotesMention(project, {QStringLiteral("huge.igm"), QStringLiteral("8994001 cells"),
                                     QString::number(kMaxModelCells)}))
      << project.FileNotes.join(u'\n').toStdString();

  // Nodes that bound no cells in order give way to the default mesh too.
  Project disordered;
  // "0 20 10" is not ascending, so the model is dropped and the note says so.
  ASSERT_TRUE(ReadProjectFile(disordered, Write("d.igm", "start_d_mag\n0 1 -2\nend_d_mag\n"
                                                          "mdl_descr\n0 20 10\n0 5\n")));
  EXPECT_FALSE(disordered.FileHasModel);
  EXPECT_TRUE(NotesMention(disordered, {QStringLiteral("ascending")}));

  // Equal neighbours (layers thinner than the file's short numbers, as a
  // save writes them) keep the model.
  Project thin;
  // Repeating 12.15 gives a layer of zero thickness, which is accepted, so all four z nodes stay.
  ASSERT_TRUE(ReadProjectFile(thin, Write("thin.igm", "start_d_mag\n0 1 -2\nend_d_mag\n"
                                                      "mdl_descr\n0 10 20\n0 12.15 12.15 20\n")));
  EXPECT_TRUE(thin.FileHasModel);
  EXPECT_EQ(thin.FileZNodes.size(), 4u);
}

TEST_F(ProjectFileTest, ASetOfTooManyStationsIsRefusedWithTheReason) {
  // The bound follows this machine's memory: the matrices of the set's
  // inversion fit half of it.
  const long long most = MaxStationsPerSet();
  EXPECT_EQ(most, MaxStationsFor(PhysicalMemoryBytes()));
  std::string rows;
  // i runs from 0 to most inclusive, which is one row more than allowed.
  for (long long i = 0; i <= most; ++i) rows += std::to_string(i) + " 1 -2\n";
  Project project;
  QString failure;
  EXPECT_FALSE(ReadProjectFile(project, Write("many.igm", "start_d_mag\n" + rows + "end_d_mag\n"),
                               &failure));
  // The message names the bound and the physical memory in the form MegabytesText gives.
  EXPECT_TRUE(failure.contains(QString::number(most))) << failure.toStdString();
  EXPECT_TRUE(failure.contains(QString::fromStdString(MegabytesText(static_cast<double>(PhysicalMemoryBytes())))))
      << failure.toStdString();
  EXPECT_TRUE(project.MagData.empty());

  // Beside a set of sensible size the project opens, and says what it left.
  ASSERT_TRUE(ReadProjectFile(project, Write("both.igm", "start_d_mag\n" + rows + "end_d_mag\n"
                                                          "start_d_grav\n0 1 -2\n5 1 -2\nend_d_grav\n")));
  EXPECT_FALSE(project.HasMag);
  EXPECT_TRUE(project.HasGrav);
  EXPECT_TRUE(NotesMention(project, {QStringLiteral("magnetic data"), QStringLiteral("both.igm")}));

  // Column data alike.
  std::string columns = "dist mag\n";
  // Column data with one row too many is refused in the same way.
  for (long long i = 0; i <= most; ++i) columns += std::to_string(i) + " 1\n";
  EXPECT_FALSE(ReadProjectFile(project, Write("many.dat", columns), &failure));
  EXPECT_TRUE(failure.contains(QString::number(most))) << failure.toStdString();
}

TEST_F(ProjectFileTest, ABlockCutOffBeforeItsEndTagIsNamed) {
  const std::string mag = "start_d_mag\n0 1 122\n10 2 121\nend_d_mag\n";
  const struct {
    const char* name;
    std::string text;
    QStringList mentioned;
  } cases[] = {
      {"relief.igm", mag + "start_topo\n0 120\n10 119\n",
       {QStringLiteral("relief block"), QStringLiteral("end_topo")}},
      {"data.igm", "start_d_mag\n0 1 -2\n10 2 -2\nstart_config\n90 0 0 50000\nend_config\n",
       {QStringLiteral("magnetic data block"), QStringLiteral("end_d_mag")}},
      {"config.igm", mag + "start_config\n90 0 0 50000\n",
       {QStringLiteral("configuration block"), QStringLiteral("end_config")}},
      {"model.igm", mag + "mdl_descr\n0 5 10\n0 1 2 3\n-100 100 0 1\n1 2 3\n",
       {QStringLiteral("model block"), QStringLiteral("ends before")}},
  };
  // Each file stops short of an end tag, yet it still loads. A note names the block, the missing
  // tag (or "ends before" for the model) and the file. In the data case, start_config arrives
  // before end_d_mag.
  for (const auto& c : cases) {
    Project project;
    ASSERT_TRUE(ReadProjectFile(project, Write(c.name, c.text))) << c.name;
    EXPECT_TRUE(NotesMention(project, QStringList(c.mentioned) << QString::fromLatin1(c.name)))
        << c.name << ": " << project.FileNotes.join(u'\n').toStdString();
  }
}

TEST_F(ProjectFileTest, StationsPutBelowTheGroundAreReported) {
  // Without its relief the elevations of 122 m read as depths of 122 m.
  Project cut;
  // The relief without end_topo is not used, so the elevations 122 and 121 are read as depths.
  // Both stations then sit below the ground, which a note reports.
  ASSERT_TRUE(ReadProjectFile(cut, Write("cut.igm", "start_d_mag\n0 1 122\n10 2 121\nend_d_mag\n"
                                                    "start_topo\n0 120\n10 119\n")));
  EXPECT_TRUE(NotesMention(cut, {QStringLiteral("2 of the stations"), QStringLiteral("below the ground")}));

  // Stations above a whole relief say nothing.
  Project whole;
  ASSERT_TRUE(ReadProjectFile(whole, Write("whole.igm", "start_d_mag\n0 1 122\n10 2 121\nend_d_mag\n"
                                                        "start_topo\n0 120\n10 119\nend_topo\n")));
  // With end_topo present, the same stations are above the relief and no note is written.
  EXPECT_TRUE(whole.FileNotes.isEmpty()) << whole.FileNotes.join(u'\n').toStdString();
}

// Three stations on elevations 2 m above a relief rising from 100 m at
// x = 0 to 120 m at x = 100 and falling to 110 m at x = 200.
std::string ReliefProject(const std::string& stationRows, const std::string& reliefRows) {
  return "start_d_mag\n0 1 102 1\n" + stationRows + "200 3 112 1\nend_d_mag\nstart_topo\n" + reliefRows +
         "end_topo\nstart_config\n90 0 0 50000\nend_config\n";
}

TEST_F(ProjectFileTest, ReliefRowsInAnyOrderGiveTheSameGround) {
  const struct {
    const char* name;
    std::string relief;
  } cases[] = {
      {"ascending", "0 100\n100 120\n200 110\n"},
      {"descending", "200 110\n100 120\n0 100\n"},
      {"shuffled", "100 120\n200 110\n0 100\n"},
  };
  for (const auto& c : cases) {
    Project project;
    // Relief rows are sorted by x, so every order gives the same points and depths. With a top of
    // 120, 102 at x = 0 gives 18, 122 at x = 100 gives -2 and 112 at x = 200 gives 8.
    ASSERT_TRUE(ReadProjectFile(project, Write("order.igm", ReliefProject("100 2 122 1\n", c.relief)))) << c.name;
    EXPECT_TRUE(project.FileNotes.isEmpty()) << c.name << ": " << project.FileNotes.join(u'\n').toStdString();
    EXPECT_EQ(project.ReliefPoints, (arofcomplexM{TComplexD{0, 100}, TComplexD{100, 120}, TComplexD{200, 110}}))
        << c.name;
    EXPECT_EQ(project.ReliefXs, (arofdoubleM{0, 100, 200})) << c.name;
    EXPECT_EQ(project.ReliefZs, (arofdoubleM{100, 120, 110})) << c.name;
    // Every station 2 m above the ground: the heights are elevations.
    ASSERT_EQ(project.MagData.size(), 3u) << c.name;
    EXPECT_DOUBLE_EQ(project.MagData[0].Depth, 18.0) << c.name;
    EXPECT_DOUBLE_EQ(project.MagData[1].Depth, -2.0) << c.name;
    EXPECT_DOUBLE_EQ(project.MagData[2].Depth, 8.0) << c.name;
  }
}

// A row the computation cannot use is left out whole, with its line; the
// other rows keep their meaning (the heights stay elevations).
TEST_F(ProjectFileTest, BadStationAndReliefRowsAreLeftOutWithTheirLine) {
  const char* goodStation = "100 2 122 1\n";
  const char* goodRelief = "0 100\n100 120\n200 110\n";
  const struct {
    const char* name;
    std::string stations;
    std::string relief;
    QStringList mentioned;
  } cases[] = {
      {"word", "100 abc 155.83 1\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("\"abc\" is not a number")}},
      {"nan x", "nan 2 122 1\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("x is not a number")}},
      {"far x", "1e300 2 122 1\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("x 1")}},
      {"huge value", "100 1e300 122 1\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("misfit")}},
      {"nan height", "100 2 nan 1\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("height is not")}},
      {"short", "100 2\n", goodRelief, {QStringLiteral("line 3"), QStringLiteral("3 are needed")}},
      {"nan relief", goodStation, "0 100\n50 nan\n100 120\n200 110\n",
       {QStringLiteral("relief"), QStringLiteral("line 8"), QStringLiteral("elevation is not")}},
      {"relief word", goodStation, "0 100\nx50 150\n100 120\n200 110\n",
       {QStringLiteral("relief"), QStringLiteral("line 8"), QStringLiteral("\"x50\"")}},
      {"far relief", goodStation, "0 100\n100 120\n1e300 500\n200 110\n",
       {QStringLiteral("relief"), QStringLiteral("line 9")}},
  };
  for (const auto& c : cases) {
    Project project;
    ASSERT_TRUE(ReadProjectFile(project, Write("bad.igm", ReliefProject(c.stations, c.relief)))) << c.name;
    EXPECT_TRUE(NotesMention(project, QStringList(c.mentioned) << QStringLiteral("bad.igm")
                                                               << QStringLiteral("left out")))
        << c.name << ": " << project.FileNotes.join(u'\n').toStdString();
    EXPECT_EQ(project.ReliefPoints.size(), 3u) << c.name;
    // Only the station cases lose a row.
    const int stations = c.stations == goodStation ? 3 : 2;
    ASSERT_EQ(project.MagData.size(), static_cast<std::size_t>(stations)) << c.name;
    for (const tstation& s : project.MagData) {
      // Each remaining height is still an elevation under the top of 120.
      EXPECT_DOUBLE_EQ(s.Depth, 120.0 - s.Elev) << c.name << " x = " << s.X;
    }
  }
}

TEST_F(ProjectFileTest, BadColumnDataRowsAreLeftOutWithTheirLine) {
  Project project;
  ASSERT_TRUE(ReadProjectFile(project, Write("bad.dat", "name dist mag\nA 0 1\nB 10 x2\nC nan 3\nD 30 4\n")));
  ASSERT_EQ(project.MagData.size(), 2u);
  // The columns are those the header names, a station's name before them.
  EXPECT_EQ(project.MagData[1].X, 30.0);
  EXPECT_EQ(project.MagData[1].Observed, 4.0);
  EXPECT_TRUE(NotesMention(project, {QStringLiteral("bad.dat"), QStringLiteral("2 rows"), QStringLiteral("line 3"),
                                     QStringLiteral("\"x2\""), QStringLiteral("line 4")}))
      << project.FileNotes.join(u'\n').toStdString();
}

TEST_F(ProjectFileTest, HeightsTakenAsDepthsAreSaidWithTheStationThatDecided) {
  Project project;
  // The middle station's 5 lies under the ground of 120 at x = 100, so all heights read as depths
  // and the note names that station's position.
  ASSERT_TRUE(ReadProjectFile(project, Write("depths.igm", ReliefProject("100 2 5 1\n", "0 100\n100 120\n200 110\n"))));
  EXPECT_EQ(project.MagData[1].Depth, 5.0);
  EXPECT_TRUE(NotesMention(project, {QStringLiteral("depths.igm"), QStringLiteral("taken as depths"),
                                     QStringLiteral("x = 100 m")}))
      << project.FileNotes.join(u'\n').toStdString();
}

// Whether stations at one position can be computed depends on the mesh
// the window gives them (the mesh constructor may build one around them):
// the window says it then, not the reader.
TEST_F(ProjectFileTest, ASingleStationPositionIsLeftToTheMeshItGets) {
  Project project;
  // A single station position is accepted without a note.
  ASSERT_TRUE(LoadProjectData(project, Write("one.igm", "start_d_grav\n5 1 -0.5 1\nend_d_grav\n"), false));
  EXPECT_EQ(project.XPositions.size(), 1u);
  EXPECT_FALSE(NotesMention(project, {QStringLiteral("at least two station")}));
}

TEST_F(ProjectFileTest, AFileThatCannotBeOpenedSaysWhy) {
  // A directory named like a project file triggers the folder message.
  QDir(dir.path()).mkdir(QStringLiteral("folder.igm"));
  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {Path("missing.igm"), "does not exist"},
      {Path("folder.igm"), "folder"},
      {Write("empty.igm", ""), "empty"},
      {Write("junk.igm", std::string("start_d_mag\n0 1 2\0\x01\x02\xff", 18)), "not a text file"},
      {Write("text.igm", "just a letter\n"), "start_d_mag"},
      {Write("text.dat", "just a letter\n"), "dis"},
  };
  // The junk file is written with an explicit length of 18 bytes, so its NUL and 0xff bytes reach
  // the disk. An .igm file without start_d_mag and a .dat file without a dist column each name
  // what they lack.
  for (const auto& c : cases) {
    Project project;
    QString failure;
    EXPECT_FALSE(ReadProjectFile(project, c.path, &failure)) << c.reason;
    EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
  }
}

}  // namespace
}  // namespace halvex
