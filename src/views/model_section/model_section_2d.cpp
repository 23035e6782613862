// Construction, look, conversions through the picture tool and the axes,
// and the handlers of the chart's events.

#include "views/model_section/model_section_2d.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

PixelRect ToPixelRect(const QRect& r) { return PixelRect{r.left(), r.top(), r.right(), r.bottom()}; }

// The picture's rectangle with its corners in order, whatever the axes'
// directions.
PixelRect NormalizedImageRect(const TImageRect& r) {
  return PixelRect{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                   std::max(r.Top, r.Bottom)};
}

void SetUpSectionAxis(TChartAxis& axis) {
  axis.SetAutomatic(true);
  axis.LabelsSize = 1;
  axis.MinorTickCount = 1;
  axis.Axis.Visible = false;
  axis.Grid.Visible = false;
  axis.AutoLogFormat = true;
  axis.DecShift = 1;
  axis.Labels = true;
}

}  // namespace

TTModelSection2d::TTModelSection2d(QWidget* parent) : TChart(parent) {
  FExtendBottom = true;
  FReliefStretch = 1.0;
  SetUpImageTools();
  SetUpLook();
  FPreviewMode = false;
  FShowColorBar = true;
  FCursorIX = FCursorIZ = -1;
  FMouseDown = false;
  FColHigh = FRowHigh = -1;
  FWandTolerance = -1.0;
  FPaletteSteps = 250;
  // The base ran InitDefaults before this widget existed; run it again so
  // the margins reach the chart.
  InitDefaults();
  OnAfterDraw = [this](TChart*, QPainter& painter) { SectionAfterDraw(painter); };
  OnResize = [this](TChart*) { SectionResize(); };
  OnDblClick = [this](TChart*) { SectionDblClick(); };
  CreateMenus();
  FToolIsTemporary = false;
  SetUpProfileSeries();
  // The status panels follow the pointer, not only a dragged one.
  setMouseTracking(true);
}

TTModelSection2d::~TTModelSection2d() {
  // The tools' handlers point into this object; silence them before the
  // chart frees its tools and series.
  FModelImageTool->OnResize = nullptr;
  FModelImageTool->RenderForPage = nullptr;
  FBackImageTool->OnResize = nullptr;
}

void TTModelSection2d::SetUpImageTools() {
  FBackImageSeries = Add<TPointSeries>();
  FBackImageSeries->Pointer.Visible = false;
  FBackImageSeries->ShowInLegend = false;
  FBackImageTool = AddTool<TChartImageTool>();
  FBackImageTool->ReverseVertical = true;
  FBackImageTool->OnResize = [this](TChartImageTool*) { ImageToolChanged(); };

  FModelImageSeries = Add<TPointSeries>();
  FModelImageSeries->Pointer.Visible = false;
  FModelImageSeries->ShowInLegend = false;
  FModelImageTool = AddTool<TChartImageTool>();
  FModelImageTool->SetSeries(FModelImageSeries);
  FModelImageTool->ReverseVertical = true;
  FModelImageTool->ClipToPlot = true;
  FModelImageTool->OnResize = [this](TChartImageTool*) { ImageToolChanged(); };
  FModelImageTool->RenderForPage = [this](const TChartImageTool&) { return PagePicture(); };
}

void TTModelSection2d::SetUpLook() {
  move(0, 0);
  resize(783, 324);
  AllowZoom = false;
  BackWall.Color = clWhite;
  BackWall.Brush.Style = TBrushStyle::Clear;
  MarginUnits = TMarginUnits::Pixels;
  ZoomPen.Color = clBlack;
  Title.Visible = true;
  Title.Font = TChartFont(QStringLiteral("Small fonts"), 7);
  TChart::Color = clWhite;
  Legend.Visible = false;
  SetUpSectionAxis(LeftAxis());
  LeftAxis().Inverted = true;
  LeftAxis().StartPosition = 5;
  LeftAxis().Title.Html = true;
  SetUpSectionAxis(BottomAxis());
}

