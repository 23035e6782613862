// The borehole logs drawn on the section.
#include "app/overlays/carotage_logs.h"

#include "app/overlays/carotage_stripe_tool.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/look/brush_patterns.h"
#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/series/custom_series.h"
#include "chart/look/tcolor.h"
#include "chartext/chart_image_tool.h"
#include "engine/numerics/interpolation.h"
#include "engine/base/no_value.h"
#include "engine/base/round_half_even.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

QColor CodeColor(long long code) {
  if (code < 0) return Qt::white;
  return QColor(static_cast<int>(code & 0xFF), static_cast<int>((code >> 8) & 0xFF), static_cast<int>((code >> 16) & 0xFF));
}

// The brush styles 0..7 of pattern codes.
Qt::BrushStyle PatternStyle(int code) {
  static constexpr Qt::BrushStyle kStyles[8] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,  Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return kStyles[code];
}

// Sample values (or codes) J and J + 1 interpolated at Depth; with a single
// sample interval missing, the nearest sample's.
struct RowSample {
  double value;
  double color;
  double pattern;
};

RowSample SampleAt(const carotagedata& log, double depth) {
  const int j = CarotageInterval(log.Samples, depth);
  if (j < 0) {
    const int k = depth < log.Samples[0].re ? 0 : log.Samples.Length() - 1;
    return {log.Samples[k].im, static_cast<double>(log.ColorCodes[k]), static_cast<double>(log.PatternCodes[k])};
  }
  const double d1 = log.Samples[j].re;
  const double d2 = log.Samples[j + 1].re;
  return {LinInterp2(depth, d1, d2, log.Samples[j].im, log.Samples[j + 1].im),
          LinInterp2(depth, d1, d2, log.ColorCodes[j], log.ColorCodes[j + 1]),
          LinInterp2(depth, d1, d2, log.PatternCodes[j], log.PatternCodes[j + 1])};
}

}  // namespace

CarotageLogs::CarotageLogs(TTModelSection2d& modelView, QObject* parent) : QObject(parent), view_(modelView) {
  setObjectName(QStringLiteral("Carotage"));
}

CarotageLogs::~CarotageLogs() { FreeDrawings(); }

void CarotageLogs::FreeDrawings() {
  // Last log first; a chart that is gone took its series and pictures along.
  for (std::size_t i = std::min(drawings_.size(), Carotage.size()); i-- > 0;) {
    Drawing& d = drawings_[i];
    if (!d.host) continue;
    if (Carotage[i].Tool) d.host->TakeTool(Carotage[i].Tool);
    if (Carotage[i].Series) d.host->TakeSeries(Carotage[i].Series);
  }
  drawings_.clear();
  for (carotagedata& log : Carotage) {
    log.Series = nullptr;
    log.Tool = nullptr;
  }
}

QStringList CarotageLogs::LoadCarotageFile(const QString& FileName) {
  QStringList problems;
  InstallCarotage(ReadCarotageList(FileName, problems));
  return problems;
}

void CarotageLogs::InstallCarotage(std::vector<carotagedata> Logs) {
  FreeDrawings();
  Carotage = std::move(Logs);
  CreateCarotageSeries();
}

void CarotageLogs::CreateCarotageSeries() {
  drawings_.clear();
  drawings_.resize(Carotage.size());
  for (std::size_t i = 0; i < Carotage.size(); ++i) {
    carotagedata& log = Carotage[i];
    if (log.Kind < 0 || log.Kind > 3) continue;
    auto series = std::make_unique<TLineSeries>();
    series->Pointer.Visible = false;
    series->YValuesOrder = TValueOrder::Ascending;
    series->XValuesOrder = TValueOrder::None;
    series->SeriesColor = log.Color;
    series->ShowInLegend = false;
    // A track reaching past the profile's ends must not widen the section's
    // axis away from the data chart's, nor a log deeper than the model (or
    // in other units) stretch its depth axis: logs are drawn on the
    // section's ranges and clipped to its plot.
    series->ExcludeAutoX = true;
    series->ExcludeAutoY = true;
    series->NoSettingsMenu = true;
    series->Marks.Visible = log.Kind == 0;
    series->Marks.Style = TSeriesMarksStyle::Label;
    if (log.Kind != 0) {
      series->Active = false;
      series->CalcVisiblePoints = false;
      auto tool = std::make_unique<CarotageStripeTool>(log.Caption);
      tool->ReverseVertical = true;
      tool->Picture.SetTransparentColor(Qt::white);
      tool->Picture.SetTransparent(true);
      log.Tool = tool.get();
      drawings_[i].tool = std::move(tool);
    }
    log.Series = series.get();
    drawings_[i].series = std::move(series);
  }
}

void CarotageLogs::MoveOnto(std::size_t index, TChart& chart) {
  carotagedata& log = Carotage[index];
  Drawing& d = drawings_[index];
  if (d.host == &chart) return;
  if (!d.host && !d.series) return;  // its chart was destroyed with them
  if (d.host) {
    d.series.reset(static_cast<TLineSeries*>(d.host->TakeSeries(log.Series).release()));
    if (log.Tool) d.tool.reset(static_cast<TChartImageTool*>(d.host->TakeTool(log.Tool).release()));
  }
  chart.AddSeries(std::move(d.series));
  if (log.Tool) {
    chart.AddTool(std::move(d.tool));
    log.Tool->SetSeries(log.Series);
  }
  d.host = &chart;
}

double CarotageLogs::GroundDepth(double x) const {
  if (view_.FReliefX.Length() < 2 || view_.FReliefShift.Length() != view_.FXNodes.Length() ||
      view_.FXNodes.Length() == 0) {
    return 0.0;
  }
  const double z = InterpValue(view_.FXNodes, view_.FReliefShift, x);
  return IsNoValue(z) ? 0.0 : z;
}

