/*
 * Checks SummarizeCells and SmoothCells on small grids written into layer 0 of a RecordingSection.
 * SummarizeCells puts cells into value classes, joins edge-adjacent cells of the same class into
 * blocks, and gives each block its mean; SmoothCells averages each cell with the neighbours that
 * exist. Both work in linear or logarithmic value space, and the logarithmic results come out as
 * geometric means. Each test installs a grid through the fixture, runs one function into result_,
 * and compares the result row by row with a grid written like the input.
 */
#include "views/dialogs/cell_summarization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/errors.h"
#include "views/section_fixtures.h"

namespace halvex {
namespace {

using test::Nodes;

// A section whose layer 0 is Values, given row by row (rows[row][column]).
class SummarizationTest : public ::testing::Test {
 protected:
  // Cell edges are 10 units apart in x and 5 in z, so n values need n + 1 nodes. Values are stored
  // column-major as FLayers[0][column][row]. rows must be non-empty and every row at least as long
  // as the first.
  void Install(const std::vector<std::vector<double>>& rows) {
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = static_cast<int>(rows[0].size());
    arofdoubleM x;
    arofdoubleM z;
    for (int i = 0; i <= columnCount; ++i) x.push_back(10.0 * i);
    for (int j = 0; j <= rowCount; ++j) z.push_back(5.0 * j);
    section_.InitModel(x, z, 1.0, arofcomplexM{});
    for (int j = 0; j < rowCount; ++j) {
      for (int i = 0; i < columnCount; ++i) section_.FLayers[0][i][j] = rows[j][i];
    }
  }
  // Result as rows[row][column], for comparisons written like the input.
  static std::vector<std::vector<double>> Rows(const ararofdoubleM& grid) {
    // Turns the column-major grid back into rows; every column must be as long as column 0.
    std::vector<std::vector<double>> rows(grid[0].size(), std::vector<double>(grid.size()));
    for (int i = 0; i < grid.Length(); ++i) {
      for (int j = 0; j < grid[i].Length(); ++j) rows[j][i] = grid[i][j];
    }
    return rows;
  }
  static void ExpectNear(const std::vector<std::vector<double>>& actual,
                         const std::vector<std::vector<double>>& expected) {
    // ASSERT returns from the helper on a size mismatch, so no element outside the shorter grid is
    // read.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t j = 0; j < actual.size(); ++j) {
      ASSERT_EQ(actual[j].size(), expected[j].size());
      for (size_t i = 0; i < actual[j].size(); ++i) {
        EXPECT_NEAR(actual[j][i], expected[j][i], 1e-9) << "row " << j << " column " << i;
      }
    }
  }

