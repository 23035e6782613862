// The smooth picture: node values, palette coordinates and the rasterised
// cells.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "engine/numerics/interpolation.h"
#include "views/section_fixtures.h"
#include "views/rendering/section_color.h"
#include "views/rendering/smooth_renderer.h"

namespace halvex::test {
namespace {

// Cells of one row with the given values, on columns of 10 m and one row
// 10 m deep.
void InstallRow(ModelSectionData& data, std::initializer_list<double> values) {
  arofdoubleM x{0.0};
  for (std::size_t i = 0; i < values.size(); ++i) x.push_back(10.0 * (i + 1));
  data.InitModel(x, Nodes({0, 10}), 0.0, arofcomplexM{});
  int i = 0;
  for (double v : values) data.FLayers[0][i++][0] = v;
}

SmoothPixelMapping PixelsPerMetre(double k) {
  return {[k](double x) { return k * x; }, [k](double z) { return k * z; }, {}};
}

// Palette index of a rendered pixel; -1 when the colour is no palette entry.
int PaletteIndexOf(const ModelSectionData& data, QRgb pixel) {
  for (int i = 0; i < data.FPalette.Length(); ++i) {
    if (SectionQColor(static_cast<ModelSectionData::Color>(data.FPalette[i])).rgb() == pixel) {
      return i;
    }
  }
  return -1;
}

TEST(SmoothNodeValues, AverageTheCellsAroundEachNodeInTheScaleDomain) {
  ModelSectionData data;
  InstallRow(data, {1.0, 3.0});
  data.SetScale(1, 0.0, 4.0, 0.0);
  ararofdoubleM nodes = SmoothRenderer::NodeValues(data);
  ASSERT_EQ(nodes.size(), 3u);
  for (int j = 0; j <= 1; ++j) {
    EXPECT_DOUBLE_EQ(nodes[0][j], 1.0) << "outer nodes repeat their edge cell";
    EXPECT_DOUBLE_EQ(nodes[1][j], 2.0);
    EXPECT_DOUBLE_EQ(nodes[2][j], 3.0);
  }

  // Logarithmic: around the inner nodes of a 2 x 2 model holding 1 and 100
  // crosswise, the geometric mean.
  data.InitModel(Nodes({0, 10, 20}), Nodes({0, 10, 20}), 1.0, arofcomplexM{});
  data.FLayers[0][0][0] = data.FLayers[0][1][1] = 1.0;
  data.FLayers[0][1][0] = data.FLayers[0][0][1] = 100.0;
  data.FScaleMode = ScaleMode::Logarithmic;
  data.SetScale(1, 0.1, 1000.0, 0.0);
  EXPECT_NEAR(SmoothRenderer::NodeValues(data)[1][1], 10.0, 1e-12);

  // Values a product of four would overflow stay finite; a cell that is not
  // positive counts at the scale minimum instead of poisoning the node.
  data.FLayers[0][0][0] = data.FLayers[0][1][0] = data.FLayers[0][0][1] = 1e100;
  data.FLayers[0][1][1] = 1e100;
  EXPECT_NEAR(SmoothRenderer::NodeValues(data)[1][1] / 1e100, 1.0, 1e-12);
  data.FLayers[0][1][1] = -5.0;
  data.FLayers[0][0][0] = data.FLayers[0][1][0] = data.FLayers[0][0][1] = 0.1;
  EXPECT_NEAR(SmoothRenderer::NodeValues(data)[1][1], 0.1, 1e-12);

  // Signed logarithmic: cells symmetric about zero meet at zero.
  data.FScaleMode = ScaleMode::SignedLogarithmic;
  data.SetScale(1, -100.0, 100.0, 0.0);
  data.ComputeSymLogC();
  data.FLayers[0][0][0] = data.FLayers[0][1][1] = 50.0;
  data.FLayers[0][1][0] = data.FLayers[0][0][1] = -50.0;
  EXPECT_NEAR(SmoothRenderer::NodeValues(data)[1][1], 0.0, 1e-9);
}

TEST(SmoothTexCoord, RunsFromTheScaleMaximumToTheMinimum) {
  struct Case {
    std::uint8_t mode;
    double min, max, value, expected;
  };
  const Case cases[] = {
      {ScaleMode::Linear, 0.0, 4.0, 1.0, 0.75},
      {ScaleMode::Linear, 0.0, 4.0, 5.0, -0.25},  // beyond the maximum: negative
      {ScaleMode::Linear, 2.0, 2.0, 2.0, 0.0},    // no range: the maximum colour
      {ScaleMode::Logarithmic, 1.0, 100.0, 10.0, 0.5},
      {ScaleMode::Logarithmic, 1.0, 100.0, 0.0, 0.0},  // unplaceable: the maximum colour
      {ScaleMode::Logarithmic, 0.0, 100.0, 10.0, 0.0},
  };
  for (const Case& c : cases) {
    ModelSectionData data;
    data.FScaleMode = c.mode;
    data.FScaleMin = c.min;
    data.FScaleMax = c.max;
    const double t = SmoothRenderer::ValueToTexCoord(data, c.value);
    EXPECT_DOUBLE_EQ(t, c.expected) << int(c.mode) << " " << c.min << ".." << c.max << " v "
                                    << c.value;
  }
}

TEST(SmoothRender, OneCellIsOneFlatColourOfTheBlockPicture) {
  ModelSectionData data;
  InstallRow(data, {1.3});
  data.SetScale(1, 0.0, 4.0, 0.0);
  SmoothRenderer renderer;
  QImage target(10, 10, QImage::Format_RGB32);
  renderer.Render(data, PixelsPerMetre(1.0), target);
  const QRgb expected = SectionQColor(data.ValueToColor(1.3)).rgb();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
  }
}

TEST(SmoothRender, ColoursRunEvenlyAlongThePaletteBetweenNodes) {
  ModelSectionData data;
  InstallRow(data, {1.0, 3.0});
  data.SetScale(1, 0.0, 4.0, 0.0);
  SmoothRenderer renderer;
  // Wider than the model: the part right of it stays white.
  QImage target(208, 20, QImage::Format_RGB32);
  target.fill(Qt::black);
  renderer.Render(data, PixelsPerMetre(10.0), target);
  // Values 1..3 on 0..4 cover palette indices 187.5 down to 62.5.
  int previous = 1000;
  for (int x = 0; x < 200; ++x) {
    const int index = PaletteIndexOf(data, target.pixel(x, 10));
    ASSERT_GE(index, 0) << "pixel " << x << " is a palette colour";
    EXPECT_LE(index, previous) << "no step back at pixel " << x;
    previous = index;
  }
  EXPECT_NEAR(PaletteIndexOf(data, target.pixel(0, 10)), 187, 1);
  EXPECT_NEAR(PaletteIndexOf(data, target.pixel(100, 10)), 125, 1) << "node value 2";
  EXPECT_NEAR(PaletteIndexOf(data, target.pixel(199, 10)), 63, 1);
  EXPECT_EQ(target.pixel(50, 5), target.pixel(50, 15)) << "no change down a column of one row";
  EXPECT_EQ(target.pixel(204, 10), qRgb(255, 255, 255));
}

TEST(SmoothRender, DrapedCellsMeetWithoutGapsAndKeepWhiteAboveTheGround) {
  ModelSectionData data;
  InstallSlopedModel(data, 0.5);
  data.SetScale(1, 0.0, 1.0, 0.0);
  SmoothRenderer renderer;
  QImage target(30, 50, QImage::Format_RGB32);
  renderer.Render(data, PixelsPerMetre(1.0), target);
  const QRgb white = qRgb(255, 255, 255);
  const QRgb flat = SectionQColor(data.ValueToColor(0.5)).rgb();
  for (int x = 0; x < 30; ++x) {
    // The ground falls from depth 0 at x = 0 to 30 at x = 30; the model
    // reaches 20 below the deepest ground point.
    const double ground = x + 0.5;
    for (int y = 0; y < 50; ++y) {
      const double centre = y + 0.5;
      const QRgb expected = centre < ground ? white : (centre < 50.0 ? flat : white);
      ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(SmoothRender, UnderReliefTheDeepestRowReachesThePictureBottomLikeTheBlockPicture) {
  // Three relief points and a stretch below 1: the deepest row runs from
  // depth 35 at the high end up to 50 at the low end, above the picture's
  // bottom at 50.
  ModelSectionData data;
  data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 5, 10, 20}), 0.5,
                 arofcomplexM{{0.0, 100.0}, {15.0, 85.0}, {30.0, 70.0}});
  data.FReliefStretch = 0.5;
  data.SetScale(1, 0.0, 1.0, 0.0);
  for (int i = 0; i <= data.FColHigh; ++i) data.FLayers[0][i][data.FRowHigh] = 0.2 + 0.3 * i;
  ASSERT_NEAR(data.NodeDepth(0, data.FRowHigh + 1), 35.0, 1e-9);

  const auto render = [&](bool extend) {
    data.FExtendBottom = extend;
    SmoothRenderer renderer;
    QImage target(30, 50, QImage::Format_RGB32);
    renderer.Render(data, PixelsPerMetre(1.0), target);
    return target;
  };
  const QImage extended = render(true);
  const QImage plain = render(false);
  const QRgb white = qRgb(255, 255, 255);
  int fringe = 0;
  for (int x = 0; x < 30; ++x) {
    const double bottom = LinInterp2(x + 0.5, 0.0, 30.0, 35.0, 50.0);
    const int lastInside = static_cast<int>(std::ceil(bottom - 0.5)) - 1;
    for (int y = 0; y < 50; ++y) {
      if (y + 0.5 < bottom) {
        ASSERT_EQ(extended.pixel(x, y), plain.pixel(x, y)) << "the model itself is unchanged";
        continue;
      }
      ++fringe;
      EXPECT_EQ(plain.pixel(x, y), white) << x << "," << y;
      ASSERT_NE(extended.pixel(x, y), white) << x << "," << y;
      // Each pixel column goes on in the colour the row ends with.
      EXPECT_NEAR(PaletteIndexOf(data, extended.pixel(x, y)),
                  PaletteIndexOf(data, extended.pixel(x, lastInside)), 2) << x << "," << y;
    }
  }
  EXPECT_GT(fringe, 100);

  // Two relief points keep the row's own bottom, as the block picture does.
  data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 5, 10, 20}), 0.5, SlopingGround());
  data.FReliefStretch = 0.5;
  EXPECT_EQ(render(true), render(false));
}

