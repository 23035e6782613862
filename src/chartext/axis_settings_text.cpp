/*
 * Turns an axis's settings into one line of fields, and applies such a line back to an axis.
 * Writer appends the fields in the order of the Field enum, look first and then range, and Reader
 * finds each field at the position that enum gives it. The Write functions, the Apply functions
 * and the enum must therefore keep one order. Applying runs ApplyLook, then ApplyRange, then the
 * caption, and skips any field whose position the text lacks.
 */
#include "chartext/axis_settings_text.h"

#include <QStringList>

#include "chart/scale/text_to_float_dot.h"
#include "chartext/element_text.h"
#include "chartext/ordinal_field.h"
#include "chartext/settings_numbers.h"
#include "chartext/settings_tokens.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

constexpr QChar kAxis = u'~';
// One more than fCaption, the last field, so only a text of exactly this many words carries a
// caption.
constexpr int kFieldsWithCaption = 54;

enum Field : int {
  fAutomatic = 0, fAxisPen, fGrid, fGridCentered, fInverted, fHorizontal, fOtherSide, fLabels,
  fLabelsAlign, fLabelsAngle, fLabelsExponent, fLabelsFont, fLabelsMultiLine, fLabelsOnAxis,
  fLabelsSeparation, fLabelsSize, fLabelStyle, fLogarithmic, fMaximumOffset, fMinimumOffset,
  fMinorGrid, fMinorTickCount, fMinorTickLength, fMinorTicks, fStartPosition, fEndPosition,
  fPositionPercent, fPositionUnits, fRoundFirstLabel, fTickInnerLength, fTickLength, fTicks,
  fTicksInner, fTickOnLabelsOnly, fTitleAngle, fTitleFont, fTitleVisible, fTitleSize, fVisible,
  fDecShift, fRoundedLimits, fMinDecEnabled, fMinDec, fAutomaticMinimum, fAutomaticMaximum,
  fLogarithmicBase, fIncrement, fStoredMinimum, fStoredMaximum, fMinimum, fMaximum,
  fAutoLogFormat, fUseStoredLimits, fCaption
};

class Writer {
 public:
  explicit Writer(QChar point) : point_(point) {}
  // Each integer-like field, flags and enum ordinals included, is written as a decimal integer
  // word, so a flag reads back as 0 or 1.
  void Int(long long v) { fields_ << QString::number(v); }
  void Flag(bool v) { Int(v ? 1 : 0); }
  template <typename Enum>
  void Ord(Enum v) {
    Int(static_cast<int>(v));
  }
  // Reals use the decimal point taken from the locale, so the same axis can give different texts
  // on differently configured systems.
  void Real(double v) { fields_ << SettingsRealToText(v, point_); }
  // Positions are rounded half to even before being written as integers: 12.5 gives 12 and 13.5
  // gives 14.
  void Percent(double v) { Int(RoundHalfEvenInt(v)); }
  void Text(const QString& v) { fields_ << v; }
  QString Joined() const { return fields_.join(kAxis); }

 private:
  QChar point_;
  QStringList fields_;
};

// The words of a text being applied; a field whose word is missing is
// skipped, so a short text is never read past its end.
class Reader {
 public:
  // The field separator is turned into blanks before the split, which is why a caption's blanks
  // must be written as another character.
  explicit Reader(const QString& text) : words_(SplitSettingsWords(SeparatorsToBlanks(text, kAxis), 0)) {}
  int Count() const { return words_.Length(); }
  // A position at or past Count is missing, so each helper below leaves its field as it was.
  bool Has(int k) const { return k < Count(); }
  const QString& Word(int k) const { return words_[k]; }