void CarotageLogs::DrawCarotage(TChart& Section, double X1, double X2) {
  if (drawings_.size() != Carotage.size()) return;
  for (std::size_t i = 0; i < Carotage.size(); ++i) {
    carotagedata& log = Carotage[i];
    if (!CarotageOnProfile(log, X1, X2) || log.Series == nullptr) continue;
    SetCarotageTrack(log, X1, X2);
    const auto [lo, hi] = CarotageRange(Carotage, i, X1, X2);
    MoveOnto(i, Section);
    if (drawings_[i].host != &Section) continue;
    if (log.Kind == 0) {
      DrawCurve(log, lo, hi);
    } else {
      DrawPicture(log, Section, lo, hi);
    }
  }
  Section.update();
}

void CarotageLogs::DrawCurve(carotagedata& log, double lo, double hi) {
  if (log.Series->Count() == log.Samples.Length()) return;
  log.Series->Clear();
  // Only the first point carries a mark: the caption at the top of the curve.
  log.Series->Marks.DrawEvery = std::max(1, log.Samples.Length());
  const double ground = GroundDepth(log.X);
  for (int k = 0; k < log.Samples.Length(); ++k) {
    const TComplexD& s = log.Samples[k];
    log.Series->AddXY(CarotageTrackX(log, s.im, lo, hi), s.re + ground, k == 0 ? log.Caption : QString());
  }
}

void CarotageLogs::DrawPicture(carotagedata& log, TChart& chart, double lo, double hi) {
  const double ground = GroundDepth(log.X);
  log.Series->Clear();
  log.Tool->Picture.SetBitmap(QImage());
  // Only the part of the track the view shows is drawn: a log far deeper or
  // wider than the section would otherwise ask for a picture of millions of
  // rows.
  chart.LayoutNow();
  const TChartAxis* horizontal = log.Series->GetHorizAxis();
  const TChartAxis* vertical = log.Series->GetVertAxis();
  if (horizontal == nullptr || vertical == nullptr) return;
  // What the plot shows is read at its edges: a view may show more than its
  // axes' limits (the section keeps its depth and distance scales alike),
  // and a picture cut at the limits would start below the plot's top.
  const QRect plot = chart.ChartRect();
  const auto [shownLeft, shownRight] =
      std::minmax({horizontal->CalcPosPoint(plot.left()), horizontal->CalcPosPoint(plot.right())});
  const auto [shownTop, shownBottom] =
      std::minmax({vertical->CalcPosPoint(plot.top()), vertical->CalcPosPoint(plot.bottom())});
  const auto [xLow, xHigh] = std::minmax(log.TrackLeft, log.TrackRight);
  const double left = std::max(xLow, shownLeft);
  const double right = std::min(xHigh, shownRight);
  const double top = std::max(log.Samples[0].re + ground, shownTop);
  const double bottom = std::min(log.Samples.back().re + ground, shownBottom);
  if (!(left < right) || !(top < bottom)) return;
  log.Series->AddXY(left, top);
  log.Series->AddXY(right, bottom);
  chart.LayoutNow();
  const int width = std::abs(log.Series->CalcXPos(right) - log.Series->CalcXPos(left));
  const int height = std::abs(log.Series->CalcYPos(bottom) - log.Series->CalcYPos(top));
  if (width < 1 || height < 1) return;
  log.Tool->Picture.SetBitmap(StripePicture(log, width, height, lo, hi, top - ground, bottom - ground));
}

QImage CarotageLogs::StripePicture(const carotagedata& log, int width, int height, double lo, double hi) const {
  return StripePicture(log, width, height, lo, hi, log.Samples[0].re, log.Samples.back().re);
}

QImage CarotageLogs::StripePicture(const carotagedata& log, int width, int height, double lo, double hi, double z0,
                                   double z1) const {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  int previousPattern = -1;
  for (int r = 0; r < height; ++r) {
    const double d = z0 + (r + 0.5) / height * (z1 - z0);
    const RowSample s = SampleAt(log, d);
    const QRect row(0, r, width, 1);
    if (log.Kind == 1) {
      const int last = view_.FPalette.Length() - 1;
      if (last < 0) continue;
      const double k = (hi - s.value) * view_.FPaletteSteps / std::fabs(hi - lo);
      const int i = std::isfinite(k) ? static_cast<int>(std::clamp<double>(RoundHalfEvenToDouble(k), 0, last)) : 0;
      painter.fillRect(row, CodeColor(view_.FPalette[i]));
    } else if (log.Kind == 2) {
      const long long c = std::llround(s.color);
      const int p = static_cast<int>(std::clamp<double>(std::round(s.pattern), -1, 1000));
      const QColor color = CodeColor(c);
      if (p >= 0 && p <= 7) {
        painter.fillRect(row, QBrush(color, PatternStyle(p)));
      } else if (p > 8) {
        painter.fillRect(row, PatternBrush(p - 7, color));
      } else {
        // No pattern (and the unnamed code 8): the row in the colour code.
        painter.fillRect(row, color);
      }
      if (r > 0 && p != previousPattern) {
        painter.setPen(Qt::black);
        painter.drawLine(0, r, width - 1, r);
      }
      previousPattern = p;
    } else {
      const double v = log.LogScale ? std::exp(s.value) : s.value;
      painter.fillRect(row, CodeColor(view_.ValueToColor(v)));
    }
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width - 1, height - 1);
  // The caption is written by the log's picture tool, over the picture and
  // past its right edge where the track is narrower than the caption.
  return image;
}

}  // namespace halvex
