// The section widget: hits, conversions, picture, status texts, keys,
// colour bar and the settings store.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTemporaryDir>

#include <cmath>

#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"
#include "views/section_data/color_bar_ticks.h"
#include "views/rendering/section_color.h"

namespace halvex::test {
namespace {

// Four columns of 100 m and three rows of 100 m under ground falling from
// 50 m at the left to 0 at the right; half-space value 1 on a linear
// scale -100..100.
class SectionWidgetTest : public ::testing::Test {
 protected:
  // Every test starts from this laid-out widget: five distance nodes and four depth nodes give
  // cells 0..3 across and 0..2 down, and cells are indexed FLayers[0][IX][IZ].
  void SetUp() override {
    section.resize(600, 400);
    section.InitModel(Nodes({0, 100, 200, 300, 400}), Nodes({0, 100, 200, 300}), 0.0,
                      arofcomplexM{{0, 50}, {200, 20}, {400, 0}});
    // Rendering once lays out the chart, so ChartRect, the image rect and the model bitmap hold
    // real pixels before any test reads them.
    RenderSection(section);
  }

  QRect Plot() const { return section.ChartRect(); }
  // ImageRect's corners need not be ordered (Top may be below Bottom), so min/max builds a proper
  // QRect; for example, Top 380 and Bottom 20 give a rectangle from row 20 to row 380.
  QRect Picture() const {
    const TImageRect& r = section.FModelImageTool->ImageRect;
    return QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                 QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
  }
  // Chart pixel of the centre of a cell at mid-height of its left side.
  QPoint CellCentre(int IX, int IZ) const {
    // Under relief a cell's depths differ at its two sides, so z averages all four corner depths
    // rather than the two nodes of one side.
    const double x = (section.FXNodes[IX] + section.FXNodes[IX + 1]) / 2;
    const double z = (section.NodeDepth(IX, IZ) + section.NodeDepth(IX, IZ + 1) +
                      section.NodeDepth(IX + 1, IZ) + section.NodeDepth(IX + 1, IZ + 1)) / 4;
    // The result is in widget pixels, not bitmap pixels; callers reading ModelBitmap subtract
    // Picture().topLeft(), as the key test does.
    return QPoint(section.FModelImageSeries->CalcXPos(x), section.FModelImageSeries->CalcYPos(z));
  }
  // Keys are given as virtual key codes: 37 to 40 are left, up, right and down, 45 is Insert and
  // 46 is Delete.
  void PressKey(std::uint16_t key) { section.KeyDown(&section, key, Qt::NoModifier); }

  TTModelSection2d section;
};

TEST_F(SectionWidgetTest, HitAreasAroundThePlot) {
  const QRect plot = Plot();
  // Probing on the picture's middle row keeps every case within the plot's height, so only the x
  // position decides the area.
  const int row = Picture().center().y();
  // The picture may start inside the plot (room kept for station symbols);
  // the model area starts one pixel right of whichever edge is further in.
  const int left = std::max(plot.left(), Picture().left());
  struct Case {
    QPoint pixel;
    std::uint8_t area;
  };
  // The bar starts FColorBarGap pixels right of the plot; its first pixel and the pixel
  // FColorBarWidth further both count as ColorBar, so its hit span is FColorBarWidth + 1 pixels
  // wide.
  const int bar = plot.right() + section.FColorBarGap;
  const Case cases[] = {
      {{left, row}, HitArea::Other},
      {{left + 1, row}, HitArea::ModelPicture},
      {{plot.left() - 1, row}, HitArea::DepthAxis},
      {{plot.center().x(), plot.bottom() + 1}, HitArea::DistanceAxis},
      {{bar, row}, HitArea::ColorBar},
      {{bar + section.FColorBarWidth, row}, HitArea::ColorBar},
      {{bar + section.FColorBarWidth + 1, row}, HitArea::Other},
  };
  for (const Case& c : cases) {
    // HitTest returns nothing; its result is read from FHitArea.
    section.HitTest(c.pixel.x(), c.pixel.y());
    EXPECT_EQ(section.FHitArea, c.area) << c.pixel.x() << "," << c.pixel.y();
  }
  // With the bar hidden, its former first pixel falls back to Other.
  section.FShowColorBar = false;
  section.HitTest(bar, row);
  EXPECT_EQ(section.FHitArea, HitArea::Other);
}

TEST_F(SectionWidgetTest, PixelsAndModelCoordinatesRoundTripUnderRelief) {
  const QRect picture = Picture();
  // QRect counts both edge pixels, so the bitmap is one smaller in each direction: a picture from
  // x 60 to 460 is 401 wide and its bitmap 400.
  EXPECT_EQ(section.ModelBitmap().size(), QSize(picture.width() - 1, picture.height() - 1));
  // XToPixel and ZToPixel are bitmap-relative, with FXMin and FZTop at pixel 0; adding
  // picture.left() and picture.top() turns them into the widget pixels that PixelToX and PixelToZ
  // take.
  EXPECT_EQ(section.XToPixel(section.FXMin), 0);
  EXPECT_EQ(section.ZToPixel(section.FZTop), 0);
  // The tolerance is one pixel's worth of model units; for a 400-pixel bitmap over 400 m it is 1
  // m.
  const double xPerPixel = 400.0 / (picture.width() - 1);
  const double zPerPixel = (section.FZBottom - section.FZTop) / (picture.height() - 1);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 3; ++j) {
      const double x = section.FXNodes[i];
      const double z = section.NodeDepth(i, j);
      EXPECT_NEAR(section.PixelToX(picture.left() + section.XToPixel(x)), x, xPerPixel);
      EXPECT_NEAR(section.PixelToZ(picture.top() + section.ZToPixel(z)), z, zPerPixel);
    }
  }
  // The pixel at a cell's centre leads back to that cell.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      const QPoint p = CellCentre(i, j);
      section.HitTest(p.x(), p.y());
      // The sentinel -5 lies outside every index, so a FindCellAt that reported success without
      // writing both indices would fail the checks.
      int ix = -5, iz = -5;
      ASSERT_TRUE(section.FindCellAt(ix, iz, section.PixelToX(p.x()), section.PixelToZ(p.y())));
      EXPECT_EQ(ix, i);
      EXPECT_EQ(iz, j);
    }
  }
}

