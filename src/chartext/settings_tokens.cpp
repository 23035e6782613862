/*
 * Splits settings texts into tokens at runs of blanks and tabs. It keeps the tokens either as
 * words, or as numbers rounded to integers.
 */
#include "chartext/settings_tokens.h"

#include <QStringList>

#include "chartext/settings_numbers.h"
#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

QStringList Tokens(const QString& text) {
  QStringList tokens;
  QString current;
  for (const QChar ch : text) {
    // Only blank and tab separate tokens; other whitespace stays inside a token.
    if (ch == u' ' || ch == u'\t') {
      if (!current.isEmpty()) tokens << current;
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.isEmpty()) tokens << current;
  return tokens;
}

}  // namespace

QString SeparatorsToBlanks(const QString& text, QChar separator) {
  QString result = text;
  result.replace(separator, u' ');
  return result;
}

TEEarofint SplitSettingsIntegers(const QString& text, int fromToken) {
  TEEarofint ints;
  const QStringList tokens = Tokens(text);
  for (int i = 0; i < tokens.size(); ++i) {
    const auto value = ReadNumberText(tokens[i].toStdString());
    // The index counts every token, number or not, so fromToken 2 on "a 3 4" keeps only 4.
    if (value && i >= fromToken) ints.push_back(RoundHalfEvenInt(*value));
  }
  return ints;
}

TEEarofstr SplitSettingsWords(const QString& text, int fromToken) {
  TEEarofstr words;
  const QStringList tokens = Tokens(text);
  // A negative start reads from the first token.
  for (int i = fromToken < 0 ? 0 : fromToken; i < tokens.size(); ++i) words.push_back(tokens[i]);
  return words;
}

}  // namespace halvex
