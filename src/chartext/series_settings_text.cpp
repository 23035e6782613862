/*
 * Turns a series' look into one line of "~"-joined fields and back. SeriesSettingsText drives a
 * Writer through WriteCommon, then for line and point series the line pen and WriteSymbol, then
 * DrawEvery. ApplySeriesSettingsText builds a Reader over the same text and replays the fields
 * through ApplyCommon, ApplyCallout and ApplySymbol, so each Write function and its Apply twin
 * must list the same fields in the same order. The Reader's position is the only state shared
 * between these steps, and the kind block is found by jumping to fixed positions rather than by
 * where ApplyCommon stopped.
 */
#include "chartext/series_settings_text.h"

#include <QStringList>

#include "chart/series/custom_series.h"
#include "chartext/element_text.h"
#include "chartext/ordinal_field.h"
#include "chartext/settings_numbers.h"
#include "chartext/settings_tokens.h"

namespace halvex {

namespace {

// On reading, every "~" in the text becomes a blank, nested ones included, so a nested pen, brush,
// font or shadow text must be joined by other characters to stay one word.
constexpr QChar kSeries = u'~';
// Index of the gallery name, the last of the common fields that WriteCommon writes at positions 0
// to 41.
constexpr int kGalleryField = 41;
// The number of common fields, and so the index of the first kind field: the line pen, or "0" for
// other kinds.
constexpr int kKindFields = 42;
// The fields WriteSymbol writes after its "1" marker, as many as ApplySymbol reads.
constexpr int kSymbolFields = 10;

class Writer {
 public:
  void Int(long long v) { fields_ << QString::number(v); }
  void Flag(bool v) { Int(v ? 1 : 0); }
  template <typename Enum>
  void Ord(Enum v) {
    Int(static_cast<int>(v));
  }
  void Text(const QString& v) { fields_ << v; }
  QString Joined() const { return fields_.join(kSeries); }

 private:
  QStringList fields_;
};

// Reads the words of a text in order; a missing word leaves its field as
// it is, so a short text is never read past its end.
class Reader {
 public:
  // The text splits at runs of blanks and tabs, so word k is field k only while no field is empty
  // or holds a blank.
  explicit Reader(const QString& text) : words_(SplitSettingsWords(SeparatorsToBlanks(text, kSeries), 0)) {}
  int Count() const { return words_.Length(); }
  bool Has(int k) const { return k < Count(); }
  const QString& Word(int k) const { return words_[k]; }
  int Position() const { return at_; }
  void MoveTo(int k) { at_ = k; }

  // The position moves on even past the end, so later positions stay aligned with the writer's; a
  // word that is no integer throws before the move.
  void Int(int& field) {
    if (Has(at_)) field = SettingsWordToInt(Word(at_));
    ++at_;
  }
  void Flag(bool& field) {
    // Any non-zero integer reads as true, so "2" and "-1" both set the flag.
    if (Has(at_)) field = SettingsWordToInt(Word(at_)) != 0;
    ++at_;
  }
  template <typename Enum>
  void Ord(Enum& field, Enum last) {
    // An integer outside 0 to Last leaves the field as it is, but a word that is no integer still
    // throws.
    if (Has(at_)) SetOrdinal(field, SettingsWordToInt(Word(at_)), last);
    ++at_;
  }
  template <typename Element, typename Parse>
  void Nested(Element& field, Parse parse) {
    // The parsed element is assigned whole, replacing every member of the field.
    if (Has(at_)) field = parse(Word(at_));
    ++at_;
  }
  void Pen(TChartPen& pen) { Nested(pen, TextToPen); }
  void Brush(TChartBrush& brush) { Nested(brush, TextToBrush); }
  void Gradient(TChartGradient& gradient) { Nested(gradient, TextToGradient); }
  void Font(TChartFont& font) { Nested(font, TextToFont); }
  void Shadow(TChartShadow& shadow) { Nested(shadow, TextToShadow); }