  void Int(int k, int& field) const {
    if (Has(k)) field = SettingsWordToInt(Word(k));
  }
  void Flag(int k, bool& field) const {
    if (Has(k)) field = SettingsWordToInt(Word(k)) != 0;
  }
  template <typename Enum>
  void Ord(int k, Enum& field, Enum last) const {
    if (Has(k)) SetOrdinal(field, SettingsWordToInt(Word(k)), last);
  }
  void Percent(int k, double& field) const {
    // Read back as an integer word, matching the rounded integer that Writer::Percent writes.
    if (Has(k)) field = SettingsWordToInt(Word(k));
  }
  void Pen(int k, TChartPen& pen) const {
    if (Has(k)) pen = TextToPen(Word(k));
  }
  void Font(int k, TChartFont& font) const {
    if (Has(k)) font = TextToFont(Word(k));
  }
  // A bad number becomes NoValue, as in the axis editor's fields.
  void Real(int k, double& field) const {
    if (Has(k)) field = TextToFloatDot(Word(k), true, 0, 0);
  }

 private:
  TEEarofstr words_;
};

// Writes fAutomatic through fVisible, one call per field in enum order.
void WriteLook(const TChartAxis& a, Writer& w) {
  w.Flag(a.Automatic);
  w.Text(PenToText(a.Axis));
  w.Text(PenToText(a.Grid));
  w.Flag(a.GridCentered);
  w.Flag(a.Inverted);
  w.Flag(a.Horizontal);
  w.Flag(a.OtherSide);
  w.Flag(a.Labels);
  w.Ord(a.LabelsAlign);
  w.Int(a.LabelsAngle);
  w.Flag(a.LabelsExponent);
  w.Text(FontToText(a.LabelsFont));
  w.Flag(a.LabelsMultiLine);
  w.Flag(a.LabelsOnAxis);
  w.Int(a.LabelsSeparation);
  w.Int(a.LabelsSize);
  w.Ord(a.LabelStyle);
  w.Flag(a.Logarithmic);
  w.Int(a.MaximumOffset);
  w.Int(a.MinimumOffset);
  w.Text(PenToText(a.MinorGrid));
  w.Int(a.MinorTickCount);
  w.Int(a.MinorTickLength);
  w.Text(PenToText(a.MinorTicks));
  w.Percent(a.StartPosition);
  w.Percent(a.EndPosition);
  w.Percent(a.PositionPercent);
  w.Ord(a.PositionUnits);
  w.Flag(a.RoundFirstLabel);
  w.Int(a.TickInnerLength);
  w.Int(a.TickLength);
  w.Text(PenToText(a.Ticks));
  w.Text(PenToText(a.TicksInner));
  w.Flag(a.TickOnLabelsOnly);
  w.Int(a.Title.Angle);
  w.Text(FontToText(a.Title.Font));
  w.Flag(a.Title.Visible);
  w.Int(a.TitleSize);
  w.Flag(a.Visible);
}

// Writes fDecShift through fCaption, the stored limits included.
void WriteRange(const TChartAxis& a, Writer& w) {
  w.Int(a.DecShift);
  w.Flag(a.RoundedLimits);
  w.Flag(a.MinDecEnabled);
  w.Real(a.MinDec);
  w.Flag(a.AutomaticMinimum);
  w.Flag(a.AutomaticMaximum);
  w.Real(a.LogarithmicBase);
  w.Real(a.Increment);
  w.Real(a.StoredMinimum);
  w.Real(a.StoredMaximum);
  w.Real(a.Minimum);
  w.Real(a.Maximum);
  w.Flag(a.AutoLogFormat);
  w.Flag(a.UseStoredLimits);
  QString caption = a.Title.Caption;
  // Blanks become "*" so that the caption stays one word once Reader turns separators into blanks;
  // applying turns them back.
  w.Text(caption.replace(u' ', u'*'));
}

