// The contour section's mouse handling, its double-click menu and the
// picture and XYZ exports.

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

#include "engine/text/number_text.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/contour_section/pseudo_section_xyz.h"
#include "views/contour_section/pseudo_setup.h"

namespace halvex {

namespace {

// The filter index is counted from 1. On entry it picks the preselected filter; an index of 1 or
// less picks the first. On return it holds the chosen filter's position, or 1 when the chosen text
// is not in the list (indexOf gives -1, plus one is 0, raised to 1).
QString AskWithSaveDialog(QWidget* parent, const QString& caption, const QStringList& filters,
                          int& filterIndex) {
  QString selected = filters.value(std::max(0, filterIndex - 1));
  const QString name = QFileDialog::getSaveFileName(parent, caption, QString(),
                                                    filters.join(QStringLiteral(";;")), &selected);
  filterIndex = std::max<int>(1, static_cast<int>(filters.indexOf(selected)) + 1);
  return name;
}

// Whatever follows the last dot is replaced: "out.png" becomes "out.svg", "a.b.txt" becomes
// "a.b.svg", and "pic" becomes "pic.svg". A bare name has the path ".", so it stays bare unless
// the user typed "./".
QString WithExtension(const QString& fileName, const QString& extension) {
  const QFileInfo info(fileName);
  const QString base = info.completeBaseName();
  const QString dir = info.path();
  return (dir == QStringLiteral(".") && !fileName.startsWith(QStringLiteral("./")))
             ? base + extension
             : dir + QLatin1Char('/') + base + extension;
}

}  // namespace

// The save dialog and the modal run are stored as callables, and AskFileName and OpenSetup go only
// through them. MenuAction finds an action by its position, so the order of the captions fixes
// which entry each k-constant names.
void TPseudoSection2d::BuildPopupMenu() {
  FSaveChooser = AskWithSaveDialog;
  FModalRunner = [](QDialog& dialog) { dialog.exec(); };
  FPopupMenu = new QMenu(this);
  const QString captions[] = {QStringLiteral("Log data scale"), QStringLiteral("Display grid point"),
                              QStringLiteral("Display ColorBar"), QStringLiteral("Setup"),
                              QStringLiteral("Print preview"),  QStringLiteral("Save picture"),
                              QStringLiteral("Save XYZ file")};
  for (int i = 0; i < 7; ++i) {
    QAction* action = FPopupMenu->addAction(captions[i]);
    action->setCheckable(i <= kDisplayColorBar);
    connect(action, &QAction::triggered, this, [this, i] { PopupItemClick(i); });
  }
  // UpdateMenuChecks enables the print preview entry only once a preview handler is set.
  MenuAction(kPrintPreview)->setEnabled(false);
}

// The callers in this file use the result without a null check, so they rely on the seven actions
// made by BuildPopupMenu.
QAction* TPseudoSection2d::MenuAction(int position) const {
  const QList<QAction*> actions = FPopupMenu->actions();
  return (position >= 0 && position < actions.size()) ? actions[position] : nullptr;
}

// Runs just before the menu pops up, so the check marks follow state that was changed elsewhere.
void TPseudoSection2d::UpdateMenuChecks() {
  MenuAction(kLogDataScale)->setChecked(FLogScale);
  MenuAction(kDisplayGridPoint)->setChecked(FGridSeries->Active);
  MenuAction(kDisplayColorBar)->setChecked(FShowColorBar);
  MenuAction(kPrintPreview)->setEnabled(static_cast<bool>(FOnPrintPreview));
}

void TPseudoSection2d::ChartDblClick() {
  // Inside the picture a double click belongs to the picture (zoom).
  if (FMouseRegion == 0) return;
  // The checks are synced and any pending mouse action is cancelled before the menu takes the
  // input.
  UpdateMenuChecks();
  CancelMouse();
  FPopupTarget = this;
  FPopupMenu->popup(QCursor::pos());
}

// The position is the index captured when the action was connected, so it matches the caption
// order.
void TPseudoSection2d::PopupItemClick(int position) {
  switch (position) {
    case kLogDataScale: ToggleLogScale(); break;
    case kDisplayGridPoint:
      FGridSeries->Active = !FGridSeries->Active;
      update();
      break;
    case kDisplayColorBar:
      FShowColorBar = !FShowColorBar;
      update();
      break;
    case kSetup: OpenSetup(); break;
    case kPrintPreview:
      // When the popup target is gone, the chart itself is passed to the handler.
      if (FOnPrintPreview) FOnPrintPreview(FPopupTarget ? FPopupTarget.data() : this);
      update();
      break;
    case kSavePicture: SavePicture(); break;
    case kSaveXyzFile: SaveXyzFile(); break;
    default: break;
  }
}

void TPseudoSection2d::ToggleLogScale() {
  const bool before = FLogScale;
  FLogScale = !FLogScale;
  // Log scale cannot be switched on while either the range minimum or the user minimum is zero or
  // less. For example, with FRangeMin = -2 the flag falls back to false, equals before, and
  // nothing is recomputed.
  if (FRangeMin <= 0.0 || FUserMin <= 0.0) FLogScale = false;
  if (FLogScale == before) return;
  ComputeLevels();
  Redraw();
}

void TPseudoSection2d::OpenSetup() {
  TPseudosetupForm& form = SharedPseudoSetupForm();
  form.LoadFromChart(this);
  if (FModalRunner) FModalRunner(form);
}

QString TPseudoSection2d::AskFileName(const QString& caption, const QString& filter,
                                      const QString& extension) {
  if (!FSaveChooser) return {};
  // Only one filter is offered, so the returned index is not used. The extension is forced onto
  // the name, and a cancelled dialog gives an empty name.
  int filterIndex = 1;
  const QString name = FSaveChooser(this, caption, QStringList{filter}, filterIndex);
  return name.isEmpty() ? QString() : WithExtension(name, extension);
}

void TPseudoSection2d::ReportError(const QString& text) {
  if (FShowError) FShowError(text);
}

void TPseudoSection2d::SavePicture() {
  // The dialog is titled like the menu entry that opened it.
  const QString name = AskFileName(MenuAction(kSavePicture)->text(), QStringLiteral("SVG files (*.svg)"),
                                   QStringLiteral(".svg"));
  if (name.isEmpty()) return;
  // A widget with an empty size is exported at 800 x 400.
  const QSize size = this->size().isEmpty() ? QSize(800, 400) : this->size();
  if (!SaveSvg(name, size)) ReportError(QStringLiteral("Cannot write %1").arg(name));
}

void TPseudoSection2d::SaveXyzFile() {
  const QString name = AskFileName(MenuAction(kSaveXyzFile)->text(), QStringLiteral("XYZ files (*.dat)"),
                                   QStringLiteral(".dat"));
  if (name.isEmpty()) return;
  QFile file(name);
  // Truncate replaces an existing file. A short write or a failed flush is reported after the open
  // succeeds.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ReportError(QStringLiteral("Cannot create %1: %2").arg(name, file.errorString()));
    return;
  }
  const std::string text = ContourXyzText(*this);
  const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
  if (written != static_cast<qint64>(text.size()) || !file.flush()) {
    ReportError(QStringLiteral("Cannot write %1: %2").arg(name, file.errorString()));
  }
}

