#include "app/widgets/data_chart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <filesystem>

#include "app/project/default_mesh.h"
#include "app/runs/forward_command.h"
#include "app/files/project_file.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"

namespace halvex {
namespace {

tstation Station(double x, double observed, double calculated, double weight = 1.0) {
  return tstation{x, observed, calculated, 0.0, 0.0, weight};
}

void KeepPicture(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("HALVEX_RENDER_DIR")) {
    image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QString::fromLatin1(name) +
               QStringLiteral(".png"));
  }
}

// Five magnetic records out of x order; the one at x = 20 has no observed
// value, so points and records do not line up.
class DataChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.HasObserved = true;
    project.MagData = tdata{Station(40, 14, 12), Station(0, 10, 11, 0.9), Station(20, NoValue, 13),
                            Station(10, 12, 12, -1.0), Station(30, 16, 15, 0.5)};
    project.GravData = tdata{Station(0, 0.1, 0.2)};
    chart.resize(600, 300);
    Refresh();
  }

  void Refresh() {
    chart.RefreshDataChart(project);
    chart.LayoutNow();
  }

  // Chart pixel of point Index of the observed curve.
  QPoint PointPixel(int index) const {
    const TLineSeries* s = chart.ObsSeries();
    return QPoint(s->CalcXPos(s->XValue(index)), s->CalcYPos(s->YValue(index)));
  }

  void Send(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers keys,
            Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), chart.mapToGlobal(QPointF(at)), button, held, keys);
    QApplication::sendEvent(&chart, &event);
  }

  std::vector<double> Observed() const {
    std::vector<double> values;
    for (const tstation& s : project.MagData) values.push_back(s.Observed);
    return values;
  }

  Project project;
  DataChart chart;
};

TEST_F(DataChartTest, TitlesFollowTheFieldMode) {
  const struct {
    int mode;
    const char *chartTitle, *observed, *calculated;
  } cases[] = {
      {kMagneticMode, "Anomalous magnetic field, nT ", "<font name=arial>T<font name=arial size=-2>obs",
       "<font name=arial>T<font name=arial size=-2>calc"},
      {kGravityMode, "Anomalous gravity field, mGal ", "<font name=arial>H<font name=arial size=-2>obs",
       "<font name=arial>H<font name=arial size=-2>calc"},
  };
  for (const auto& c : cases) {
    project.FieldMode = c.mode;
    Refresh();
    EXPECT_EQ(chart.Title.Text, QStringList{QString::fromLatin1(c.chartTitle)});
    EXPECT_EQ(chart.ObsSeries()->Title, QString::fromLatin1(c.observed));
    EXPECT_EQ(chart.CalcSeries()->Title, QString::fromLatin1(c.calculated));
    EXPECT_EQ(chart.CalcSeries()->Count(), project.ModeData(c.mode).Length());
  }
}

TEST_F(DataChartTest, CurvesSkipMissingValuesAndLabelOnlyUnusualWeights) {
  const TLineSeries* obs = chart.ObsSeries();
  ASSERT_EQ(obs->Count(), 4);  // the record at x = 20 leaves a gap
  EXPECT_EQ(obs->XValues(), (std::vector<double>{0, 10, 30, 40}));
  EXPECT_EQ(obs->YValues(), (std::vector<double>{10, 12, 16, 14}));
  // Weights 0.9 and 0.5 are labelled; 1.0 and -1.0 are not.
  const struct {
    int point;
    const char* label;
    int record;
  } points[] = {{0, "0.9", 1}, {1, "", 3}, {2, "0.5", 4}, {3, "", 0}};
  for (const auto& p : points) {
    EXPECT_EQ(obs->Label(p.point), QString::fromLatin1(p.label)) << p.point;
    EXPECT_EQ(chart.RecordOfPoint(p.point), p.record) << p.point;
  }
  // The calculated curve keeps the record that has no observed value.
  EXPECT_EQ(chart.CalcSeries()->XValues(), (std::vector<double>{0, 10, 20, 30, 40}));
}

TEST_F(DataChartTest, LegendListsOnlySeriesWithPoints) {
  EXPECT_EQ(chart.LegendSeries(), (std::vector<TChartSeries*>{chart.ObsSeries(), chart.CalcSeries()}));
  // Modelling mode: no observed curve, and no empty legend entry for it.
  project.HasObserved = false;
  Refresh();
  EXPECT_EQ(chart.ObsSeries()->Count(), 0);
  EXPECT_EQ(chart.LegendSeries(), (std::vector<TChartSeries*>{chart.CalcSeries()}));
}

