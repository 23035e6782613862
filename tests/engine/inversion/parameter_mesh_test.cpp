/*
 * Checks how ParameterMesh numbers the free cells of a mesh as inversion parameters.
 * BuildParameterMesh runs first: it cuts row groups into blocks of a merge width or, in the Blocks
 * style, joins touching cells of equal value, and fills ParamCount, CellParam, ParamCells,
 * ParamArea and the active lists. AverageParameterCells and the Gather methods then read that
 * numbering. Fixture helpers mark (column, row) cells as fixed and read the numbering as a
 * row-by-row grid, where -1 marks a cell with no parameter.
 */
#include "engine/inversion/parameter_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "engine/base/no_value.h"
#include "engine/parameter_mesh_fixture.h"

namespace halvex {
namespace {

using testing::Cell;
using testing::CellGrid;
using testing::Fix;
using testing::Grid;
using testing::MeshFromRows;
using testing::RowGroupsOf;
using testing::UnitMesh;

// One row-group scenario: each row gets a (merge width, group id) pair, the listed (column, row)
// cells are fixed, and the expected grid holds each cell's parameter number, row by row.
struct RowGroupCase {
  const char* name;
  int columns;
  std::vector<std::pair<int, int>> rowGroups;  // (merge width, group id) per row
  std::vector<Cell> fixed;
  Grid expected;
};

class RowGroupParameters : public ::testing::TestWithParam<RowGroupCase> {};

// In "TwoGroupsOfWidthsTwoAndThree", rows 0-1 cut five columns into blocks of 2, 2 and 1, numbered
// 0, 1 and 2. Row 2 starts a new group cut into 3 and 2, numbered 3 and 4. Each block spans every
// row of its group.
TEST_P(RowGroupParameters, NumberBlocksGroupByGroupWithoutGaps) {
  const RowGroupCase& c = GetParam();
  ParameterMesh mesh = UnitMesh(c.columns, static_cast<int>(c.rowGroups.size()));
  mesh.RowGroups = RowGroupsOf(c.rowGroups);
  Fix(mesh, c.fixed);
  mesh.BuildParameterMesh();
  EXPECT_EQ(CellGrid(mesh), c.expected);
  // Starting at -1 makes a grid with no numbered cell expect ParamCount 0, and comparing with
  // largest + 1 shows the numbers leave no gap.
  int largest = -1;
  for (const auto& row : c.expected)
    for (int p : row) largest = std::max(largest, p);
  EXPECT_EQ(mesh.ParamCount, largest + 1);
}

// In "FixedBlockLeavesNoGap", every cell of the block in columns 2-3 is fixed, so that block takes
// no number and columns 4-5 become 1; "RepeatedIdAfterAnotherIsANewGroup" shows that only
// consecutive rows sharing an id form one group.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowGroupParameters,
    ::testing::Values(
        RowGroupCase{"OneGroupOfWidthFour", 6, {{4, 0}, {4, 0}}, {}, {{0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1}}},
        RowGroupCase{"TwoGroupsOfWidthsTwoAndThree", 5, {{2, 0}, {2, 0}, {3, 1}},
                     {}, {{0, 0, 1, 1, 2}, {0, 0, 1, 1, 2}, {3, 3, 3, 4, 4}}},
        // The width of a group is that of its first row.
        RowGroupCase{"WidthOfFirstRow", 4, {{2, 0}, {5, 0}}, {}, {{0, 0, 1, 1}, {0, 0, 1, 1}}},
        RowGroupCase{"FixedBlockLeavesNoGap", 6, {{2, 0}}, {{2, 0}, {3, 0}}, {{0, 0, -1, -1, 1, 1}}},
        RowGroupCase{"RepeatedIdAfterAnotherIsANewGroup", 2, {{2, 0}, {2, 1}, {2, 0}}, {}, {{0, 0}, {1, 1}, {2, 2}}},
        RowGroupCase{"GroupWithoutFreeCellsAddsNothing", 2, {{1, 0}, {1, 1}, {1, 2}},
                     {{0, 1}, {1, 1}}, {{0, 1}, {-1, -1}, {2, 3}}},
        // A width below 1 would divide by zero; one column per block instead.
        RowGroupCase{"WidthZeroActsAsOne", 3, {{0, 0}}, {}, {{0, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One pair for two rows does not fit, so the build replaces RowGroups with width 1 and ids 0 and
// 1. Each free cell then becomes its own parameter: 0, the fixed (1, 0) as -1, then 1 to 4.
TEST(ParameterMesh, RowGroupsOfWrongLengthBecomeOneGroupPerRow) {
  ParameterMesh mesh = UnitMesh(3, 2);
  mesh.RowGroups = RowGroupsOf({{4, 0}});
  Fix(mesh, {{1, 0}});
  mesh.BuildParameterMesh();
  EXPECT_EQ(mesh.RowGroups, RowGroupsOf({{1, 0}, {1, 1}}));
  EXPECT_EQ(CellGrid(mesh), (Grid{{0, -1, 1}, {2, 3, 4}}));
  EXPECT_EQ(mesh.ParamCount, 5);
}

// Column widths are 1 to 6 and row heights 2 and 3. Parameter 0 spans columns 0-3, of width
// 1+2+3+4 = 10, and parameter 1 spans columns 4-5, of width 5+6 = 11, each over height 5;
// ParamCells lists row 0 before row 1.
TEST(ParameterMesh, ListsCellsRowByRowWithAreasAndActiveIndexes) {
  ParameterMesh mesh = UnitMesh(6, 2);
  mesh.XNodes = arofdoubleM{0, 1, 3, 6, 10, 15, 21};
  mesh.ZNodes = arofdoubleM{0, 2, 5};
  mesh.RowGroups = RowGroupsOf({{4, 0}, {4, 0}});
  mesh.BuildParameterMesh();
  ASSERT_EQ(mesh.ParamCount, 2);
  EXPECT_EQ(mesh.ParamCells[0], (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(mesh.ParamCells[1], (Points{{4, 0}, {5, 0}, {4, 1}, {5, 1}}));
  EXPECT_DOUBLE_EQ(mesh.ParamArea[0], 10.0 * 5.0);
  EXPECT_DOUBLE_EQ(mesh.ParamArea[1], 11.0 * 5.0);
  EXPECT_EQ(mesh.ActiveParams, (arofintM{0, 1}));
  EXPECT_EQ(mesh.ActiveIndex, (arofintM{0, 1}));
}

TEST(ParameterMesh, EveryCellFixedGivesNoParameters) {
  ParameterMesh mesh = UnitMesh(2, 2);
  Fix(mesh, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  mesh.BuildParameterMesh();
  EXPECT_EQ(mesh.ParamCount, 0);
  EXPECT_EQ(CellGrid(mesh), (Grid{{-1, -1}, {-1, -1}}));
  EXPECT_TRUE(mesh.ParamCells.empty());
  EXPECT_TRUE(mesh.ActiveParams.empty());
  mesh.GatherParameters();
  EXPECT_TRUE(mesh.ParamValues.empty());
}

// FixedCells with two columns for a three-column model, and XNodes whose three nodes bound only
// two columns, both raise IndexError.
TEST(ParameterMesh, MismatchedInputSizesRaiseIndexError) {
  ParameterMesh shortFlags = UnitMesh(3, 2);
  shortFlags.FixedCells.resize(2);
  EXPECT_THROW(shortFlags.BuildParameterMesh(), IndexError);
  ParameterMesh shortNodes = UnitMesh(3, 2);
  shortNodes.XNodes.resize(3);
  EXPECT_THROW(shortNodes.BuildParameterMesh(), IndexError);
}

struct BlockCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  std::vector<Cell> fixed;
  Grid expected;
};

class EqualValueBlocks : public ::testing::TestWithParam<BlockCase> {};

// Values are compared after rounding to thousandths, so 1.0001 and 1.0004 both give 1000 while
// 1.0006 gives 1001; only cells sharing an edge join, and NoValue and NaN join each other.
TEST_P(EqualValueBlocks, JoinTouchingCellsOfEqualValueToAThousandth) {
  const BlockCase& c = GetParam();
  ParameterMesh mesh = MeshFromRows(c.rows);
  mesh.InversionStyle = TInversionStyle::Blocks;
  Fix(mesh, c.fixed);
  mesh.BuildParameterMesh();
  EXPECT_EQ(CellGrid(mesh), c.expected);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualValueBlocks,
    ::testing::Values(
        BlockCase{"SameThousandth", {{1.0001, 1.0004}}, {}, {{0, 0}}},
        BlockCase{"NextThousandth", {{1.0004, 1.0006}}, {}, {{0, 1}}},
        // 62.5 goes down to 62, 187.5 up to 188: ties go to the even integer.
        BlockCase{"TiesToEven", {{0.0625, 0.062, 0.1875, 0.188, 0.187}}, {}, {{0, 0, 1, 1, 2}}},
        BlockCase{"SeparateAreasOfOneValue", {{5, 1, 5}}, {}, {{0, 1, 2}}},
        BlockCase{"CornersDoNotConnect", {{1, 2}, {2, 1}}, {}, {{0, 2}, {1, 3}}},
        // Blocks are numbered in column-major order of their first cell.
        BlockCase{"ColumnMajorNumbering", {{1, 2, 2}, {1, 1, 2}}, {}, {{0, 1, 1}, {0, 0, 1}}},
        BlockCase{"FixedCellJoinsItsBlock", {{3, 3}}, {{1, 0}}, {{0, 0}}},
        BlockCase{"MissingValuesFormTheirOwnBlocks", {{NoValue, kNaN, 1}}, {}, {{0, 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fill that recursed per cell would exhaust the call stack here.
TEST(ParameterMesh, BlocksOfAMillionCellsFillWithoutRecursion) {
  // Every cell but (999, 999) holds 2.5, so one block has 999999 cells, and the lone 7.0 cell, met
  // last in column-major order, is parameter 1.
  ParameterMesh mesh = UnitMesh(1000, 1000, 2.5);
  mesh.Model[999][999] = 7.0;
  mesh.InversionStyle = TInversionStyle::Blocks;
  mesh.BuildParameterMesh();
  EXPECT_EQ(mesh.ParamCount, 2);
  EXPECT_EQ(mesh.ParamCells[0].Length(), 999999);
  EXPECT_EQ(mesh.CellParam[999][999], 1);
}

// Widths are 1, 3 and 2, so parameter 0 averages to (4·1 + 8·3) / 4 = 7, written to both of its
// cells, while column 2 keeps 5; RefParamValues keeps its own copy, unchanged by later edits to
// ParamValues.
TEST(ParameterMesh, AveragingWeighsCellsByArea) {
  ParameterMesh mesh = MeshFromRows({{4, 8, 5}});
  mesh.XNodes = arofdoubleM{0, 1, 4, 6};
  mesh.RowGroups = RowGroupsOf({{2, 0}});
  mesh.UseReference = true;
  mesh.BuildParameterMesh();
  mesh.AverageParameterCells();
  EXPECT_DOUBLE_EQ(mesh.Model[0][0], 7.0);
  EXPECT_DOUBLE_EQ(mesh.Model[1][0], 7.0);
  EXPECT_DOUBLE_EQ(mesh.Model[2][0], 5.0);
  EXPECT_EQ(mesh.RefParamValues, (arofdoubleM{7.0, 5.0}));
  mesh.ParamValues[0] = 1.0;
  EXPECT_DOUBLE_EQ(mesh.RefParamValues[0], 7.0);
}

// Widths are taken as |3-4| = 1, |0-3| = 3, 5 and 0, so parameter 0 is again 7 and parameter 1 is
// (1·5 + 3·0) / 5 = 1.
TEST(ParameterMesh, AveragingUsesAbsoluteSizesAndSkipsZeroArea) {
  ParameterMesh mesh = MeshFromRows({{4, 8, 1, 3}});
  mesh.XNodes = arofdoubleM{4, 3, 0, 5, 5};  // descending, then a zero-width pair
  mesh.RowGroups = RowGroupsOf({{2, 0}});
  mesh.BuildParameterMesh();
  mesh.AverageParameterCells();
  EXPECT_DOUBLE_EQ(mesh.Model[0][0], 7.0);
  EXPECT_DOUBLE_EQ(mesh.Model[2][0], 1.0);  // cells of width 5 and 0: weights 5 and 0
  EXPECT_DOUBLE_EQ(mesh.Model[3][0], 1.0);
  EXPECT_TRUE(mesh.RefParamValues.empty());  // no reference asked for

  // With all nodes at 2, every width and the total area are 0, and each cell keeps its own value,
  // 4 and 8.
  ParameterMesh flat = MeshFromRows({{4, 8}});
  flat.XNodes = arofdoubleM{2, 2, 2};
  flat.RowGroups = RowGroupsOf({{2, 0}});
  flat.BuildParameterMesh();
  flat.AverageParameterCells();
  EXPECT_DOUBLE_EQ(flat.Model[0][0], 4.0);
  EXPECT_DOUBLE_EQ(flat.Model[1][0], 8.0);
}

// Width 2 over three columns puts columns 0-1 in parameter 0 and column 2 in parameter 1. With (0,
// 0) fixed, their first free cells hold 2 and 3, and FilterKind 1 reads the same cells of
// OtherModel, giving 20 and 30.
TEST(ParameterMesh, GathersRepresentativeCellsOfBothModels) {
  ParameterMesh mesh = MeshFromRows({{1, 2, 3}, {4, 5, 6}});
  mesh.OtherModel = MeshFromRows({{10, 20, 30}, {40, 50, 60}}).Model;
  Fix(mesh, {{0, 0}});
  mesh.RowGroups = RowGroupsOf({{2, 0}, {2, 0}});
  mesh.BuildParameterMesh();
  mesh.GatherParameters();
  // Parameter 0's first cell in row-major order is (1, 0), as (0, 0) is fixed.
  EXPECT_EQ(mesh.ParamValues, (arofdoubleM{2, 3}));
  mesh.GatherAuxParameters();
  EXPECT_TRUE(mesh.OtherParamValues.empty());  // the own model's filter
  mesh.FilterKind = 1;
  mesh.GatherAuxParameters();
  EXPECT_EQ(mesh.OtherParamValues, (arofdoubleM{20, 30}));
}

}  // namespace
}  // namespace halvex
