// The element menus of a chart: what a press finds, what each menu entry
// does to the chart, the points file of "Save", the legend's check modes,
// the axis hint and that plain presses still zoom.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include "chart/editors/axis_editor.h"
#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/editors/series_editor.h"
#include "chartext/axis_settings_text.h"
#include "chartext/chart_menus.h"
#include "chartext/qstring_printer.h"
#include "chartext/series_points_file.h"
#include "chartext/series_settings_text.h"

namespace halvex {
namespace {

// Each test starts from a 600 by 400 chart with three line series, S0 to S2, of two points each,
// shifted 100 along X per series: S0 spans X 0 to 50, S1 100 to 150 and S2 200 to 250, with Y
// between 10 and 22. The menus' dialog, save-name and error hooks are replaced so that no dialog
// blocks, and every dialog title, error text and change event is recorded for the checks.
struct MenuChart : ::testing::Test {
  MenuChart() {
    chart.resize(600, 400);
    for (int k = 0; k < 3; ++k) {
      series[k] = chart.Add<TLineSeries>();
      series[k]->Title = QStringLiteral("S%1").arg(k);
      series[k]->AddXY(0 + 100 * k, 10);
      series[k]->AddXY(50 + 100 * k, 20 + k);
    }
    menus = TChartMenus::Attach(chart);
    // Dialogs are recorded and inspected instead of run, so no modal loop stalls the test.
    menus->RunModal = [this](QDialog& dialog) { dialogs.push_back(&dialog); titles << dialog.windowTitle(); Inspect(dialog); };
    menus->AskSaveName = [this](QWidget*, const QString&) { return saveName; };
    menus->ReportError = [this](QWidget*, const QString& text) { errors << text; };
    chart.OnSettingsChange = [this](QObject* sender) { settingsSenders.push_back(sender); };
    chart.OnAxisSettingsChange = [this](QObject* sender) { axisSenders.push_back(sender); };
    // The plot rectangle, axis positions and legend entries are only known after a render, so the
    // pixel-finding helpers need this first layout.
    Relayout();
  }
  // Rendering to an image runs the layout; tests call this after a change and before reading
  // ChartRect, axis ranges or legend rectangles.
  void Relayout() { (void)chart.RenderImage(chart.size()); }
  void Inspect(QDialog& dialog) {
    if (auto* axisEditor = qobject_cast<TFormTeeAxis*>(&dialog)) formatPageShown = axisEditor->FormatPageVisible();
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    // A release reports no button still held, as a real release does; presses and moves keep the
    // given button down.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(p), chart.mapToGlobal(QPointF(p)), button, buttons, modifiers);
    QCoreApplication::sendEvent(&chart, &event);
  }
  void ShiftRight(QPoint p) {
    Send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::ShiftModifier);
    Send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::ShiftModifier);
  }
  // Walks outward from the middle of the plot edge, below it for a horizontal axis and left of it
  // for a vertical one, up to 39 pixels, and returns the first pixel the chart hit-tests as this
  // axis.
  QPoint OnAxis(const TChartAxis& axis) const {
    const QRect plot = chart.ChartRect();
    for (int d = 1; d < 40; ++d) {
      const QPoint p = axis.Horizontal ? QPoint(plot.center().x(), plot.bottom() + d) : QPoint(plot.left() - d, plot.center().y());
      if (chart.AxisAt(p) == &axis) return p;
    }
    ADD_FAILURE() << "no pixel on the axis";
    return {};
  }
  // Scans the legend rows three pixels in from its right edge, away from any check box on the
  // left, and returns the first row the chart maps to the entry.
  QPoint LegendEntry(int index) const {
    const QRect r = chart.Legend.Rect;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const QPoint p(r.right() - 3, y);
      if (chart.LegendEntryAt(p) == index) return p;
    }
    ADD_FAILURE() << "no legend entry " << index;
    return {};
  }
  QPoint OnCheckBox(int index) const {
    const QPoint p = LegendEntry(index);
    // Six pixels in from the legend's left edge, on the entry's row, is where the check box is
    // taken to be.
    return QPoint(chart.Legend.Rect.left() + 6, p.y());
  }
  // Menus are created as children of the chart and stay there after opening, so their count tells
  // how many menus the presses opened.
  int OpenMenus() const { return static_cast<int>(chart.findChildren<QMenu*>().size()); }

  TChart chart;
  TLineSeries* series[3] = {};
  TChartMenus* menus = nullptr;
  std::vector<QDialog*> dialogs;
  QStringList titles;
  // Starts true so that a false value proves the axis editor reported its format page hidden.
  bool formatPageShown = true;
  QString saveName;
  QStringList errors;
  std::vector<QObject*> settingsSenders;
  std::vector<QObject*> axisSenders;
};