// Item: an imported curve (added over the chart's own, kept out of the
// legend by its owner) came into the legend at the next refresh.
TEST_F(DataChartTest, ACurveAddedOverTheChartsOwnStaysOutOfTheLegend) {
  auto* imported = chart.Add<TLineSeries>();
  imported->Title = QStringLiteral("Import");
  imported->ShowInLegend = false;
  imported->VertAxis = TVertAxis::Right;
  imported->AddXY(0, 100);
  imported->AddXY(40, 300);
  Refresh();
  EXPECT_FALSE(imported->ShowInLegend);
  EXPECT_EQ(chart.LegendSeries(), (std::vector<TChartSeries*>{chart.ObsSeries(), chart.CalcSeries()}));
  // Beside the section's colour bar margin the legend has no room right of
  // the curve's axis labels: it stays off them, and whole.
  chart.SetChartMargins(ChartMargins{25, 70, 1, 20});
  chart.grab();
  const QRect legend = chart.Legend.Rect;
  const int axisLine = chart.RightAxis().PosAxis();
  const int labelsEnd = axisLine + chart.RightAxis().LabelsReach(&chart);
  EXPECT_TRUE(legend.right() < axisLine || legend.left() > labelsEnd)
      << legend.left() << ".." << legend.right() << " over the labels at " << axisLine << ".." << labelsEnd;
  EXPECT_TRUE(chart.rect().contains(legend));
}

// Item: a flat curve (a user model's zero field) left the value axis with
// no labels and no ticks; the axis opens around the value and names it.
TEST_F(DataChartTest, AFlatCurveStillShowsWhereItsValueLies) {
  for (const double value : {0.0, 250.0, -0.004}) {
    project.HasObserved = false;
    for (tstation& s : project.MagData) s.Calculated = value;
    Refresh();
    const std::vector<AxisLabel> labels = chart.LeftAxis().LabelList();
    ASSERT_GE(labels.size(), 2u) << value;
    EXPECT_LE(labels.front().Value, value);
    EXPECT_GE(labels.back().Value, value);
    // The curve lies inside the plot, not on its edge.
    const int y = chart.CalcSeries()->CalcYPos(value);
    EXPECT_GT(y, chart.ChartRect().top()) << value;
    EXPECT_LT(y, chart.ChartRect().bottom()) << value;
  }
}

TEST_F(DataChartTest, LegendStandsRightOfThePlotAndStaysWhole) {
  // Right margins with and without room for the legend.
  for (int right : {150, 20}) {
    chart.SetChartMargins(ChartMargins{25, right, 1, 20});
    chart.LayoutNow();
    const QRect legend = chart.Legend.Rect;
    EXPECT_EQ(legend.top(), chart.ChartRect().top());
    EXPECT_LT(legend.right(), chart.width()) << right;
    if (right == 150) {
      EXPECT_EQ(legend.left(), chart.ChartRect().right() + 15);
    }
  }
}

