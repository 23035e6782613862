// Looks kept in snapshots and in the initialisation file: the file layout,
// what loading does to placement and range, kinds sharing one key, and
// "Default" bringing back the built-in look after stored looks were loaded.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chartext/qstring_printer.h"
#include "chartext/axis_settings_text.h"
#include "chartext/look_store.h"
#include "chartext/series_settings_text.h"
#include "chartext/settings_text_error.h"

namespace halvex {
namespace {

// The file's lines with empty ones dropped; a missing file gives no lines.
QStringList FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

class LookStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  // The file appears only on a write, which lets tests check that loading alone never creates it.
  IniFile ini_{dir_.filePath(QStringLiteral("halvex2d.in"))};
  TChart source_;
  TChart target_;
};

TEST_F(LookStoreTest, AxesAreStoredUnderTheirSectionInLeftRightTopBottomOrder) {
  // The caption makes the top axis text differ from the others, so a swapped order would show.
  source_.TopAxis().Title.Caption = QStringLiteral("Top");
  SaveAxesToIni(ini_, source_, QStringLiteral("grchart"));
  const QStringList lines = FileLines(ini_.Path());
  // One section header and one line per axis: five in all.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("[grchart_axes]"));
  const char* keys[] = {"left", "right", "top", "bottom"};
  const TChartAxis* axes[] = {&source_.LeftAxis(), &source_.RightAxis(), &source_.TopAxis(),
                              &source_.BottomAxis()};
  for (int i = 0; i < 4; ++i) {
    // Each line holds exactly the text AxisSettingsText gives for that axis.
    EXPECT_EQ(lines[i + 1], QString::fromLatin1(keys[i]) + u'=' + AxisSettingsText(*axes[i]));
  }
}

TEST_F(LookStoreTest, LoadingKeepsPlacementAndMakesEveryAxisAutomatic) {
  TChartAxis& left = source_.LeftAxis();
  // These range and label options must survive the trip through the file.
  left.SetMinMax(-500, 2000);
  left.DecShift = 1;
  left.RoundedLimits = true;
  left.MinDecEnabled = true;
  left.MinDec = 0.5;
  left.SetLogarithmic(true);
  source_.BottomAxis().Inverted = true;
  SaveAxesToIni(ini_, source_, QStringLiteral("tempreg"));

  // A manual range on the target; loading must make it automatic again.
  target_.LeftAxis().SetMinMax(0, 1);
  LoadAxesFromIni(ini_, target_, QStringLiteral("tempreg"));
  const TChartAxis& loaded = target_.LeftAxis();
  EXPECT_TRUE(loaded.Logarithmic);
  EXPECT_EQ(loaded.DecShift, 1);
  EXPECT_TRUE(loaded.RoundedLimits);
  EXPECT_TRUE(loaded.MinDecEnabled);
  EXPECT_EQ(loaded.MinDec, 0.5);
  EXPECT_TRUE(target_.BottomAxis().Inverted);
  // Every axis of the target ends automatic in both limits, whatever it was before.
  for (TChartAxis* axis : target_.Axes()) {
    EXPECT_TRUE(axis->Automatic && axis->AutomaticMinimum && axis->AutomaticMaximum);
  }
  // Placement comes from the target's own axes: the left axis stays vertical and the right one on
  // the other side.
  EXPECT_FALSE(loaded.Horizontal);
  EXPECT_TRUE(target_.RightAxis().OtherSide);
}

TEST_F(LookStoreTest, AMissingSectionChangesNoLookButStillMakesAxesAutomatic) {
  for (TChartAxis* axis : target_.Axes()) axis->SetMinMax(1, 2);
  target_.LeftAxis().Inverted = true;
  target_.LeftAxis().Title.Caption = QStringLiteral("nT");
  // No "nothing_axes" section exists, so no axis text is applied.
  LoadAxesFromIni(ini_, target_, QStringLiteral("nothing"));
  EXPECT_TRUE(target_.LeftAxis().Inverted);
  EXPECT_EQ(target_.LeftAxis().Title.Caption, QStringLiteral("nT"));
  for (TChartAxis* axis : target_.Axes()) EXPECT_TRUE(axis->Automatic);
  // Reading never creates the file.
  EXPECT_FALSE(QFile::exists(ini_.Path()));
}

TEST_F(LookStoreTest, ADamagedAxisTextStopsLoadingAtThatAxis) {
  source_.LeftAxis().Inverted = true;
  source_.TopAxis().Inverted = true;
  SaveAxesToIni(ini_, source_, QStringLiteral("grchart"));
  // The right axis text is replaced by one that cannot be parsed.
  ini_.WriteString(QStringLiteral("grchart_axes"), QStringLiteral("right"), QStringLiteral("x~y"));
  EXPECT_THROW(LoadAxesFromIni(ini_, target_, QStringLiteral("grchart")), SettingsTextError);
  // Axes load in left, right, top, bottom order: the left axis was applied before the bad right
  // text stopped the load, and the top axis was never reached.
  EXPECT_TRUE(target_.LeftAxis().Inverted);
  EXPECT_FALSE(target_.TopAxis().Inverted);
}

TEST_F(LookStoreTest, SeriesOfOneKindShareOneKeyAndTheLastSavedWins) {
  auto* first = source_.Add<TLineSeries>();
  auto* second = source_.Add<TLineSeries>();
  first->SeriesColor = clRed;
  second->SeriesColor = clBlue;
  // Both series are of one kind and share the key "ser_Line", so the second save overwrites the
  // first.
  SaveSeriesToIni(ini_, QStringLiteral("Halvex2d_impser"), first);
  SaveSeriesToIni(ini_, QStringLiteral("Halvex2d_impser"), second);
  EXPECT_EQ(FileLines(ini_.Path()),
            (QStringList{QStringLiteral("[Halvex2d_impser_serie]"),
                         QStringLiteral("ser_Line=") + SeriesSettingsText(*second)}));

  for (int i = 0; i < 2; ++i) {
    // Every line series loads the one stored look, blue.
    auto* loaded = target_.Add<TLineSeries>();
    LoadSeriesFromIni(ini_, QStringLiteral("Halvex2d_impser"), *loaded);
    EXPECT_EQ(loaded->SeriesColor, clBlue);
  }
  auto* point = target_.Add<TPointSeries>();
  const QString before = SeriesSettingsText(*point);
  // A point series looks up its own kind's key, which is not stored, and stays as it was.
  LoadSeriesFromIni(ini_, QStringLiteral("Halvex2d_impser"), *point);
  EXPECT_EQ(SeriesSettingsText(*point), before);
}

TEST_F(LookStoreTest, SavingNoSeriesDoesNotTouchTheFile) {
  // A null series writes nothing, not even an empty section.
  SaveSeriesToIni(ini_, QStringLiteral("grchart"), nullptr);
  EXPECT_FALSE(QFile::exists(ini_.Path()));
}

TEST_F(LookStoreTest, DefaultBringsBackTheBuiltInLookNotTheStoredOne) {
  // The stored looks, as a previous run left them.
  source_.BottomAxis().Title.Caption = QStringLiteral("Stored");
  source_.BottomAxis().Grid.Color = clRed;
  auto* storedCurve = source_.Add<TLineSeries>();
  storedCurve->LinePen.Width = 5;
  SaveAxesToIni(ini_, source_, QStringLiteral("grchart"));
  SaveSeriesToIni(ini_, QStringLiteral("grchart"), storedCurve);

  // A new window: built-in look, snapshots, then the stored looks.
  target_.BottomAxis().Title.Caption = QStringLiteral("Distance, m");
  auto* curve = target_.Add<TLineSeries>();
  const QString builtInAxis = AxisSettingsText(target_.BottomAxis());
  const QString builtInCurve = SeriesSettingsText(*curve);
  // Snapshots taken before the stored looks are loaded hold the built-in look.
  StoreChartAxisDefaults(target_);
  StoreSeriesDefaults(*curve);
  LoadAxesFromIni(ini_, target_, QStringLiteral("grchart"));
  LoadSeriesFromIni(ini_, QStringLiteral("grchart"), *curve);
  ASSERT_EQ(target_.BottomAxis().Title.Caption, QStringLiteral("Stored"));
  ASSERT_EQ(curve->LinePen.Width, 5);

  // Applying the snapshots returns the built-in looks, not the stored ones the load put in place.
  ApplyAxisSettingsText(target_.BottomAxis(), target_.BottomAxis().AxisDefaults, true);
  ApplySeriesSettingsText(curve, curve->SeriesDefaults);
  EXPECT_EQ(AxisSettingsText(target_.BottomAxis()), builtInAxis);
  EXPECT_EQ(SeriesSettingsText(*curve), builtInCurve);
  // Storing the chart's defaults gave every axis a snapshot.
  for (TChartAxis* axis : target_.Axes()) EXPECT_FALSE(axis->AxisDefaults.isEmpty());
}

}  // namespace
}  // namespace halvex