void TTModelSection2d::SetUpProfileSeries() {
  FProfileSeries = Add<TPointSeries>();
  FProfileSeries->SeriesColor = clRed;
  FProfileSeries->Marks.Visible = false;
  FProfileSeries->LinePen.SmallDots = true;
  FProfileSeries->Pointer.Style = TSeriesPointerStyle::Circle;
  FProfileSeries->Pointer.HorizSize = 1;
  FProfileSeries->Pointer.VertSize = 1;
  FProfileSeries->Pointer.Visible = true;
  FProfileSeries->Pointer.InflateMargins = true;
  FProfileSeries->Pointer.Pen.Color = clRed;
  FProfileSeries->ShowInLegend = false;
  AllowZoom = false;
  AllowPanning = TPanningMode::None;
  LimitZoom = true;
}

// ---- Conversions

int TTModelSection2d::XToPixel(double X) const {
  return RoundHalfEvenInt(FModelImageTool->ValueToImageX(X));
}

int TTModelSection2d::ZToPixel(double Z) const {
  return RoundHalfEvenInt(FModelImageTool->ValueToImageY(Z));
}

double TTModelSection2d::PixelToX(int P) const { return FModelImageTool->PixelToXValue(P); }

double TTModelSection2d::PixelToZ(int P) const { return FModelImageTool->PixelToYValue(P); }

void TTModelSection2d::HitTest(int X, int Y) {
  HitTest(X, Y, ToPixelRect(ChartRect()), NormalizedImageRect(FModelImageTool->ImageRect));
}

// ---- Hooks of the data

void TTModelSection2d::ModelInstalled() {
  ModelExtentChanged();
  SectionResize();
  // The read-outs named a cell and a tool of the model replaced: a new model
  // has no cursor cell yet and starts with the Editing tool.
  FStatusPos.clear();
  FStatusValue.clear();
  if (!FPreviewMode && FTool == halvex::Tool::Editing) FStatusTool = "Editing";
  if (FOnStatusChange) FOnStatusChange();
}

void TTModelSection2d::ModelExtentChanged() {
  FModelImageSeries->Clear();
  FModelImageSeries->AddXY(FXMin, FZTop);
  FModelImageSeries->AddXY(FXMax, FZBottom);
  update();
}

ChartMargins TTModelSection2d::GetChartMargins() const {
  const int left = MarginLeft == fittedMarginLeft_ ? requestedMarginLeft_ : MarginLeft;
  return ChartMargins{left, MarginRight, MarginTop, MarginBottom};
}

void TTModelSection2d::SetChartMargins(const ChartMargins& m) {
  MarginUnits = TMarginUnits::Pixels;
  MarginLeft = m.Left;
  requestedMarginLeft_ = m.Left;
  fittedMarginLeft_ = -1;
  MarginRight = m.Right;
  MarginTop = m.Top;
  MarginBottom = m.Bottom;
  update();
}