TEST_F(SectionWidgetTest, ChartShowsTheModelPictureInPlace) {
  // 100 is the top of the scale; ClearAndRedraw rebuilds the bitmap, and RenderSection then paints
  // it into the chart.
  section.FLayers[0][2][1] = 100.0;
  section.ClearAndRedraw();
  const QImage chart = RenderSection(section);
  EXPECT_EQ(chart.pixelColor(CellCentre(2, 1)), SectionQColor(section.ValueToColor(100.0)));
  EXPECT_EQ(chart.pixelColor(CellCentre(1, 1)), SectionQColor(section.ValueToColor(0.0)));
  // Above the relief the ground is open: the picture's top-right corner
  // lies over the lowest ground and stays white.
  const QRect picture = Picture();
  // The probe sits three pixels in from the corner so that it misses the picture's border lines.
  EXPECT_EQ(chart.pixelColor(picture.right() - 3, picture.top() + 3), QColor(Qt::white));
}

TEST_F(SectionWidgetTest, TransparentHalfSpaceShowsTheBackgroundPicture) {
  section.FLayers[0][0][0] = 100.0;
  QImage background(4, 4, QImage::Format_RGB32);
  background.fill(QColor(0, 200, 0));
  // The two points span the model from (FXMin, FZTop) to (FXMax, FZBottom), so the 4x4 green image
  // is stretched over the whole picture.
  section.FBackImageSeries->AddXY(section.FXMin, section.FZTop);
  section.FBackImageSeries->AddXY(section.FXMax, section.FZBottom);
  section.FBackImageTool->SetSeries(section.FBackImageSeries);
  section.FBackImageTool->Picture.SetBitmap(background);
  // Mesh and border lines are switched off so that no line colour can land on a cell-centre probe.
  section.FShowMesh = false;
  section.FShowObjectBorders = false;
  section.FTransparentHalfSpace = true;
  section.ClearAndRedraw();
  const QImage chart = RenderSection(section);
  // Cell (2, 1) keeps the half-space value and is left unpainted, while cell (0, 0), set to 100,
  // is still painted.
  EXPECT_EQ(chart.pixelColor(CellCentre(2, 1)), QColor(0, 200, 0)) << "half-space cells are open";
  EXPECT_EQ(chart.pixelColor(CellCentre(0, 0)), SectionQColor(section.ValueToColor(100.0)));
}

TEST_F(SectionWidgetTest, CursorCellIsInvertedAndRedrawnAway) {
  const QImage before = section.ModelBitmap();
  // The cursor cell is drawn straight into the model bitmap, and RedrawCell must restore every
  // pixel, since the whole images are compared.
  section.DrawCursorCell(1, 1);
  EXPECT_NE(section.ModelBitmap(), before);
  section.RedrawCell(1, 1);
  EXPECT_EQ(section.ModelBitmap(), before);
}