// A zoomed view renders only the part in view, its pixel (0, 0) at a
// pixel of the whole picture: the part must equal that part of the whole
// to the last bit, at a scale whose pixel edges fall between nodes.
TEST(SmoothRender, APartEqualsTheSamePartOfTheWholePicture) {
  ModelSectionData data;
  data.InitModel(Nodes({0, 10, 20, 30, 40}), Nodes({0, 7, 15, 30}), 0.0,
                 arofcomplexM{{0, 100}, {20, 91}, {40, 97}});
  data.SetScale(1, 0.0, 100.0, 0.0);
  for (int i = 0; i <= data.FColHigh; ++i) {
    for (int j = 0; j <= data.FRowHigh; ++j) data.FLayers[0][i][j] = 7.0 + 23.0 * ((3 * i + 5 * j) % 4);
  }
  const double k = 7.37;
  const QSize size(static_cast<int>(40 * k), static_cast<int>(data.FZBottom * k) + 9);
  const auto render = [&](QRect part) {
    QImage target(part.size(), QImage::Format_RGB32);
    SmoothRenderer renderer;
    renderer.Render(data, {[k](double x) { return k * x; }, [k](double z) { return k * z; }, part.topLeft()},
                    target);
    return target;
  };
  const QImage whole = render(QRect(QPoint(0, 0), size));
  for (const QRect part : {QRect(13, 7, 101, 60), QRect(200, 150, size.width() - 200, size.height() - 150),
                           QRect(0, 0, 1, size.height())}) {
    EXPECT_EQ(render(part), whole.copy(part)) << part.x() << "," << part.y();
  }
}

}  // namespace
}  // namespace halvex::test