void ApplyLook(TChartAxis& a, const Reader& r, bool withPlacement) {
  if (r.Has(fAutomatic)) a.SetAutomatic(SettingsWordToInt(r.Word(fAutomatic)) != 0);
  r.Pen(fAxisPen, a.Axis);
  r.Pen(fGrid, a.Grid);
  r.Flag(fGridCentered, a.GridCentered);
  r.Flag(fInverted, a.Inverted);
  // CopyAxisSettings passes false here, so copying a look never moves an axis.
  if (withPlacement) {
    r.Flag(fHorizontal, a.Horizontal);
    r.Flag(fOtherSide, a.OtherSide);
  }
  r.Flag(fLabels, a.Labels);
  r.Ord(fLabelsAlign, a.LabelsAlign, TAxisLabelAlign::Opposite);
  r.Int(fLabelsAngle, a.LabelsAngle);
  r.Flag(fLabelsExponent, a.LabelsExponent);
  r.Font(fLabelsFont, a.LabelsFont);
  r.Flag(fLabelsMultiLine, a.LabelsMultiLine);
  r.Flag(fLabelsOnAxis, a.LabelsOnAxis);
  r.Int(fLabelsSeparation, a.LabelsSeparation);
  r.Int(fLabelsSize, a.LabelsSize);
  r.Ord(fLabelStyle, a.LabelStyle, TAxisLabelStyle::PointValue);
  // fLogarithmic's position lies here in the text, but it is applied at the end of ApplyRange.
  r.Int(fMaximumOffset, a.MaximumOffset);
  r.Int(fMinimumOffset, a.MinimumOffset);
  r.Pen(fMinorGrid, a.MinorGrid);
  r.Int(fMinorTickCount, a.MinorTickCount);
  r.Int(fMinorTickLength, a.MinorTickLength);
  r.Pen(fMinorTicks, a.MinorTicks);
  r.Percent(fStartPosition, a.StartPosition);
  r.Percent(fEndPosition, a.EndPosition);
  r.Percent(fPositionPercent, a.PositionPercent);
  r.Ord(fPositionUnits, a.PositionUnits, TPositionUnits::Pixels);
  r.Flag(fRoundFirstLabel, a.RoundFirstLabel);
  r.Int(fTickInnerLength, a.TickInnerLength);
  r.Int(fTickLength, a.TickLength);
  r.Pen(fTicks, a.Ticks);
  r.Pen(fTicksInner, a.TicksInner);
  r.Flag(fTickOnLabelsOnly, a.TickOnLabelsOnly);
  r.Int(fTitleAngle, a.Title.Angle);
  r.Font(fTitleFont, a.Title.Font);
  r.Flag(fTitleVisible, a.Title.Visible);
  r.Int(fTitleSize, a.TitleSize);
}

void ApplyRange(TChartAxis& a, const Reader& r) {
  r.Int(fDecShift, a.DecShift);
  r.Flag(fRoundedLimits, a.RoundedLimits);
  r.Flag(fMinDecEnabled, a.MinDecEnabled);
  r.Real(fMinDec, a.MinDec);
  r.Flag(fAutomaticMinimum, a.AutomaticMinimum);
  r.Flag(fAutomaticMaximum, a.AutomaticMaximum);
  r.Real(fLogarithmicBase, a.LogarithmicBase);
  // The increment is read in any regional format, but a word that is no
  // number at all stops the text here like a bad integer.
  if (r.Has(fIncrement)) a.Increment = SettingsWordToReal(r.Word(fIncrement));
  r.Real(fMinimum, a.Minimum);
  r.Real(fMaximum, a.Maximum);
  r.Flag(fAutoLogFormat, a.AutoLogFormat);
  if (r.Has(fLogarithmic)) a.SetLogarithmic(SettingsWordToInt(r.Word(fLogarithmic)) != 0);
  r.Flag(fUseStoredLimits, a.UseStoredLimits);
}

}  // namespace

QString AxisSettingsText(const TChartAxis& axis, const QLocale& locale) {
  Writer w(SettingsDecimalPoint(locale));
  WriteLook(axis, w);
  WriteRange(axis, w);
  return w.Joined();
}

void ApplyAxisSettingsText(TChartAxis& axis, const QString& text, bool withPlacement) {
  const Reader r(text);
  if (r.Count() == 0) return;
  ApplyLook(axis, r, withPlacement);
  ApplyRange(axis, r);
  // Checked after the other fields are applied, so a 53-word text changes everything up to
  // fUseStoredLimits but keeps the caption.
  if (r.Count() == kFieldsWithCaption) axis.Title.Caption = QString(r.Word(fCaption)).replace(u'*', u' ');
}

void CopyAxisSettings(const TChartAxis& source, TChartAxis& dest) {
  // Goes through the text form with the system locale and without placement, so the regional
  // decimal point is written and read back within the same process.
  ApplyAxisSettingsText(dest, AxisSettingsText(source), false);
}

}  // namespace halvex