TEST_F(SectionWidgetTest, StatusTextsOfTheCursorCell) {
  // An IX of -1 means there is no cursor cell, and BuildStatusText then leaves all status texts as
  // they were.
  section.FCursorIX = -1;
  section.FStatusPos = "kept";
  section.BuildStatusText();
  EXPECT_EQ(section.FStatusPos, "kept") << "no cursor cell, no change";

  section.FLayers[0][3][1] = 0.01;
  section.FFixed[3][1] = 1;
  section.FLimits[3][1] = TComplexD{0.0, 0.05};
  section.DrawCursorCell(3, 1);
  section.FCursorIX = 3;
  section.FCursorIZ = 1;
  section.FPointerX = 120.5;
  section.FPointerZ = 33;
  section.BuildStatusText();
  // The cell numbers in the status text are one-based: IX 3 and IZ 1 show as cellX:4 and cellZ:2.
  EXPECT_EQ(section.FStatusPos, "X:120.5 Z:33 cellX:4 cellZ:2");
  EXPECT_EQ(section.FStatusValue, "Value:0.01, fixed (Min:0, Max:0.05)");
  EXPECT_EQ(section.FStatusTool, "Editing");

  // Clearing fixed and setting the limits to a default TComplexD leaves only the selected flag,
  // and so only ", selected" in the value text.
  section.FSelected[3][1] = 1;
  section.FFixed[3][1] = 0;
  section.FLimits[3][1] = TComplexD{};
  section.FTool = halvex::Tool::EllipticSelection;
  section.BuildStatusText();
  EXPECT_EQ(section.FStatusValue, "Value:0.01, selected");
  EXPECT_EQ(section.FStatusTool, "Elliptic selection");
  section.FPreviewMode = true;
  section.FTool = halvex::Tool::ResizeColRow;
  section.BuildStatusText();
  EXPECT_EQ(section.FStatusTool, "Elliptic selection") << "preview sections keep the tool text";
}

TEST_F(SectionWidgetTest, ArrowKeysMoveTheCursorWithinTheMesh) {
  section.show();
  section.HitTest(CellCentre(0, 0).x(), CellCentre(0, 0).y());
  ASSERT_EQ(section.FCursorIX, 0) << "a full redraw puts the cursor on the first cell";
  struct Step {
    std::uint16_t key;
    int ix, iz;
  };
  // Each row gives the cursor expected after the key: left and up at (0, 0) stay put, down stops
  // at row 2 of 3, and right stops at column 3 of 4.
  const Step steps[] = {{37, 0, 0}, {38, 0, 0}, {39, 1, 0}, {40, 1, 1}, {40, 1, 2},
                        {40, 1, 2}, {39, 2, 2}, {39, 3, 2}, {39, 3, 2}, {38, 3, 1}};
  for (const Step& s : steps) {
    PressKey(s.key);
    EXPECT_EQ(section.FCursorIX, s.ix) << "key " << s.key;
    EXPECT_EQ(section.FCursorIZ, s.iz) << "key " << s.key;
  }
}

TEST_F(SectionWidgetTest, KeysEditFlagsAndValuesOfTheCursorCell) {
  section.show();
  section.HitTest(CellCentre(0, 0).x(), CellCentre(0, 0).y());
  // Right, right, down moves the cursor from (0, 0) to (2, 1).
  for (std::uint16_t key : {39, 39, 40}) PressKey(key);
  ASSERT_EQ(section.FCursorIX, 2);
  ASSERT_EQ(section.FCursorIZ, 1);
  const QPoint centre = CellCentre(2, 1) - QPoint(Picture().left(), Picture().top());
  // Redrawing first removes the inverted cursor outline, so `plain` is the cell's own colour.
  section.RedrawCell(2, 1);
  const QColor plain = section.ModelBitmap().pixelColor(centre);

  PressKey(83);  // S
  EXPECT_TRUE(section.FSelected[2][1]);
  section.RedrawCell(2, 1);  // the cursor outline off, to look at the cell alone
  bool hatched = false;
  // The hatch dots need not fall on the centre pixel, so an 8x8 block of 64 pixels from the centre
  // is scanned for any white one.
  for (int d = 0; d < 64; ++d) {
    hatched |= section.ModelBitmap().pixelColor(centre + QPoint(d % 8, d / 8)) == Qt::white;
  }
  EXPECT_TRUE(hatched) << "selected cells show white dots at once";
  PressKey(83);
  EXPECT_FALSE(section.FSelected[2][1]);
  EXPECT_EQ(section.ModelBitmap().pixelColor(centre), plain);

  PressKey(70);  // F
  EXPECT_TRUE(section.FFixed[2][1]);
  // The second F clears fixed again, so the value edits below act on an unfixed cell.
  PressKey(70);

  int changes = 0;
  section.OnAfterChangingParameter = [&] { ++changes; };
  section.FLayers[0][2][1] = 5.0;
  section.FCursorCellValue = 5.0;
  section.FCursorValue = 2.0;
  // Delete puts in the half-space value and takes the cursor value from FCursorCellValue; Insert
  // then writes that 5.0 back. Each fires OnAfterChangingParameter once, which gives the count of
  // 2.
  PressKey(46);  // Delete
  EXPECT_EQ(section.CellValue(2, 1), 0.0) << "the half-space value goes in";
  EXPECT_EQ(section.FCursorValue, 5.0) << "the removed value becomes the cursor value";
  PressKey(45);  // Insert
  EXPECT_EQ(section.CellValue(2, 1), 5.0);
  EXPECT_EQ(changes, 2);

  PressKey(90);  // Z
  section.FCursorCellValue = 7.0;
  // Only the second Z is checked: after FCursorCellValue is set to 7, it copies that value into
  // the cursor value.
  PressKey(90);
  EXPECT_EQ(section.FCursorValue, 7.0);
}

