// The element menus of a chart and their actions.
#include "chartext/chart_menus.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>

#include <exception>

#include "chart/editors/axis_editor.h"
#include "chart/editors/legend_editor.h"
#include "chart/editors/series_editor.h"
#include "chartext/axis_settings_text.h"
#include "chartext/series_settings_text.h"
#include "chartext/series_points_file.h"

namespace halvex {

namespace {

// The default RunModal: it blocks in the dialog's own event loop until the dialog closes.
void ExecDialog(QDialog& dialog) { dialog.exec(); }

// The default AskSaveName, with no caption and no start folder. A cancelled dialog yields an empty
// name, which SaveClickedSeries treats as "write nothing".
QString AskWithSaveDialog(QWidget* parent, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

// The default ReportError: a critical box titled with the application's display name.
void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
}

// Compares addresses, not looks, so only the chart's own four axes get a caption. Any other axis
// gets an empty text, and EditAxis then keeps the editor's own title.
QString AxisEditCaption(const TChart& chart, const TChartAxis& axis) {
  if (&axis == &chart.LeftAxis()) return QStringLiteral("Left axis edit");
  if (&axis == &chart.RightAxis()) return QStringLiteral("Right axis edit");
  if (&axis == &chart.TopAxis()) return QStringLiteral("Top axis edit");
  if (&axis == &chart.BottomAxis()) return QStringLiteral("Bottom axis edit");
  return {};
}

// The chosen name with its extension replaced by ".txt".
QString WithTxtExtension(const QString& name) {
  // Only the last suffix is replaced: "data.csv" gives "data.txt", "run.1.dat" gives "run.1.txt",
  // and "data" gives "data.txt".
  const QFileInfo info(name);
  const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
  return base + QStringLiteral(".txt");
}

}  // namespace

// Made a child of the chart, so it is deleted with the chart; the object name is what Of searches
// for. The lambda replaces any handler the chart already had in OnElementMenu.
TChartMenus::TChartMenus(TChart& chart)
    : QObject(&chart), RunModal(ExecDialog), AskSaveName(AskWithSaveDialog), ReportError(ShowErrorBox), chart_(chart) {
  setObjectName(QStringLiteral("ChartMenus"));
  chart.OnElementMenu = [this](TChart*, TChart::TMenuElement element, TChartSeries* series, const QPoint& pos) {
    ShowMenu(element, series, pos);
  };
}

// Looking up first keeps one menus object per chart, so a second Attach neither builds another
// object nor rewires OnElementMenu.
TChartMenus* TChartMenus::Attach(TChart& chart) {
  if (TChartMenus* menus = Of(chart)) return menus;
  return new TChartMenus(chart);
}

// Only direct children named "ChartMenus" count; the result is null when the chart has none.
TChartMenus* TChartMenus::Of(const TChart& chart) {
  return chart.findChild<TChartMenus*>(QStringLiteral("ChartMenus"), Qt::FindDirectChildrenOnly);
}

// Popup returns at once; the chosen entry reaches its action later, through the triggered
// connection made in NewMenu. A legend entry opens no menu: its series' editor runs directly, and
// nothing happens without a series.
void TChartMenus::ShowMenu(TChart::TMenuElement element, TChartSeries* series, const QPoint& globalPos) {
  QMenu* menu = nullptr;
  switch (element) {
    case TChart::TMenuElement::Legend: menu = BuildLegendMenu(); break;
    case TChart::TMenuElement::Series: menu = BuildSeriesMenu(); break;
    case TChart::TMenuElement::Axis: menu = BuildAxisMenu(); break;
    case TChart::TMenuElement::LegendEntry:
      if (series) EditSeries(*series);
      return;
  }
  menu->popup(globalPos);
}

// Each lambda keeps its own copy of the position i, so the third entry calls action(2). With this
// as the connection context, the connections end when the menus object is destroyed.
QMenu* TChartMenus::NewMenu(const QStringList& captions, const std::function<void(int)>& action) {
  auto* menu = new QMenu(&chart_);
  // A menu is built anew on every press and deletes itself when closed, so menus do not pile up
  // under the chart.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int i = 0; i < captions.size(); ++i) {
    // The captions stay exactly as written: no ampersand, so no hot key.
    QAction* item = menu->addAction(captions[i]);
    connect(item, &QAction::triggered, this, [action, i] { action(i); });
  }
  return menu;
}

QMenu* TChartMenus::BuildLegendMenu() {
  QMenu* menu = NewMenu({QStringLiteral("Options"), QStringLiteral("Visible"), QStringLiteral("X auto"),
                         QStringLiteral("Y auto")},
                        [this](int entry) { LegendMenuAction(entry); });
  const QList<QAction*> items = menu->actions();
  // Entries 1 to 3 show LegendCheckMode 0 to 2 as check marks. With mode 1, "X auto" (entry 2) is
  // checked and the others are not; LegendMenuAction maps back with entry - 1.
  for (int mode = 0; mode < 3; ++mode) {
    items[mode + 1]->setCheckable(true);
    items[mode + 1]->setChecked(chart_.LegendCheckMode == mode);
  }
  return menu;
}

