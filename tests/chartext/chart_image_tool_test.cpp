#include "chartext/chart_image_tool.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/scale/linlog.h"
#include "chartext/tool_picture.h"
#include "chartext/vector_drawing.h"

namespace halvex {
namespace {

// A chart with a hidden two-point series spanning x 0..100, y 0..50 and a
// picture tool bound to it, as the section views build them.
struct ImageToolChart : ::testing::Test {
  ImageToolChart() {
    chart.resize(500, 400);
    chart.Legend.Visible = false;
    series = chart.Add<TPointSeries>();
    series->Pointer.Visible = false;
    series->AddXY(0, 0);
    series->AddXY(100, 50);
    tool = chart.AddTool<TChartImageTool>();
    tool->SetSeries(series);
    tool->ReverseVertical = true;
    tool->OnResize = [this](TChartImageTool*) { ++resizes; };
  }

  QImage Render() { return chart.RenderImage(size); }

  TChart chart;
  TPointSeries* series = nullptr;
  TChartImageTool* tool = nullptr;
  QSize size{500, 400};
  int resizes = 0;
};

TEST_F(ImageToolChart, InvertedDepthAxisPutsTheFirstRowAtTheSmallestDepth) {
  chart.LeftAxis().Inverted = true;
  Render();
  const TImageRect r = tool->ImageRect;
  EXPECT_EQ(r.Top, chart.LeftAxis().CalcPosValue(0));
  EXPECT_EQ(r.Bottom, chart.LeftAxis().CalcPosValue(50));
  EXPECT_LT(r.Top, r.Bottom);
  EXPECT_EQ(r.Left, chart.BottomAxis().CalcPosValue(0));
  EXPECT_EQ(r.Right, chart.BottomAxis().CalcPosValue(100));
  EXPECT_EQ(tool->ValueToImageY(0), 0.0);
  EXPECT_EQ(tool->ValueToImageY(50), r.Bottom - r.Top);
}

TEST_F(ImageToolChart, NotReversedPutsTheMaximumOnTop) {
  tool->ReverseVertical = false;
  Render();
  EXPECT_EQ(tool->ImageRect.Top, chart.LeftAxis().CalcPosValue(50));
  EXPECT_LT(tool->ImageRect.Top, tool->ImageRect.Bottom);
}

TEST_F(ImageToolChart, ReversedHorizontalAxisCountsFromTheLeftEdge) {
  chart.BottomAxis().Inverted = true;
  Render();
  const TImageRect r = tool->ImageRect;
  EXPECT_GT(r.Left, r.Right);
  EXPECT_EQ(tool->ValueToImageX(100), 0.0);
  EXPECT_EQ(tool->ValueToImageX(0), r.Left - r.Right);
}

TEST_F(ImageToolChart, ResizeFiresOnlyWhenTheSizeChanges) {
  Render();
  EXPECT_EQ(resizes, 1);  // the first drawing has a rectangle of some extent
  Render();
  EXPECT_EQ(resizes, 1);
  size = QSize(600, 400);
  Render();
  EXPECT_EQ(resizes, 2);
  // A pan moves both ends by the same amount: the picture moves, same size.
  chart.BottomAxis().SetMinMax(-20, 120);
  chart.LeftAxis().SetMinMax(0, 50);
  Render();
  EXPECT_EQ(resizes, 3);
  // Shift by exactly ten pixels so that rounding treats both ends alike.
  const double shift = 10 / chart.BottomAxis().Scale().PixelsPerUnit;
  chart.BottomAxis().SetMinMax(-20 + shift, 120 + shift);
  Render();
  EXPECT_EQ(tool->ImageRect.Right - tool->ImageRect.Left, chart.BottomAxis().CalcPosValue(100) - chart.BottomAxis().CalcPosValue(0));
  EXPECT_EQ(resizes, 3);
}

// Zoomed in on x 40..60, the picture clipped to the plot covers only the
// plot; its column 0 is the plot's left edge, and panning by ten pixels
// brings another part into view, which its owner must be told of.
TEST_F(ImageToolChart, ClippedPictureCoversThePartInThePlot) {
  tool->ClipToPlot = true;
  chart.BottomAxis().SetMinMax(40, 60);
  chart.LeftAxis().SetMinMax(0, 50);
  Render();
  const QRect plot = chart.SeriesClipRect();
  EXPECT_EQ(tool->PictureRect, tool->WholeRect().intersected(plot));
  EXPECT_EQ(tool->PictureRect.left(), plot.left());
  EXPECT_EQ(tool->PictureRect.right(), plot.right());
  EXPECT_EQ(tool->ValueToImageX(40), chart.BottomAxis().CalcPosValue(40) - plot.left());
  EXPECT_EQ(tool->PicturePart().left(), chart.BottomAxis().CalcPosValue(40) - chart.BottomAxis().CalcPosValue(0));
  EXPECT_EQ(resizes, 1);
  Render();
  EXPECT_EQ(resizes, 1) << "nothing moved";
  const double shift = 10 / chart.BottomAxis().Scale().PixelsPerUnit;
  chart.BottomAxis().SetMinMax(40 + shift, 60 + shift);
  Render();
  EXPECT_EQ(resizes, 2) << "same size, another part";

  QImage bitmap(tool->PictureRect.size(), QImage::Format_RGB32);
  bitmap.fill(Qt::green);
  tool->Picture.SetBitmap(bitmap);
  const QImage image = Render();
  EXPECT_EQ(image.pixelColor(plot.left() + 1, plot.center().y()), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(plot.right() - 1, plot.center().y()), QColor(Qt::green));
  // Panned off the model altogether: nothing of it in view.
  chart.BottomAxis().SetMinMax(200, 300);
  Render();
  EXPECT_TRUE(tool->PictureRect.isEmpty());
}

TEST_F(ImageToolChart, PixelToValueFollowsTheLinLogScale) {
  series->Clear();
  series->AddXY(0, -500);
  series->AddXY(100, 2000);
  chart.LeftAxis().SetLogarithmic(true);
  Render();
  const TChartAxis& left = chart.LeftAxis();
  ASSERT_TRUE(left.LinLogActive);
  const AxisScale& s = left.Scale();
  const double pixel = s.IStartPos + 0.37 * (s.IEndPos - s.IStartPos);
  const double expected = LinLogToValue(s.LogMax - (pixel - s.IStartPos) * s.LogRange / s.IAxisSize, left.LinLogConstant);
  EXPECT_NEAR(tool->PixelToYValue(pixel), expected, 1e-9 * std::fabs(expected));
  // Halfway in pixels is far from halfway in value on a LinLog axis.
  EXPECT_GT(std::fabs(tool->PixelToYValue(pixel) - (2000 - 0.37 * 2500)), 100);
  EXPECT_DOUBLE_EQ(tool->PixelToXValue(chart.BottomAxis().CalcPosValue(100)), 100);
}

TEST_F(ImageToolChart, DrawsThePictureOverTheRectangleBeforeTheSeries) {
  QImage bitmap(10, 10, QImage::Format_RGB32);
  bitmap.fill(Qt::green);
  tool->Picture.SetBitmap(bitmap);
  const QImage image = Render();
  const TImageRect r = tool->ImageRect;
  EXPECT_EQ(image.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), QColor(Qt::green));
  EXPECT_NE(image.pixelColor(r.Left - 3, (r.Top + r.Bottom) / 2), QColor(Qt::green));
}

TEST(ChartImageTool, UnboundToolConvertsToZero) {
  TChartImageTool tool;
  EXPECT_EQ(tool.ValueToImageX(5), 0.0);
  EXPECT_EQ(tool.PixelToYValue(5), 0.0);
}

TEST(ChartImageTool, DestroyedSeriesUnbindsItself) {
  TChart chart;
  auto* series = chart.Add<TPointSeries>();
  auto* tool = chart.AddTool<TChartImageTool>();
  tool->SetSeries(series);
  chart.TakeSeries(series).reset();
  EXPECT_EQ(tool->Series(), nullptr);
  chart.RenderImage(QSize(200, 100));  // falls back to the axes, no crash
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Two triangles that share the diagonal of a 1000 x 500 frame, one red and
// one blue, and a green line across.
std::shared_ptr<TVectorDrawing> TwoTriangles() {
  auto drawing = std::make_shared<TVectorDrawing>();
  drawing->Frame = QRect(0, 0, 1000, 500);
  drawing->AddPolygon({{0, 0}, {0, 500}, {1000, 500}}, qRgb(255, 0, 0));
  drawing->AddPolygon({{0, 0}, {1000, 500}, {1000, 0}}, qRgb(0, 0, 255));
  drawing->AddPolyline({{0, 250}, {1000, 250}}, qRgb(0, 160, 0));
  return drawing;
}

// A white image of 200 x 100 pixels at the given resolution.
QImage Page(int dpi) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  return image;
}

TEST(ToolPicture, DrawingsFillTheirTargetAtAnyResolution) {
  const std::shared_ptr<TVectorDrawing> drawing = TwoTriangles();
  TToolPicture vector;
  vector.SetVector(drawing);
  TToolPicture recorded;
  recorded.SetDrawing(drawing->ToPicture(false));
  // A 72 dpi device (as an SVG file is) must not shrink a recorded drawing.
  for (const int dpi : {72, 96, 300}) {
    for (const TToolPicture* picture : {&vector, &recorded}) {
      QImage image = Page(dpi);
      QPainter painter(&image);
      picture->Draw(painter, QRectF(0, 0, 200, 100));
      painter.end();
      EXPECT_EQ(image.pixel(5, 90), qRgb(255, 0, 0)) << dpi;
      EXPECT_EQ(image.pixel(100, 97), qRgb(255, 0, 0)) << dpi << " the bottom edge is covered";
      EXPECT_EQ(image.pixel(197, 3), qRgb(0, 0, 255)) << dpi << " the far corner is covered";
      EXPECT_EQ(image.pixel(100, 50), qRgb(0, 160, 0)) << dpi << " the line is one pixel wide";
      EXPECT_NE(image.pixel(100, 53), qRgb(0, 160, 0)) << dpi;
    }
  }
}

}  // namespace
}  // namespace halvex
