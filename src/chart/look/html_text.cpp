/*
 * Parses the chart's tag markup into styled runs and lays them out as lines. A stack of styles
 * starts with the base font and colour; opening tags push onto it and closing tags pop it. LayOut
 * groups the runs into lines at breaks. HtmlTextSize and DrawHtmlText both parse and lay out the
 * same way, so the measured size matches the drawn text.
 */
#include "chart/look/html_text.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace halvex {

namespace {

struct Style {
  QFont font;
  QColor color;
  bool symbol = false;
};

// The value may be double-quoted, single-quoted or bare; for font color='red' the text red comes
// from group 3.
QString Attribute(const QString& tag, const QString& name) {
  const QRegularExpression re(name + QStringLiteral("\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                              QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(tag);
  if (!m.hasMatch()) return {};
  for (int g = 2; g <= 4; ++g) {
    // Only the group of the form that matched is non-null, so the first non-null group is the
    // value.
    if (!m.captured(g).isNull()) return m.captured(g);
  }
  return {};
}

QColor ParseColor(const QString& text) {
  QString t = text;
  // Both '#' and '$' prefixes are read as a Qt hex colour.
  if (t.startsWith(u'#') || t.startsWith(u'$')) return QColor(QStringLiteral("#") + t.mid(1));
  // A "cl" prefix is stripped and the rest lowercased for Qt's named colours, so clRed becomes
  // red.
  if (t.startsWith(QStringLiteral("cl"), Qt::CaseInsensitive)) t = t.mid(2);
  return QColor::fromString(t.toLower());
}

Style FontTag(const QString& tag, const Style& current, const QFont& base) {
  Style s = current;
  const QString name = Attribute(tag, QStringLiteral("name")).trimmed();
  if (!name.isEmpty()) {
    s.symbol = name.compare(QStringLiteral("symbol"), Qt::CaseInsensitive) == 0;
    // The Symbol font is only a way to write Greek letters; they are drawn
    // in the base family, which has them.
    s.font.setFamily(s.symbol ? base.family() : name);
  }
  const QString size = Attribute(tag, QStringLiteral("size")).trimmed();
  bool ok = false;
  const int value = size.toInt(&ok);
  if (ok) {
    const bool relative = size.startsWith(u'+') || size.startsWith(u'-');
    // A signed size is relative to the base font, not to the enclosing tag, so nested size=+2 tags
    // each give base plus 2; with base 8, size=-10 gives -2 and is raised to 1 point.
    const double points = relative ? base.pointSizeF() + value : value;
    s.font.setPointSizeF(qMax(points, 1.0));
  }
  const QString color = Attribute(tag, QStringLiteral("color"));
  if (!color.isEmpty()) {
    const QColor c = ParseColor(color);
    if (c.isValid()) s.color = c;
  }
  return s;
}

QString Unescape(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

void ApplyTag(const QString& tag, std::vector<Style>& stack, const QFont& base, bool& lineBreak) {
  const QString lower = tag.toLower();
  // A copy of the current style, changed only by b, i or u before being pushed.
  Style top = stack.back();
  if (lower.startsWith(QStringLiteral("font"))) {
    stack.push_back(FontTag(tag, top, base));
  } else if (lower == QStringLiteral("b") || lower == QStringLiteral("i") || lower == QStringLiteral("u")) {
    if (lower == QStringLiteral("b")) top.font.setBold(true);
    if (lower == QStringLiteral("i")) top.font.setItalic(true);
    if (lower == QStringLiteral("u")) top.font.setUnderline(true);
    stack.push_back(top);
  } else if (lower.startsWith(u'/')) {
    // Any closing tag pops one level whatever its name, and the base style is never popped.
    if (stack.size() > 1) stack.pop_back();
  } else if (lower.startsWith(QStringLiteral("br"))) {
    // The break is only recorded; it marks the next text run, and tags not listed here are
    // ignored.
    lineBreak = true;
  }
}

}  // namespace

QString SymbolToGreek(const QString& text) {
  // Letters of the Symbol font in alphabetical order of their Latin keys.
  static const QString lower = QString::fromUtf8("αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
  static const QString upper = QString::fromUtf8("ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
  QString out = text;
  for (QChar& ch : out) {
    // A lowercase Latin letter picks the character at its alphabet index in the lower table, for
    // example c at index 2; an uppercase letter uses the upper table the same way.
    if (ch >= u'a' && ch <= u'z') ch = lower[ch.unicode() - u'a'];
    else if (ch >= u'A' && ch <= u'Z') ch = upper[ch.unicode() - u'A'];
  }
  return out;
}

std::vector<HtmlRun> ParseHtmlText(const QString& html, const QFont& base, const QColor& color) {
  std::vector<HtmlRun> runs;
  std::vector<Style> stack{{base, color, false}};
  bool lineBreak = false;
  int i = 0;
  while (i < html.size()) {
    if (html[i] == u'<') {
      // A '<' with no '>' after it is not a tag, and falls through to be read as text.
      const int end = html.indexOf(u'>', i);
      if (end > i) {
        ApplyTag(html.mid(i + 1, end - i - 1).trimmed(), stack, base, lineBreak);
        i = end + 1;
        continue;
      }
    }
    // The search starts after i, so that a lone '<' becomes part of this run.
    int next = html.indexOf(u'<', i + 1);
    if (next < 0) next = html.size();
    const Style& s = stack.back();
    QString text = Unescape(html.mid(i, next - i));
    if (s.symbol) text = SymbolToGreek(text);
    runs.push_back({text, s.font, s.color, lineBreak});
    // Several breaks before one run mark that run once only.
    lineBreak = false;
    i = next;
  }
  return runs;
}

QString HtmlPlainText(const QString& html) {
  QString out;
  // Only the text and the breaks are read here, so any font and colour serve.
  for (const HtmlRun& run : ParseHtmlText(html, QFont(), Qt::black)) {
    if (run.LineBreak) out += u'\n';
    out += run.Text;
  }
  return out;
}

namespace {

struct Line {
  std::vector<const HtmlRun*> runs;
  double width = 0, ascent = 0, descent = 0;
};

// Each line holds pointers into runs, so the runs must outlive the lines; both callers keep them
// in a local vector.
std::vector<Line> LayOut(const std::vector<HtmlRun>& runs, QPaintDevice* device, const QFont& base) {
  std::vector<Line> lines(1);
  for (const HtmlRun& run : runs) {
    // A break run begins a new line; lines(1) gives the first line, so text starting with a break
    // leaves an empty first line.
    if (run.LineBreak) lines.emplace_back();
    const QFontMetricsF fm(run.Font, device);
    Line& line = lines.back();
    line.runs.push_back(&run);
    line.width += fm.horizontalAdvance(run.Text);
    line.ascent = qMax(line.ascent, fm.ascent());
    line.descent = qMax(line.descent, fm.descent());
  }
  const QFontMetricsF fm(base, device);
  for (Line& line : lines) {
    // An empty line still takes the base font's height.
    if (line.runs.empty()) {
      line.ascent = fm.ascent();
      line.descent = fm.descent();
    }
  }
  return lines;
}

}  // namespace

QSizeF HtmlTextSize(const QString& html, const QFont& base, QPaintDevice* device) {
  const std::vector<HtmlRun> runs = ParseHtmlText(html, base, Qt::black);
  QSizeF size;
  for (const Line& line : LayOut(runs, device, base)) {
    // The width is that of the widest line, and the height is the sum of each line's ascent plus
    // descent.
    size.setWidth(qMax(size.width(), line.width));
    size.setHeight(size.height() + line.ascent + line.descent);
  }
  return size;
}

void DrawHtmlText(QPainter& painter, const QPointF& topLeft, const QString& html, const QFont& base,
                  const QColor& color) {
  const std::vector<HtmlRun> runs = ParseHtmlText(html, base, color);
  // save and restore leave the caller's font and pen as they were.
  painter.save();
  double y = topLeft.y();
  for (const Line& line : LayOut(runs, painter.device(), base)) {
    double x = topLeft.x();
    const double baseline = y + line.ascent;
    for (const HtmlRun* run : line.runs) {
      painter.setFont(run->Font);
      painter.setPen(run->Color);
      painter.drawText(QPointF(x, baseline), run->Text);
      x += QFontMetricsF(run->Font, painter.device()).horizontalAdvance(run->Text);
    }
    // The next line starts below this line's descent, the same step HtmlTextSize adds up.
    y = baseline + line.descent;
  }
  painter.restore();
}

}  // namespace halvex
