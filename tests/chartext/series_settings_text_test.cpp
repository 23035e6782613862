// Series settings texts: the field layout of each kind, round trips of a
// fully customised look, and texts that must change nothing because they
// were written for another kind of series.

#include <gtest/gtest.h>

#include <QStringList>

#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/series/map_series.h"
#include "chartext/qstring_printer.h"
#include "chartext/series_settings_text.h"
#include "chartext/settings_text_error.h"

namespace halvex {
namespace {

// Changes the look that every series kind shares, marks and their callout included, so a text
// written afterwards carries these values instead of the starting ones. DefaultFlag is flipped
// rather than set, so it differs from whatever the series began with.
void CustomiseCommon(TChartSeries& s) {
  s.SeriesColor = clTeal;
  s.ColorEachPoint = true;
  s.Brush = TChartBrush{clYellow, TBrushStyle::BDiagonal, 0};
  s.Pen.Width = 3;
  s.Cursor = 2;
  s.DefaultFlag = !s.DefaultFlag;
  TSeriesMarks& m = s.Marks;
  m.Angle = 45;
  m.Arrow.Color = clRed;
  m.ArrowLength = 12;
  m.Callout.Length = 7;
  m.Callout.Visible = true;
  m.Callout.Arrow.Width = 2;
  m.Callout.ArrowHead = TArrowHeadStyle::Solid;
  m.Callout.ArrowHeadSize = 5;
  m.Callout.Distance = 3;
  m.Callout.Style = TSeriesPointerStyle::Diamond;
  m.Callout.Brush = TChartBrush{clLime, TBrushStyle::Cross, 0};
  m.Callout.HorizSize = 6;
  m.Callout.Pen.Style = TPenStyle::Dot;
  m.Callout.VertSize = 9;
  m.Callout.Gradient.Visible = true;
  m.BackColor = clSilver;
  m.Bevel = TBevelStyle::Raised;
  m.BevelWidth = 4;
  m.Brush.Style = TBrushStyle::Horizontal;
  m.Clip = true;
  m.Color = clAqua;
  m.Font = TChartFont(QStringLiteral("Small Fonts"), 7);
  m.Frame.Visible = false;
  m.Gradient.Direction = TGradientDirection::LeftRight;
  m.MultiLine = true;
  m.ShapeStyle = TMarksShapeStyle::RoundRectangle;
  m.Style = TSeriesMarksStyle::XValue;
  m.Visible = true;
  m.Transparency = 35;
  m.Shadow = TChartShadow{clGray, 2, 50, 2};
  m.Transparent = true;
  m.DrawEvery = 3;
}

// Changes the line pen and the pointer that only TCustomSeries kinds have. Pointer.Visible is
// flipped in the same way as DefaultFlag.
void CustomiseSymbol(TCustomSeries& s) {
  s.LinePen = TChartPen{clPurple, false, TPenEndStyle::Flat, true, TPenStyle::Dash, TPenMode::Copy, 2};
  s.Pointer.Brush = TChartBrush{clOlive, TBrushStyle::Solid, 0};
  s.Pointer.Dark3D = false;
  s.Pointer.Gradient.Balance = 70;
  s.Pointer.HorizSize = 6;
  s.Pointer.Pen.Color = clNavy;
  s.Pointer.Style = TSeriesPointerStyle::Triangle;
  s.Pointer.VertSize = 5;
  s.Pointer.Visible = !s.Pointer.Visible;
}

// Turns the '~' separators into blanks and splits at runs of blanks, dropping empty pieces.
// Indices therefore count words: "a~~b c" gives a, b, c.
QStringList Fields(const QString& text) { return QString(text).replace(u'~', u' ').split(u' ', Qt::SkipEmptyParts); }

// A series kind whose stored looks are never applied.
class TErrorSeries : public TPointSeries {
 public:
  QString GalleryName() const override { return QStringLiteral("Error"); }
  QString ClassName() const override { return QStringLiteral("TErrorSeries"); }
};

// Each test gets a fresh chart holding one line, one point and one map series, added in the order
// the members are declared.
class SeriesSettingsTextTest : public ::testing::Test {
 protected:
  TChart chart_;
  TLineSeries* line_ = chart_.Add<TLineSeries>();
  TPointSeries* point_ = chart_.Add<TPointSeries>();
  TMapSeries* map_ = chart_.Add<TMapSeries>();
};

TEST_F(SeriesSettingsTextTest, EachKindHasItsFieldLayout) {
  const QStringList line = Fields(SeriesSettingsText(*line_));
  ASSERT_EQ(line.size(), 55);
  EXPECT_EQ(line[41], QStringLiteral("Line"));
  // In the absent-symbol test below, a 0 in word 43 marks the symbol block absent, so a 1 here
  // marks it present.
  EXPECT_EQ(line[43], QStringLiteral("1"));
  EXPECT_EQ(line[39], QStringLiteral("0"));  // the line kinds clear the library flag
  EXPECT_EQ(Fields(SeriesSettingsText(*point_))[41], QStringLiteral("Point"));

  const QStringList map = Fields(SeriesSettingsText(*map_));
  // The map text is 11 words shorter than the line text.
  ASSERT_EQ(map.size(), 44);
  EXPECT_EQ(map[41], QStringLiteral("Map"));
  EXPECT_EQ(map[42], QStringLiteral("0"));
}

TEST_F(SeriesSettingsTextTest, AFullLookReadsBackFieldForField) {
  CustomiseCommon(*line_);
  CustomiseSymbol(*line_);
  const QString text = SeriesSettingsText(*line_);
  TLineSeries* other = chart_.Add<TLineSeries>();
  // Reading the text into a fresh line series and writing it out again must give the same text.
  // Any field that is dropped or read into the wrong member would show in that comparison.
  ApplySeriesSettingsText(other, text);
  EXPECT_EQ(SeriesSettingsText(*other), text);
  EXPECT_EQ(other->Marks.DrawEvery, 3);
  EXPECT_EQ(other->Pointer.Style, TSeriesPointerStyle::Triangle);

  CustomiseCommon(*map_);
  TMapSeries* otherMap = chart_.Add<TMapSeries>();
  ApplySeriesSettingsText(otherMap, SeriesSettingsText(*map_));
  // The font name "Small Fonts" holds a blank, so it has to come back as one value even though the
  // fields are '~'-separated.
  EXPECT_EQ(otherMap->Marks.Font, map_->Marks.Font);
  EXPECT_EQ(otherMap->Marks.Callout.Style, TSeriesPointerStyle::Diamond);
  EXPECT_EQ(otherMap->Brush, map_->Brush);
}

TEST_F(SeriesSettingsTextTest, TextsOfAnotherKindChangeNothing) {
  CustomiseCommon(*line_);
  const QString lineText = SeriesSettingsText(*line_);
  TErrorSeries error;
  CustomiseCommon(error);
  const QString errorText = SeriesSettingsText(error);
  TErrorSeries freshError;

  struct Case {
    const char* what;
    TChartSeries* series;
    QString text;
  };
  // None of these texts may change the series they are applied to. "Fewer than 42 words" keeps
  // words 0 to 40, so the kind word at 41 is missing.
  const Case cases[] = {
      {"line look on a point series", point_, lineText},
      {"line look on a map series", map_, lineText},
      {"point look on a line series", chart_.Add<TLineSeries>(), SeriesSettingsText(*point_)},
      {"a look of an error kind", &freshError, errorText},
      {"fewer than 42 words", chart_.Add<TLineSeries>(), Fields(lineText).mid(0, 41).join(u'~')},
      {"an empty text", chart_.Add<TLineSeries>(), QString()},
  };
  for (const Case& c : cases) {
    const QString before = SeriesSettingsText(*c.series);
    ApplySeriesSettingsText(c.series, c.text);
    EXPECT_EQ(SeriesSettingsText(*c.series), before) << c.what;
  }
  // A null series with a well-formed text is ignored rather than failing.
  EXPECT_NO_THROW(ApplySeriesSettingsText(nullptr, lineText));
}

TEST_F(SeriesSettingsTextTest, ASymbolBlockMarkedAbsentIsSkippedAndDrawEveryStillRead) {
  // The words are split at '~' and kept up to word 42. Then a 0 is appended as the symbol-block
  // marker and a 4 as DrawEvery.
  QStringList fields = SeriesSettingsText(*line_).split(u'~');
  fields = fields.mid(0, 43);
  fields << QStringLiteral("0") << QStringLiteral("4");
  TPointSeries* target = point_;
  // The kind word is renamed to Point so that the text matches the target series and is not
  // rejected as another kind.
  fields[41] = QStringLiteral("Point");
  const TSeriesPointer before = target->Pointer;
  ApplySeriesSettingsText(target, fields.join(u'~'));
  EXPECT_EQ(target->Marks.DrawEvery, 4);
  EXPECT_EQ(target->Pointer.Style, before.Style);
  EXPECT_EQ(target->Pointer.Visible, before.Visible);
}

// Words 0 to 2 hold valid values and word 5 is not an integer. Reading stops there with
// SettingsTextError: the colour and ColorEachPoint are already applied, while the 30 after the bad
// word never reaches Marks.Angle.
TEST_F(SeriesSettingsTextTest, ABadIntegerStopsWithTheEarlierFieldsApplied) {
  QStringList fields = SeriesSettingsText(*line_).split(u'~');
  fields[0] = QString::number(clGreen);
  fields[1] = QString::number(clGreen);
  fields[2] = QStringLiteral("1");
  fields[5] = QStringLiteral("arrow");
  fields[6] = QStringLiteral("30");
  TLineSeries* target = chart_.Add<TLineSeries>();
  EXPECT_THROW(ApplySeriesSettingsText(target, fields.join(u'~')), SettingsTextError);
  EXPECT_EQ(target->SeriesColor, clGreen);
  EXPECT_TRUE(target->ColorEachPoint);
  EXPECT_EQ(target->Marks.Angle, 0);
}

}  // namespace
}  // namespace halvex