TEST_F(MenuChart, ShiftRightOverTheLabelsOfAnAxisWithLittleLabelRoomOpensItsMenu) {
  // The data chart keeps one pixel for its value labels (so its plot starts
  // where the section's does); the labels then stand in the margin.
  chart.MarginUnits = TMarginUnits::Pixels;
  chart.MarginLeft = 60;
  chart.MarginBottom = 40;
  // A large Y value widens the left axis labels so that they reach far into the 60-pixel margin.
  for (TLineSeries* s : series) s->SetYValue(1, 12345.0);
  for (TChartAxis* axis : {&chart.LeftAxis(), &chart.BottomAxis()}) axis->LabelsSize = 1;
  const QImage image = chart.RenderImage(chart.size());
  const QRect plot = chart.ChartRect();
  // The label pixel farthest from each axis line.
  QPoint farLeft(plot.left(), 0), farBelow(0, plot.bottom());
  // Dark pixels left of the plot, on its rows, are left-axis label ink; the leftmost is kept, and
  // the two-pixel gap skips the axis line itself.
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = 0; x < plot.left() - 2; ++x) {
      if (qGray(image.pixel(x, y)) < 128 && x < farLeft.x()) farLeft = QPoint(x, y);
    }
  }
  // Likewise the lowest dark pixel below the plot, between its left and right edges, is the
  // bottom-axis label ink farthest from the axis.
  for (int x = plot.left(); x <= plot.right(); ++x) {
    for (int y = plot.bottom() + 2; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128 && y > farBelow.y()) farBelow = QPoint(x, y);
    }
  }
  // Without labels deep in the margin the presses below would land near the axis line and prove
  // nothing.
  ASSERT_LT(farLeft.x(), plot.left() - 15) << "the labels reach well into the margin";
  ASSERT_GT(farBelow.y(), plot.bottom() + 8);
  const struct {
    QPoint at;
    TChartAxis* axis;
  } cases[] = {{farLeft + QPoint(1, 0), &chart.LeftAxis()}, {farBelow - QPoint(0, 1), &chart.BottomAxis()}};
  for (const auto& c : cases) {
    chart.ClickedAxis = nullptr;
    ShiftRight(c.at);
    EXPECT_EQ(chart.ClickedAxis, c.axis) << c.at.x() << "," << c.at.y();
  }
  // Each press opened its own menu and neither was closed, so two remain.
  EXPECT_EQ(OpenMenus(), 2);
}

TEST_F(MenuChart, ShiftRightOnAnAxisOpensItsMenuAndFixKeepsTheShownRange) {
  ShiftRight(OnAxis(chart.BottomAxis()));
  EXPECT_TRUE(chart.ShiftRightDown);
  EXPECT_EQ(chart.ClickedAxis, &chart.BottomAxis());
  EXPECT_EQ(OpenMenus(), 1);
  const double shownMin = chart.BottomAxis().IMinimum;
  const double shownMax = chart.BottomAxis().IMaximum;
  // "Fix" turns the range now shown into a fixed one; the point at X 1000 below would otherwise
  // widen the automatic range.
  menus->AxisMenuAction(2);  // "Fix"
  series[0]->AddXY(1000, 5);
  Relayout();
  EXPECT_EQ(chart.BottomAxis().IMinimum, shownMin);
  EXPECT_EQ(chart.BottomAxis().IMaximum, shownMax);
  // Fix is reported as an axis change with the chart as sender; no series setting changed.
  ASSERT_EQ(axisSenders.size(), 1u);
  EXPECT_EQ(axisSenders[0], &chart);
  EXPECT_TRUE(settingsSenders.empty());
}

