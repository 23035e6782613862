// Construction and look of the contour section and the redraw pipeline.

#include "views/contour_section/pseudo_section_2d.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

#include "chart/look/html_text.h"
#include "chart/scale/linlog.h"
#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "chartext/settings_text_error.h"
#include "engine/base/round_half_even.h"
#include "views/contour_section/grid_point_series.h"

namespace halvex {

namespace {

// Both plot axes get this set-up: automatic limits, hidden axis line and grid, labels that show
// values, with formatting left to the axis on a logarithmic scale.
void SetUpContourAxis(TChartAxis& axis) {
  axis.SetAutomatic(true);
  axis.Axis.Visible = false;
  axis.Grid.Visible = false;
  axis.LabelsSize = 1;
  axis.MinorTickCount = 1;
  axis.AutoLogFormat = true;
  axis.DecShift = 1;
  axis.Labels = true;
  axis.LabelStyle = TAxisLabelStyle::Value;
}

// Maps a display coordinate to the axis's working coordinate: unchanged on a linear axis, through
// ValueToLinLog with the axis's constant when LinLog is active, else its decimal logarithm, so a
// depth of 100 becomes 2.
double WorkingCoordinate(const TChartAxis& axis, double value) {
  if (!axis.Logarithmic) return value;
  if (axis.LinLogActive) return ValueToLinLog(value, axis.LinLogConstant);
  // A depth of 0 or less has no logarithm; the drawing skips such points.
  return std::log10(value);
}

// Falls back to 1024 x 768 when the application has no primary screen.
QSize PrimaryScreenSize() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
  return QSize(1024, 768);
}

}  // namespace

TPseudoSection2d::TPseudoSection2d(QWidget* parent) : TChart(parent) {
  FExtendBottom = true;
  FRenderFill = true;
  // The series come before the look, and StoreChartAxisDefaults comes after SetUpLook, so it sees
  // the axes as SetUpLook left them.
  SetUpSeries();
  SetUpLook();
  StoreChartAxisDefaults(*this);
  FGridMode = false;
  BuildPopupMenu();
  FUserMax = FUserMin = NoValue;
  FShowIsolines = true;
  FVertexCount = 1;
  FTriangleCount = 0;
  SetDefaults();
  MarginUnits = TMarginUnits::Pixels;
  MarginLeft = 25;
  MarginTop = 1;
  MarginRight = 70;
  MarginBottom = 20;

  OnDblClick = [this](TChart*) { ChartDblClick(); };
  // Any change of either axis re-runs Redraw; the redrawing_ flag stops the call that Redraw's own
  // layout can cause from re-entering.
  LeftAxis().OnAxisChange = [this](TChartAxis*) { Redraw(); };
  BottomAxis().OnAxisChange = [this](TChartAxis*) { Redraw(); };
  OnAfterDraw = [this](TChart*, QPainter& painter) { PaintColorBar(painter); };
  OnMouseMove = [this](TChart*, QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    ChartMouseMove(p.x(), p.y());
  };
  FShowMessage = [this](const std::string& text) {
    QMessageBox::information(this, QString(), QString::fromStdString(text));
  };
  FShowError = [this](const QString& text) { QMessageBox::critical(this, QString(), text); };

  // The recorded picture is five times the primary screen in each direction: a 1920 x 1080 screen
  // gives 9600 x 5400 picture pixels.
  const QSize screen = PrimaryScreenSize();
  FMetaHeight = 5 * screen.height();
  FMetaWidth = 5 * screen.width();
  OnResize = [this](TChart*) { ChartResize(); };
  // Run once now as well as on each later resize.
  ChartResize();
}

TPseudoSection2d::~TPseudoSection2d() {
  // The axes' handlers point into this object, which the chart outlives.
  LeftAxis().OnAxisChange = nullptr;
  BottomAxis().OnAxisChange = nullptr;
}

