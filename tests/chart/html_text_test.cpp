/*
 * Tests the parser that turns a small HTML-like markup into styled text runs, plus the helpers
 * that strip the markup, map symbol-font letters to Greek and measure marked-up text. Each run
 * carries its own text, font, colour and a line-break flag, so the checks read formatting straight
 * off the returned runs.
 */
#include "chart/look/html_text.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The second tag's size=-3 is relative to the base, so 9 pt minus 3 gives the 6 pt of the second
// run. The symbol font's letter c comes back as χ.
TEST(HtmlText, FontTagsSetFamilyAndRelativeSize) {
  QFont base(QStringLiteral("DejaVu Sans"));
  base.setPointSize(9);
  const auto runs = ParseHtmlText(QStringLiteral("<font name=symbol>c<font name=arial size=-3>m"), base, Qt::black);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Text, QString::fromUtf8("χ"));
  EXPECT_EQ(runs[0].Font.pointSize(), 9);
  EXPECT_EQ(runs[1].Text, QStringLiteral("m"));
  EXPECT_EQ(runs[1].Font.pointSize(), 6);
  EXPECT_EQ(runs[1].Font.family(), QStringLiteral("arial"));
}

// Six runs: a, bold b, red 14 pt c, then d, still bold but black again after </font>, plain e, and
// f, which starts after <br> and has its entities decoded to angle brackets.
TEST(HtmlText, TagsNestAndClose) {
  const auto runs = ParseHtmlText(QStringLiteral("a<b>b<font size=14 color=red>c</font>d</b>e<br>f &lt;g&gt;"),
                                  QFont(), Qt::black);
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_TRUE(runs[1].Font.bold());
  EXPECT_EQ(runs[2].Font.pointSize(), 14);
  EXPECT_EQ(runs[2].Color, QColor(Qt::red));
  EXPECT_TRUE(runs[3].Font.bold());
  EXPECT_EQ(runs[3].Color, QColor(Qt::black));
  EXPECT_FALSE(runs[4].Font.bold());
  EXPECT_TRUE(runs[5].LineBreak);
  EXPECT_EQ(runs[5].Text, QStringLiteral("f <g>"));
}

TEST(HtmlText, PlainTextAndSize) {
  EXPECT_EQ(HtmlPlainText(QStringLiteral("<font name=arial>T<font name=arial size=-2>obs")), QStringLiteral("Tobs"));
  EXPECT_EQ(SymbolToGreek(QStringLiteral("abcmW1")), QString::fromUtf8("αβχμΩ1"));
  const QFont font;
  const QSizeF one = HtmlTextSize(QStringLiteral("Tobs"), font);
  const QSizeF two = HtmlTextSize(QStringLiteral("Tobs<br>x"), font);
  EXPECT_GT(one.width(), 0);
  // A line break adds one line height, so two lines are about twice one line, within a pixel.
  EXPECT_NEAR(two.height(), 2 * one.height(), 1.0);
  EXPECT_EQ(HtmlTextSize(QString(), font).width(), 0);
}

}  // namespace
}  // namespace halvex