// The legend font changed in place (as the legend editor does) at the
// sizes a user can choose: the entries stay whole inside the chart.
TEST_F(DataChartTest, LegendAtLargerFontsStaysWholeInsideTheChart) {
  project.FieldMode = kGravityMode;
  project.GravData = tdata{Station(0, 0.1, 0.2), Station(40, 0.3, 0.25)};
  Refresh();
  chart.SetChartMargins(ChartMargins{25, 70, 1, 20});
  int previousWidth = 0;
  for (int points : {8, 12, 24}) {
    chart.Legend.Font.SetSize(points);
    // Drawn into a wider and taller picture: ink beyond the chart's own
    // size would be cut off on the screen.
    QImage image(chart.width() + 60, chart.height() + 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      chart.Draw(painter, chart.rect());
    }
    KeepPicture(image, QStringLiteral("data_chart_legend_%1pt").arg(points).toLatin1().constData());
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if ((x >= chart.width() || y >= chart.height()) && image.pixel(x, y) != qRgb(255, 255, 255)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << points << " pt";
    const QRect legend = chart.Legend.Rect;
    EXPECT_TRUE(chart.rect().contains(legend)) << points << " pt";
    // The legend is as wide as its texts need: "Hcalc" in the font.
    EXPECT_GT(legend.width(), previousWidth) << points << " pt";
    previousWidth = legend.width();
  }
}

TEST_F(DataChartTest, CtrlDragSetsTheGrabbedRecordOnly) {
  const QPoint start = PointPixel(2);  // x = 30, record 4
  Send(QEvent::MouseButtonPress, start, Qt::NoModifier);
  EXPECT_EQ(chart.GrabbedPoint(), 2);
  const QPoint to(start.x(), start.y() - 40);
  const double y = chart.CalcSeries()->YScreenToValue(to.y());
  int edits = 0;
  QObject::connect(&chart, &DataChart::observedChanged, [&] { ++edits; });
  Send(QEvent::MouseMove, to, Qt::ControlModifier);
  EXPECT_EQ(Observed()[4], y);
  EXPECT_EQ(Observed()[0], 14.0);
  EXPECT_TRUE(IsNoValue(Observed()[2]));
  EXPECT_EQ(chart.ObsSeries()->YValue(2), y);  // the chart shows the edit at once
  EXPECT_EQ(edits, 1);
  Send(QEvent::MouseButtonRelease, to, Qt::ControlModifier);
  EXPECT_EQ(chart.GrabbedPoint(), -1);
  // Released: moving on with Ctrl edits nothing.
  Send(QEvent::MouseMove, QPoint(to.x(), to.y() + 30), Qt::ControlModifier);
  EXPECT_EQ(Observed()[4], y);
  EXPECT_EQ(edits, 1);
}

TEST_F(DataChartTest, AltDragShiftsTheWholeCurveKeepingItsShape) {
  const std::vector<double> before = Observed();
  const QPoint start = PointPixel(0);  // x = 0, record 1
  Send(QEvent::MouseButtonPress, start, Qt::NoModifier, Qt::RightButton);
  ASSERT_EQ(chart.GrabbedPoint(), 0);
  const QPoint to(start.x() + 5, start.y() + 25);
  const double y = chart.CalcSeries()->YScreenToValue(to.y());
  Send(QEvent::MouseMove, to, Qt::AltModifier);
  const std::vector<double> after = Observed();
  EXPECT_DOUBLE_EQ(after[1], y);
  const double shift = after[1] - before[1];
  for (int i : {0, 3, 4}) EXPECT_DOUBLE_EQ(after[i] - before[i], shift) << i;
  EXPECT_TRUE(IsNoValue(after[2]));  // still without an observed value
}

TEST_F(DataChartTest, MovingWithoutAGrabOnlyReportsTheCursor) {
  QString status;
  chart.OnCursorValues = [&](const QString& text) { status = text; };
  const QPoint at = chart.ChartRect().center();
  Send(QEvent::MouseMove, at, Qt::ControlModifier | Qt::AltModifier, Qt::NoButton);
  const TLineSeries* calc = chart.CalcSeries();
  const QString expected = QString::fromStdString(FloatToStrAuto(0, true, calc->XScreenToValue(at.x()))) +
                           QStringLiteral(" ") +
                           QString::fromStdString(FloatToStrAuto(0, true, calc->YScreenToValue(at.y())));
  EXPECT_EQ(status, expected);
  EXPECT_EQ(chart.GrabbedPoint(), -1);
  EXPECT_EQ(Observed(), (std::vector<double>{14, 10, NoValue, 12, 16}));
}

TEST_F(DataChartTest, DoubleClickAsksForAForwardRun) {
  int requests = 0;
  QObject::connect(&chart, &DataChart::forwardRequested, [&] { ++requests; });
  Send(QEvent::MouseButtonDblClick, chart.ChartRect().center(), Qt::NoModifier);
  EXPECT_EQ(requests, 1);
}

// The example project after a forward run of a simple model, drawn as the
// window shows it.
TEST(DataChartPicture, ExampleProjectDrawsBothCurvesAndTheLegend) {
  const std::filesystem::path demo = std::filesystem::path(HALVEX_EXAMPLES_DIR) / "demo.igm";
  Project project;
  ASSERT_TRUE(LoadProjectData(project, QString::fromStdString(demo.string()), false));
  const MeshNodes mesh = BuildDefaultMesh(project.XPositions);
  ModelSectionData section;
  section.InitModel(mesh.XNodes, mesh.ZNodes, 0.01, project.ReliefPoints);
  for (int c = 0; c < section.FLayers[0].Length(); ++c) {
    const double x = section.FXNodes[c];
    for (int r = 3; r < 9; ++r) section.FLayers[0][c][r] = x > 600 && x < 800 ? 20.0 : 0.01;
  }
  // A couple of down-weighted stations to show their labels.
  project.MagData[30].Weight = 0.5;
  project.MagData[60].Weight = 0.8;
  Forward engine;
  DataChart chart;
  chart.resize(900, 320);
  ASSERT_TRUE(RunForwardCommand(project, section, nullptr, engine,
                                [&] { chart.RefreshDataChart(project); }));
  const QImage image = chart.RenderImage(chart.size());
  KeepPicture(image, "data_chart_demo");
  const QRect plot = chart.ChartRect();
  EXPECT_LT(chart.Legend.Rect.right(), chart.width());
  const tstation& s = project.MagData[50];
  const QPoint calc(chart.CalcSeries()->CalcXPos(s.X), chart.CalcSeries()->CalcYPos(s.Calculated));
  EXPECT_TRUE(plot.contains(calc));
}

}  // namespace
}  // namespace halvex