void TPseudoSection2d::SetUpSeries() {
  // Two hidden points, the mesh's lower and upper corners, give the image tool the extent over
  // which it stretches the picture.
  FImageExtentSeries = Add<TPointSeries>();
  FImageExtentSeries->Pointer.Visible = false;
  FImageExtentSeries->ShowInLegend = false;
  FImageTool = AddTool<TChartImageTool>();
  FImageTool->SetSeries(FImageExtentSeries);
  FImageTool->ReverseVertical = true;

  FGridSeries = Add<TGridPointSeries>();
  FGridSeries->ShowInLegend = false;
  FGridSeries->SeriesColor = clBlack;
  FGridSeries->Pointer.Visible = true;
  FGridSeries->Pointer.Style = TSeriesPointerStyle::Circle;
  FGridSeries->Pointer.HorizSize = 1;
  FGridSeries->Pointer.VertSize = 1;
  FGridSeries->Pointer.Brush.Color = clBlack;
  FGridSeries->Pointer.Pen.Color = clBlack;
  FGridSeries->Marks.Visible = false;
  FGridSeries->Marks.Style = TSeriesMarksStyle::Label;
  FGridSeries->Marks.Transparent = true;
  FGridSeries->Marks.Font = TChartFont(QStringLiteral("small fonts"), 7);
  FGridSeries->Marks.Font.Color = clBlack;
  FGridSeries->Marks.Frame.Visible = false;
  FGridSeries->Marks.ArrowLength = 0;
  // Stored before the ini look is loaded, so the defaults are the built-in look rather than the
  // stored one.
  StoreSeriesDefaults(*FGridSeries);
  LoadGridLook(IniFile(DefaultIniPath()));
}

// Only a SettingsTextError is caught; any other exception from reading the section leaves this
// method.
void TPseudoSection2d::LoadGridLook(const IniFile& ini) {
  try {
    LoadSeriesFromIni(ini, QStringLiteral("vado2d_ps_grid"), *FGridSeries);
  } catch (const SettingsTextError&) {
    // A damaged stored look leaves the built-in one.
  }
}

void TPseudoSection2d::SetUpLook() {
  AllowZoom = true;
  BackWall.Color = clWhite;
  BackWall.Brush.Style = TBrushStyle::Clear;
  MarginUnits = TMarginUnits::Pixels;
  ZoomPen.Color = clBlack;
  Title.Visible = true;
  Title.Font = TChartFont(QStringLiteral("small fonts"), 7);
  Title.Text.clear();
  TChart::Color = clWhite;
  SetUpContourAxis(LeftAxis());
  LeftAxis().Inverted = true;
  LeftAxis().StartPosition = 5;
  LeftAxis().SetLogarithmic(false);
  SetUpContourAxis(BottomAxis());
  RightAxis().LabelsSize = 1;
  RightAxis().Axis.Width = 0;
  Legend.Visible = false;
  Legend.CustomPosition = true;
  Legend.CheckBoxes = true;
  Legend.ResizeChart = false;
  Legend.Font = TChartFont(QStringLiteral("small fonts"), 7);
  LegendCheckMode = 0;
}

// ---- Grid points

void TPseudoSection2d::MeshPrepared(bool Rebuild) {
  TPointSeries& grid = *FGridSeries;
  // Nodes are 1-based, so vertex i becomes grid point i - 1; a rebuild, or an active series still
  // empty, refills the points, else only the labels change.
  if (Rebuild || (grid.Active && grid.Count() == 0)) {
    grid.Clear();
    grid.Pointer.Visible = true;
    for (int i = 1; i < FVertexCount; ++i) {
      const dVertex3d& v = FVertices[static_cast<std::size_t>(i)];
      grid.AddXY(v.DispX, v.DispY, QString::fromStdString(v.Caption), clDefault);
    }
  } else if (grid.Active && grid.Count() > 0) {
    // Stops at whichever ends first, the nodes or the existing points, so a shorter series is
    // never indexed past its end.
    for (int j = 1; j < FVertexCount && j - 1 < grid.Count(); ++j) {
      grid.SetLabel(j - 1, QString::fromStdString(FVertices[static_cast<std::size_t>(j)].Caption));
    }
  }
  update();
}

