#pragma once
// Texts the window draws that a person cannot read whole: a label, title,
// legend entry or status text that reaches past the widget it is drawn in,
// or past the clip it is drawn under. Each widget is painted as it paints
// itself on screen, into a recorder that keeps every text with its font and
// place; a text is measured with the font it is drawn in, so the check holds
// with whatever fonts the machine has.

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace halvex {
class TMainForm;
}

namespace halvex::test {

struct CutText {
  QString widget;  // the object name of the widget that draws it
  QString text;
  QRectF ink;      // where its ink lies, in the widget's pixels
  QRectF room;     // what it had: the widget, or the clip it was drawn under
};

// The texts Widget draws itself (not its children) that are cut.
std::vector<CutText> CutTextsOf(QWidget& widget);
// Every text Widget draws itself, cut or whole: what the check looked at.
QStringList TextsDrawnBy(QWidget& widget);

// The cut texts of the window's data chart, the view shown under it and
// the status bar's panels.
std::vector<CutText> CutTextsOf(TMainForm& form);

// One line per cut text: widget, text, where its ink lies and its room.
QString Describe(const std::vector<CutText>& cut);

}  // namespace halvex::test
