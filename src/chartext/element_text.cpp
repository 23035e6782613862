/*
 * Turns the look of a brush, pen, gradient, font or shadow into one line of separated numbers, and
 * builds a fresh element back from such a line. Each writer joins its fields in a fixed order with
 * Join. Each reader blanks its own separator, splits the numbers through NumberFields and sets a
 * field only when the text reaches its position. The font text also carries a whole gradient text,
 * style flags and a name, which TextToFont reads as words, so a writer and its reader must keep
 * the same field order.
 */
#include "chartext/element_text.h"

#include <QStringList>

#include <initializer_list>

#include "chartext/ordinal_field.h"
#include "chartext/settings_tokens.h"

namespace halvex {

namespace {

// Fields are joined without escaping, so a field that contains the separator would read back as
// two fields.
QString Join(std::initializer_list<QString> fields, QChar separator) {
  QStringList list;
  for (const QString& field : fields) list << field;
  return list.join(separator);
}

QString Int(long long value) { return QString::number(value); }
QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
template <typename Enum>
QString Ord(Enum value) {
  return QString::number(static_cast<int>(value));
}

// The numbers of an element text, read field by field; a field past the end
// of a short text reports itself missing.
class NumberFields {
 public:
  NumberFields(const QString& text, QChar separator)
      : ints_(SplitSettingsIntegers(SeparatorsToBlanks(text, separator), 0)) {}
  // operator[] does no bounds check, so callers test Has first.
  bool Has(int k) const { return k < ints_.Length(); }
  int operator[](int k) const { return ints_[k]; }
  void Set(int k, int& field) const {
    if (Has(k)) field = ints_[k];
  }
  // Any nonzero number reads as true.
  void Set(int k, bool& field) const {
    if (Has(k)) field = ints_[k] != 0;
  }
  // The last enumerator is passed to SetOrdinal as the upper bound of the ordinal.
  template <typename Enum>
  void SetEnum(int k, Enum& field, Enum last) const {
    if (Has(k)) SetOrdinal(field, ints_[k], last);
  }

 private:
  TEEarofint ints_;
};

constexpr QChar kBrush = u'#';
constexpr QChar kPen = u'&';
constexpr QChar kGradient = u'$';
constexpr QChar kFont = u'^';
constexpr QChar kShadow = u'@';

// Four characters with no separator: bold and underline alone give "1010".
QString StyleFlags(const TChartFont& font) {
  return Flag(font.Bold) + Flag(font.Italic) + Flag(font.Underline) + Flag(font.StrikeOut);
}

// A missing character, or any character other than '1', clears its style: "10" sets bold and
// clears the other three.
void ApplyStyleFlags(const QString& flags, TChartFont& font) {
  font.Bold = flags.size() > 0 && flags[0] == u'1';
  font.Italic = flags.size() > 1 && flags[1] == u'1';
  font.Underline = flags.size() > 2 && flags[2] == u'1';
  font.StrikeOut = flags.size() > 3 && flags[3] == u'1';
}

}  // namespace

QString BrushToText(const TChartBrush& brush) {
  return Join({Int(brush.Color), Ord(brush.Style)}, kBrush);
}

TChartBrush TextToBrush(const QString& text) {
  const NumberFields f(text, kBrush);
  TChartBrush brush;
  f.Set(0, brush.Color);
  f.SetEnum(1, brush.Style, TBrushStyle::DiagCross);
  return brush;
}

QString PenToText(const TChartPen& pen) {
  return Join({Int(pen.Color), Flag(pen.SmallDots), Ord(pen.EndStyle), Flag(pen.Visible),
               Ord(pen.Style), Ord(pen.Mode), Int(pen.Width)},
              kPen);
}

// A short text keeps the defaults: "255&0" sets only Color and SmallDots.
TChartPen TextToPen(const QString& text) {
  const NumberFields f(text, kPen);
  TChartPen pen;
  f.Set(0, pen.Color);
  f.Set(1, pen.SmallDots);
  f.SetEnum(2, pen.EndStyle, TPenEndStyle::Flat);
  f.Set(3, pen.Visible);
  f.SetEnum(4, pen.Style, TPenStyle::InsideFrame);
  f.SetEnum(5, pen.Mode, TPenMode::NotXor);
  f.Set(6, pen.Width);
  return pen;
}

QString GradientToText(const TChartGradient& g) {
  return Join({Int(g.Balance), Ord(g.Direction), Int(g.RadialX), Int(g.MidColor), Int(g.EndColor),
               Int(g.RadialY), Int(g.StartColor), Flag(g.Visible)},
              kGradient);
}

TChartGradient TextToGradient(const QString& text) {
  const NumberFields f(text, kGradient);
  TChartGradient g;
  f.Set(0, g.Balance);
  f.SetEnum(1, g.Direction, TGradientDirection::DiagonalDown);
  f.Set(2, g.RadialX);
  f.Set(3, g.MidColor);
  f.Set(4, g.EndColor);
  f.Set(5, g.RadialY);
  f.Set(6, g.StartColor);
  f.Set(7, g.Visible);
  return g;
}

QString FontToText(const TChartFont& font) {
  QString name = font.Name;
  // Blanks become '*' because the reader splits the font text into words at blanks: "Sans Serif"
  // is written as "Sans*Serif".
  name.replace(u' ', u'*');
  // Field 6 is always written as "0" and is never read back.
  return Join({Int(font.Charset), Int(font.Color), Int(font.Height()), Int(font.InterCharSize),
               Int(font.Size()), Int(font.PixelsPerInch), QStringLiteral("0"), Ord(font.Pitch),
               GradientToText(font.Gradient), StyleFlags(font), name},
              kFont);
}

TChartFont TextToFont(const QString& text) {
  const QString blanked = SeparatorsToBlanks(text, kFont);
  const NumberFields f(text, kFont);
  const TEEarofstr words = SplitSettingsWords(blanked, 0);
  TChartFont font;
  // A charset outside 0 to 255 is ignored, and the default stays.
  if (f.Has(0) && f[0] >= 0 && f[0] <= 255) font.Charset = f[0];
  f.Set(1, font.Color);
  if (f.Has(2)) font.SetHeight(f[2]);
  f.Set(3, font.InterCharSize);
  if (f.Has(4)) font.SetSize(f[4]);
  // Only a positive resolution converts between size and height.
  if (f.Has(5) && f[5] > 0) font.PixelsPerInch = f[5];
  f.SetEnum(7, font.Pitch, TFontPitch::Fixed);
  // The gradient text keeps its '$' separators, which blanking '^' leaves alone, so it arrives as
  // the single word at index 8.
  if (words.Length() > 8) font.Gradient = TextToGradient(words[8]);
  if (words.Length() > 9) ApplyStyleFlags(words[9], font);
  if (words.Length() > 10) font.Name = QString(words[10]).replace(u'*', u' ');
  return font;
}

QString ShadowToText(const TChartShadow& shadow) {
  return Join({Int(shadow.Size()), Int(shadow.Color), Int(shadow.HorizSize), Int(shadow.Transparency),
               Int(shadow.VertSize)},
              kShadow);
}

// For "4@0@2@0@6", SetSize(4) sets both sizes to 4, then HorizSize becomes 2 and VertSize 6.
TChartShadow TextToShadow(const QString& text) {
  const NumberFields f(text, kShadow);
  TChartShadow shadow;
  if (f.Has(0)) shadow.SetSize(f[0]);
  f.Set(1, shadow.Color);
  f.Set(2, shadow.HorizSize);
  f.Set(3, shadow.Transparency);
  f.Set(4, shadow.VertSize);
  return shadow;
}

}  // namespace halvex
