/*
 * Tests check the array helpers on small hand-worked cases: packing numbers into pairs, fills,
 * deep copies, deletion by index, extremes and counts that skip NoValue and NaN, the robust
 * centre, swaps and exp. RobustCentre is also compared with RescanCentre, a direct restatement of
 * its passes, on seeded random inputs of small integers and heavy-tailed reals mixed with NoValue.
 */
#include "engine/base/array_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/base/no_value.h"

namespace halvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PairConversions, FlatToPointsAndBack) {
  // Consecutive elements become one point each, so the odd last element 5 is dropped and a single
  // element gives no points.
  EXPECT_EQ(FlatToPoints(arofdoubleM{1, 2, 3, 4, 5}), (arofcomplexM{{1, 2}, {3, 4}}));
  EXPECT_EQ(PointsToFlat(arofcomplexM{{1, 2}, {3, 4}}), (arofdoubleM{1, 2, 3, 4}));
  EXPECT_TRUE(FlatToPoints(arofdoubleM{7}).empty());
}

TEST(Fills, SetEveryElementAndKeepTheLengths) {
  ararofdoubleM model{arofdoubleM{1, 2}, arofdoubleM{}, arofdoubleM{3}};
  FillDouble2D(model, -1);
  EXPECT_EQ(model, (ararofdoubleM{arofdoubleM{-1, -1}, arofdoubleM{}, arofdoubleM{-1}}));
  arofboolM flags(3);
  FillBool(flags, 1);
  EXPECT_EQ(flags, (arofboolM{1, 1, 1}));
  arofcomplexM limits(2);
  FillComplex(limits, {0, 5});
  EXPECT_EQ(limits, (arofcomplexM{{0, 5}, {0, 5}}));
}

TEST(Copies, AreIndependentOfTheSource) {
  const ararofdoubleM source{arofdoubleM{1, 2}, arofdoubleM{3}};
  ararofdoubleM copy = CopyDoubles2D(source);
  copy[1][0] = 99;
  EXPECT_EQ(source[1][0], 3);
  const ararofcomplexM limits{arofcomplexM{{0, 1}}};
  ararofcomplexM limitsCopy = CopyComplex2D(limits);
  limitsCopy[0][0].im = 7;
  EXPECT_EQ(limits[0][0].im, 1);
  arofintM ints = CopyInts(arofintM{4, 5});
  EXPECT_EQ(ints, (arofintM{4, 5}));
}

TEST(DeleteAt, RemovesOneElementAndAnIndexPastTheEndRemovesTheLast) {
  EXPECT_EQ(DeleteDoubleAt(arofdoubleM{1, 2, 3}, 0), (arofdoubleM{2, 3}));
  EXPECT_EQ(DeleteDoubleAt(arofdoubleM{1, 2, 3}, 1), (arofdoubleM{1, 3}));
  // Index 7 lies past the end of three elements, so the last one goes; an empty array or a
  // negative index raises IndexError instead.
  EXPECT_EQ(DeleteDoubleAt(arofdoubleM{1, 2, 3}, 7), (arofdoubleM{1, 2}));
  EXPECT_EQ(DeleteBoolAt(arofboolM{1, 0, 2}, 2), (arofboolM{1, 0}));
  EXPECT_THROW(DeleteDoubleAt(arofdoubleM{}, 0), IndexError);
  EXPECT_THROW(DeleteBoolAt(arofboolM{1}, -1), IndexError);
}

TEST(Extremes, SkipNoValueAndNaNAndFallBackToTheSentinels) {
  // With no usable value, MaxOfArray returns the -1e20 sentinel and MinOfArray returns 1e20.
  EXPECT_EQ(MaxOfArray(arofdoubleM{NoValue, NoValue}), -1e20);
  EXPECT_EQ(MinOfArray(arofdoubleM{}), 1e20);
  EXPECT_EQ(MaxOfArray(arofdoubleM{NoValue, -3, 7}), 7);
  EXPECT_EQ(MinOfArray(arofdoubleM{kNaN, 4, -3, NoValue}), -3);
  EXPECT_EQ(MaxOfArray(arofdoubleM{-3, kNaN}), -3);
  // Element 0 is taken as it is; later ones must beat the sentinel.
  EXPECT_EQ(MaxOfArray(arofdoubleM{-1e30, -1e25}), -1e25);
  // NoValue at element 0 is skipped, so -1e30 is compared with the -1e20 sentinel, loses, and the
  // sentinel is returned.
  EXPECT_EQ(MaxOfArray(arofdoubleM{NoValue, -1e30}), -1e20);
  const ararofdoubleM model{arofdoubleM{1, NoValue}, arofdoubleM{}, arofdoubleM{-4, 9}};
  EXPECT_EQ(MaxOfArray2D(model), 9);
  EXPECT_EQ(MinOfArray2D(model), -4);
  EXPECT_EQ(MaxOfArray2D(ararofdoubleM{}), -1e20);
  EXPECT_EQ(MinOfArray2D(ararofdoubleM{arofdoubleM{NoValue}}), 1e20);
}

