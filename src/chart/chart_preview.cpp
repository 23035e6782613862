// The print preview dialog of charts.
#include "chart/chart_preview.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "chart/chart.h"

namespace halvex {

namespace {

constexpr int kPaperGap = 12;  // grey border around the paper on screen

// Paints the grey surround, a black shadow offset by 3 pixels, then the white paper, and draws the
// charts into the paper's on-screen rectangle.
class PagePanel : public QWidget {
 public:
  PagePanel(TChartPreview& preview, QWidget* parent) : QWidget(parent), preview_(preview) {
    setMinimumSize(300, 300);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const QRect paper = preview_.PaperRect();
    painter.fillRect(paper.translated(3, 3), Qt::black);
    painter.fillRect(paper, Qt::white);
    preview_.DrawPage(painter, paper);
  }

 private:
  TChartPreview& preview_;
};

// The filter index is 1-based. It preselects that entry, and an index out of range preselects
// nothing. Afterwards it is set from the filter the dialog reports, and a filter not in the list
// gives -1 + 1 = 0.
QString AskWithFileDialog(QWidget* parent, const QString& filters, int& filterIndex) {
  const QStringList list = filters.split(QStringLiteral(";;"));
  QString selected = list.value(filterIndex - 1);
  const QString name = QFileDialog::getSaveFileName(parent, QString(), QString(), filters, &selected);
  filterIndex = static_cast<int>(list.indexOf(selected)) + 1;
  return name;
}

}  // namespace

// Installs the default seams. RunDialog reports only acceptance, and the yes/no question defaults
// to No.
TChartPreview::TChartPreview(QWidget* owner)
    : QDialog(owner),
      RunDialog([](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }),
      AskSaveName(AskWithFileDialog),
      ReportError([](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
      }),
      AskYesNo([](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, QGuiApplication::applicationDisplayName(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
      }),
      DrawChart([](TChart& chart, QPainter& painter, const QRect& page) { chart.Print(painter, page); }),
      printer_(std::make_unique<QPrinter>()) {
  // Margins count from the paper's edge, so the page is drawn whole.
  printer_->setFullPage(true);
  setWindowTitle(tr("Print preview"));
  resize(700, 800);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  buttonBar_ = new QToolBar(this);
  buttonBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* setup = buttonBar_->addAction(QStringLiteral("Setup..."));
  setup->setIconText(setup->text());  // a tool button drops the dots otherwise
  connect(setup, &QAction::triggered, this, &TChartPreview::SetupClick);
  connect(buttonBar_->addAction(QStringLiteral("Print")), &QAction::triggered, this, &TChartPreview::PrintClick);
  connect(buttonBar_->addAction(QStringLiteral("Close")), &QAction::triggered, this, &QDialog::accept);
  layout->addWidget(buttonBar_);
  panel_ = new PagePanel(*this, this);
  layout->addWidget(panel_, 1);
}

// QPointer skips charts destroyed while the preview was open.
TChartPreview::~TChartPreview() {
  // Drawing into the page moved the charts' layout; give them their own back.
  for (const QPointer<TChart>& chart : charts_) {
    if (chart) {
      chart->LayoutNow();
      chart->update();
    }
  }
}

void TChartPreview::AddChart(TChart& chart) {
  charts_.emplace_back(&chart);
  panel_->update();
}

// Fits the paper, at its aspect ratio, in the panel less the gap, and centres it. Paper of 595×842
// points in a 676×700 area scales by min(1.136, 0.831) to 494×700. Either size being empty yields
// an empty rect.
QRect TChartPreview::PaperRect() const {
  const QSizeF paper = printer_->pageLayout().fullRectPoints().size();
  const QRect area = panel_->rect().adjusted(kPaperGap, kPaperGap, -kPaperGap, -kPaperGap);
  if (paper.isEmpty() || area.isEmpty()) return {};
  const double scale = std::min(area.width() / paper.width(), area.height() / paper.height());
  const QSize size(static_cast<int>(paper.width() * scale), static_cast<int>(paper.height() * scale));
  return QRect(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size);
}

// Each chart draws with its own saved painter state. It is laid out again afterwards because
// drawing onto the page moved its layout.
void TChartPreview::DrawPage(QPainter& painter, const QRect& page) {
  for (const QPointer<TChart>& chart : charts_) {
    if (!chart) continue;
    painter.save();
    DrawChart(*chart, painter, page);
    painter.restore();
    chart->LayoutNow();  // the widget's hit tests use its own layout
  }
}

// The page is the full paper in device pixels at the printer's resolution, matching setFullPage.
// It returns false when painting cannot start, otherwise the result of ending.
bool TChartPreview::PrintPage() {
  QPainter painter;
  if (!painter.begin(printer_.get())) return false;
  const QRect page(QPoint(0, 0), printer_->pageLayout().fullRectPixels(printer_->resolution()).size());
  DrawPage(painter, page);
  return painter.end();
}

// The paper may have changed, so the preview repaints only when the set-up is accepted.
void TChartPreview::SetupClick() {
  QPageSetupDialog dialog(printer_.get(), this);
  if (RunDialog(dialog)) panel_->update();
}

// A failure is reported through ReportError only after the print dialog is accepted.
void TChartPreview::PrintClick() {
  QPrintDialog dialog(printer_.get(), this);
  if (!RunDialog(dialog)) return;
  if (!PrintPage()) ReportError(this, tr("The page could not be printed."));
}

}  // namespace halvex