TEST_F(SectionWidgetTest, UpAndDownOverTheColorBarScaleTheCursorValue) {
  section.show();
  const QRect plot = Plot();
  // This hit puts the pointer 2 pixels into the bar, so the arrow keys act on the cursor value,
  // not on the cursor cell.
  section.HitTest(plot.right() + section.FColorBarGap + 2, plot.center().y());
  section.FCursorValue = 10.0;
  int changes = 0;
  section.OnAfterChangeCB = [&] { ++changes; };
  // Up adds 1 and down takes 1 away (10 to 11 and back), and each press fires OnAfterChangeCB
  // once.
  PressKey(38);
  EXPECT_DOUBLE_EQ(section.FCursorValue, 11.0);
  PressKey(40);
  EXPECT_DOUBLE_EQ(section.FCursorValue, 10.0);
  EXPECT_EQ(changes, 2);
}

TEST_F(SectionWidgetTest, KeysDoNothingOnPreviewOrHiddenSections) {
  section.FLayers[0][0][0] = 5.0;
  std::uint16_t del = 46;
  // The widget is not shown yet, so this press meets a hidden section.
  section.KeyDown(&section, del, Qt::NoModifier);
  EXPECT_EQ(section.CellValue(0, 0), 5.0) << "hidden";
  section.show();
  section.FPreviewMode = true;
  section.KeyDown(&section, del, Qt::NoModifier);
  EXPECT_EQ(section.CellValue(0, 0), 5.0) << "preview";
}

TEST_F(SectionWidgetTest, ColorBarTicksAreDrawnWhereComputed) {
  section.SetScale(1, 0.0, 100.0, 0.0);
  const QImage chart = RenderSection(section);
  const QRect plot = Plot();
  const int axisX = plot.right() + section.FColorBarGap + section.FColorBarWidth;
  QImage probe(1, 1, QImage::Format_RGB32);
  // The label height is measured against a 1x1 image as the paint device, so that the ticks are
  // recomputed from the same inputs the widget's drawing is expected to use.
  const QFontMetrics metrics(section.FColorBarFont.ToQFont(), &probe);
  const int labelHeight = metrics.boundingRect(QStringLiteral("0123456789")).height();
  const int height = plot.bottom() - plot.top();
  const DynArray<ColorBarTick> ticks =
      ColorBarAxisTicks(plot.top(), height, labelHeight, 100.0, 0.0, ScaleMode::Linear, 1.0);
  ASSERT_GT(ticks.Length(), 2);
  for (const ColorBarTick& tick : ticks) {
    // A black pixel 3 right of the bar's edge and a white one 4 right show that each tick ends
    // after 4 pixels.
    EXPECT_EQ(chart.pixelColor(axisX + 3, tick.Row), QColor(Qt::black)) << tick.Label;
    EXPECT_EQ(chart.pixelColor(axisX + 4, tick.Row), QColor(Qt::white)) << "ticks are 4 pixels";
  }
  // The bar runs from the maximum colour at the top to the minimum colour.
  const int barX = plot.right() + section.FColorBarGap + 5;
  EXPECT_EQ(chart.pixelColor(barX, plot.top()), SectionQColor(section.FMaxColor));
  EXPECT_EQ(chart.pixelColor(barX, plot.bottom()), SectionQColor(section.FMinColor));
}

