/*
 * Builds the charts that rendering tests draw, each a freshly owned TChart, and saves their
 * pictures on request. One chart overlays filled map polygons, a line and points sampled from the
 * same curve on linear axes. The other puts rising data that crosses zero on a logarithmic left
 * axis.
 */
#include "sample_charts.h"

#include <cmath>
#include <cstdlib>

#include "chart/series/custom_series.h"
#include "chart/series/map_series.h"

namespace halvex::testing {

std::unique_ptr<TChart> MixedSeriesChart() {
  auto chart = std::make_unique<TChart>();
  chart->Title.Text = {QStringLiteral("Anomalous magnetic field, nT ")};
  chart->LeftAxis().Title.Caption = QStringLiteral("nT");
  chart->BottomAxis().Title.Caption = QStringLiteral("Distance, m");
  auto* map = chart->Add<TMapSeries>();
  map->Title = QStringLiteral("Bodies");
  map->SeriesColor = RGBColor(200, 220, 255);
  map->Marks.Visible = true;
  map->AddShape({{{100, -40}, {250, -40}, {300, -10}, {120, -15}}, RGBColor(255, 200, 160), QStringLiteral("A"), 0.01});
  map->AddShape({{{500, -30}, {700, -35}, {650, 20}}, clDefault, QStringLiteral("B"), 0.02});
  auto* line = chart->Add<TLineSeries>();
  // The titles use the font markup, so the legend shows a plain T followed by the rest of the
  // title in the same family, two points smaller.
  line->Title = QStringLiteral("<font name=arial>T<font name=arial size=-2>calc");
  line->SeriesColor = clRed;
  line->LinePen.Width = 2;
  auto* points = chart->Add<TPointSeries>();
  points->Title = QStringLiteral("<font name=arial>T<font name=arial size=-2>obs");
  points->SeriesColor = clBlue;
  points->Pointer.Style = TSeriesPointerStyle::Circle;
  points->Pointer.HorizSize = points->Pointer.VertSize = 3;
  for (int i = 0; i <= 40; ++i) {
    const double x = i * 20.0;
    // A bell of height 80 centred at x = 400 with width 150, lowered by 20. At x = 400, y is 60;
    // at x = 250, y is 80/e - 20, about 9.4.
    const double y = 80 * std::exp(-std::pow((x - 400) / 150, 2)) - 20;
    line->AddXY(x, y);
    // Only even i gets a point, 21 of the 41 samples, each moved up to 6 units off the line so the
    // points scatter around it.
    if (i % 2 == 0) points->AddXY(x, y + 6 * std::sin(i * 1.7));
  }
  return chart;
}

std::unique_ptr<TChart> LinLogChart() {
  auto chart = std::make_unique<TChart>();
  chart->Title.Text = {QStringLiteral("<font name=symbol>c<font name=arial size=-3>m")};
  chart->Legend.Visible = false;
  TChartAxis& left = chart->LeftAxis();
  left.AutoLogFormat = true;
  left.SetLogarithmic(true);
  left.Title.Caption = QStringLiteral("value");
  auto* data = chart->Add<TLineSeries>();
  data->SeriesColor = clBlue;
  // 51 points from -500 at i = 0 to 2000 at i = 50, 50 units apart, crossing zero at i = 10, so
  // the LinLog axis has values on both sides of zero.
  for (int i = 0; i <= 50; ++i) data->AddXY(i, -500 + 2500.0 * i / 50);
  auto* level = chart->Add<TLineSeries>();
  level->SeriesColor = clRed;
  level->AddXY(0, 100);
  level->AddXY(50, 100);
  return chart;
}

void KeepPicture(const QImage& image, const QString& name) {
  const char* dir = std::getenv("HALVEX_RENDER_DIR");
  // When the variable is unset nothing is written, and a failed save goes unreported.
  if (dir != nullptr) image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + name + QStringLiteral(".png"));
}

}  // namespace halvex::testing
