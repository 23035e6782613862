/*
 * Formats a number by a picture string in three stages. The chosen section is parsed into tokens
 * and place counts, the magnitude becomes integer, fraction and exponent digit strings that fit
 * those counts, and the tokens are then filled from those strings. FormatFloat picks the section
 * by sign and zero and writes the minus sign itself.
 */
#include "chart/scale/format_float.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvex {

namespace {

enum class TokenKind { Literal, IntDigit, DecimalPoint, FracDigit, Exponent };

struct Token {
  TokenKind kind = TokenKind::Literal;
  QString text;         // literal text, or the exponent letter
  bool zero = false;    // a "0" placeholder rather than "#"
  bool alwaysSign = false;
  int expDigits = 0;
};

// intZeros counts integer places from the first "0" rightwards, and fracZeros is the position of
// the last "0" after the point; together they set the minimum number of digits kept.
struct Picture {
  std::vector<Token> tokens;
  int intPlaces = 0;
  int intZeros = 0;
  int fracZeros = 0;
  int fracPlaces = 0;
  bool grouping = false;
  bool scientific = false;
};

// Splits at ";" only outside quotes; the quote characters stay in the sections for Parse to read,
// and an unclosed quote takes in the rest of the format.
QStringList SplitSections(const QString& format) {
  QStringList sections;
  QString current;
  QChar quote;
  for (const QChar ch : format) {
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u';') {
      sections << current;
      current.clear();
      continue;
    }
    current += ch;
  }
  sections << current;
  return sections;
}

int ReadExponent(const QString& f, int i, Token& token) {
  token.kind = TokenKind::Exponent;
  token.text = f[i];
  // Parse calls this only when f[i + 1] is "+" or "-". The "0"s after the sign set the minimum
  // exponent width, which is at least 1.
  token.alwaysSign = f[i + 1] == u'+';
  int j = i + 2;
  while (j < f.size() && f[j] == u'0') {
    ++token.expDigits;
    ++j;
  }
  token.expDigits = qMax(token.expDigits, 1);
  return j;
}

Picture Parse(const QString& f) {
  Picture p;
  bool afterPoint = false;
  for (int i = 0; i < f.size();) {
    const QChar ch = f[i];
    Token t;
    if (ch == u'"' || ch == u'\'') {
      const int end = f.indexOf(ch, i + 1);
      t.text = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
      i = end < 0 ? f.size() : end + 1;
    } else if ((ch == u'0' || ch == u'#') && !p.scientific) {
      t.zero = ch == u'0';
      t.kind = afterPoint ? TokenKind::FracDigit : TokenKind::IntDigit;
      if (afterPoint) {
        ++p.fracPlaces;
        if (t.zero) p.fracZeros = p.fracPlaces;
      } else {
        ++p.intPlaces;
        if (t.zero || p.intZeros > 0) ++p.intZeros;
      }
      ++i;
    } else if (ch == u'.' && !afterPoint && !p.scientific) {
      afterPoint = true;
      t.kind = TokenKind::DecimalPoint;
      ++i;
    } else if (ch == u',' && !afterPoint && !p.scientific) {
      // A comma only switches grouping on; where it stands does not matter, and it leaves no
      // token.
      p.grouping = true;
      ++i;
      continue;
    } else if ((ch == u'E' || ch == u'e') && i + 1 < f.size() &&
               (f[i + 1] == u'+' || f[i + 1] == u'-') && !p.scientific) {
      i = ReadExponent(f, i, t);
      p.scientific = true;
    } else {
      t.text = ch;
      ++i;
    }
    p.tokens.push_back(t);
  }
  return p;
}

