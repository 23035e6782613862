// Texts of pens, brushes, gradients, fonts and shadows: the exact field
// order (stored looks must read back in every version) and round trips of
// elements whose every field differs from the default.

#include <gtest/gtest.h>

#include "chartext/qstring_printer.h"
#include "chartext/element_text.h"

namespace halvex {
namespace {

// Every field differs from a default gradient, assigned in the order the text stores them:
// balance, direction, radial X, middle colour, end colour, radial Y, start colour, visible.
TChartGradient SampleGradient() {
  TChartGradient g;
  g.Balance = 30;
  g.Direction = TGradientDirection::Radial;
  g.RadialX = -10;
  g.MidColor = clRed;
  g.EndColor = clNavy;
  g.RadialY = 15;
  g.StartColor = clBtnFace;  // a desktop palette colour: negative
  g.Visible = true;
  return g;
}

// Name, size and the changed fields give a font whose stored fields all differ from the default
// one.
TChartFont SampleFont() {
  TChartFont f(QStringLiteral("Small Fonts"), 7);
  f.Charset = 204;
  f.Color = clMaroon;
  f.InterCharSize = 2;
  f.Pitch = TFontPitch::Fixed;
  f.Gradient = SampleGradient();
  f.Italic = true;
  f.StrikeOut = true;
  return f;
}

TEST(ElementText, ExactTextsKeepTheStoredFieldOrder) {
  EXPECT_EQ(PenToText(TChartPen{}), QStringLiteral("0&0&0&1&0&4&1"));
  TChartPen pen{clRed, true, TPenEndStyle::Flat, false, TPenStyle::DashDot, TPenMode::NotXor, 3};
  // The fields follow the pen's initialiser order: colour 255 for red, small dots 1, end style 2,
  // visible 0, style 3, mode 15, width 3.
  EXPECT_EQ(PenToText(pen), QStringLiteral("255&1&2&0&3&15&3"));
  // The brush text holds the colour, then the style ordinal; the third brush member is not
  // written.
  EXPECT_EQ(BrushToText(TChartBrush{clBlue, TBrushStyle::Cross, 0}), QStringLiteral("16711680#6"));
  EXPECT_EQ(GradientToText(SampleGradient()), QStringLiteral("30$7$-10$255$8388608$15$-16777201$1"));
  TChartShadow shadow{clGray, 3, 40, 5};
  // The leading 5 is the shadow size, which the reader applies to both sides before reading the
  // rest.
  EXPECT_EQ(ShadowToText(shadow), QStringLiteral("5@8421504@3@40@5"));
  // Charset 204 comes first, the gradient text is nested whole as one field, "0101" sets italic
  // second and strike-out fourth, and the name comes last with its blank as "*".
  EXPECT_EQ(FontToText(SampleFont()),
            QStringLiteral("204^128^-9^2^7^96^0^2^30$7$-10$255$8388608$15$-16777201$1^0101^Small*Fonts"));
}

template <typename Element, typename Write, typename Read>
void ExpectRoundTrip(const Element& element, Write write, Read read) {
  const QString text = write(element);
  EXPECT_EQ(read(text), element) << text.toStdString();
}

TEST(ElementText, EveryElementReadsBackAsWritten) {
  for (const TChartPen& pen : {TChartPen{}, TChartPen{clBtnFace, true, TPenEndStyle::Square, false,
                                                      TPenStyle::Clear, TPenMode::Xor, 12}}) {
    ExpectRoundTrip(pen, PenToText, TextToPen);
  }
  for (const TChartBrush& brush : {TChartBrush{}, TChartBrush{clNone, TBrushStyle::DiagCross, 0}}) {
    ExpectRoundTrip(brush, BrushToText, TextToBrush);
  }
  ExpectRoundTrip(TChartGradient{}, GradientToText, TextToGradient);
  ExpectRoundTrip(SampleGradient(), GradientToText, TextToGradient);
  ExpectRoundTrip(TChartFont{}, FontToText, TextToFont);
  ExpectRoundTrip(SampleFont(), FontToText, TextToFont);
  ExpectRoundTrip(TChartShadow{clYellow, 4, 60, 4}, ShadowToText, TextToShadow);
}

TEST(ElementText, FontNameBlanksAreStarsAndTheSizeWinsOverTheHeight) {
  // The stored height -40 is ignored: the size field 10 decides and the height, -13, follows from
  // it; the flags "1000" set only bold.
  const TChartFont font = TextToFont(QStringLiteral("1^0^-40^0^10^96^0^0^50$0$0$0$0$0$0$0^1000^Courier*New*Bold"));
  EXPECT_EQ(font.Name, QStringLiteral("Courier New Bold"));
  EXPECT_EQ(font.Size(), 10);
  EXPECT_EQ(font.Height(), -13);
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic);
}

TEST(ElementText, ShadowSizeSetsBothSidesBeforeTheyAreRead) {
  // Texts of older looks may carry only the size.
  const TChartShadow shadow = TextToShadow(QStringLiteral("6@0"));
  EXPECT_EQ(shadow.HorizSize, 6);
  EXPECT_EQ(shadow.VertSize, 6);
}

TEST(ElementText, ShortOrDamagedTextsKeepDefaultsForWhatTheyLack) {
  // Fields missing from a short text keep their defaults; an empty text gives a default pen.
  const TChartPen shortPen = TextToPen(QStringLiteral("255&1"));
  EXPECT_EQ(shortPen.Color, clRed);
  EXPECT_TRUE(shortPen.SmallDots);
  EXPECT_EQ(shortPen.Width, TChartPen{}.Width);
  EXPECT_EQ(TextToPen(QString()), TChartPen{});
  EXPECT_EQ(TextToFont(QStringLiteral("0^5")).Name, TChartFont{}.Name);

  // Ordinals that name no style are ignored rather than stored.
  const TChartPen foreign = TextToPen(QStringLiteral("0&0&9&1&77&-1&2"));
  EXPECT_EQ(foreign.EndStyle, TChartPen{}.EndStyle);
  EXPECT_EQ(foreign.Style, TChartPen{}.Style);
  EXPECT_EQ(foreign.Mode, TChartPen{}.Mode);
  EXPECT_EQ(foreign.Width, 2);
}

}  // namespace
}  // namespace halvex
