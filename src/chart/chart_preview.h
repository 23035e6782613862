#pragma once
// The print preview of one or more charts: the printer's page drawn to fit
// the window, each chart inside its own print margins, with "Setup..."
// (page set-up), "Print" and "Close" in the button bar above it. It needs no
// printer: without one the page is that of the default PDF output.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QToolBar;

namespace halvex {

class TChart;

class TChartPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TChartPreview(QWidget* owner = nullptr);
  ~TChartPreview() override;

  // The charts drawn on the page, in order; each keeps its PrintMargins.
  void AddChart(TChart& chart);
  int ChartCount() const { return static_cast<int>(charts_.size()); }

  QPrinter& Printer() { return *printer_; }
  QToolBar* ButtonBar() const { return buttonBar_; }
  // The widget the page is drawn on, and the page (paper) rectangle in it.
  QWidget* PreviewPanel() const { return panel_; }
  QRect PaperRect() const;

  // Draws every chart on Page (pixels of the painter's device).
  void DrawPage(QPainter& painter, const QRect& page);
  // Prints the page on Printer as it is set up (no dialog).
  bool PrintPage();

  // Seams tests replace: the printer and page set-up dialogs (true when
  // accepted), the name of a saved picture (FilterIndex, 1-based, receives
  // the filter chosen; empty when cancelled), the report of a failure and
  // a question.
  std::function<bool(QDialog& dialog)> RunDialog;
  std::function<QString(QWidget* parent, const QString& filters, int& filterIndex)> AskSaveName;
  std::function<void(QWidget* parent, const QString& text)> ReportError;
  // A question answered Yes or No (true for Yes), asked before a file is
  // written over that the user did not name in the file dialog.
  std::function<bool(QWidget* parent, const QString& text)> AskYesNo;
  // How one chart is drawn on the page; by default TChart::Print.
  std::function<void(TChart& chart, QPainter& painter, const QRect& page)> DrawChart;

 private:
  void SetupClick();
  void PrintClick();

  std::unique_ptr<QPrinter> printer_;
  std::vector<QPointer<TChart>> charts_;
  QToolBar* buttonBar_ = nullptr;
  QWidget* panel_ = nullptr;
};

}  // namespace halvex