// ---- Redraw

void TPseudoSection2d::Redraw() {
  // FVertexCount counts the unused slot 0, so below 3 there are fewer than two nodes and nothing
  // is redrawn.
  if (FVertexCount < 3 || !FImageTool->Active || redrawing_) return;
  // Laying the chart out below may recompute the axes, which tell of the
  // change by calling back here.
  redrawing_ = true;
  // The destructor clears the flag on every way out of Redraw, exceptions included.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{redrawing_};
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  GetDisplayBounds(xMin, xMax, yMin, yMax);
  // The two extent points are updated in place when they exist, else the series is refilled with
  // exactly two.
  if (FImageExtentSeries->Count() != 2) {
    FImageExtentSeries->Clear();
    FImageExtentSeries->AddXY(xMin, yMin);
    FImageExtentSeries->AddXY(xMax, yMax);
  } else {
    FImageExtentSeries->SetXValue(0, xMin);
    FImageExtentSeries->SetYValue(0, yMin);
    FImageExtentSeries->SetXValue(1, xMax);
    FImageExtentSeries->SetYValue(1, yMax);
  }
  update();
  LayoutNow();
  // Working coordinates must be current before UpdateScales and RenderMetafile, which map them to
  // picture pixels through the scales.
  ComputeWorkingCoordinates();
  UpdateScales(xMin, xMax, yMin, yMax);
  RenderMetafile();
  FImageTool->Picture.SetVector(FMetafile);
}

void TPseudoSection2d::ComputeWorkingCoordinates() {
  const TChartAxis& left = LeftAxis();
  const TChartAxis& bottom = BottomAxis();
  // Slot 0 is skipped; each node's working X and Y follow the bottom and left axes' current scale
  // type.
  for (int i = 1; i < FVertexCount; ++i) {
    dVertex3d& v = FVertices[static_cast<std::size_t>(i)];
    v.Y = WorkingCoordinate(left, v.DispY);
    v.X = WorkingCoordinate(bottom, v.DispX);
  }
}

void TPseudoSection2d::RenderMetafile() {
  auto drawing = std::make_shared<TVectorDrawing>();
  // Outside the triangles nothing is drawn; the frame keeps the picture's
  // corners on the mesh's corners when it is stretched.
  drawing->Frame = QRect(0, 0, FMetaWidth, FMetaHeight);
  // A fresh drawing each time, sized up front like the previous one.
  if (FMetafile) drawing->ReserveLike(*FMetafile);
  // Neighbouring shapes mostly share their colour; it is converted once.
  std::int32_t lastColor = 0;
  QRgb lastRgb = ToQColor(lastColor).rgb();
  const auto rgb = [&](std::int32_t color) {
    if (color != lastColor) {
      lastColor = color;
      lastRgb = ToQColor(color).rgb();
    }
    return lastRgb;
  };
  // With no levels or fewer than three triangles the drawing keeps only its frame.
  if (FLevelCount != 0 && FTriangleCount >= 3) {
    if (FRenderFill) {
      FillTriangles([&](const std::vector<QPoint>& points, std::int32_t color) {
        drawing->AddPolygon(points, rgb(color));
      });
    }
    if (FShowIsolines) {
      DrawIsolines([&](const std::vector<QPoint>& points, std::int32_t color) {
        drawing->AddPolyline(points, rgb(color));
      });
    }
  }
  // Holders of the previous drawing keep it until Redraw hands the new one to the image tool.
  FMetafile = std::move(drawing);
}

QPicture TPseudoSection2d::ExportPicture() const {
  // Nothing recorded yet gives an empty picture.
  return FMetafile ? FMetafile->ToPicture(true) : QPicture();
}

}  // namespace halvex