QString Grouped(const QString& digits) {
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    // A comma goes before each group of three digits counted from the right, so "1234567" becomes
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

struct Digits {
  QString integer;
  QString fraction;
  int exponent = 0;
};

Digits Split(double magnitude, int decimals) {
  const QString s = QString::number(magnitude, 'f', decimals);
  const int point = s.indexOf(u'.');
  Digits d;
  d.integer = point < 0 ? s : s.left(point);
  d.fraction = point < 0 ? QString() : s.mid(point + 1);
  return d;
}

Digits MakeDigits(const Picture& p, double magnitude) {
  Digits d;
  if (p.scientific && magnitude != 0) {
    const int places = qMax(p.intPlaces, 1);
    // The exponent leaves intPlaces digits before the point: 12345 with "00.0E+0" gives
    // floor(log10) 4, exponent 3 and mantissa 12.345, written as "12.3".
    d.exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (places - 1);
    double mantissa = magnitude / std::pow(10.0, d.exponent);
    Digits m = Split(mantissa, p.fracPlaces);
    if (m.integer.size() > places) {  // 9.99 rounded up to 10.0
      ++d.exponent;
      mantissa = magnitude / std::pow(10.0, d.exponent);
      m = Split(mantissa, p.fracPlaces);
    }
    d.integer = m.integer;
    d.fraction = m.fraction;
  } else {
    const Digits m = Split(magnitude, p.fracPlaces);
    d.integer = m.integer;
    d.fraction = m.fraction;
  }
  while (d.fraction.size() > p.fracZeros && d.fraction.endsWith(u'0')) d.fraction.chop(1);
  // A lone "0" integer with no "0" place is emptied, so "#.##" writes 0.5 as ".5".
  if (d.integer == QStringLiteral("0") && p.intZeros == 0) d.integer.clear();
  while (d.integer.size() < p.intZeros) d.integer.prepend(u'0');
  if (p.grouping) d.integer = Grouped(d.integer);
  return d;
}

QString Assemble(const Picture& p, const Digits& d) {
  QString out;
  int intIndex = 0;
  int fracIndex = 0;
  // spare is negative when there are fewer digits than places, and the leading places then write
  // nothing.
  const int spare = d.integer.size() - p.intPlaces;  // digits beyond the places
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case TokenKind::Literal: out += t.text; break;
      case TokenKind::IntDigit: {
        // Right-aligned: the first place also takes every spare leading digit.
        const int first = intIndex == 0 ? 0 : spare + intIndex;
        // For digits "12345" and "#0" (spare 3), the first place writes "1234" and the second
        // writes "5".
        const int last = spare + intIndex;
        for (int k = qMax(first, 0); k <= last; ++k) {
          if (k >= 0 && k < d.integer.size()) out += d.integer[k];
        }
        ++intIndex;
        break;
      }
      case TokenKind::DecimalPoint:
        // The point appears only when a fraction digit survives, so 2.0 with "0.##" reads "2".
        if (!d.fraction.isEmpty()) out += u'.';
        break;
      case TokenKind::FracDigit:
        if (fracIndex < d.fraction.size()) out += d.fraction[fracIndex];
        ++fracIndex;
        break;
      case TokenKind::Exponent: {
        out += t.text;
        if (d.exponent < 0) out += u'-';
        else if (t.alwaysSign) out += u'+';
        out += QString::number(std::abs(d.exponent)).rightJustified(t.expDigits, u'0');
        break;
      }
    }
  }
  // A picture without integer places still shows a non-zero integer part, placed in front of all
  // the other text.
  if (p.intPlaces == 0 && !d.integer.isEmpty()) out.prepend(d.integer);
  return out;
}

}  // namespace

QString FormatFloat(const QString& format, double value) {
  // Infinite and NaN values are written without the picture.
  if (!std::isfinite(value)) return value > 0 ? QStringLiteral("+Inf") : value < 0 ? QStringLiteral("-Inf") : QStringLiteral("NaN");
  // With no format, up to 15 significant digits are written.
  if (format.isEmpty()) return QString::number(value, 'g', 15);
  const QStringList sections = SplitSections(format);
  QString section = sections[0];
  bool writeMinus = value < 0;
  // A non-empty negative section replaces the first and gets no added minus; any sign must be
  // written in it.
  if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
    section = sections[1];
    writeMinus = false;
  }
  // This also takes -0.0, which compares equal to 0; writeMinus stays false for it.
  if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) section = sections[2];
  const Picture picture = Parse(section);
  const Digits digits = MakeDigits(picture, std::fabs(value));
  QString text = Assemble(picture, digits);
  // A value that rounds to all zeros outside scientific form gets no minus: -0.0001 with "0.00"
  // gives "0.00".
  const bool allZero = !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
  if (writeMinus && !(allZero && !picture.scientific)) text.prepend(u'-');
  return text;
}

}  // namespace halvex