 private:
  TEEarofstr words_;
  int at_ = 0;
};

// Line and point series carry a line pen and a symbol in their texts.
bool IsLineOrPoint(const TChartSeries& series) {
  return dynamic_cast<const TLineSeries*>(&series) != nullptr ||
         dynamic_cast<const TPointSeries*>(&series) != nullptr;
}

// Fourteen fields, in the order ApplyCallout reads them back.
void WriteCallout(const TMarksCallout& c, Writer& w) {
  w.Int(c.Length);
  w.Flag(c.Visible);
  w.Text(PenToText(c.Arrow));
  w.Ord(c.ArrowHead);
  w.Int(c.ArrowHeadSize);
  w.Int(c.Distance);
  w.Ord(c.Style);
  w.Int(c.Brush.Color);
  w.Text(BrushToText(c.Brush));
  w.Int(c.HorizSize);
  w.Text(PenToText(c.Pen));
  w.Int(c.VertSize);
  w.Text(PenToText(c.Pen));
  w.Text(GradientToText(c.Gradient));
}

// Forty-two fields, with the callout's fourteen at positions 9 to 22; the gallery name comes last
// at 41 and is what FitsSeries checks.
void WriteCommon(const TChartSeries& s, Writer& w) {
  const TSeriesMarks& m = s.Marks;
  w.Int(s.SeriesColor);
  w.Int(s.SeriesColor);
  w.Flag(s.ColorEachPoint);
  w.Text(BrushToText(s.Brush));
  w.Text(PenToText(s.Pen));
  w.Int(s.Cursor);
  w.Int(m.Angle);
  w.Text(PenToText(m.Arrow));
  w.Int(m.ArrowLength);
  WriteCallout(m.Callout, w);
  w.Int(m.BackColor);
  w.Ord(m.Bevel);
  w.Int(m.BevelWidth);
  w.Text(BrushToText(m.Brush));
  w.Flag(m.Clip);
  w.Int(m.Color);
  w.Text(FontToText(m.Font));
  w.Text(PenToText(m.Frame));
  w.Text(GradientToText(m.Gradient));
  w.Flag(m.MultiLine);
  w.Ord(m.ShapeStyle);
  w.Ord(m.Style);
  w.Flag(m.Visible);
  w.Text(PenToText(m.Frame));
  w.Int(m.Transparency);
  w.Text(ShadowToText(m.Shadow));
  w.Flag(s.DefaultFlag);
  w.Flag(m.Transparent);
  w.Text(s.GalleryName());
}

void WriteSymbol(const TSeriesPointer& p, Writer& w) {
  // Marker that a symbol block follows; ApplySeriesSettingsText reads the symbol only after this
  // word.
  w.Text(QStringLiteral("1"));
  w.Int(p.Brush.Color);
  w.Text(BrushToText(p.Brush));
  w.Flag(p.Dark3D);
  w.Text(GradientToText(p.Gradient));
  w.Int(p.HorizSize);
  w.Text(PenToText(p.Pen));
  w.Ord(p.Style);
  w.Int(p.VertSize);
  w.Flag(p.Visible);
  w.Text(PenToText(p.Pen));
}

void ApplyCallout(TMarksCallout& c, Reader& r) {
  r.Int(c.Length);
  r.Flag(c.Visible);
  r.Pen(c.Arrow);
  r.Ord(c.ArrowHead, TArrowHeadStyle::Solid);
  r.Int(c.ArrowHeadSize);
  r.Int(c.Distance);
  r.Ord(c.Style, TSeriesPointerStyle::Hexagon);
  r.Int(c.Brush.Color);
  r.Brush(c.Brush);
  r.Int(c.HorizSize);
  r.Pen(c.Pen);
  r.Int(c.VertSize);
  r.Pen(c.Pen);
  r.Gradient(c.Gradient);
}

// Reads fields 0 to 40 and stops on the gallery name, which is not applied. Where a field appears
// twice (SeriesColor, Frame), the later word wins.
void ApplyCommon(TChartSeries& s, Reader& r) {
  TSeriesMarks& m = s.Marks;
  r.Int(s.SeriesColor);
  r.Int(s.SeriesColor);
  r.Flag(s.ColorEachPoint);
  r.Brush(s.Brush);
  r.Pen(s.Pen);
  r.Int(s.Cursor);
  r.Int(m.Angle);
  r.Pen(m.Arrow);
  r.Int(m.ArrowLength);
  ApplyCallout(m.Callout, r);
  r.Int(m.BackColor);
  r.Ord(m.Bevel, TBevelStyle::Raised);
  r.Int(m.BevelWidth);
  r.Brush(m.Brush);
  r.Flag(m.Clip);
  r.Int(m.Color);
  r.Font(m.Font);
  r.Pen(m.Frame);
  r.Gradient(m.Gradient);
  r.Flag(m.MultiLine);
  r.Ord(m.ShapeStyle, TMarksShapeStyle::RoundRectangle);
  r.Ord(m.Style, TSeriesMarksStyle::XY);
  r.Flag(m.Visible);
  r.Pen(m.Frame);
  r.Int(m.Transparency);
  r.Shadow(m.Shadow);
  r.Flag(s.DefaultFlag);
  r.Flag(m.Transparent);
}

void ApplySymbol(TSeriesPointer& p, Reader& r) {
  r.Int(p.Brush.Color);
  r.Brush(p.Brush);
  r.Flag(p.Dark3D);
  r.Gradient(p.Gradient);
  r.Int(p.HorizSize);
  r.Pen(p.Pen);
  r.Ord(p.Style, TSeriesPointerStyle::Hexagon);
  r.Int(p.VertSize);
  r.Flag(p.Visible);
  r.Pen(p.Pen);
}

// Whether a text whose kind word is Kind was written for this series.
bool FitsSeries(const TChartSeries& series, const QString& kind) {
  // Checked first, so a kind word with "error" anywhere in it is refused even when it equals this
  // series' gallery name.
  if (kind.contains(QStringLiteral("error"), Qt::CaseInsensitive)) return false;
  // For example, a kind word "Line" fits a series whose class name contains "line" in any case.
  return kind == series.GalleryName() || series.ClassName().contains(kind, Qt::CaseInsensitive);
}

}  // namespace

QString SeriesSettingsText(const TChartSeries& series) {
  Writer w;
  WriteCommon(series, w);
  // Fields 42 to 53 are the line pen, the "1" marker and ten symbol fields, so DrawEvery lands at
  // 54; other kinds put "0" at 42 and DrawEvery at 43.
  if (IsLineOrPoint(series)) {
    const auto& custom = static_cast<const TCustomSeries&>(series);
    w.Text(PenToText(custom.LinePen));
    WriteSymbol(custom.Pointer, w);
  } else {
    w.Text(QStringLiteral("0"));
  }
  w.Int(series.Marks.DrawEvery);
  return w.Joined();
}

void ApplySeriesSettingsText(TChartSeries* series, const QString& text) {
  if (series == nullptr || text.isEmpty()) return;
  Reader r(text);
  // Words 0 to 41 must all be present so that the gallery name is checked before anything is
  // changed.
  if (r.Count() < kKindFields || !FitsSeries(*series, r.Word(kGalleryField))) return;
  ApplyCommon(*series, r);
  // Other kinds take only the common fields.
  if (!IsLineOrPoint(*series)) return;
  auto* custom = static_cast<TCustomSeries*>(series);
  // Skips the gallery name at 41, where ApplyCommon left the position.
  r.MoveTo(kKindFields);
  r.Pen(custom->LinePen);
  if (r.Has(r.Position()) && r.Word(r.Position()) == QStringLiteral("1")) {
    r.MoveTo(r.Position() + 1);
    ApplySymbol(custom->Pointer, r);
    // Steps back to the last symbol word (53) so the step below reaches DrawEvery at 54. Without
    // the marker, the position stays on word 43 and DrawEvery is read from 44.
    r.MoveTo(r.Position() - 1);
  }
  // A text that ends before DrawEvery leaves it unchanged.
  if (r.Has(r.Position() + 1)) {
    r.MoveTo(r.Position() + 1);
    r.Int(series->Marks.DrawEvery);
  }
}

}  // namespace halvex
