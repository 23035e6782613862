// Exact selection shapes on the cell grid.

#include <gtest/gtest.h>

#include <string>

#include "views/rendering/cell_raster.h"

namespace halvex {
namespace {

// The mask as rows of '#' (inside) and '.' (outside), top row first.
std::string Picture(const CellMask& mask) {
  std::string s;
  for (int r = 0; r < mask.Rows(); ++r) {
    for (int c = 0; c < mask.Columns(); ++c) s += mask.At(c, r) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(CellRaster, RectangleTakesBothCornerCellsInAnyOrder) {
  CellMask mask(4, 5);
  FillCellRect(mask, CellIndex{2, 3}, CellIndex{0, 1});
  EXPECT_EQ(Picture(mask),
            "....\n"
            "###.\n"
            "###.\n"
            "###.\n"
            "....\n");
  CellMask clipped(3, 3);
  FillCellRect(clipped, CellIndex{-4, 1}, CellIndex{1, 9});
  EXPECT_EQ(clipped.Count(), 4);
}

TEST(CellRaster, EllipseInscribedInTheCellRectangle) {
  struct Case {
    CellIndex a, b;
    int columns, rows;
    const char* picture;
  };
  const Case cases[] = {
      {{0, 0}, {3, 3}, 4, 4, ".##.\n####\n####\n.##.\n"},
      {{5, 0}, {0, 2}, 6, 3, ".####.\n######\n.####.\n"},
      {{1, 0}, {1, 3}, 3, 4, ".#.\n.#.\n.#.\n.#.\n"},  // one column wide: all of it
      {{1, 1}, {1, 1}, 3, 3, "...\n.#.\n...\n"},
  };
  for (const Case& c : cases) {
    CellMask mask(c.columns, c.rows);
    FillCellEllipse(mask, c.a, c.b);
    EXPECT_EQ(Picture(mask), c.picture);
  }
}

TEST(CellRaster, PolygonFillsEvenOddWithItsOutline) {
  // A square traced twice around an inner square: the inner square is
  // crossed twice and stays out; the joining line belongs to the outline.
  const DynArray<CellIndex> outline{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0},
                                    {2, 2}, {2, 6}, {6, 6}, {6, 2}, {2, 2}};
  CellMask mask(9, 9);
  FillCellPolygon(mask, outline);
  EXPECT_EQ(Picture(mask),
            "#########\n"
            "#########\n"
            "#########\n"
            "###...###\n"
            "###...###\n"
            "###...###\n"
            "#########\n"
            "#########\n"
            "#########\n");

  // A thin diagonal stroke has no inside: only the cells it passes through.
  CellMask line(4, 4);
  FillCellPolygon(line, DynArray<CellIndex>{{0, 0}, {3, 3}});
  EXPECT_EQ(Picture(line), "#...\n.#..\n..#.\n...#\n");

  // A triangle: cells whose centres lie inside, plus the slanted edge.
  CellMask triangle(5, 5);
  FillCellPolygon(triangle, DynArray<CellIndex>{{0, 0}, {4, 4}, {0, 4}});
  EXPECT_EQ(Picture(triangle), "#....\n##...\n###..\n####.\n#####\n");
}

TEST(CellRaster, ConnectedCellsShareEdges) {
  CellMask candidates(4, 3);
  for (const CellIndex c : {CellIndex{0, 0}, CellIndex{1, 0}, CellIndex{1, 1}, CellIndex{2, 2},
                            CellIndex{3, 0}}) {
    candidates.Set(c.IX, c.IZ);
  }
  EXPECT_EQ(Picture(ConnectedCells(candidates, CellIndex{0, 0})), "##..\n.#..\n....\n");
  EXPECT_EQ(ConnectedCells(candidates, CellIndex{0, 2}).Count(), 0) << "seed not a candidate";
}

}  // namespace
}  // namespace halvex