TEST_F(MenuChart, AxisDefaultReturnsToTheSnapshotPlacementIncluded) {
  TChartAxis& axis = chart.LeftAxis();
  // The snapshot is taken before the changes, so "Default" must undo all three, placement fields
  // such as Inverted and OtherSide included.
  axis.AxisDefaults = AxisSettingsText(axis);
  axis.Inverted = true;
  axis.OtherSide = true;
  axis.TickLength = 9;
  chart.ClickedAxis = &axis;
  menus->AxisMenuAction(1);
  EXPECT_FALSE(axis.Inverted);
  EXPECT_FALSE(axis.OtherSide);
  // 4 is the tick length the snapshot held, the chart's own.
  EXPECT_EQ(axis.TickLength, 4);
  EXPECT_EQ(axisSenders.size(), 1u);
}

TEST_F(MenuChart, ADamagedSnapshotIsReportedAndTheOwnerIsStillTold) {
  QStringList fields = AxisSettingsText(chart.LeftAxis()).split(u'~');
  fields[9] = QStringLiteral("9x");  // the label angle must be a whole number
  chart.LeftAxis().AxisDefaults = fields.join(u'~');
  chart.ClickedAxis = &chart.LeftAxis();
  menus->AxisMenuAction(1);
  // The bad field is reported once through ReportError, and the axis change event still fires.
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(axisSenders.size(), 1u);
}

TEST_F(MenuChart, AxisOptionsOpenTheEditorWithTheCaptionOfItsSide) {
  const std::vector<std::pair<TChartAxis*, QString>> cases = {
      {&chart.LeftAxis(), QStringLiteral("Left axis edit")},
      {&chart.RightAxis(), QStringLiteral("Right axis edit")},
      {&chart.TopAxis(), QStringLiteral("Top axis edit")},
      {&chart.BottomAxis(), QStringLiteral("Bottom axis edit")}};
  for (const auto& [axis, caption] : cases) {
    chart.ClickedAxis = axis;
    // Action 0 is "Options"; the dialog title carries the side of the clicked axis.
    menus->AxisMenuAction(0);
    EXPECT_EQ(titles.back(), caption);
  }
  // The label format follows the logarithmic switch on such an axis.
  chart.LeftAxis().AutoLogFormat = true;
  chart.ClickedAxis = &chart.LeftAxis();
  menus->AxisMenuAction(0);
  EXPECT_FALSE(formatPageShown);
  // An axis of another chart opens nothing.
  TChart other;
  const std::size_t opened = titles.size();
  // For an axis that is not one of this chart's, EditAxis does not call RunModal, so no title is
  // added.
  EditAxis(chart, other.LeftAxis(), menus->RunModal);
  EXPECT_EQ(titles.size(), opened);
}

TEST_F(MenuChart, SeriesMenuOnlyOnShiftRightAndNotForSeriesWithoutSettingsMenu) {
  // The pixel of S1's first point, (100, 10), as the chart maps it.
  const QPoint onCurve(series[1]->CalcXPos(series[1]->XValue(0)), series[1]->CalcYPos(series[1]->YValue(0)));
  ShiftRight(onCurve);
  EXPECT_EQ(chart.ClickedSeries, series[1]);
  EXPECT_EQ(OpenMenus(), 1);
  // The open menu is deleted so the count below starts from zero.
  qDeleteAll(chart.findChildren<QMenu*>());
  series[1]->NoSettingsMenu = true;
  chart.ClickedSeries = nullptr;
  ShiftRight(onCurve);
  // The press still finds the series; only the menu is withheld.
  EXPECT_EQ(chart.ClickedSeries, series[1]);
  EXPECT_EQ(OpenMenus(), 0);
}

TEST_F(MenuChart, SeriesDefaultRestoresTheSnapshotAndTellsWithTheSeries) {
  series[2]->SeriesDefaults = SeriesSettingsText(*series[2]);
  series[2]->SeriesColor = clLime;
  series[2]->LinePen.Width = 3;
  chart.ClickedSeries = series[2];
  // Action 1 is "Default": the snapshot taken above, with colour red and width 1, replaces the
  // lime colour and the width of 3, and the change event names the series as sender.
  menus->SeriesMenuAction(1);
  EXPECT_EQ(series[2]->SeriesColor, clRed);
  EXPECT_EQ(series[2]->LinePen.Width, 1);
  ASSERT_EQ(settingsSenders.size(), 1u);
  EXPECT_EQ(settingsSenders[0], series[2]);
}

