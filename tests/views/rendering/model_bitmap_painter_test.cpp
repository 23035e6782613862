// Drawing of cells into a model bitmap through a plain pixel mapping.

#include <gtest/gtest.h>

#include <QImage>

#include "views/section_fixtures.h"
#include "views/rendering/model_bitmap_painter.h"
#include "views/rendering/section_color.h"
#include "views/rendering/section_hatch.h"

namespace halvex::test {
namespace {

// Three columns of 10 m and two rows of 10 m drawn at 2 pixels per metre:
// cells of 20 x 20 pixels, corners on even pixels.
class BitmapPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 10, 20}), 0.0, arofcomplexM{});
    bitmap = QImage(61, 41, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
  }

  void DrawAll() {
    ModelBitmapPainter painter(data, Mapping(), bitmap, hatch);
    painter.DrawAllCells();
  }

  static SectionPixelMapping Mapping() {
    return {[](double x) { return static_cast<int>(2 * x); },
            [](double z) { return static_cast<int>(2 * z); }, {}};
  }

  QColor ColorOf(double value) const { return SectionQColor(data.ValueToColor(value)); }
  QColor Pixel(int x, int y) const { return bitmap.pixelColor(x, y); }

  ModelSectionData data;
  QImage bitmap;
  QImage hatch;
};

TEST_F(BitmapPainterTest, MeshLinesOutlineCellsAndBordersSeparateDifferentValues) {
  data.FLayers[0][1][0] = 100.0;
  DrawAll();
  const QColor grid = SectionQColor(data.FGridColor);
  EXPECT_EQ(Pixel(10, 10), ColorOf(0.0)) << "inside cell (0, 0)";
  EXPECT_EQ(Pixel(30, 10), ColorOf(100.0)) << "inside cell (1, 0)";
  EXPECT_EQ(Pixel(30, 20), Qt::black) << "the cell below 100 draws its top border";
  EXPECT_EQ(Pixel(50, 20), grid) << "line between equal cells (2, 0) and (2, 1)";
  EXPECT_EQ(Pixel(20, 10), Qt::black) << "border between 0 and 100";
  EXPECT_EQ(Pixel(10, 0), Qt::black) << "top edge of the model";
  EXPECT_EQ(Pixel(0, 30), Qt::black) << "left edge of the model";
  EXPECT_EQ(Pixel(60, 30), Qt::black) << "right edge of the model";
  EXPECT_EQ(Pixel(10, 40), grid) << "the bottom edge gets no border";
}

TEST_F(BitmapPainterTest, HatchDotsOfSelectedAndFixedCells) {
  data.FFixed[0][0] = 1;
  data.FSelected[1][0] = 1;
  data.FSelected[2][0] = 1;
  data.FFixed[2][0] = 1;
  DrawAll();
  const QColor cell = ColorOf(0.0);
  // Dots sit on the bitmap's 8 x 8 grid at (0,0), (4,0), (2,2), (6,2), ...
  EXPECT_EQ(Pixel(8, 8), Qt::black) << "fixed: black dots";
  EXPECT_EQ(Pixel(10, 10), Qt::black);
  EXPECT_EQ(Pixel(9, 8), cell) << "between the dots the cell colour";
  EXPECT_EQ(Pixel(28, 12), Qt::white) << "selected: white dots";
  EXPECT_EQ(Pixel(29, 12), cell);
  EXPECT_EQ(Pixel(48, 8), QColor(128, 128, 128)) << "selected and fixed: halfway grey";
  EXPECT_EQ(Pixel(9, 28), cell) << "unflagged cells are plain";
  EXPECT_EQ(Pixel(8, 32), cell);
}

TEST_F(BitmapPainterTest, WithoutMeshNeighboursMeetWithoutLines) {
  data.FShowMesh = false;
  data.FShowObjectBorders = false;
  DrawAll();
  EXPECT_EQ(Pixel(20, 10), ColorOf(0.0));
  EXPECT_EQ(Pixel(60, 40), ColorOf(0.0)) << "the last column and row reach the far edges";
}

TEST(SectionHatch, MixRoundsHalvesToEven) {
  EXPECT_EQ(MixColors(Qt::white, Qt::black), QColor(128, 128, 128));
  EXPECT_EQ(MixColors(QColor(1, 2, 3), QColor(2, 2, 6)), QColor(2, 2, 4));
  EXPECT_FALSE(HatchColorOf(false, false, Qt::white, Qt::black).isValid());
}

