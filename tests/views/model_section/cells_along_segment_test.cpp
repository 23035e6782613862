// The cells a straight pointer stroke passes over, on flat and draped meshes.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "views/model_section/cells_along_segment.h"
#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

using Cells = std::set<std::pair<int, int>>;

Cells AsSet(const DynArray<CellIndex>& cells) {
  Cells set;
  for (const CellIndex& c : cells) set.insert({c.IX, c.IZ});
  return set;
}

// The cells under the stroke found by stepping along it in very fine
// steps and asking which cell holds each point.
Cells BySampling(ModelSectionData& data, double xa, double za, double xb, double zb) {
  data.FHitArea = HitArea::ModelPicture;
  Cells cells;
  for (int k = 0; k <= 200000; ++k) {
    const double t = k / 200000.0;
    int ix = -1;
    int iz = -1;
    if (data.FindCellAt(ix, iz, xa + t * (xb - xa), za + t * (zb - za)) && ix >= 0 && iz >= 0) {
      cells.insert({ix, iz});
    }
  }
  return cells;
}

TEST(CellsAlongSegment, EveryCellUnderTheStrokeOnFlatAndDrapedMeshes) {
  struct Case {
    const char* name;
    bool sloped;
    double xa, za, xb, zb;
  };
  // Strokes that pass no mesh corner exactly, so fine sampling sees every
  // cell they cross; some leave the mesh above the ground or below it.
  const Case cases[] = {
      {"flat diagonal", false, 0.3, 0.4, 19.1, 9.7},
      {"flat backwards up", false, 18.7, 9.2, 1.3, 0.6},
      {"flat along a row", false, 0.2, 7.3, 19.6, 7.3},
      {"flat down a column", false, 13.3, 0.1, 13.3, 9.9},
      {"draped across the ground", true, 1.1, 0.4, 28.7, 49.3},
      {"draped from the air", true, 29.2, 3.1, 2.7, 16.4},
      {"draped short", true, 12.4, 18.9, 13.9, 21.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSectionData data;
    if (c.sloped) {
      InstallSlopedModel(data);
    } else {
      InstallFlatModel(data);
    }
    const Cells exact = AsSet(CellsAlongSegment(data, c.xa, c.za, c.xb, c.zb));
    EXPECT_EQ(exact, BySampling(data, c.xa, c.za, c.xb, c.zb));
    EXPECT_FALSE(exact.empty());
  }
}

TEST(CellsAlongSegment, PointsAndEdgesFollowTheCellLookup) {
  ModelSectionData data;
  InstallFlatModel(data);
  // A single point is its own cell; on a column boundary it is the left one.
  EXPECT_EQ(AsSet(CellsAlongSegment(data, 12.0, 3.0, 12.0, 3.0)), (Cells{{1, 0}}));
  EXPECT_EQ(AsSet(CellsAlongSegment(data, 10.0, 3.0, 10.0, 7.0)), (Cells{{0, 0}, {0, 1}}));
  // A stroke that ends on a column boundary does not enter the next column.
  EXPECT_EQ(AsSet(CellsAlongSegment(data, 2.0, 3.0, 10.0, 3.0)), (Cells{{0, 0}}));
  // Outside the mesh there is nothing.
  EXPECT_TRUE(CellsAlongSegment(data, -5.0, 3.0, -1.0, 3.0).empty());
  // Ordered from the stroke's start.
  const DynArray<CellIndex> cells = CellsAlongSegment(data, 19.0, 2.0, 1.0, 2.0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], (CellIndex{1, 0}));
  EXPECT_EQ(cells[1], (CellIndex{0, 0}));
}

}  // namespace
}  // namespace halvex::test
