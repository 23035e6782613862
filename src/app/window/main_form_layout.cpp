// The tool bar, the split pane and the status bar of the main window.
#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/widgets/status_panel.h"
#include "app/widgets/status_row.h"
#include "app/widgets/tool_icons.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {

QAction* TMainForm::addToolButton(const QIcon& icon, const QString& caption) {
  QAction* action = dfsToolBar1->addAction(icon, caption);
  action->setToolTip(caption);
  return action;
}

void TMainForm::setupToolBar() {
  dfsToolBar1 = addToolBar(QStringLiteral("Tools"));
  dfsToolBar1->setObjectName(QStringLiteral("dfsToolBar1"));
  dfsToolBar1->setMovable(false);
  dfsToolBar1->setFloatable(false);
  dfsToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  dfsToolBar1->setIconSize(QSize(28, 28));
  dfsToolBar1->toggleViewAction()->setEnabled(false);
  QStyle* style = this->style();

  SpeedButton1 = addToolButton(DrawnIcon(ToolIcon::UserModel), QStringLiteral("User model"));
  SpeedButton2 = addToolButton(style->standardIcon(QStyle::SP_DialogOpenButton),
                               QStringLiteral("Open data"));
  SpeedButton3 = addToolButton(style->standardIcon(QStyle::SP_DialogSaveButton),
                               QStringLiteral("Save data"));
  dfsToolBar1->addSeparator();
  SpeedButton4 = addToolButton(DrawnIcon(ToolIcon::ProgramSetup), QStringLiteral("Program setup"));
  dfsToolBar1->addSeparator();
  SpeedButton6 = addToolButton(DrawnIcon(ToolIcon::ForwardProblem),
                               QStringLiteral("Forward problem"));
  abcToolbarButton1 = addToolButton(DrawnIcon(ToolIcon::InversionIdle),
                                    QStringLiteral("Start inversion"));
  SpeedButton8 = addToolButton(DrawnIcon(ToolIcon::Undo), QStringLiteral("UnDo"));
  // The platform's own undo key (Ctrl+Z here). A text box with the focus
  // keeps the key for its own undo, as the desktop's boxes do.
  SpeedButton8->setShortcut(QKeySequence::Undo);
  SpeedButton8->setToolTip(QStringLiteral("UnDo (%1)").arg(
      SpeedButton8->shortcut().toString(QKeySequence::NativeText)));
  modeSeparator_ = dfsToolBar1->addSeparator();
  SpeedButton5 = addToolButton(DrawnIcon(ToolIcon::MagneticMode), QStringLiteral("Magnetic mode"));
  SpeedButton7 = addToolButton(DrawnIcon(ToolIcon::GravityMode), QStringLiteral("Gravity mode"));

  // Commands that are not part of this window yet stay visible but cannot
  // be chosen; the mode buttons appear once a project has both fields.
  for (QAction* later : {SpeedButton1, SpeedButton3, SpeedButton4, SpeedButton8}) {
    later->setEnabled(false);
  }
  for (QAction* mode : {modeSeparator_, SpeedButton5, SpeedButton7}) mode->setVisible(false);
}

namespace {

// The longest texts the position and value panels show in ordinary use:
// a position on a long profile in a fine mesh, and a value with both flags
// and its limits. A longer text still widens its panel when it comes.
const QString kLongestPositionText = QStringLiteral("X:-123456.7 Z:-12345.6 cellX:5000 cellZ:1000");
const QString kLongestValueText =
    QStringLiteral("Value:-0.00123, selected, fixed (Min:-0.00123, Max:-0.00123)");
// The longest text of a run: the regularisation search of a late
// iteration with a large misfit.
const QString kLongestRunText = QStringLiteral("Smoothing factor optimize Iter 150 RMS 12345.67");

int PanelWidthFor(const QLabel& panel, const QString& text) {
  return panel.fontMetrics().horizontalAdvance(text) + 2 * panel.frameWidth() +
         2 * panel.margin() + 8;
}

}  // namespace

void TMainForm::setupStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  // The widths were chosen for a 13-pixel system font; a larger font gets
  // wider panels, so "Cell parameters" still fits its panel.
  const double scale = std::max(1.0, bar->fontMetrics().height() / 13.0);
  // One row lays the panels out, so that on a narrow window the read-outs
  // give up their empty room before a text is shortened.
  auto* row = new StatusRow(bar);
  row->setObjectName(QStringLiteral("StatusRow"));
  bar->addWidget(row, 1);
  for (int i = 0; i < kStatusPanelCount; ++i) {
    const int width =
        static_cast<int>(std::lround(kStatusPanelWidths[static_cast<std::size_t>(i)] * scale));
    // The last panel carries the engine's progress texts, which are longer
    // than its nominal width: it takes the rest of the bar, and keeps its
    // text whole where the window is narrow.
    const bool last = i == kStatusPanelCount - 1;
    auto* panel = new StatusPanel(width, last, row);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // The position and the value under the pointer give way first.
    panel->SetGivesWay(i == 1 || i == 3);
    row->AddPanel(panel);
    statusPanels_[static_cast<std::size_t>(i)] = panel;
  }
  // Each panel is at least as wide as the longest text it usually shows,
  // so no text is cut in the middle.
  const std::pair<int, QString> longest[] = {{1, kLongestPositionText},
                                             {2, QStringLiteral("Cell parameters")},
                                             {3, kLongestValueText},
                                             {kStatusPanelCount - 1, kLongestRunText}};
  for (const auto& [index, text] : longest) GrowPanelFor(index, text);
  SetStatusText(2, QStringLiteral("Cell parameters"));
}