  test::RecordingSection section_;
  // Shared by consecutive calls within a test; each call overwrites it.
  ararofdoubleM result_;
};

// The step is (9 - 1) / 2 = 4. So 1 and 1.2 form one block with mean 1.1, 5 and 5.1 form another
// with mean 5.05, and 9 stands alone.
TEST_F(SummarizationTest, LinearClassesBecomeBlocksOfTheirMean) {
  Install({{1, 1.2, 5, 5.1, 9}});
  SummarizeCells(ValueSpace::Linear, section_, 2, 1, 9, 0, 0, result_);
  ExpectNear(Rows(result_), {{1.1, 1.1, 5.05, 5.05, 9}});
}

TEST_F(SummarizationTest, CellsTouchingOnlyAtACornerFormSeparateBlocks) {
  Install({{1, 9}, {9, 3}});
  SummarizeCells(ValueSpace::Linear, section_, 2, 1, 9, 0, 0, result_);
  // 1 and 3 share class 0 but only a corner: each keeps its own value.
  ExpectNear(Rows(result_), {{1, 9}, {9, 3}});
}

TEST_F(SummarizationTest, LogarithmicBlockTakesTheGeometricMean) {
  Install({{1, 100}});
  // Step ln 100 / 0.5: ln 1 and ln 100 fall in class 0 (0.5 rounds to 0).
  SummarizeCells(ValueSpace::Logarithmic, section_, 0.5, 1, 100, 0, 0, result_);
  // One block: the geometric mean of 1 and 100 is 10.
  ExpectNear(Rows(result_), {{10, 10}});
  // Step ln 100: classes 0 and 1, each cell its own block.
  SummarizeCells(ValueSpace::Logarithmic, section_, 1, 1, 100, 0, 0, result_);
  ExpectNear(Rows(result_), {{1, 100}});
}

TEST_F(SummarizationTest, RowsAboveTheStartLayerKeepTheirValuesButCountInTheMeans) {
  // Step 7: 2/7 and 3/7 round to class 0, 9/7 to class 1.
  Install({{2, 2}, {3, 3}, {9, 9}});
  SummarizeCells(ValueSpace::Linear, section_, 1, 2, 9, 0, 2, result_);
  // Rows 0 and 1 are kept, and row 2 is a block of its own class, so its mean is 9.
  ExpectNear(Rows(result_), {{2, 2}, {3, 3}, {9, 9}});
  // One class throughout: the block's mean 2 includes the two kept rows.
  Install({{2, 2}, {3, 3}, {1, 1}});
  SummarizeCells(ValueSpace::Linear, section_, 1, 2, 9, 0, 2, result_);
  ExpectNear(Rows(result_), {{2, 2}, {3, 3}, {2, 2}});
}

TEST_F(SummarizationTest, ValueThatIsNoNumberInItsSpaceRaisesInsteadOfWritingGarbage) {
  // A logarithmic space cannot take -1, and the call must throw OverflowError rather than fill the
  // result with non-numbers.
  Install({{-1, 10}});
  EXPECT_THROW(SummarizeCells(ValueSpace::Logarithmic, section_, 2, 1, 10, 0, 0, result_),
               OverflowError);
}

TEST_F(SummarizationTest, SmoothingAveragesOverTheNeighboursThatExist) {
  Install({{0, 0, 0}, {0, 15, 0}, {0, 0, 0}});
  SmoothCells(3, ValueSpace::Linear, 0, section_, result_);
  // Corners see no 15 (3 cells), edge middles 15 over 4, centre 15 over 5.
  ExpectNear(Rows(result_), {{0, 3.75, 0}, {3.75, 3, 3.75}, {0, 3.75, 0}});
  // End layer 1 smooths row 0 only; the rows below are copied as they were.
  SmoothCells(1, ValueSpace::Linear, 0, section_, result_);
  ExpectNear(Rows(result_), {{0, 3.75, 0}, {0, 15, 0}, {0, 0, 0}});
}

TEST_F(SummarizationTest, SmoothingOneColumnUsesTheVerticalNeighboursOnly) {
  // At the ends: (3 + 6) / 2 = 4.5 and (6 + 9) / 2 = 7.5. In the middle: (3 + 6 + 9) / 3 = 6.
  Install({{3}, {6}, {9}});
  SmoothCells(3, ValueSpace::Linear, 0, section_, result_);
  ExpectNear(Rows(result_), {{4.5}, {6}, {7.5}});
}

TEST_F(SummarizationTest, EndLayerZeroLeavesTheModelInEverySpace) {
  Install({{0.5, -3}, {20, 7}});
  for (int mode : {ValueSpace::Linear, ValueSpace::SignedLogarithmic}) {
    // No row is smoothed. Values pass in and out of the signed logarithm, so they are compared
    // within a tolerance.
    SmoothCells(0, mode, 0.1, section_, result_);
    ExpectNear(Rows(result_), {{0.5, -3}, {20, 7}});
  }
  SmoothCells(0, ValueSpace::Linear, 0, section_, result_);
  EXPECT_EQ(result_, section_.FLayers[0]);  // exactly, in the linear space
}

TEST_F(SummarizationTest, LogarithmicSmoothingAveragesLogarithms) {
  Install({{1, 100}});
  // The mean of ln 1 and ln 100 is ln 10, so both cells become 10.
  SmoothCells(1, ValueSpace::Logarithmic, 0, section_, result_);
  ExpectNear(Rows(result_), {{10, 10}});
}

}  // namespace
}  // namespace halvex
