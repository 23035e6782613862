/*
 * Finds texts a widget draws partly outside the room they may use. The widget is rendered into a
 * text recorder, and each text's ink rectangle is compared with its room: the whole widget, or its
 * clip within the widget when the text was clipped. The form overload gathers this over the data
 * chart, both sections and every status panel, and Describe turns the list into one line per text.
 */
#include "app/window/cut_texts.h"

#include <QPainter>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>

#include "app/window/main_form.h"
#include "support/drawn_texts.h"
#include "app/widgets/status_panel.h"
#include "app/widgets/data_chart.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {
namespace {

// Ink this close to the edge of its room is taken as inside: the rounding
// of glyph outlines, not a cut a person sees.
constexpr double kInkTolerance = 0.5;

// With the half-pixel tolerance, ink starting at -0.4 against a room edge at 0 counts as inside,
// and ink at -0.6 counts as cut.
bool Inside(const QRectF& ink, const QRectF& room) {
  return ink.left() >= room.left() - kInkTolerance && ink.top() >= room.top() - kInkTolerance &&
         ink.right() <= room.right() + kInkTolerance && ink.bottom() <= room.bottom() + kInkTolerance;
}

QString RectText(const QRectF& r) {
  return QStringLiteral("%1..%2 x %3..%4")
      .arg(r.left(), 0, 'f', 1)
      .arg(r.right(), 0, 'f', 1)
      .arg(r.top(), 0, 'f', 1)
      .arg(r.bottom(), 0, 'f', 1);
}

std::vector<DrawnText> DrawnBy(QWidget& widget) {
  // A widget of no width or height is not rendered and draws no texts.
  if (widget.width() <= 0 || widget.height() <= 0) return {};
  TextRecorder recorder(widget);
  widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
  return std::move(recorder.texts());
}

}  // namespace

QStringList TextsDrawnBy(QWidget& widget) {
  QStringList texts;
  for (const DrawnText& drawn : DrawnBy(widget)) texts << drawn.text;
  return texts;
}

std::vector<CutText> CutTextsOf(QWidget& widget) {
  std::vector<CutText> cut;
  // The room is in the widget's own coordinates, starting at its origin.
  const QRectF whole(QPointF(0, 0), QSizeF(widget.size()));
  for (const DrawnText& drawn : DrawnBy(widget)) {
    QRectF room = whole;
    if (drawn.clipped) {
      // Wholly outside its clip a text is not drawn at all (a mark beyond
      // the plot): nothing to read, nothing cut.
      if (!drawn.clip.intersects(drawn.ink)) continue;
      // A clip reaching past the widget still leaves no room beyond the widget's bounds.
      room = drawn.clip.intersected(whole);
    }
    if (!Inside(drawn.ink, room)) cut.push_back({widget.objectName(), drawn.text, drawn.ink, room});
  }
  return cut;
}

std::vector<CutText> CutTextsOf(TMainForm& form) {
  std::vector<CutText> cut;
  const auto add = [&cut](QWidget* widget) {
    // Null and hidden widgets add nothing: a hidden widget shows no text to be cut.
    if (widget == nullptr || !widget->isVisible()) return;
    for (CutText& c : CutTextsOf(*widget)) cut.push_back(std::move(c));
  };
  add(form.Chart1);
  add(form.TModelSection2d1);
  add(form.PseudoSection2d1);
  for (StatusPanel* panel : form.statusBar()->findChildren<StatusPanel*>()) add(panel);
  return cut;
}

QString Describe(const std::vector<CutText>& cut) {
  QStringList lines;
  for (const CutText& c : cut) {
    lines << QStringLiteral("%1: '%2' at %3, room %4").arg(c.widget, c.text, RectText(c.ink), RectText(c.room));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace halvex::test
