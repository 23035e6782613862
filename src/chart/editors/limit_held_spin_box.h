#pragma once
// Spin boxes that take every number the user types. A plain Qt spin box
// refuses the keystroke that would leave its range, so typing 500 into a
// box of -360 .. 360 keeps 50, another number than the one typed. Here any
// number is accepted as typed and its value is held at the nearest limit
// (500 becomes 360, 1 in a box of 2 .. 30 becomes 2); text that is no
// number is still refused.

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>
#include <QString>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace halvex {

template <typename SpinBase>
class LimitHeldSpin : public SpinBase {
 public:
  using SpinBase::SpinBase;
  using Value = decltype(std::declval<const SpinBase&>().value());

  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = SpinBase::validate(text, pos);
    if (state == QValidator::Acceptable) return state;
    // valueFromText holds the number within the range.
    if (Number(text)) return QValidator::Acceptable;
    // A sign begins a number even where the range has none of that sign
    // (-1 typed into 0 .. 100 is held at 0, not taken as 1).
    const QString core = Stripped(text);
    if (core == QStringLiteral("-") || core == QStringLiteral("+")) return QValidator::Intermediate;
    return state;
  }

  Value valueFromText(const QString& text) const override {
    const std::optional<Value> number = Number(text);
    if (!number) return SpinBase::valueFromText(text);
    return std::clamp(*number, this->minimum(), this->maximum());
  }

 private:
  QString Stripped(const QString& text) const {
    QString core = text;
    if (!this->prefix().isEmpty() && core.startsWith(this->prefix())) core.remove(0, this->prefix().size());
    if (!this->suffix().isEmpty() && core.endsWith(this->suffix())) core.chop(this->suffix().size());
    return core.trimmed();
  }
  std::optional<Value> Number(const QString& text) const {
    const QString core = Stripped(text);
    bool ok = false;
    Value number{};
    if constexpr (std::is_base_of_v<QDoubleSpinBox, SpinBase>) {
      number = this->locale().toDouble(core, &ok);
    } else {
      number = this->locale().toInt(core, &ok);
    }
    if (!ok) return std::nullopt;
    return number;
  }
};

using BoundedSpinBox = LimitHeldSpin<QSpinBox>;
using BoundedDoubleSpinBox = LimitHeldSpin<QDoubleSpinBox>;

}  // namespace halvex
