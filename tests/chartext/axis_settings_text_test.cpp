// Axis settings texts: the whole look of an axis survives a round trip,
// placement, visibility and stored limits move only as meant, the
// logarithmic switch wins over the label fields when the axis formats its
// own labels, regional number formats read either way, and a damaged text
// stops where it is damaged.

#include <gtest/gtest.h>

#include <QStringList>

#include "chart/chart.h"
#include "chartext/qstring_printer.h"
#include "chartext/axis_settings_text.h"
#include "chartext/element_text.h"
#include "chartext/settings_text_error.h"
#include "engine/base/no_value.h"

namespace halvex {
namespace {

// Every applied field differs from the default of a left axis.
void Customise(TChartAxis& a) {
  // Fixed limits, which the text carries in fields 49 and 50; applying the text turns Automatic
  // off on the target.
  a.SetMinMax(-12.5, 1500.25);
  a.Axis = TChartPen{clRed, false, TPenEndStyle::Square, true, TPenStyle::Solid, TPenMode::Copy, 2};
  a.Grid.Style = TPenStyle::DashDot;
  a.GridCentered = true;
  a.Inverted = true;
  a.Labels = false;
  a.LabelsAlign = TAxisLabelAlign::Opposite;
  a.LabelsAngle = 90;
  a.LabelsExponent = true;
  a.LabelsFont = TChartFont(QStringLiteral("Courier New"), 11);
  a.LabelsMultiLine = true;
  a.LabelsOnAxis = false;
  a.LabelsSeparation = 25;
  a.LabelsSize = 40;
  a.LabelStyle = TAxisLabelStyle::Value;
  a.MaximumOffset = 3;
  a.MinimumOffset = 4;
  a.MinorGrid.Visible = true;
  a.MinorTickCount = 5;
  a.MinorTickLength = 6;
  a.MinorTicks.Width = 2;
  a.StartPosition = 10;
  a.EndPosition = 90;
  a.PositionPercent = 7;
  a.PositionUnits = TPositionUnits::Pixels;
  a.RoundFirstLabel = false;
  a.TickInnerLength = 2;
  a.TickLength = 8;
  a.Ticks.Color = clBlue;
  a.TicksInner.Visible = true;
  a.TickOnLabelsOnly = false;
  a.Title.Angle = 270;
  a.Title.Font = TChartFont(QStringLiteral("Arial"), 12);
  a.Title.Visible = false;
  a.TitleSize = 30;
  a.DecShift = 1;
  a.RoundedLimits = true;
  a.MinDecEnabled = true;
  a.MinDec = 0.002;
  a.LogarithmicBase = 2.5;
  a.Increment = 0.25;
  a.AutoLogFormat = false;
  a.UseStoredLimits = true;
  // The caption contains spaces; the text writes them as asterisks in its last field.
  a.Title.Caption = QStringLiteral("Depth below surface, m");
}

// Counts fields as a reader of the text sees them: tildes become spaces and empty fields drop out.
// So a text whose caption field is empty counts 53 instead of 54.
int WordCount(const QString& text) {
  return static_cast<int>(QString(text).replace(u'~', u' ').split(u' ', Qt::SkipEmptyParts).size());
}

// Two charts, so a text written from an axis of one can be applied to an axis of the other. The
// comma locale writes reals with a decimal comma, the C locale with a point.
class AxisSettingsTextTest : public ::testing::Test {
 protected:
  TChart source_;
  TChart target_;
  QLocale point_ = QLocale::c();
  QLocale comma_ = QLocale(QLocale::German, QLocale::Germany);
};

TEST_F(AxisSettingsTextTest, AFullLookReadsBackFieldForField) {
  Customise(source_.LeftAxis());
  const QString text = AxisSettingsText(source_.LeftAxis(), point_);
  EXPECT_EQ(WordCount(text), 54);
  EXPECT_TRUE(text.endsWith(QStringLiteral("~Depth*below*surface,*m"))) << text.toStdString();

  ApplyAxisSettingsText(target_.LeftAxis(), text, true);
  // Writing the applied axis again gives the very same text, which shows every field is read back.
  EXPECT_EQ(AxisSettingsText(target_.LeftAxis(), point_), text);
  EXPECT_EQ(target_.LeftAxis().Title.Caption, QStringLiteral("Depth below surface, m"));
  EXPECT_FALSE(target_.LeftAxis().Automatic);
  EXPECT_DOUBLE_EQ(target_.LeftAxis().Maximum, 1500.25);
}

// Stored looks of every version must line up: the fields sit at fixed
// places, whatever the writer and the reader agree on between themselves.
TEST_F(AxisSettingsTextTest, FieldsSitAtTheirStoredPlaces) {
  TChartAxis& a = source_.LeftAxis();
  Customise(a);
  a.Logarithmic = true;  // as stored, without the switch's side effects
  a.StoredMinimum = -7;
  a.StoredMaximum = 70;
  a.AutomaticMinimum = true;
  // Splitting on the tilde keeps empty fields in place, so indices stay fixed.
  const QStringList f = AxisSettingsText(a, point_).split(u'~');
  ASSERT_EQ(f.size(), 54);
  // Each pair is a field index and its text. Booleans are written as 0 or 1, for example Inverted
  // true in field 4 and LabelsAngle 90 in field 9. Fields 47 and 48 hold the stored limits, 49 and
  // 50 the current ones. Fields 1, 11 and 35 hold a pen and two fonts, compared below with their
  // own writers.
  const std::pair<int, const char*> expected[] = {
      {0, "0"},       {3, "1"},      {4, "1"},      {5, "0"},     {6, "0"},     {7, "0"},
      {8, "1"},       {9, "90"},     {10, "1"},     {14, "25"},   {15, "40"},   {16, "2"},
      {17, "1"},      {18, "3"},     {19, "4"},     {21, "5"},    {22, "6"},    {24, "10"},
      {25, "90"},     {26, "7"},     {27, "1"},     {28, "0"},    {29, "2"},    {30, "8"},
      {33, "0"},      {34, "270"},   {36, "0"},     {37, "30"},   {38, "1"},    {39, "1"},
      {40, "1"},      {41, "1"},     {42, "0.002"}, {43, "1"},    {44, "0"},    {45, "2.5"},
      {46, "0.25"},   {47, "-7"},    {48, "70"},    {49, "-12.5"}, {50, "1500.25"}, {51, "0"},
      {52, "1"},      {53, "Depth*below*surface,*m"}};
  for (const auto& [k, text] : expected) EXPECT_EQ(f[k], QString::fromLatin1(text)) << "field " << k;
  EXPECT_EQ(f[1], PenToText(a.Axis));
  EXPECT_EQ(f[11], FontToText(a.LabelsFont));
  EXPECT_EQ(f[35], FontToText(a.Title.Font));
}

TEST_F(AxisSettingsTextTest, RealsFollowTheWritersRegionalFormatAndReadEitherWay) {
  Customise(source_.LeftAxis());
  // The German locale writes 0.002 as 0,002, and the reader still gets the same numbers back.
  const QString commaText = AxisSettingsText(source_.LeftAxis(), comma_);
  EXPECT_TRUE(commaText.contains(QStringLiteral("~0,002~"))) << commaText.toStdString();
  EXPECT_TRUE(commaText.contains(QStringLiteral("~2,5~0,25~"))) << commaText.toStdString();
  EXPECT_EQ(WordCount(commaText), 54);

  ApplyAxisSettingsText(target_.LeftAxis(), commaText, true);
  const TChartAxis& a = target_.LeftAxis();
  EXPECT_DOUBLE_EQ(a.MinDec, 0.002);
  EXPECT_DOUBLE_EQ(a.LogarithmicBase, 2.5);
  EXPECT_DOUBLE_EQ(a.Increment, 0.25);
  EXPECT_DOUBLE_EQ(a.Minimum, -12.5);
  EXPECT_DOUBLE_EQ(a.Maximum, 1500.25);
  // Both axes, written in the C locale, give equal texts, so the regional format changes only how
  // reals are spelled.
  EXPECT_EQ(AxisSettingsText(a, point_), AxisSettingsText(source_.LeftAxis(), point_));
}

TEST_F(AxisSettingsTextTest, PlacementVisibilityAndStoredLimitsMoveOnlyAsMeant) {
  // A hidden bottom axis with stored limits, whose text is applied to other axes. The target keeps
  // its own orientation, side and visibility, and its stored limits stay zero.
  TChartAxis& bottom = source_.BottomAxis();
  bottom.Visible = false;
  bottom.StoredMinimum = 5;
  bottom.StoredMaximum = 6;
  bottom.Title.Caption = QStringLiteral("Distance");
  const QString text = AxisSettingsText(bottom);

  TChartAxis& left = target_.LeftAxis();
  ApplyAxisSettingsText(left, text, false);
  EXPECT_FALSE(left.Horizontal);
  EXPECT_FALSE(left.OtherSide);
  EXPECT_TRUE(left.Visible);
  EXPECT_EQ(left.StoredMinimum, 0.0);
  EXPECT_EQ(left.StoredMaximum, 0.0);
  EXPECT_EQ(left.Title.Caption, QStringLiteral("Distance"));

  // Even with the third argument true, the top axis keeps its horizontal placement.
  ApplyAxisSettingsText(target_.TopAxis(), text, true);
  EXPECT_TRUE(target_.TopAxis().Horizontal);
  EXPECT_FALSE(target_.TopAxis().OtherSide);

  // Copying from top to right leaves the right axis vertical and on the other side.
  CopyAxisSettings(source_.TopAxis(), target_.RightAxis());
  EXPECT_FALSE(target_.RightAxis().Horizontal);
  EXPECT_TRUE(target_.RightAxis().OtherSide);
}

TEST_F(AxisSettingsTextTest, AnEmptyCaptionKeepsTheTargetsCaption) {
  // A default left axis has an empty caption, so its text ends with a tilde.
  const QString text = AxisSettingsText(source_.LeftAxis());
  EXPECT_TRUE(text.endsWith(u'~'));
  EXPECT_EQ(WordCount(text), 53);
  target_.LeftAxis().Title.Caption = QStringLiteral("mGal");
  target_.LeftAxis().Inverted = true;
  // The empty caption field leaves the target's caption alone, while the other fields still apply
  // and reset Inverted.
  ApplyAxisSettingsText(target_.LeftAxis(), text, false);
  EXPECT_EQ(target_.LeftAxis().Title.Caption, QStringLiteral("mGal"));
  EXPECT_FALSE(target_.LeftAxis().Inverted);
}

TEST_F(AxisSettingsTextTest, SelfFormattingLogarithmicAxisOverridesLabelFieldsOfTheText) {
  TChartAxis& a = source_.LeftAxis();
  a.LabelsExponent = false;
  a.MinorTickCount = 3;
  a.Increment = 50;
  a.Logarithmic = true;  // as stored, without the switch's side effects
  a.AutoLogFormat = true;
  // With Logarithmic and AutoLogFormat both stored as true, the reader ignores the text's
  // exponent, minor-tick and increment fields. It sets exponent labels, the format string, 8 minor
  // ticks and a zero increment.
  const QString text = AxisSettingsText(a);

  TChartAxis& b = target_.LeftAxis();
  ApplyAxisSettingsText(b, text, false);
  EXPECT_TRUE(b.Logarithmic);
  EXPECT_TRUE(b.LabelsExponent);
  EXPECT_EQ(b.AxisValuesFormat, QStringLiteral("0\"0\"e-0"));
  EXPECT_EQ(b.MinorTickCount, 8);
  EXPECT_EQ(b.Increment, 0.0);
}

TEST_F(AxisSettingsTextTest, ADamagedTextStopsAtTheBadWord) {
  QStringList fields = AxisSettingsText(source_.LeftAxis()).split(u'~');
  fields[4] = QStringLiteral("1");   // Inverted, before the damage
  fields[9] = QStringLiteral("9x");  // LabelsAngle
  fields[10] = QStringLiteral("1");  // LabelsExponent, after it
  TChartAxis& a = target_.LeftAxis();
  // Reading stops at field 9 with SettingsTextError. Field 4 before it has already been applied;
  // field 10 after it has not.
  EXPECT_THROW(ApplyAxisSettingsText(a, fields.join(u'~'), false), SettingsTextError);
  EXPECT_TRUE(a.Inverted);
  EXPECT_FALSE(a.LabelsExponent);

  // An increment that is no number stops too; limits that are none
  // become the missing value.
  fields = AxisSettingsText(source_.LeftAxis()).split(u'~');
  fields[49] = QStringLiteral("low");
  EXPECT_NO_THROW(ApplyAxisSettingsText(a, fields.join(u'~'), false));
  EXPECT_EQ(a.Minimum, NoValue);
  fields[46] = QStringLiteral("step");
  EXPECT_THROW(ApplyAxisSettingsText(a, fields.join(u'~'), false), SettingsTextError);
}

TEST_F(AxisSettingsTextTest, EmptyAndShortTextsApplyOnlyWhatTheyHold) {
  Customise(target_.LeftAxis());
  const QString before = AxisSettingsText(target_.LeftAxis());
  // Neither an empty text nor blanks around a single tilde change anything; the text written
  // afterwards is the same as before.
  ApplyAxisSettingsText(target_.LeftAxis(), QString(), true);
  ApplyAxisSettingsText(target_.LeftAxis(), QStringLiteral("  ~ "), true);
  EXPECT_EQ(AxisSettingsText(target_.LeftAxis()), before);

  // Five fields: field 0 sets Automatic, fields 1 and 2 hold pens, and field 4 clears Inverted.
  // Every later field keeps its value from Customise.
  ApplyAxisSettingsText(target_.LeftAxis(), QStringLiteral("1~0&0&0&1&0&4&1~0&0&0&1&0&4&1~0~0"), true);
  EXPECT_TRUE(target_.LeftAxis().Automatic);
  EXPECT_FALSE(target_.LeftAxis().Inverted);
  EXPECT_EQ(target_.LeftAxis().LabelsAngle, 90);  // beyond the short text
}

}  // namespace
}  // namespace halvex
