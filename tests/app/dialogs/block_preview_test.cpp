#include "app/dialogs/block_preview.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include "engine/base/no_value.h"

namespace halvex {
namespace {

// A flat mesh of 3 columns of 10 m and 2 rows of 10 m.
class BlockPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.InitModel(arofdoubleM{0, 10, 20, 30}, arofdoubleM{0, 10, 20}, 0.01, arofcomplexM{});
    project.MagData = tdata(4);
    project.GravData = tdata(2);
  }

  static int Count(const std::vector<BlockBorder>& borders, const BlockBorder& b) {
    return static_cast<int>(std::count(borders.begin(), borders.end(), b));
  }

  Project project;
  ModelSectionData section;
  ParameterMesh mesh;
};

TEST_F(BlockPreviewTest, EveryCellItsOwnBlockOutlinesEveryInnerEdge) {
  project.RowGroups = Points{{1, 0}, {1, 1}};
  const BlockPreview preview = ShowInversionBlocks(project, section, mesh);
  EXPECT_EQ(preview.ParamCount, 6);
  EXPECT_EQ(preview.StatusText, QStringLiteral("6 points,  6 blocks"));
  // 7 inner edges, each drawn from the cells on both sides; no outer edge.
  EXPECT_EQ(preview.Borders.size(), 14u);
  EXPECT_EQ(Count(preview.Borders, {1, 1, 2, 1}), 2);  // top of cell (1, 1)
  EXPECT_EQ(Count(preview.Borders, {0, 0, 1, 0}), 0);  // top of the section
}

TEST_F(BlockPreviewTest, StationsWithoutAnObservedValueAreNoPoints) {
  for (tstation& station : project.GravData) station.Observed = NoValue;
  project.MagData[0].Observed = NoValue;
  EXPECT_EQ(ShowInversionBlocks(project, section, mesh).StatusText, QStringLiteral("3 points,  6 blocks"));
}

TEST_F(BlockPreviewTest, FixedCellIsOutlinedAgainstItsFreeNeighbours) {
  project.RowGroups = Points{{3, 0}, {3, 0}};  // one block over the whole mesh
  section.FFixed[1][1] = 1;
  const BlockPreview preview = ShowInversionBlocks(project, section, mesh);
  EXPECT_EQ(preview.ParamCount, 1);
  EXPECT_EQ(preview.CellParam[1][1], -1);
  const std::vector<BlockBorder> around{{1, 1, 2, 1}, {1, 1, 1, 2}, {2, 1, 2, 2}};
  EXPECT_EQ(preview.Borders.size(), 6u);
  for (const BlockBorder& b : around) EXPECT_EQ(Count(preview.Borders, b), 2);
}

TEST_F(BlockPreviewTest, NumbersTheBlocksOnTheSectionsOwnMesh) {
  // Nodes of another, larger mesh left in the engine from an earlier run.
  mesh.XNodes = arofdoubleM{0, 100, 200, 300, 400, 500};
  mesh.ZNodes = arofdoubleM{0, 50, 100, 150};
  const BlockPreview preview = ShowInversionBlocks(project, section, mesh);
  ASSERT_EQ(preview.ParamCount, 6);
  for (int p = 0; p < preview.ParamCount; ++p) EXPECT_DOUBLE_EQ(mesh.ParamArea[p], 100.0);
}

TEST_F(BlockPreviewTest, DrawsTheBordersAtTheDrapedNodes) {
  project.RowGroups = Points{{3, 0}, {3, 1}};  // two blocks: the two rows
  const BlockPreview preview = ShowInversionBlocks(project, section, mesh);
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawBlockBorders(painter, section, preview.Borders, [](double x) { return static_cast<int>(x); },
                   [](double z) { return static_cast<int>(z); });
  painter.end();
  EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));  // no border inside a block
}

}  // namespace
}  // namespace halvex