void TTModelSection2d::SetPointerShape(PointerShape shape) {
  if (shape == pointerShape_) return;
  pointerShape_ = shape;
  switch (shape) {
    case PointerShape::SplitHorizontal: setCursor(Qt::SplitHCursor); break;
    case PointerShape::SplitVertical: setCursor(Qt::SplitVCursor); break;
    case PointerShape::SizeWestEast: setCursor(Qt::SizeHorCursor); break;
    case PointerShape::SizeNorthSouth: setCursor(Qt::SizeVerCursor); break;
    case PointerShape::Cross: setCursor(Qt::CrossCursor); break;
    case PointerShape::Hand: setCursor(Qt::PointingHandCursor); break;
    case PointerShape::SizeAll: setCursor(Qt::SizeAllCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
  }
}

// ---- Layout and resizing

void TTModelSection2d::SettleLayout() {
  if (settling_) return;
  settling_ = true;
  LayoutNow();
  FitDepthLabelMargin();
  // The tool places the picture (and tells of a new size) only while it
  // draws; a throwaway one-pixel target makes it do so now.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  FModelImageTool->BeforeDrawSeries(painter);
  settling_ = false;
}

void TTModelSection2d::FitDepthLabelMargin() {
  if (MarginUnits != TMarginUnits::Pixels) return;
  if (MarginLeft != fittedMarginLeft_) requestedMarginLeft_ = MarginLeft;
  // The depth labels are drawn right-aligned against the plot, out into the
  // margin; the layout keeps only a sliver for them between margin and plot.
  constexpr int kLabelPad = 2;
  const int kept = ChartRect().left() - rect().left() - MarginLeft;
  const int needed = kLabelPad + LeftAxis().LabelsReach(this) - kept;
  const int margin = std::max(requestedMarginLeft_, needed);
  fittedMarginLeft_ = margin;
  if (margin == MarginLeft) return;
  MarginLeft = margin;
  LayoutNow();
  update();
  if (OnMarginsFitted) OnMarginsFitted();
}

bool TTModelSection2d::SizeBitmapToPicture() {
  const QSize size = FModelImageTool->PictureRect.size();
  QImage& bitmap = FModelImageTool->Picture.EditBitmap();
  if (bitmap.size() == size) return false;
  bitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
  if (!bitmap.isNull()) bitmap.fill(Qt::white);
  return true;
}

TTModelSection2d::DrawnPart TTModelSection2d::PartInView() const {
  return DrawnPart{FModelImageTool->PicturePart(), FModelImageTool->WholeRect().size()};
}

void TTModelSection2d::SectionResize() {
  SettleLayout();
  SizeBitmapToPicture();
  if (FSmoothRendering) RebuildSmoothContext();
  ClearAndRedraw();
}

// The smooth picture follows the bitmap's size and takes the palette
// afresh, which a set-up may have changed before resizing.
void TTModelSection2d::RebuildSmoothContext() {
  FSmoothRenderer.FreeTexels();
  FSmoothRenderer.CreateContext(FModelImageTool->Picture.Bitmap().size());
}

void TTModelSection2d::ImageToolChanged() {
  const bool resized = SizeBitmapToPicture();
  if (FSmoothRendering) RebuildSmoothContext();
  // The bitmap holds only the part of the model in view: a pan or a zoom
  // that brings another part into view needs it drawn, even at the same
  // size.
  if (resized || PartInView() != drawnPart_) ClearAndRedraw();
}

void TTModelSection2d::SectionAfterDraw(QPainter& Canvas) {
  if (FCursorIX == -1 || FCursorIZ == -1) return;
  const QRect plot = ChartRect();
  DrawColorBar(plot.right() + FColorBarGap, plot.top(), Canvas,
               std::abs(plot.bottom() - plot.top()), FColorBarWidth);
  DrawLockedNodeMarks(Canvas);
}

void TTModelSection2d::DrawLockedNodeMarks(QPainter& Canvas) {
  const QRect plot = ChartRect();
  for (int i = 0; i < FXNodeLocked.Length() && i < FXNodes.Length(); ++i) {
    if (!FXNodeLocked[i]) continue;
    const double depth =
        FZNodes[0] + (FReliefShift.empty() ? 0.0 : FReliefShift[i]);
    const int px = FModelImageSeries->CalcXPos(FXNodes[i]);
    const int py = FModelImageSeries->CalcYPos(depth);
    if (py < plot.top()) continue;
    Canvas.fillRect(QRect(QPoint(px - 1, py - 3), QPoint(px, py - 1)), Qt::black);
  }
}

void TTModelSection2d::keyPressEvent(QKeyEvent* event) {
  std::uint16_t key = 0;
  switch (event->key()) {
    case Qt::Key_Left: key = 37; break;
    case Qt::Key_Up: key = 38; break;
    case Qt::Key_Right: key = 39; break;
    case Qt::Key_Down: key = 40; break;
    case Qt::Key_Insert: key = 45; break;
    case Qt::Key_Delete: key = 46; break;
    default:
      if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        key = static_cast<std::uint16_t>(65 + (event->key() - Qt::Key_A));
      }
  }
  if (key == 0) {
    TChart::keyPressEvent(event);
    return;
  }
  KeyDown(this, key, event->modifiers());
}

}  // namespace halvex