TEST_F(SectionWidgetTest, MarkerTurnsRedBeyondTheScale) {
  const QRect plot = Plot();
  // tipX lies in the gap left of the bar, where the marker's tip is drawn; 1000 is past the
  // scale's top, so the marker sits at the top row in red.
  const int tipX = plot.right() + section.FColorBarGap - 3;
  section.FCursorValue = 1000.0;
  QImage chart = RenderSection(section);
  EXPECT_EQ(chart.pixelColor(tipX, plot.top()), QColor(Qt::red));
  section.FCursorValue = 0.0;
  chart = RenderSection(section);
  EXPECT_EQ(chart.pixelColor(tipX, plot.center().y() - 1), QColor(Qt::black));
  // Erasing the marker leaves the same pixel white on the next render.
  section.EraseColorBarMarker();
  chart = RenderSection(section);
  EXPECT_EQ(chart.pixelColor(tipX, plot.center().y() - 1), QColor(Qt::white));
}

TEST_F(SectionWidgetTest, PickingOnTheBarGivesTheScaleEnds) {
  const QRect plot = Plot();
  // The plot's top row maps to FScaleMax and its bottom row to FScaleMin.
  section.ColorBarPickValue(plot.top());
  EXPECT_DOUBLE_EQ(section.FCursorValue, section.FScaleMax);
  section.ColorBarPickValue(plot.bottom());
  EXPECT_DOUBLE_EQ(section.FCursorValue, section.FScaleMin);
}

TEST(SectionWidgetSettings, StoreRoundTripAndMissingValue) {
  // The settings file lives in a temporary directory, so each run starts from an empty store.
  QTemporaryDir dir;
  QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  TTModelSection2d section;
  section.LoadSettings(store);
  EXPECT_EQ(section.SettingsToString(),
            " 16711680 255 32768 65535 25 70 1 20 8421504 0 16777215 0 10 10 10 1 1 1 1 0 0")
      << "nothing stored, nothing changed";
  // MarginLeft is checked directly to show that the loaded value reaches the chart field, not only
  // the settings string.
  EXPECT_EQ(section.MarginLeft, 25) << "the defaults reach the chart";
  section.FGridColor = 0x123456;
  section.MarginRight = 90;
  section.FShowMesh = false;
  section.SaveSettings(store);

  TTModelSection2d other;
  // After a save, LoadSettings is expected to return true, and the string shows all saved fields
  // back.
  ASSERT_TRUE(other.LoadSettings(store));
  EXPECT_EQ(other.SettingsToString(), section.SettingsToString());
  EXPECT_EQ(other.MarginRight, 90);
}

TEST_F(SectionWidgetTest, PreviewFrameKeepsToThePicture) {
  // A model of 400 m in preview; the main view's cells may be far larger
  // than it, or lie beside it.
  section.FPreviewMode = true;
  const QImage before = section.ModelBitmap();
  const QSize size = before.size();
  const struct {
    double xl, xr, top, bottom;
    bool drawn;
  } cases[] = {
      {100, 200, 100, 200, true},      // a cell inside
      {-8000, 8000, -8000, 8000, true},  // a cell of thousands of pixels around the model
      {-1e6, 1e6, -1e6, 1e6, true},    // a cell around the whole model: its edges are off the picture
      {-1e9, 1e9, 50, 1e9, true},      // reaching far below
      {5000, 6000, 0, 100, false},     // wholly beside the model
      {-600, -500, -100, -50, false},  // wholly above and left of it
  };
  for (const auto& c : cases) {
    // Each of top and bottom is passed for both of its arguments; whatever the frame's size, the
    // frame bitmap must never outgrow the model bitmap, and the model bitmap keeps its size.
    section.DrawCellFrameOverlay(c.xl, c.xr, c.top, c.top, c.bottom, c.bottom);
    EXPECT_LE(section.FFrameBitmap.width(), size.width()) << c.xl;
    EXPECT_LE(section.FFrameBitmap.height(), size.height()) << c.xl;
    EXPECT_EQ(section.ModelBitmap().size(), size);
    if (!c.drawn) {
      EXPECT_EQ(section.ModelBitmap(), before) << "nothing drawn for a frame beside the model";
    }
  }
  // The next frame puts back what the last one covered.
  section.DrawCellFrameOverlay(5000, 6000, 0, 0, 100, 100);
  EXPECT_EQ(section.ModelBitmap(), before);
}

}  // namespace
}  // namespace halvex::test
