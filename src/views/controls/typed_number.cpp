/*
 * Turns the text of a dialog box into a number, with surrounding blanks trimmed before
 * ReadNumberText parses it, and builds the message dialogs show when a text is refused.
 */
#include "views/controls/typed_number.h"

#include "engine/text/number_text.h"

namespace halvex {

std::optional<double> TypedNumber(const QString& text) {
  return ReadNumberText(text.trimmed().toStdString());
}

std::optional<double> TypedNumberIn(const QString& text, double min, double max) {
  const std::optional<double> value = TypedNumber(text);
  // Written as a negated conjunction so that a NaN, which fails every comparison, is refused as
  // well.
  if (!value || !(*value >= min && *value <= max)) return std::nullopt;
  return value;
}

QString NotTaken(const QString& box, const QString& text, const QString& wanted) {
  return QStringLiteral("%1 \"%2\" was not taken: it must be %3.").arg(box, text.trimmed(), wanted);
}

QString NumberFrom(double min, double max) {
  return QStringLiteral("a number from %1 to %2")
      .arg(QString::fromStdString(FloatToStrAuto(0, true, min)),
           QString::fromStdString(FloatToStrAuto(0, true, max)));
}

}  // namespace halvex