TEST(CountValues, CountsAllButNoValue) {
  // NaN is left out of the count as well as NoValue, so only 1 and 2 count.
  EXPECT_EQ(CountValues(arofdoubleM{NoValue, 1, 2, kNaN}), 2);
  EXPECT_EQ(CountValues(arofdoubleM{}), 0);
}

TEST(RobustCentre, DropsOutliersButKeepsAMajority) {
  EXPECT_EQ(RobustCentre(arofdoubleM{NoValue, NoValue}), NoValue);
  EXPECT_EQ(RobustCentre(arofdoubleM{}), NoValue);
  EXPECT_EQ(RobustCentre(arofdoubleM{4, 4, 4}), 4);
  EXPECT_EQ(RobustCentre(arofdoubleM{5}), 5);
  // Two values allow (2 - 1) / 2 = 0 drops, so the plain mean 3 is returned.
  EXPECT_EQ(RobustCentre(arofdoubleM{2, 4}), 3);  // no majority left after a drop
  // Five values allow 2 drops: the mean 208 puts 1000 farthest, it goes, and the four 10s then
  // have no value farther than 0 from their mean.
  EXPECT_DOUBLE_EQ(RobustCentre(arofdoubleM{10, 10, 1000, 10, NoValue, 10}), 10);
  // Two outliers of five go; the three central values stay.
  EXPECT_DOUBLE_EQ(RobustCentre(arofdoubleM{-500, 1, 2, 3, 800}), 2);
}

// The passes as written down: rescan the values in use for their mean and
// drop the first one farthest from it, at most (count - 1) / 2 times.
double RescanCentre(const arofdoubleM& values) {
  std::vector<bool> inUse(values.size(), true);
  // At most (count - 1) / 2 drops leaves a majority: five values allow two, leaving three.
  int dropsLeft = (CountValues(values) - 1) / 2;
  while (true) {
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (inUse[i] && !IsNoValue(values[i])) {
        sum += values[i];
        ++n;
      }
    }
    // Reached on an empty input or one that is all NoValue, matching RobustCentre's NoValue there.
    if (n == 0) return NoValue;
    const double mean = sum / n;
    if (n < 2 || dropsLeft == 0) return mean;
    double distance = 0;
    int farthest = -1;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The strict comparison keeps the first of equally distant values, so ties drop the earliest
      // in input order; if every value equals the mean, none qualifies and farthest stays -1.
      if (inUse[i] && !IsNoValue(values[i]) && std::fabs(values[i] - mean) > distance) {
        distance = std::fabs(values[i] - mean);
        farthest = static_cast<int>(i);
      }
    }
    if (farthest < 0) return mean;
    inUse[static_cast<std::size_t>(farthest)] = false;
    --dropsLeft;
  }
}

// Small integers give exact means and many ties between the smallest and
// the largest value, where the first in the input must go; wide reals give
// long runs of drops from one side.
TEST(RobustCentre, EqualsThePassesOfARescanOnTiesAndOutliers) {
  // A fixed seed makes every trial repeatable.
  std::mt19937 random(7);
  struct Case {
    int count;
    int spread;  // 0: reals with heavy tails
  };
  for (const Case c : {Case{2, 2}, Case{3, 3}, Case{6, 2}, Case{9, 4}, Case{40, 3}, Case{101, 10}, Case{300, 0},
                       Case{1001, 0}}) {
    for (int trial = 0; trial < 40; ++trial) {
      arofdoubleM values;
      for (int i = 0; i < c.count; ++i) {
        if (c.spread > 0) {
          values.push_back(static_cast<double>(std::uniform_int_distribution<int>(0, c.spread)(random)));
        } else {
          const double u = std::uniform_real_distribution<double>(-1, 1)(random);
          // Cubing u in (-1, 1) crowds values near 3 but leaves tails reaching about ±1e4.
          values.push_back(u * u * u * 1e4 + 3);
        }
        // NoValue is inserted after the elements with index 5, 22, 39 and so on, so only cases of
        // six or more values contain one.
        if (i % 17 == 5) values.push_back(NoValue);
      }
      const double expected = RescanCentre(values);
      // The tolerance is relative, with a floor of 1e-9 for centres near zero, leaving room for a
      // different order of summation.
      EXPECT_NEAR(RobustCentre(values), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
          << "count " << c.count << " spread " << c.spread << " trial " << trial;
    }
  }
}

TEST(Swaps, ExchangeInPlace) {
  double a = 1, b = 2;
  SwapDouble(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  int i = 3, j = 4;
  SwapInt(i, j);
  EXPECT_EQ(i, 4);
  TComplexD p{1, 2}, q{3, 4};
  SwapComplex(p, q);
  EXPECT_EQ(p, (TComplexD{3, 4}));
  EXPECT_EQ(q, (TComplexD{1, 2}));
}

TEST(ExpArray, RaisesEToEachElementAndOverflowsToInfinity) {
  const arofdoubleM result = ExpArray(arofdoubleM{0, 1, 1000});
  EXPECT_EQ(result[0], 1);
  EXPECT_DOUBLE_EQ(result[1], std::exp(1.0));
  EXPECT_TRUE(std::isinf(result[2]));
}

}  // namespace
}  // namespace halvex