// Relief of three or more points lets the deepest row reach the bottom of
// the picture; two points keep it at its own bottom boundary.
TEST(BitmapPainterRelief, ExtendedBottomNeedsThreeReliefPoints) {
  struct Case {
    arofcomplexM relief;
    bool extend;
    bool reachesBottom;
  };
  const Case cases[] = {
      {{{0, 100}, {15, 95}, {30, 90}}, true, true},
      {{{0, 100}, {15, 95}, {30, 90}}, false, false},
      {{{0, 100}, {30, 90}}, true, false},
  };
  for (const Case& c : cases) {
    ModelSectionData data;
    data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 10, 20}), 0.0, c.relief);
    data.FExtendBottom = c.extend;
    QImage bitmap(61, 80, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QImage hatch;
    ModelBitmapPainter painter(data, {[](double x) { return static_cast<int>(2 * x); },
                                      [](double z) { return static_cast<int>(2 * z); }, {}},
                               bitmap, hatch);
    painter.DrawAllCells();
    // At the left the ground is highest, so the deepest row ends at 2 * 30
    // = 60 under a flat bottom, while the picture is 80 rows high.
    EXPECT_EQ(bitmap.pixelColor(5, 75) != Qt::white, c.reachesBottom)
        << c.relief.size() << " points, extend " << c.extend;
  }
}

TEST(InvertOutline, SecondPassRestores) {
  QImage bitmap(10, 10, QImage::Format_RGB32);
  bitmap.fill(QColor(10, 20, 30));
  const QImage before = bitmap;
  const QPoint corners[4] = {{1, 1}, {1, 8}, {8, 6}, {8, 2}};
  InvertOutline(bitmap, corners);
  EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(245, 235, 225)) << "a corner is inverted once";
  EXPECT_EQ(bitmap.pixelColor(1, 5), QColor(245, 235, 225));
  EXPECT_EQ(bitmap.pixelColor(4, 4), QColor(10, 20, 30)) << "the inside is kept";
  InvertOutline(bitmap, corners);
  EXPECT_EQ(bitmap, before);
}

// A zoomed view's cursor cell may reach far beyond its bitmap: the part
// inverts exactly the pixels the whole outline has there.
TEST(InvertOutline, APartInvertsWhatTheWholeOutlineHasThere) {
  QImage whole(300, 200, QImage::Format_RGB32);
  whole.fill(QColor(10, 20, 30));
  const QPoint corners[4] = {{3, 5}, {3, 190}, {290, 170}, {290, 17}};
  const QRect part(100, 2, 57, 31);
  QImage piece = whole.copy(part);
  InvertOutline(whole, corners);
  QPoint moved[4];
  for (int i = 0; i < 4; ++i) moved[i] = corners[i] - part.topLeft();
  InvertOutline(piece, moved);
  EXPECT_EQ(piece, whole.copy(part));
  EXPECT_EQ(piece.pixelColor(0, 7), QColor(245, 235, 225)) << "the top edge crosses the part";
}

// In the widget the picture is exactly as wide as the model: its last node
// falls one pixel beyond the last column of pixels.
TEST_F(BitmapPainterTest, RightEdgeBorderLiesOnThePicturesLastColumn) {
  for (bool mesh : {true, false}) {
    data.FShowMesh = mesh;
    bitmap = QImage(60, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    DrawAll();
    for (int y : {1, 15, 30, 39}) {
      EXPECT_EQ(Pixel(59, y), Qt::black) << "mesh " << mesh << " row " << y;
      EXPECT_EQ(Pixel(0, y), Qt::black) << "left edge, mesh " << mesh << " row " << y;
    }
  }
}

// A zoomed view keeps only the part of the picture in view: drawn into a
// bitmap of that part, told where the whole picture lies, it must equal the
// same part of the whole picture (hatch grid, right-edge border and the
// deepest row reaching the bottom included).
TEST(BitmapPainterPart, PartEqualsTheSamePartOfTheWholePicture) {
  ModelSectionData data;
  data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 10, 20}), 0.0, arofcomplexM{{0, 100}, {15, 97}, {30, 92}});
  data.FLayers[0][1][0] = 100.0;
  data.FLayers[0][2][1] = -40.0;
  data.FSelected[0][1] = 1;
  data.FFixed[1][1] = 1;
  data.FSelected[2][0] = 1;
  const QSize size(60, 2 * static_cast<int>(data.FZBottom));
  const auto draw = [&data, size](const QRect& part) {
    QImage bitmap(part.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QImage hatch;
    SectionPixelMapping map{[part](double x) { return static_cast<int>(2 * x) - part.left(); },
                            [part](double z) { return static_cast<int>(2 * z) - part.top(); },
                            QRect(-part.topLeft(), size)};
    ModelBitmapPainter(data, std::move(map), bitmap, hatch).DrawAllCells();
    return bitmap;
  };
  const QRect parts[] = {
      {7, 5, 30, 20},    // inside, off the hatch grid
      {37, 13, 23, 43},  // down to the right and bottom edges
      {0, 0, 13, 9},     // the top-left corner
      {21, 3, 1, 50},    // one column
  };
  for (const bool mesh : {true, false}) {
    data.FShowMesh = mesh;
    const QImage whole = draw(QRect(QPoint(0, 0), size));
    for (const QRect& part : parts) {
      ASSERT_TRUE(QRect(QPoint(0, 0), size).contains(part));
      EXPECT_EQ(draw(part), whole.copy(part)) << "mesh " << mesh << " part " << part.x() << "," << part.y();
    }
  }
}

}  // namespace
}  // namespace halvex::test
