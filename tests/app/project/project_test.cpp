/*
 * Checks how Project keeps its section data. The station positions of the magnetic and gravity
 * sets are merged into one sorted XPositions list. A clear drops observations and file state but
 * keeps model grids and settings. Each mode gets its own copy of model values, limits and scale,
 * and slot 1 is the one kGravityMode writes. ExchangeModeCells is checked as a free function on
 * plain arrays, including a partner array that is too short.
 */
#include "app/project/project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/errors.h"

namespace halvex {
namespace {

// Each position becomes a station whose other fields are zero except the last, which is one; only
// the positions matter to these tests.
tdata Stations(const std::vector<double>& positions) {
  tdata data;
  for (double x : positions) data.push_back(tstation{x, 0, 0, 0, 0, 1});
  return data;
}

TEST(ProjectXPositions, MergesNearbyStationsOfBothSetsAndSorts) {
  const struct {
    std::vector<double> mag, grav, expected;
  } cases[] = {
      {{100.0, 100.0 + 5e-9}, {}, {100.0}},
      {{100.0}, {100.0 + 5e-9}, {100.0}},
      // 100 + 1e-8 is stored 9.99999e-9 above 100, so it merges; the
      // next double past the tolerance does not.
      {{100.0, 100.0 + 1e-8}, {}, {100.0}},
      {{100.0, 100.0 + 1.001e-8}, {}, {100.0, 100.0 + 1.001e-8}},
      {{300.0, 100.0}, {200.0, 100.0, 300.0}, {100.0, 200.0, 300.0}},
      // The first station taken wins: the third lies 1.2e-8 from it.
      {{100.0, 100.0 + 0.6e-8, 100.0 + 1.2e-8}, {}, {100.0, 100.0 + 1.2e-8}},
      {{}, {}, {}},
      // A position that is not a number has no place on the profile.
      {{std::nan(""), 200.0, 100.0}, {std::nan("")}, {100.0, 200.0}},
  };
  // A fresh Project for each case, so the positions of one case never carry into the next.
  for (const auto& c : cases) {
    Project project;
    project.MagData = Stations(c.mag);
    project.GravData = Stations(c.grav);
    project.BuildXPositions();
    EXPECT_EQ(project.XPositions.vector(), c.expected);
  }
}

TEST(ProjectClear, EmptiesObservationsButKeepsModelGeometryAndSettings) {
  Project project;
  project.MagData = Stations({1.0});
  project.ReliefPoints.push_back(TComplexD{0, 5});
  project.HasRelief = project.HasObserved = project.ProjectReady = true;
  project.CurrentFile = QStringLiteral("a.igm");
  project.ModeValues[0] = ararofdoubleM{arofdoubleM{0.5}};
  project.Inclination = 60;
  project.DampingFac = 0.02;
  project.ClearProject();
  EXPECT_TRUE(project.MagData.empty());
  EXPECT_TRUE(project.ReliefPoints.empty());
  EXPECT_FALSE(project.HasRelief || project.HasObserved || project.ProjectReady);
  EXPECT_TRUE(project.CurrentFile.isEmpty());
  // The one stored model survives the clear, and so do the settings checked below.
  EXPECT_EQ(project.ModeValues[0].size(), 1u);
  EXPECT_EQ(project.Inclination, 60);
  EXPECT_EQ(project.DampingFac, 0.02);
}

TEST(ProjectModeCopies, StoredModelsShareNothingWithTheSection) {
  Project project;
  ararofdoubleM values{arofdoubleM{1.0, 2.0}};
  ararofcomplexM limits{arofcomplexM{TComplexD{0, 1}, TComplexD{}}};
  project.StoreModeModel(kGravityMode, values, limits);
  // Changing the caller's arrays after the store must not reach the copy stored in slot 1.
  values[0][0] = 9.0;
  limits[0][0].im = 9.0;
  EXPECT_EQ(project.ModeValues[1][0][0], 1.0);
  EXPECT_EQ(project.ModeLimits[1][0][0].im, 1.0);

  // Recording the gravity scale fills slot 1 in argument order and leaves slot 0 at its defaults.
  project.RecordModeScale(kGravityMode, -5, 5, 0.1, 2.0);
  EXPECT_EQ(project.ModeScale[1].vector(), (std::vector<double>{-5, 5, 0.1, 2.0}));
  EXPECT_EQ(project.ModeScale[0][3], 2.0);  // the stretch is one for both modes
  EXPECT_EQ(project.ModeScale[0][0], -100.0);
}

TEST(ProjectModeCopies, ExchangeSwapsEveryCellAndNeverReadsPastTheOtherArrays) {
  ararofdoubleM values{arofdoubleM{1, 2}, arofdoubleM{3, 4}};
  ararofcomplexM limits{arofcomplexM(2), arofcomplexM{TComplexD{1, 2}, TComplexD{}}};
  ararofdoubleM other{arofdoubleM{5, 6}, arofdoubleM{7, 8}};
  ararofcomplexM otherLimits{arofcomplexM(2), arofcomplexM(2)};
  ExchangeModeCells(values, limits, other, otherLimits);
  EXPECT_EQ(values, (ararofdoubleM{arofdoubleM{5, 6}, arofdoubleM{7, 8}}));
  EXPECT_EQ(other, (ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{3, 4}}));
  EXPECT_EQ(otherLimits[1][0], (TComplexD{1, 2}));

  // One row against two: the exchange throws IndexError instead of reading a row that is not
  // there.
  ararofdoubleM shortOther{arofdoubleM{0, 0}};
  EXPECT_THROW(ExchangeModeCells(values, limits, shortOther, otherLimits), IndexError);
}

}  // namespace
}  // namespace halvex