void TMainForm::GrowPanelFor(int panel, const QString& text) {
  StatusPanel* label = statusPanels_.at(static_cast<std::size_t>(panel));
  // No panel shrinks, so the bar does not jump as the pointer moves or a
  // run goes on.
  label->Widen(PanelWidthFor(*label, text));
}

void TMainForm::SetStatusText(int panel, const QString& text) {
  statusPanels_.at(static_cast<std::size_t>(panel))->setText(text);
  GrowPanelFor(panel, text);
}

void TMainForm::setupSplitPane() {
  abcBiSplit1 = new QSplitter(Qt::Vertical, this);
  abcBiSplit1->setObjectName(QStringLiteral("abcBiSplit1"));
  abcBiSplit1->setChildrenCollapsible(false);
  abcBiSplit1->setVisible(false);
  abcBiSplit1->installEventFilter(this);
  connect(abcBiSplit1, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = abcBiSplit1->sizes();
    int total = 0;
    for (const int size : sizes) total += size;
    if (total > 0) splitPercent_ = 100.0 * sizes.value(0) / total;
  });
  setCentralWidget(abcBiSplit1);
  Chart1 = new DataChart(abcBiSplit1);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  TModelSection2d1 = new TTModelSection2d(abcBiSplit1);
  TModelSection2d1->setObjectName(QStringLiteral("TModelSection2d1"));
  TModelSection2d1->InputBox = AsksText();
  SetPaneWidgets(Chart1, TModelSection2d1);
  // The contour section takes the model view's place when chosen; the
  // hidden one only ever draws into its picture.
  PseudoSection2d1 = new TPseudoSection2d(abcBiSplit1);
  PseudoSection2d1->setObjectName(QStringLiteral("PseudoSection2d1"));
  PseudoSection2d1->setVisible(false);
  abcBiSplit1->addWidget(PseudoSection2d1);
  PseudoSection2dn1 = new TPseudoSection2d(this);
  PseudoSection2dn1->setObjectName(QStringLiteral("PseudoSection2dn1"));
  PseudoSection2dn1->setVisible(false);
  // The curves stand over the columns of the view below: one distance, one
  // pixel column, whatever the chart's own labels and margins ask for.
  Chart1->PinnedColumns = [this] { return ShownViewColumns(); };
  // And the views leave room left of their plots for the chart's value
  // labels and for their own depth labels, whatever their ranges: one left
  // edge for both, every label whole. (A view's axis reserves no room of
  // its own: its labels reach into the margin, which a wide depth label
  // outgrows; one pixel more for ink past the label's advance.)
  for (TChart* view : {static_cast<TChart*>(TModelSection2d1), static_cast<TChart*>(PseudoSection2d1)}) {
    view->LeastPlotLeft = [this, view] {
      const int valueLabels = Chart1->ValueLabelsRoom() + Chart1->mapTo(this, QPoint()).x() - view->mapTo(this, QPoint()).x();
      const int depthLabels = view->LeftAxis().IsShown() ? view->LeftAxis().LabelsReach(view) + 1 : 0;
      return std::max(valueLabels, depthLabels);
    };
  }
  Chart1->OnValueLabelsRoomChanged = [this] {
    TModelSection2d1->update();
    PseudoSection2d1->update();
  };
  abcBiSplit1Resize();
}

void TMainForm::SetPaneWidgets(QWidget* dataChart, QWidget* modelView) {
  abcBiSplit1->addWidget(dataChart);
  abcBiSplit1->addWidget(modelView);
  abcBiSplit1Resize();
}

void TMainForm::abcBiSplit1Resize() {
  if (abcBiSplit1->count() < 2) return;
  const int total = abcBiSplit1->height() - abcBiSplit1->handleWidth();
  if (total <= 0) return;
  const int upper = static_cast<int>(total * splitPercent_ / 100.0 + 0.5);
  // The lower part goes to whichever view is shown there.
  QList<int> sizes{upper};
  for (int i = 1; i < abcBiSplit1->count(); ++i) {
    sizes << (abcBiSplit1->widget(i)->isHidden() ? 0 : total - upper);
  }
  abcBiSplit1->setSizes(sizes);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == abcBiSplit1 && event->type() == QEvent::Resize) abcBiSplit1Resize();
  if (watched == menuBar() && MenuBarKeyForView(event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace halvex