// ---- Mouse

void TPseudoSection2d::HitTestRegion(int X, int Y) {
  // The image rect may be stored with its sides swapped, so it is normalised first. The region
  // codes are 0 for the picture, 1 left, 2 right, 3 above and 4 below the plot. A point outside
  // all of them keeps the previous code.
  const TImageRect& r = FImageTool->ImageRect;
  const int rLeft = std::min(r.Left, r.Right), rRight = std::max(r.Left, r.Right);
  const int rTop = std::min(r.Top, r.Bottom), rBottom = std::max(r.Top, r.Bottom);
  const QRect c = ChartRect();
  const int cLeft = c.left(), cRight = c.right(), cTop = c.top(), cBottom = c.bottom();
  // Zoomed, the picture reaches past the plot under the axes and the title,
  // where it is not drawn; only its part inside the plot is the picture.
  const bool inPicture = rLeft < X && X <= rRight && rTop <= Y && Y <= rBottom;
  const bool inPlot = cLeft <= X && X <= cRight && cTop <= Y && Y <= cBottom;
  if (inPicture && inPlot) FMouseRegion = 0;
  else if (X < cLeft && cTop <= Y && Y <= cBottom) FMouseRegion = 1;
  else if (cLeft <= X && X <= cRight && Y < cTop) FMouseRegion = 3;
  else if (cLeft <= X && X <= cRight && Y > cBottom) FMouseRegion = 4;
  else if (X >= cRight && cTop <= Y && Y <= cBottom) FMouseRegion = 2;
}

void TPseudoSection2d::ChartMouseMove(int X, int Y) {
  // Fewer than three vertices means no mesh is shown, so there is no cursor to report.
  if (FVertexCount < 3) return;
  FCursorX = FImageTool->PixelToXValue(X);
  FCursorY = FImageTool->PixelToYValue(Y);
  HitTestRegion(X, Y);
  FCursorText = QString::fromStdString(FloatToStrAuto(0, true, FCursorX)) + QLatin1Char(' ') +
                QString::fromStdString(FloatToStrAuto(0, true, FCursorY));
  if (FOnCursorInfo) FOnCursorInfo(this);
}

void TPseudoSection2d::ChartMouseLeave() {
  // Skipping when the text is already empty keeps repeated leave events from calling the handler
  // again.
  if (FCursorText.isEmpty()) return;
  FCursorText.clear();
  if (FOnCursorInfo) FOnCursorInfo(this);
}

void TPseudoSection2d::leaveEvent(QEvent* event) {
  TChart::leaveEvent(event);
  ChartMouseLeave();
}

void TPseudoSection2d::ChartResize() {
  update();
  const QRect plot = ChartRect();
  // The legend starts 15 px to the right of the plot, aligned with its top.
  Legend.Left = plot.right() + 15;
  Legend.Top = plot.top();
}

}  // namespace halvex
