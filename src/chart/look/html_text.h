#pragma once
// The chart's HTML-like text output for titles, legend entries and
// captions: <font name=.. size=.. color=..> ... </font>, <b>, <i>, <u>,
// <br> and the entities &lt; &gt; &amp;. A size with a sign is relative to
// the base font's point size, one without a sign absolute. Text in the
// font "Symbol" shows its Latin letters as the Greek letters they stand for
// (c is chi, m is mu). Text without tags draws as plain text.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <vector>

namespace halvex {

struct HtmlRun {
  QString Text;
  QFont Font;
  QColor Color;
  bool LineBreak = false;  // the run starts a new line
};

std::vector<HtmlRun> ParseHtmlText(const QString& html, const QFont& base, const QColor& color);

// The Greek letter of each Latin letter of the Symbol font; other
// characters are kept.
QString SymbolToGreek(const QString& text);

// The text with its tags removed (and Symbol letters made Greek).
QString HtmlPlainText(const QString& html);

QSizeF HtmlTextSize(const QString& html, const QFont& base, QPaintDevice* device = nullptr);

// Draws the text with its top-left corner at TopLeft.
void DrawHtmlText(QPainter& painter, const QPointF& topLeft, const QString& html, const QFont& base,
                  const QColor& color);

}  // namespace halvex