QMenu* TChartMenus::BuildSeriesMenu() {
  return NewMenu({QStringLiteral("Options"), QStringLiteral("Default"), QStringLiteral("Save")},
                 [this](int entry) { SeriesMenuAction(entry); });
}

QMenu* TChartMenus::BuildAxisMenu() {
  return NewMenu({QStringLiteral("Options"), QStringLiteral("Default"), QStringLiteral("Fix")},
                 [this](int entry) { AxisMenuAction(entry); });
}

void TChartMenus::LegendMenuAction(int entry) {
  // Entry 0 runs the legend editor modally. An entry above 3 changes nothing, yet the owner is
  // still notified below.
  Guarded([&] {
    if (entry == 0) {
      TFormLegendEditor editor(chart_, &chart_);
      editor.setWindowTitle(QStringLiteral("Legend options"));
      RunModal(editor);
    } else if (entry >= 1 && entry <= 3) {
      chart_.LegendCheckMode = entry - 1;
      chart_.update();
    }
  });
  // Sits outside both guarded steps, so the mouse state is reset and the owner told even when the
  // action failed.
  chart_.CancelMouse();
  Guarded([&] {
    if (chart_.OnSettingsChange) chart_.OnSettingsChange(&chart_);
  });
}

void TChartMenus::SeriesMenuAction(int entry) {
  // Read once before the action. For a null series nothing is done, yet OnSettingsChange is still
  // called, with a null pointer.
  TChartSeries* series = chart_.ClickedSeries;
  Guarded([&] {
    if (series == nullptr) return;
    if (entry == 0) EditSeries(*series);
    if (entry == 1) ApplySeriesSettingsText(series, series->SeriesDefaults);
    if (entry == 2) SaveClickedSeries();
    chart_.update();
  });
  chart_.CancelMouse();
  Guarded([&] {
    if (chart_.OnSettingsChange) chart_.OnSettingsChange(series);
  });
}

void TChartMenus::AxisMenuAction(int entry) {
  // Read once before the action. The notification below passes the chart, whichever axis was
  // clicked.
  TChartAxis* axis = chart_.ClickedAxis;
  Guarded([&] {
    if (axis == nullptr) return;
    if (entry == 0) EditAxis(chart_, *axis, RunModal);
    // Back to the snapshot's side and orientation too.
    if (entry == 1) ApplyAxisSettingsText(*axis, axis->AxisDefaults, true);
    // The range shown now stays when the data change.
    if (entry == 2) axis->SetMinMax(axis->IMinimum, axis->IMaximum);
    chart_.update();
  });
  chart_.CancelMouse();
  Guarded([&] {
    if (chart_.OnAxisSettingsChange) chart_.OnAxisSettingsChange(&chart_);
  });
}

// Only exceptions derived from std::exception are caught; any other kind leaves the action.
void TChartMenus::Guarded(const std::function<void()>& step) {
  // A menu action runs from the event loop: an error (a damaged look
  // snapshot, an index out of range) is reported and the chart goes on.
  try {
    step();
  } catch (const std::exception& error) {
    ReportError(&chart_, QString::fromUtf8(error.what()));
  }
}

void TChartMenus::EditSeries(TChartSeries& series) {
  TFormSeriesEditor editor(series, &chart_);
  RunModal(editor);
}

void TChartMenus::SaveClickedSeries() {
  const QString chosen = AskSaveName(&chart_, QStringLiteral("Text files (*.txt)"));
  // The clicked series is checked only after the name is chosen, since the dialog runs its own
  // event loop.
  if (chosen.isEmpty() || chart_.ClickedSeries == nullptr) return;
  const QString fileName = WithTxtExtension(chosen);
  QString error;
  // A failed write is reported with the file's native path and the reason WriteSeriesPoints gave.
  if (!WriteSeriesPoints(*chart_.ClickedSeries, fileName, &error)) {
    ReportError(&chart_, QStringLiteral("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(fileName), error));
  }
}

void EditAxis(TChart& chart, TChartAxis& axis, const std::function<void(QDialog&)>& runModal) {
  bool belongs = false;
  // The axis must be one of chart.Axes() by address; for any other axis no editor opens.
  for (const TChartAxis* a : chart.Axes()) belongs = belongs || a == &axis;
  if (!belongs) return;
  TFormTeeAxis editor(axis, &chart);
  editor.resize(400, 300);
  // Centred by taking half the 400 x 300 size off the centre of the screen's available area: an
  // area of 1920 x 1040 at the origin puts the top-left near (760, 370). Without a screen, the
  // editor keeps its default place.
  if (const QScreen* screen = chart.screen()) {
    editor.move(screen->availableGeometry().center() - QPoint(200, 150));
  }
  // The format follows the logarithmic switch on such an axis.
  if (axis.AutoLogFormat) editor.SetFormatPageVisible(false);
  const QString caption = AxisEditCaption(chart, axis);
  if (!caption.isEmpty()) editor.setWindowTitle(caption);
  editor.setSizeGripEnabled(true);
  // An empty runModal, which is what the default argument gives, falls back to exec.
  if (runModal) {
    runModal(editor);
  } else {
    editor.exec();
  }
}

}  // namespace halvex