TEST(FixedScientific23, WritesTheTwentyThreeCharacterForm) {
  // Each text is a sign column (space or minus), one digit, a point, 14 decimals, "E", an exponent
  // sign and four exponent digits: 1+1+1+14+1+1+4 = 23 characters.
  const std::vector<std::pair<double, QString>> cases = {
      {1.5, QStringLiteral(" 1.50000000000000E+0000")},
      {-1.5, QStringLiteral("-1.50000000000000E+0000")},
      {0.0, QStringLiteral(" 0.00000000000000E+0000")},
      {12345.678, QStringLiteral(" 1.23456780000000E+0004")},
      {-2.5e-300, QStringLiteral("-2.50000000000000E-0300")}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FixedScientific23(value), text) << value;
    EXPECT_EQ(text.size(), 23);
  }
}

TEST_F(MenuChart, SaveWritesThePointsAsShownAndReportsAFailedWrite) {
  QTemporaryDir dir;
  // The display offset is added to X on save: S0's X values 0 and 50 are written as 1000 and 1050,
  // while Y is written unchanged.
  chart.BottomAxis().DisplayOffset = 1000;
  chart.ClickedSeries = series[0];
  saveName = dir.filePath(QStringLiteral("curve.dat"));  // the extension becomes .txt
  menus->SeriesMenuAction(2);
  QFile file(dir.filePath(QStringLiteral("curve.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A tab-separated header, then one line per point, each ending in CR LF.
  EXPECT_EQ(file.readAll(),
            QByteArray("X\tY\r\n"
                       " 1.00000000000000E+0003\t 1.00000000000000E+0001\r\n"
                       " 1.05000000000000E+0003\t 2.00000000000000E+0001\r\n"));
  file.close();

  series[0]->Clear();
  // An empty series still writes the header line, replacing the earlier contents.
  menus->SeriesMenuAction(2);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("X\tY\r\n"));
  file.close();
  EXPECT_TRUE(errors.isEmpty());

  saveName = dir.filePath(QStringLiteral("missing/folder/curve.txt"));
  menus->SeriesMenuAction(2);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("curve.txt")));
  // Three saves have run so far, each raising one settings change event, the failed one included.
  EXPECT_EQ(settingsSenders.size(), 3u);  // the events fire after a failure too

  saveName.clear();  // a cancelled dialog writes nothing
  // The file is removed first so that its absence shows the cancelled save wrote nothing.
  QFile::remove(dir.filePath(QStringLiteral("curve.txt")));
  menus->SeriesMenuAction(2);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("curve.txt"))));
}

TEST_F(MenuChart, XAutoWithAClearedCheckBoxLeavesTheSeriesOutOfTheHorizontalRange) {
  chart.Legend.CheckBoxes = true;
  Relayout();
  // In check mode 1 a check box no longer hides its series; clearing it marks the series as left
  // out of the automatic horizontal range.
  menus->LegendMenuAction(2);  // "X auto"
  EXPECT_EQ(chart.LegendCheckMode, 1);
  Send(QEvent::MouseButtonPress, OnCheckBox(2), Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, OnCheckBox(2), Qt::LeftButton);
  EXPECT_TRUE(series[2]->ExcludeAutoX);
  EXPECT_TRUE(series[2]->Active);
  Relayout();
  // Only S0 and S1 remain in the automatic X range, so the maximum is S1's last X, 150, not S2's
  // 250.
  EXPECT_EQ(chart.BottomAxis().IMaximum, 150);
  menus->LegendMenuAction(1);  // back to "Visible"
  Relayout();
  EXPECT_EQ(chart.LegendCheckMode, 0);
  // Switching back to "Visible" keeps the exclusion the check box set, so the range stays at 150.
  EXPECT_TRUE(series[2]->ExcludeAutoX);
  EXPECT_EQ(chart.BottomAxis().IMaximum, 150);
  ASSERT_EQ(settingsSenders.size(), 2u);
  // Each mode change is one event, with the chart as sender.
  EXPECT_EQ(settingsSenders[0], &chart);
  // The menu ticks the mode in force.
  QMenu* menu = menus->BuildLegendMenu();
  // Entries 1 and 2 are the "Visible" and "X auto" modes; only the one in force is checked.
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  EXPECT_FALSE(menu->actions()[2]->isChecked());
  delete menu;
}

