/*
 * The box opens with Value as its text. Ok stays false unless getText sets it, and only then is
 * Value overwritten.
 */
#include "views/controls/input_query.h"

#include <QInputDialog>
#include <QLineEdit>

namespace halvex {

bool AskWithInputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
  if (ok) value = text;
  return ok;
}

}  // namespace halvex
