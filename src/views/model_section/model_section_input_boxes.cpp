// The input boxes of the section's depth-axis and colour-bar menus. Each
// box comes back until its answer is acceptable; a text that is no number
// simply brings it back.

#include <QLocale>

#include <algorithm>

#include "engine/text/number_text.h"
#include "engine/base/no_value.h"
#include "views/controls/typed_number.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

QString F(double x) { return QString::fromStdString(FloatToStrAuto(0, true, x)); }

// The number in Text, or NoValue; blanks around it, as a paste brings
// them, are not part of it.
double NumberOf(const QString& text) { return TypedNumber(text).value_or(NoValue); }

bool IsNumber(double v) { return v != NoValue; }

// The shortest text that reads back as X.
QString Exact(double x) { return QString::number(x, 'g', QLocale::FloatingPointShortest); }

// A bottom deeper than the earth's radius is a unit mistake (millimetres
// typed for metres); it would also squeeze the section to nothing.
constexpr double kMaxSectionDepth = 1e7;

}  // namespace

std::optional<double> TTModelSection2d::AskScaleBox(const QString& caption, const QString& prompt,
                                                    const QString& defaultText,
                                                    const std::function<bool(double)>& acceptable) {
  for (;;) {
    QString answer = defaultText;
    // Cancel leaves the default text, which ends the box unchanged.
    if (!InputBox(this, caption, prompt, answer)) answer = defaultText;
    if (answer == defaultText) return std::nullopt;
    const double v = NumberOf(answer);
    if (IsNumber(v) && acceptable(v)) return v;
  }
}

void TTModelSection2d::AskMaxDepth() {
  const int last = FZNodes.Length() - 1;
  if (last < 1) return;
  const double above = FZNodes[last - 1];
  // The bound is shown with every digit it has: rounded, it would promise
  // depths the box then refuses (or hide ones it takes).
  const QString bound = Exact(above);
  const QString defaultText = F(FZNodes[last]);
  QString prompt = QStringLiteral("Enter value >") + bound;
  double depth = 0.0;
  for (;;) {
    QString answer = defaultText;
    // Cancel ends the box without a change: the current depth is not always
    // acceptable (a last row of no height), so offering it back could ask
    // for ever.
    if (!InputBox(this, QStringLiteral("Set max depth"), prompt, answer)) return;
    // The default text is the depth rounded for reading: taken untouched it
    // keeps the depth as it is, as Cancel does.
    if (answer == defaultText) return;
    depth = NumberOf(answer);
    if (IsNumber(depth) && depth > above && depth <= kMaxSectionDepth) break;
    // Asked again with the range the answer must lie in.
    prompt = QStringLiteral("Enter value >%1 and <=%2").arg(bound, F(kMaxSectionDepth));
  }
  arofdoubleM nodes = FZNodes;
  nodes[last] = depth;
  FZBottom = depth + FReliefMax;
  FZRange = FZBottom - FZTop;
  ModelExtentChanged();
  SetZNodes(0, nodes);
  UpdateRelief();
  ClearAndRedraw();
  PushUndo(FUndo);
}

void TTModelSection2d::AskScaleMin() {
  const std::optional<double> v =
      AskScaleBox(QStringLiteral("Set minimal value"), QStringLiteral("Enter value <") + F(FScaleMax),
                  F(FScaleMin), [this](double x) { return x < FScaleMax; });
  if (!v) return;
  FScaleMin = *v;
  ClearAndRedraw();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::AskScaleMax() {
  auto clamped = [](double x) {
    ClampValue(x);
    return x;
  };
  const std::optional<double> v =
      AskScaleBox(QStringLiteral("Set maximal value"), QStringLiteral("Enter value >") + F(FScaleMin),
                  F(FScaleMax), [&](double x) { return clamped(x) > FScaleMin; });
  if (!v) return;
  FScaleMax = clamped(*v);
  ClearAndRedraw();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::AskScaleFactor() {
  const std::optional<double> f =
      AskScaleBox(QStringLiteral("Set value, 1..1000"), QStringLiteral("Enter incremental factor"),
                  QStringLiteral("1"), [](double x) { return x > 1.0 && x < 1000.0; });
  if (!f) return;
  SetScale(0, 0.0, 0.0, *f);
  ClearAndRedraw();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::AutomaticScale() {
  if (FLayers.empty() || FColHigh < 0 || FRowHigh < 0) return;
  double lo = FLayers[0][0][0];
  double hi = lo;
  for (const arofdoubleM& column : FLayers[0]) {
    for (double v : column) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (lo == hi) {
    lo /= 10.0;
    hi *= 10.0;
  }
  FScaleMin = lo;
  FScaleMax = hi;
  ComputeSymLogC();
  ClearAndRedraw();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::ToggleLogScale() {
  if (FScaleMode == ScaleMode::Linear) {
    FScaleMode = ScaleMode::SignedLogarithmic;
    ComputeSymLogC();
  } else {
    FScaleMode = ScaleMode::Linear;
  }
  ClearAndRedraw();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::AskHalfSpaceValue() {
  const std::optional<double> v = AskScaleBox(
      QStringLiteral("Set half-space value"),
      QStringLiteral("Enter value ") + F(kMinValue) + QStringLiteral("..") + F(kMaxValue),
      F(FHalfSpaceValue), [](double x) { return x >= kMinValue && x < kMaxValue; });
  if (!v) return;
  SetHalfSpaceValue(*v);
  ClearAndRedraw();
  PushUndo(FUndo);
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::AskCursorValue() {
  const std::optional<double> v = AskScaleBox(
      QStringLiteral("Set cursor value"),
      QStringLiteral("Enter value ") + F(FScaleMin) + QStringLiteral("..") + F(FScaleMax),
      F(FCursorValue), [this](double x) { return x >= FScaleMin && x < FScaleMax; });
  if (!v) return;
  FCursorValue = *v;
  // Repaints the bar with its marker and tells the owner; no redraw of the
  // model and no undo step.
  DrawColorBarMarker(FCursorValue);
}

}  // namespace halvex