TEST_F(MenuChart, ShiftLeftOnTheLegendSwitchesEveryListedSeries) {
  series[1]->ShowInLegend = false;
  Relayout();
  // A shift press on any entry deactivates every series listed in the legend; S1, not listed,
  // keeps its state.
  Send(QEvent::MouseButtonPress, LegendEntry(0), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(series[0]->Active);
  EXPECT_TRUE(series[1]->Active);
  EXPECT_FALSE(series[2]->Active);

  // With check boxes the ordinary click that follows switches the entry
  // under the pointer back.
  for (TLineSeries* s : series) s->Active = true;
  chart.Legend.CheckBoxes = true;
  Relayout();
  // The single shift press on S0's check box ends with S0 on again while the other listed series
  // stays off.
  Send(QEvent::MouseButtonPress, OnCheckBox(0), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(series[0]->Active);
  EXPECT_TRUE(series[1]->Active);
  EXPECT_FALSE(series[2]->Active);
}

TEST_F(MenuChart, RightClickOnALegendEntryEditsItsSeriesAndShiftRightOpensTheLegendMenu) {
  // A plain right press on an entry opens the series editor through RunModal at once, with no
  // menu.
  Send(QEvent::MouseButtonPress, LegendEntry(1), Qt::RightButton);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(titles[0], QStringLiteral("Series edit"));
  series[1]->NoSettingsMenu = true;
  // With NoSettingsMenu set the same press opens no editor.
  Send(QEvent::MouseButtonPress, LegendEntry(1), Qt::RightButton);
  EXPECT_EQ(dialogs.size(), 1u);
  ShiftRight(LegendEntry(1));
  // Shift with the right button over the legend opens the legend's menu, even for an entry whose
  // series has NoSettingsMenu set.
  EXPECT_EQ(OpenMenus(), 1);
  menus->LegendMenuAction(0);
  EXPECT_EQ(titles.back(), QStringLiteral("Legend options"));
}

TEST_F(MenuChart, APlainPressOverACurveStillZoomsAndShiftRightNeverPans) {
  const QRect plot = chart.ChartRect();
  // Two pixels right of S0's first point, so the press lands on the curve and zooming must still
  // win.
  const QPoint onCurve(series[0]->CalcXPos(series[0]->XValue(0)) + 2, series[0]->CalcYPos(series[0]->YValue(0)));
  Send(QEvent::MouseButtonPress, onCurve, Qt::LeftButton);
  // A drag of 120 right and 100 down spans a zoom rectangle.
  Send(QEvent::MouseMove, onCurve + QPoint(120, 100), Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, onCurve + QPoint(120, 100), Qt::LeftButton);
  EXPECT_TRUE(chart.Zoomed());
  chart.UndoZoom();
  Relayout();
  const double min = chart.BottomAxis().IMinimum;
  // The same kind of drag with Shift and the right button must change neither the zoom nor the
  // bottom axis range.
  Send(QEvent::MouseButtonPress, plot.center(), Qt::RightButton, Qt::ShiftModifier);
  Send(QEvent::MouseMove, plot.center() + QPoint(80, 0), Qt::RightButton, Qt::ShiftModifier);
  Send(QEvent::MouseButtonRelease, plot.center() + QPoint(80, 0), Qt::RightButton, Qt::ShiftModifier);
  Relayout();
  EXPECT_FALSE(chart.Zoomed());
  EXPECT_EQ(chart.BottomAxis().IMinimum, min);
}

TEST_F(MenuChart, TheAxisHintIsShownAtMostTenTimes) {
  const QPoint axis = OnAxis(chart.LeftAxis());
  const QPoint inside = chart.ChartRect().center();
  Send(QEvent::MouseMove, axis, Qt::NoButton);
  // A move along the axis stays on the same axis and does not count as a new showing.
  Send(QEvent::MouseMove, axis + QPoint(0, 1), Qt::NoButton);  // along the axis: still the same entry
  EXPECT_EQ(chart.AxisHintCount, 1);
  EXPECT_TRUE(chart.MouseOverAxis);
  EXPECT_EQ(chart.toolTip(), TChart::AxisHintText);
  Send(QEvent::MouseMove, inside, Qt::NoButton);
  EXPECT_FALSE(chart.MouseOverAxis);
  EXPECT_TRUE(chart.toolTip().isEmpty());
  // Twelve more entries would bring the count to 13; it stops at 10.
  for (int i = 0; i < 12; ++i) {
    Send(QEvent::MouseMove, axis, Qt::NoButton);
    Send(QEvent::MouseMove, inside, Qt::NoButton);
  }
  EXPECT_EQ(chart.AxisHintCount, 10);
}

}  // namespace
}  // namespace halvex
